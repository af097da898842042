#include "ui/Windows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace orvik {

Windows::Windows(AppState& state, Dialogs& dialogs) {
    form1_ = std::make_unique<TForm1>(state, dialogs, forms_);
    forms_.Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>(state, dialogs, forms_, form1_.get());
    forms_.Form2 = form2_.get();
    form3_ = std::make_unique<TForm3>(state, dialogs, forms_, form1_.get());
    forms_.Form3 = form3_.get();
    form4_ = std::make_unique<TForm4>(state, dialogs, forms_, form3_.get());
    forms_.Form4 = form4_.get();
    form5_ = std::make_unique<TForm5>(state, dialogs, forms_, form3_.get());
    forms_.Form5 = form5_.get();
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
