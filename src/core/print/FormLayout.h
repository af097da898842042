#pragma once
// The bulk transfer request form: what text goes where on one page, in which font. Every text is
// one text output at its millimetre position converted by the geometry; within a page the texts
// come in the order header, rows (slot 1 to the last filled slot), footer, list totals.
#include <chrono>
#include <cstdint>
#include <string>

#include "core/print/PrintGeometry.h"

namespace orvik {

class Printer;
struct AppState;

// "yyyymmdd" of the date read as a number, plus YearOffset x 10000, written in decimal without
// its first two characters: 15 March 2005 with YearOffset "12" gives "170315". A YearOffset text
// that is not an integer throws ConvertError ("'%s' は整数ではありません").
std::string EraDateText(std::chrono::year_month_day date, const std::string& yearOffsetText);

// k full-width spaces then the full-width marker "●" (CP932).
std::string MarkerText(int k);

// n in decimal, preceded by half-width spaces up to `width` characters; a longer text stays whole.
std::string PadLeft(std::int64_t n, int width);

// The integer part (truncation toward zero) of a stored money value.
std::int64_t WholeYen(float value);

// H1-H8: sender address, name, telephone parts, furigana, request and execution dates.
// Throws ConvertError when YearOffset is not an integer (after H1-H6 are drawn).
void DrawPageHeader(Printer& printer, const PrintGeometry& geometry, const AppState& state);

// R1-R9 of transfer `transfer` (1-based list row) in slot `slot` (1-6). A payee whose kind or
// account type text is not one of the code table's gets no marker for it.
void DrawTransferRow(Printer& printer, const PrintGeometry& geometry, const AppState& state, int slot, int transfer);

// F1-F5: page count, page number (pageIndex + 1), rows on the page, the page's totals.
void DrawPageFooter(Printer& printer, const PrintGeometry& geometry, int pageCount, int pageIndex, int rowsOnPage,
                    std::int64_t pageAmountTotal, std::int64_t pageFeeTotal);

// G1-G3, first page only: the number of transfers and the list's totals.
void DrawGrandTotals(Printer& printer, const PrintGeometry& geometry, int transferCount, std::int64_t grandAmountTotal,
                     std::int64_t grandFeeTotal);

}  // namespace orvik
