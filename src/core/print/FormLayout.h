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

// The font a form item prints in: the form face at `size` points, `width` device units for a
// half-width character and `extra` device units after every character.
struct ItemFont {
    int size;
    int extra;
    int width;
};
inline constexpr ItemFont kNameFont{14, 0, kNameFontWidth};               // names
inline constexpr ItemFont kKanaFont{14, kKanaCharExtra, kKanaFontWidth};  // furigana
inline constexpr ItemFont kPhoneFont{12, 8, kFieldFontWidth};             // the three parts of a phone number
inline constexpr ItemFont kMarkerFont{12, 30, kFieldFontWidth};           // the ● of a kind or account type
inline constexpr ItemFont kBoxDigitsFont{14, 85, kFieldFontWidth};        // digits, one to a box: dates, money
inline constexpr ItemFont kCountFont{12, 0, kFieldFontWidth};             // page and transfer counts

// A text item of the form: its id in the layout, its Japanese name (UTF-8, as the alignment sheet
// shows it), the millimetre place of its top-left corner on the sheet and its font; a row item's
// place is that of slot 1, slot n is (n - 1) x kRowPitch lower.
struct FormItem {
    const char* id;
    const char* name;
    long double xMm;
    long double yMm;
    ItemFont font;
};

inline constexpr FormItem kHeaderItems[] = {
    {"H1", "依頼人住所", 20, 20, kNameFont},   {"H2", "依頼人名", 20, 26, kNameFont},
    {"H3", "市外局番", 38, 33.5L, kPhoneFont}, {"H4", "局番", 56, 33.5L, kPhoneFont},
    {"H5", "電話番号", 77, 33.5L, kPhoneFont}, {"H6", "依頼人フリガナ", 18, 42, kKanaFont},
    {"H7", "依頼日", 108, 21, kBoxDigitsFont}, {"H8", "振込指定日", 108, 31.5L, kBoxDigitsFont}};
inline constexpr FormItem kRowItems[] = {{"R1", "振込先銀行名", 18, 71.5L, {14, 70, kNameFontWidth}},
                                         {"R2", "金融機関種類", 76.5L, 72, kMarkerFont},
                                         {"R3", "支店名", 110, 71.5L, {14, 72, kNameFontWidth}},
                                         {"R4", "預金種目", 22, 82.5L, kMarkerFont},
                                         {"R5", "口座番号", 54, 82.5L, {14, 82, kFieldFontWidth}},
                                         {"R6", "金額", 108, 82.5L, kBoxDigitsFont},
                                         {"R7", "手数料", 180, 82.5L, kBoxDigitsFont},
                                         {"R8", "受取人名", 18, 92, kNameFont},
                                         {"R9", "受取人フリガナ", 83.5L, 92.5L, kKanaFont}};
inline constexpr FormItem kFooterItems[] = {{"F1", "総枚数", 67, 264, kCountFont},
                                            {"F2", "枚目", 78, 264, kCountFont},
                                            {"F3", "件数", 91, 262, kCountFont},
                                            {"F4", "ページ金額計", 108, 262, kBoxDigitsFont},
                                            {"F5", "ページ手数料計", 174, 262, kBoxDigitsFont}};
inline constexpr FormItem kTotalItems[] = {{"G1", "合計件数", 91, 276, kCountFont},
                                           {"G2", "合計金額", 108, 276, kBoxDigitsFont},
                                           {"G3", "合計手数料", 168, 276, kBoxDigitsFont}};

// Makes the canvas font the item's font, for every text drawn until the next call.
void SetPrintFont(Printer& printer, const FormItem& item);

// "yyyymmdd" of the date read as a number, plus YearOffset x 10000, written in decimal without
// its first two characters: 15 March 2005 with YearOffset "12" gives "170315". A YearOffset text
// that is not an integer throws ConvertError ("'%s' は整数ではありません").
std::string EraDateText(std::chrono::year_month_day date, const std::string& yearOffsetText);

// k full-width spaces then the full-width marker "●" (CP932).
std::string MarkerText(int k);

// n in decimal, preceded by half-width spaces up to `width` characters; a longer text stays whole.
std::string PadLeft(std::int64_t n, int width);

// The widths, in digits, of the form's money columns: every amount column (a transfer's, a page's,
// the list's) and the fee columns of a transfer, a page and the list.
inline constexpr int kAmountColumnDigits = 10;
inline constexpr int kFeeColumnDigits = 4;
inline constexpr int kPageFeeColumnDigits = 5;
inline constexpr int kListFeeColumnDigits = 6;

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
