#pragma once
// The program's printing (Qt's print dialog and preview, the printer, CUPS and the PDF check) lives
// in a library of its own, liborvik_print.so beside the program, loaded the first time a print
// dialog or preview is asked for: Qt's print support and everything it brings are not loaded at
// every start for a command most starts never use. This is what the rest of the program sees of it.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvik {
class Dialogs;
class Printer;
}  // namespace orvik

namespace orvik::qt {

class QtPrinter;

// A destination chosen in a print dialog: a CUPS queue, or a PDF file.
struct PrintDestination {
    bool toFile = false;
    QString printerName;
    QString fileName;
};

class PrintSide {
public:
    virtual ~PrintSide() = default;
    // Qt's print dialog over a fresh printer for the last destination: the printer to print on,
    // nullptr when the dialog was cancelled.
    virtual Printer* PrintDialog() = 0;
    // The print preview of the pages drawPages draws; true when printed from it.
    virtual bool PrintPreview(const std::function<void(Printer&)>& drawPages,
                              const std::function<bool()>& mayPrint) = 0;
    // The printer of the last print dialog or preview (made for the last destination when none
    // was shown yet).
    virtual QtPrinter& PrinterDevice() = 0;
    // Remembers the printer's destination for the next dialog.
    virtual void Remember(QtPrinter& printer) = 0;
    // The last destination chosen in this run of the program; nullopt before the first.
    virtual const std::optional<PrintDestination>& LastDestination() const = 0;
};

// The file name of the print library, and the name of the function in it that makes a PrintSide
// (extern "C", PrintSide* (Dialogs&): boxes are shown through the dialogs given).
inline constexpr const char* kPrintLibrary = "liborvik_print.so";
inline constexpr const char* kMakePrintSide = "orvik_make_print_side";

// Loads the print library from `folder` (the program's folder), else by `name` through the
// program's run path (the tests' way), and makes its PrintSide. Throws PrinterError, naming the
// file and why, when neither loads.
std::unique_ptr<PrintSide> LoadPrintSide(Dialogs& dialogs, const QString& folder, const char* name = kPrintLibrary);

}  // namespace orvik::qt
