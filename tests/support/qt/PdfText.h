#pragma once
// Request forms printed into a real PDF file, read back with pdftotext -bbox: the words on each
// page, the texts a print run draws with their places on the form, and the check that every text
// stands at its place.
#include <QString>
#include <string>
#include <vector>

#include "support/RecordingPrinter.h"

namespace orvik {
struct AppState;
}

namespace orvik::test {

// A word as pdftotext finds it, in millimetres from the sheet's top-left corner.
struct PdfWord {
    double x0, y0, x1, y1;
    std::string text;  // UTF-8
};
using PdfPages = std::vector<std::vector<PdfWord>>;

// The words of each page of a PDF file.
PdfPages ReadPdfWords(const QString& pdf);

// A text of the form: its id in the layout (H1..H8, R1..R9, F1..F5, G1..G3), the page, where its
// top-left corner belongs on the sheet, and how the run drew it.
struct FormText {
    int page;  // 0-based
    std::string id;
    double x, y;  // mm
    DrawnText drawn;
};

// The texts a print run of `state` draws, in drawing order (taken from the same run on the
// recording printer at `dpi`), each with its place on the form moved by the adjustments.
std::vector<FormText> FormTexts(const AppState& state, int dpi, double adjustXmm, double adjustYmm);

// Expects every text on its page of the PDF: the first visible character's top-left corner at
// the text's place (leading blanks advance like other characters), the character height the em of
// the point size, and the last character's right edge where the advances (width per byte, extra
// between characters) end; all within toleranceMm.
void ExpectTextsInPdf(const PdfPages& pages, const std::vector<FormText>& texts, int dpi, double toleranceMm = 0.1);

// Where the first visible character of the text stands in the PDF (the top-left corner of the
// word starting with it nearest to the text's place), or nullptr when no word starts with it.
const PdfWord* FindTextStart(const PdfPages& pages, const FormText& text, int dpi);

}  // namespace orvik::test
