#pragma once
// The five windows, created once in this order at start-up and living for the whole run. Each window
// gets this struct by reference and reaches the others through it at event time.
namespace orvik {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

struct Forms {
    TForm1* Form1 = nullptr;  // main window
    TForm2* Form2 = nullptr;  // sender master dialog
    TForm3* Form3 = nullptr;  // recipient master window
    TForm4* Form4 = nullptr;  // recipient registration dialog
    TForm5* Form5 = nullptr;  // transfer entry dialog
};

}  // namespace orvik
