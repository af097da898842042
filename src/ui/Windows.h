#pragma once
// The five windows of a run, created once in start-up order: TForm1, then TForm2 (which loads the
// settings file), TForm3 (which writes its grid titles), TForm4 and TForm5; each window's creation
// step runs before the next window exists. They are destroyed in the reverse order.
#include <memory>

#include "ui/Forms.h"

namespace orvik {

struct AppState;
class Dialogs;

class Windows {
public:
    Windows(AppState& state, Dialogs& dialogs);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    Forms& AllForms() { return forms_; }
    TForm1& Form1() { return *form1_; }
    TForm2& Form2() { return *form2_; }
    TForm3& Form3() { return *form3_; }
    TForm4& Form4() { return *form4_; }
    TForm5& Form5() { return *form5_; }

private:
    Forms forms_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};

}  // namespace orvik
