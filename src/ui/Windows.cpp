#include "ui/Windows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace orvik {

Windows::Windows(AppState& state, Dialogs& dialogs) {
    form1_ = std::make_unique<TForm1>(state, dialogs, *this);
    form2_ = std::make_unique<TForm2>(state, dialogs, form1_.get());
    form3_ = std::make_unique<TForm3>(state, dialogs, *this, form1_.get());
    form4_ = std::make_unique<TForm4>(state, dialogs, *this, form3_.get());
    form5_ = std::make_unique<TForm5>(state, dialogs, *this, form3_.get());
}

Windows::~Windows() {
    // The dialogs are children of the windows above them: destroy them first, in reverse order.
    form5_.reset();
    form4_.reset();
    form3_.reset();
    form2_.reset();
    form1_.reset();
}

}  // namespace orvik
