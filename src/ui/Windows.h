#pragma once
// The five windows of a run, created once in start-up order: TForm1, then TForm2 (which loads the
// settings file), TForm3 (which writes its grid titles), TForm4 and TForm5; each window's creation
// step runs before the next window exists. They are destroyed in the reverse order. The windows reach
// one another through this object, by the other window's methods, at event time.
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
    TForm2& Form2() { return *form2_; }
    TForm3& Form3() { return *form3_; }
    TForm4& Form4() { return *form4_; }
    TForm5& Form5() { return *form5_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};

}  // namespace orvik
