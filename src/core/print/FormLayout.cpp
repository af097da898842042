/*
 * Draws the form's variable texts in four parts: page header, transfer rows, page footer and grand
 * totals. Each part takes places and fonts from the layout tables, selects a font, and sends its
 * texts through Put, which turns millimetres into device coordinates. A selected font stays in
 * force for the texts that follow, so moving a text also means checking which font it will get.
 * Starting and ending pages or jobs is left to the caller.
 */
#include "core/print/FormLayout.h"

#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "core/model/CodeTables.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Printer.h"

namespace orvik {

std::string EraDateText(std::chrono::year_month_day date, const std::string& yearOffsetText) {
    // Packs the date as year, month and day digits: 1 May 2024 becomes 20240501.
    const std::int64_t yyyymmdd = static_cast<std::int64_t>(static_cast<int>(date.year())) * 10000 +
                                  static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
    const std::int32_t offset = StrToInt(yearOffsetText);
    // The offset shifts only the year digits, and cutting the first two characters leaves a
    // two-digit year. Offset -18 turns 20240501 into 20060501, printed as "060501". The 64-bit
    // product keeps a large offset from overflowing.
    const std::string sum = std::to_string(yyyymmdd + static_cast<std::int64_t>(offset) * 10000);
    return sum.size() > 2 ? sum.substr(2) : std::string();
}

std::string MarkerText(int k) {
    // Converted once and kept, since these texts are needed for every row.
    static const std::string space = Sjis("　");
    static const std::string marker = Sjis("●");
    std::string text;
    // Each full-width space moves the marker one choice to the right: k = 0 marks the first
    // choice, k = 2 the third.
    for (int i = 0; i < k; ++i) text += space;
    return text + marker;
}

std::string PadLeft(std::int64_t n, int width) {
    std::string digits = std::to_string(n);
    // Pads but never cuts: 1234 at width 6 gets two leading spaces, while a number longer than the
    // width keeps all its digits and runs on to the right. A minus sign counts towards the width.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

void SetPrintFont(Printer& printer, const FormItem& item) {
    SetPrintFont(printer, item.font.size, item.font.extra, item.font.width);
}

namespace {

// One text of the form at its item's millimetre position (moved down by the displacement).
void Put(Printer& printer, const PrintGeometry& geometry, const FormItem& item, const std::string& text,
         long double displacementMm = 0.0L) {
    printer.TextOut(ToDeviceX(geometry, item.xMm), ToDeviceY(geometry, item.yMm, displacementMm), text);
}

}  // namespace

void DrawPageHeader(Printer& printer, const PrintGeometry& geometry, const AppState& state) {
    const Settings& sender = state.Sender;

    // H2 is printed in H1's font as well. The alignment sheet uses each item's own entry, so items
    // sharing one selection here need equal fonts in the table for its samples to match the form.
    SetPrintFont(printer, kHeaderItems[0]);
    Put(printer, geometry, kHeaderItems[0], sender.Field(SenderAddress));      // H1
    Put(printer, geometry, kHeaderItems[1], sender.Field(SenderCompanyName));  // H2

    SetPrintFont(printer, kHeaderItems[2]);
    Put(printer, geometry, kHeaderItems[2], sender.Field(PhoneArea));    // H3
    Put(printer, geometry, kHeaderItems[3], sender.Field(PhoneLocal));   // H4
    Put(printer, geometry, kHeaderItems[4], sender.Field(PhoneNumber));  // H5

    SetPrintFont(printer, kHeaderItems[5]);
    Put(printer, geometry, kHeaderItems[5], sender.Field(SenderFurigana));  // H6

    SetPrintFont(printer, kHeaderItems[6]);
    const std::string& yearOffset = sender.Field(YearOffset);
    Put(printer, geometry, kHeaderItems[6], EraDateText(state.RequestDate, yearOffset));    // H7
    Put(printer, geometry, kHeaderItems[7], EraDateText(state.ExecutionDate, yearOffset));  // H8
}

void DrawTransferRow(Printer& printer, const PrintGeometry& geometry, const AppState& state, int slot, int transfer) {
    const long double displacement = static_cast<long double>(slot - 1) * kRowPitch;
    // Transfers are numbered from 1 here and from 0 in the list. A number outside the list throws
    // before any text of the row is put.
    const Transfer& record = state.Transfers.At(transfer - 1);
    const auto field = [&record](MasterColumn column) -> const std::string& {
        return record.payee[static_cast<std::size_t>(column)];
    };
    auto put = [&](const FormItem& item, const std::string& text) { Put(printer, geometry, item, text, displacement); };

    SetPrintFont(printer, kRowItems[0]);
    put(kRowItems[0], field(InstitutionName));  // R1

    SetPrintFont(printer, kRowItems[1]);
    // A kind that has no index prints no marker, and the rest of the row goes on as usual.
    if (auto kind = KindIndex(field(InstitutionKind))) put(kRowItems[1], MarkerText(*kind));  // R2

    SetPrintFont(printer, kRowItems[2]);
    put(kRowItems[2], field(BranchName));  // R3

    SetPrintFont(printer, kRowItems[3]);
    if (auto type = TypeIndex(field(AccountType))) put(kRowItems[3], MarkerText(*type));  // R4

    SetPrintFont(printer, kRowItems[4]);
    put(kRowItems[4], field(AccountNumber));  // R5

    SetPrintFont(printer, kRowItems[5]);
    // Texts are placed by their left end, so padding to a fixed count is what brings the last
    // digits of different rows under each other.
    put(kRowItems[5], PadLeft(record.net, kAmountColumnDigits));  // R6
    put(kRowItems[6], PadLeft(record.fee, kFeeColumnDigits));     // R7

    SetPrintFont(printer, kRowItems[7]);
    put(kRowItems[7], field(CompanyName));  // R8

    SetPrintFont(printer, kRowItems[8]);
    put(kRowItems[8], field(Furigana));  // R9
}

void DrawPageFooter(Printer& printer, const PrintGeometry& geometry, int pageCount, int pageIndex, int rowsOnPage,
                    std::int64_t pageAmountTotal, std::int64_t pageFeeTotal) {
    SetPrintFont(printer, kFooterItems[0]);
    Put(printer, geometry, kFooterItems[0], std::to_string(pageCount));      // F1
    // The page index counts from 0 and the form from 1, so index 0 prints as page 1.
    Put(printer, geometry, kFooterItems[1], std::to_string(pageIndex + 1));  // F2
    Put(printer, geometry, kFooterItems[2], std::to_string(rowsOnPage));     // F3

    SetPrintFont(printer, kFooterItems[3]);
    Put(printer, geometry, kFooterItems[3], PadLeft(pageAmountTotal, kAmountColumnDigits));  // F4
    Put(printer, geometry, kFooterItems[4], PadLeft(pageFeeTotal, kPageFeeColumnDigits));    // F5
}

void DrawGrandTotals(Printer& printer, const PrintGeometry& geometry, int transferCount, std::int64_t grandAmountTotal,
                     std::int64_t grandFeeTotal) {
    SetPrintFont(printer, kTotalItems[0]);
    Put(printer, geometry, kTotalItems[0], std::to_string(transferCount));  // G1

    SetPrintFont(printer, kTotalItems[1]);
    Put(printer, geometry, kTotalItems[1], PadLeft(grandAmountTotal, kAmountColumnDigits));  // G2
    // The fee has its own column width in the rows, the page footer and here. Since the left end
    // is fixed, changing a width moves the last digit, so it must be matched with the item's xMm.
    Put(printer, geometry, kTotalItems[2], PadLeft(grandFeeTotal, kListFeeColumnDigits));    // G3
}

}  // namespace orvik
