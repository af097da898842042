#pragma once
// The print run of the main window's Print command: the whole transfer list onto request forms,
// six transfers a page, header and footer on every page, the list's totals on the first page,
// then the question whether to save the printed-data record.
#include <cstdint>
#include <functional>
#include <string>

#include "core/model/TransferList.h"

namespace orvik {

class Dialogs;
class Printer;
struct AppState;

// The job title under which the printer lists the run.
inline constexpr const char* PrintJobTitle = "ヌベラ";

// Pages needed for `transferCount` transfers at six a page (1 for an empty list).
int PrintPageCount(int transferCount);

// A page's or the list's figures, as the list sums them.
using PrintTotals = TransferTotals;

// Every total the run would print (each page's amount and fee totals, the list's) against the
// digits of its column on the form. The first total that does not fit throws PrinterError naming
// the total, its digits and the column's, so no total is printed cut. (A transfer's own amount has
// at most the column's ten digits; a fee wider than its column runs past it, whole.)
void CheckPrintedFigures(const AppState& state);

// Sets up the printer, builds the geometry and prints every page of the transfer list as one job.
// An error after the job has begun abandons the job (nothing reaches the printer) and propagates.
void PrintTransferForms(const AppState& state, Printer& printer);

// The whole run: the empty-list warning, panel 0 "印刷" (through the callback), the print dialog,
// the pages, and the save question with the record on Yes. Errors that end the run propagate
// as OrvikError subclasses.
void RunPrintJob(AppState& state, Dialogs& dialogs,
                 const std::function<void(const std::string& utf8Text)>& setMainPanel0);

// Print preview: the empty-list warning, panel 0 "印刷プレビュー", then every error the print run
// would meet (a bad adjustment first) before anything is drawn, then the preview of the pages the
// run sends to the current destination. Printed from the preview, the pages go out through the
// same run and the save question follows as after Print; closed, nothing is printed or written.
void RunPrintPreview(AppState& state, Dialogs& dialogs,
                     const std::function<void(const std::string& utf8Text)>& setMainPanel0);

// The alignment sheet: panel 0 "位置合わせ印刷", the adjustments checked, the print dialog, the
// sheet (core/print/AlignmentSheet).
void RunAlignmentSheet(const AppState& state, Dialogs& dialogs,
                       const std::function<void(const std::string& utf8Text)>& setMainPanel0);

}  // namespace orvik
