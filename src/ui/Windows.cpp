#include "ui/Windows.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace orvik {

Windows::Windows(AppState& state, Dialogs& dialogs) : state_(state), dialogs_(dialogs) {
    form1_ = std::make_unique<TForm1>(state, dialogs, *this);
    LoadSenderSettings(state, dialogs);
    WriteMasterTitles(state);
}

TForm2& Windows::Form2() {
    if (!form2_) form2_ = std::make_unique<TForm2>(state_, dialogs_, form1_.get(), TForm2::AtCreation::SettingsLoaded);
    return *form2_;
}

TForm3& Windows::Form3() {
    if (!form3_) form3_ = std::make_unique<TForm3>(state_, dialogs_, *this, form1_.get());
    return *form3_;
}

TForm4& Windows::Form4() {
    if (!form4_) form4_ = std::make_unique<TForm4>(state_, dialogs_, *this, &Form3());
    return *form4_;
}

TForm5& Windows::Form5() {
    if (!form5_) form5_ = std::make_unique<TForm5>(state_, dialogs_, *this, &Form3());
    return *form5_;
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
