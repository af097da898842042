#include "core/print/PrintRun.h"

#include <algorithm>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/print/AlignmentSheet.h"
#include "core/print/FormLayout.h"
#include "core/print/PrintGeometry.h"
#include "core/print/PrintedRecord.h"
#include "core/transfer/ExecutionDateQuestion.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Printer.h"

namespace orvik {

namespace {
constexpr int kSlotsPerPage = 6;
constexpr int kPageCountLimit = 18;
}  // namespace

int PrintPageCount(int transferCount) {
    int remaining = transferCount;
    int pages = 1;
    while (remaining > kSlotsPerPage && pages < kPageCountLimit) {
        remaining -= kSlotsPerPage;
        ++pages;
    }
    return pages;
}

namespace {

// The sums of the transfers on page pageIndex (0-based): six a page, the last page the rest.
PrintTotals PageTotals(const AppState& state, int pageIndex) {
    return state.Transfers.Totals(kSlotsPerPage * pageIndex, kSlotsPerPage);
}

}  // namespace

namespace {

// Digits of a figure as the form prints it (a minus sign counts as one).
int PrintedDigits(std::int64_t value) { return static_cast<int>(std::to_string(value).size()); }

void CheckFigure(const std::string& what, std::int64_t value, int columnDigits) {
    const int digits = PrintedDigits(value);
    if (digits <= columnDigits) return;
    throw PrinterError(what + "（" + Cp932ToUtf8(CurrencyText(value)) + "）は " + std::to_string(digits) +
                       " 桁で、用紙の欄（" + std::to_string(columnDigits) +
                       " 桁）に収まりません。印刷を中止しました。振込一覧を分けて印刷してください");
}

}  // namespace

void CheckPrintedFigures(const AppState& state) {
    const int transferCount = state.Transfers.Count();
    for (int pageIndex = 0; kSlotsPerPage * pageIndex < transferCount; ++pageIndex) {
        const PrintTotals page = PageTotals(state, pageIndex);
        const std::string pageName = std::to_string(pageIndex + 1) + "枚目の";
        CheckFigure(pageName + kFooterItems[3].name, page.amount, kAmountColumnDigits);
        CheckFigure(pageName + kFooterItems[4].name, page.fee, kPageFeeColumnDigits);
    }
    const PrintTotals grand = state.Transfers.Totals();
    CheckFigure(kTotalItems[1].name, grand.amount, kAmountColumnDigits);
    CheckFigure(kTotalItems[2].name, grand.fee, kListFeeColumnDigits);
}

namespace {

void PrintPages(const AppState& state, Printer& printer, const PrintGeometry& geometry, int pageCount,
                const PrintTotals& grand) {
    const int transferCount = state.Transfers.Count();
    int remaining = transferCount;
    int pageIndex = 0;
    while (remaining > 0) {
        DrawPageHeader(printer, geometry, state);
        int slot = 1;
        while (remaining > 0 && slot <= kSlotsPerPage) {
            DrawTransferRow(printer, geometry, state, slot, kSlotsPerPage * pageIndex + slot);
            --remaining;
            ++slot;
        }
        const PrintTotals page = PageTotals(state, pageIndex);
        DrawPageFooter(printer, geometry, pageCount, pageIndex, slot - 1, page.amount, page.fee);
        if (pageIndex == 0) DrawGrandTotals(printer, geometry, transferCount, grand.amount, grand.fee);
        if (remaining > 0) {
            printer.NewPage();
            ++pageIndex;
        } else {
            printer.EndDoc();
        }
    }
}

// A printer that draws nothing: runs the print run's arithmetic and checks without a device.
class DryRunPrinter : public Printer {
public:
    std::optional<DeviceMode> GetDeviceMode() override { return std::nullopt; }
    void SetDeviceMode(const DeviceMode&) override {}
    int GetDeviceCaps(DeviceCap cap) override {
        return cap == DeviceCap::LogPixelsX || cap == DeviceCap::LogPixelsY ? 600 : 0;
    }
    void SetTitle(const std::string&) override {}
    void BeginDoc() override {}
    void NewPage() override {}
    void EndDoc() override {}
    void Abort() override {}
    void SetFont(const std::string&, int, int) override {}
    void SetCharExtra(int) override {}
    void TextOut(int, int, const std::string&) override {}
    void DrawLine(int, int, int, int) override {}
};

// What the printer says of a job that waits, before the record question; whether there was such.
bool TellJobNotice(const std::string& notice, Dialogs& dialogs) {
    if (notice.empty()) return false;
    dialogs.Information(notice);
    return true;
}

// The record question; after a job that waits, it does not say the data was printed.
void AskToSaveRecord(AppState& state, Dialogs& dialogs, bool jobWaits) {
    // The list went to paper: it is no longer work that a quit would lose.
    state.ListUnsaved = false;
    const char* question = jobWaits ? "今回のデータはプリンタに送られ、印刷を待っています。このデータを保存しますか？"
                                    : "今回印刷したデータを保存しますか？";
    if (dialogs.Information(question, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes) return;
    const std::string kept = WritePrintedRecord(state.Transfers, state.RequestDate, state.WorkingFolder);
    if (!kept.empty())
        dialogs.Information("同じ依頼日の前の記録は " + kept + " として残し、今回の記録を " +
                            PrintedRecordName(state.RequestDate) + " に保存しました。");
}

}  // namespace

void PrintTransferForms(const AppState& state, Printer& printer) {
    CheckPrintedFigures(state);
    SetUpPrinter(printer);
    const PrintGeometry geometry =
        MakePrintGeometry(printer, state.Sender.Field(PrintAdjustX), state.Sender.Field(PrintAdjustY));
    const int pageCount = PrintPageCount(state.Transfers.Count());
    const PrintTotals grand = state.Transfers.Totals();

    printer.SetTitle(PrintJobTitle);
    printer.BeginDoc();
    try {
        PrintPages(state, printer, geometry, pageCount, grand);
    } catch (...) {
        // A half-printed job must not reach the printer; the error itself still ends the run.
        try {
            printer.Abort();
        } catch (...) {
        }
        throw;
    }
}

void RunPrintJob(AppState& state, Dialogs& dialogs,
                 const std::function<void(const std::string& utf8Text)>& setMainPanel0) {
    if (state.Transfers.Count() == 0) {
        dialogs.Warning("振込先が有りません");
        return;
    }
    // A 実行日 no bank works is asked about before the print dialog.
    if (!ConfirmExecutionDate(state, dialogs, false)) return;
    if (setMainPanel0) setMainPanel0("印刷");
    CheckPrintedFigures(state);
    // An adjustment that would move the texts off their boxes is refused before a printer is chosen.
    CheckPrintAdjustments(state);

    Printer* printer = dialogs.PrintDialog();
    if (printer == nullptr) return;

    PrintTransferForms(state, *printer);
    const bool waits = TellJobNotice(printer->JobNotice(), dialogs);
    AskToSaveRecord(state, dialogs, waits);
}

void RunPrintPreview(AppState& state, Dialogs& dialogs,
                     const std::function<void(const std::string& utf8Text)>& setMainPanel0) {
    if (state.Transfers.Count() == 0) {
        dialogs.Warning("振込先が有りません");
        return;
    }
    if (setMainPanel0) setMainPanel0("印刷プレビュー");

    // Every error of the run comes now, as Print would give it, not half-way through a preview.
    DryRunPrinter dryRun;
    PrintTransferForms(state, dryRun);

    std::string notice;
    const bool printed = dialogs.PrintPreview(
        [&state, &notice](Printer& printer) {
            PrintTransferForms(state, printer);
            notice = printer.JobNotice();
        },
        // Printed from the preview, the 実行日 is asked about as Print asks it.
        [&state, &dialogs] { return ConfirmExecutionDate(state, dialogs, false); });
    if (!printed) return;
    const bool waits = TellJobNotice(notice, dialogs);
    AskToSaveRecord(state, dialogs, waits);
}

void RunAlignmentSheet(const AppState& state, Dialogs& dialogs,
                       const std::function<void(const std::string& utf8Text)>& setMainPanel0) {
    if (setMainPanel0) setMainPanel0("位置合わせ印刷");
    CheckPrintAdjustments(state);

    Printer* printer = dialogs.PrintDialog();
    if (printer == nullptr) return;
    PrintAlignmentSheet(state, *printer);
    TellJobNotice(printer->JobNotice(), dialogs);
}

}  // namespace orvik
