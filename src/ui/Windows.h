#pragma once
// The five windows of a run. Start-up runs in order: the main window TForm1 is created, then the
// settings file is read (its error box comes before the main window is shown), then the recipient
// master's grid titles are written. The other four windows are created when first reached for, each
// once, and show the state as it is then; the registration and transfer entry dialogs are children
// of the recipient master window, which is created first when needed. They are destroyed in the
// reverse order of creation. The windows reach one another through this object, by the other
// window's methods, at event time.
#include <memory>

namespace orvik {

struct AppState;
class Dialogs;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class Windows {
public:
    Windows(AppState& state, Dialogs& dialogs);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    TForm1& Form1() { return *form1_; }
    TForm2& Form2();
    TForm3& Form3();
    TForm4& Form4();
    TForm5& Form5();

private:
    AppState& state_;
    Dialogs& dialogs_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};

}  // namespace orvik
