// The program: one copy at a time, the five windows created once in order, the event loop until
// the main window closes. Nothing is saved at exit.
#include <QApplication>
#include <exception>
#include <memory>

#include "app/AppState.h"
#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Errors.h"
#include "platform/SingleInstance.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Translations.h"
#include "recipients/Unit3.h"
#include "recipients/Unit4.h"
#include "sender/Unit2.h"
#include "transfer/Unit5.h"

namespace {

// Errors that escape an event handler end up here: shown in the error box, and the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    orvik::Dialogs* dialogs = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            if (dialogs) dialogs->ErrorBox(error.what());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A second copy ends at once, without a word.
    orvik::SingleInstance guard("EX_Mutex");
    if (guard.HeldElsewhere()) return 0;

    Application app(argc, argv);
    const std::string title = orvik::ProgramTitle(argc > 0 ? argv[0] : "orvik");
    QApplication::setApplicationName(orvik::qt::U(title));
    orvik::qt::InstallJapaneseTranslations(app);
    orvik::qt::RegisterFontSubstitutions();
    QApplication::setFont(orvik::qt::WindowFont(12));

    orvik::qt::QtDialogs dialogs(title);
    app.dialogs = &dialogs;
    orvik::AppState state;
    orvik::Forms forms;

    // Each window's start-up step runs while it is created, before the next window exists.
    std::unique_ptr<orvik::TForm1> form1;
    std::unique_ptr<orvik::TForm2> form2;
    std::unique_ptr<orvik::TForm3> form3;
    std::unique_ptr<orvik::TForm4> form4;
    std::unique_ptr<orvik::TForm5> form5;
    bool created = orvik::qt::RunCommand(dialogs, [&] {
        form1 = std::make_unique<orvik::TForm1>(state, dialogs, forms);
        forms.Form1 = form1.get();
        form2 = std::make_unique<orvik::TForm2>(state, dialogs, forms, form1.get());
        forms.Form2 = form2.get();
        form3 = std::make_unique<orvik::TForm3>(state, dialogs, forms, form1.get());
        forms.Form3 = form3.get();
        form4 = std::make_unique<orvik::TForm4>(state, dialogs, forms, form3.get());
        forms.Form4 = form4.get();
        form5 = std::make_unique<orvik::TForm5>(state, dialogs, forms, form3.get());
        forms.Form5 = form5.get();
    });
    if (!created) return 1;

    form1->show();
    const int result = app.exec();
    app.dialogs = nullptr;
    return result;
}
