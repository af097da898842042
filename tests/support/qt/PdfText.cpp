/*
 * Checks a printed PDF against the form's layout in millimetres. FormTexts replays the print run
 * on a recording printer and pairs the drawn texts, by order alone, with the place tables below.
 * ReadPdfWords extracts the words and their boxes from the PDF with pdftotext. ExpectTextsInPdf
 * and FindTextStart then bring the two together: they work out from the recorded widths where the
 * first visible character should stand and look for the nearest word that begins with it.
 */
#include "support/qt/PdfText.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "core/AppState.h"
#include "core/print/PrintRun.h"
#include "platform/Encoding.h"

namespace orvik::test {

namespace {

// A point is 1/72 inch, so an A4 width of 595 points becomes about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

struct Place {
    const char* id;
    double x, y;  // mm on the sheet, slot 1 for the row texts
};
// The order of entries in these tables is the order in which the run must draw the texts. Moving
// an entry pairs every text between its old and new position with the wrong place.
const Place kHeader[] = {{"H1", 20, 20},   {"H2", 20, 26}, {"H3", 38, 33.5}, {"H4", 56, 33.5},
                         {"H5", 77, 33.5}, {"H6", 18, 42}, {"H7", 108, 21},  {"H8", 108, 31.5}};
const Place kRow[] = {{"R1", 18, 71.5},  {"R2", 76.5, 72},  {"R3", 110, 71.5}, {"R4", 22, 82.5},  {"R5", 54, 82.5},
                      {"R6", 108, 82.5}, {"R7", 180, 82.5}, {"R8", 18, 92},    {"R9", 83.5, 92.5}};
const Place kFooter[] = {{"F1", 67, 264}, {"F2", 78, 264}, {"F3", 91, 262}, {"F4", 108, 262}, {"F5", 174, 262}};
const Place kTotals[] = {{"G1", 91, 276}, {"G2", 108, 276}, {"G3", 168, 276}};
// Distance from one slot to the next: R1 in slot 3 belongs at 71.5 + 2 * 31.7 = 134.9 mm.
constexpr double kRowPitchMm = 31.7;

// A blank is an ASCII space or the two-byte CP932 ideographic space. At the last byte compare sees
// only one byte, so it cannot match the pair.
bool IsBlank(const std::string& bytes, std::size_t i) {
    return bytes[i] == ' ' || bytes.compare(i, 2, "\x81\x40") == 0;
}

}  // namespace

PdfPages ReadPdfWords(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // If the tool fails, the test is marked failed and the pages may come back empty.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    PdfPages pages;
    static const QRegularExpression pattern(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // Matches come in document order, so a page tag opens a new list and the words after it go
    // into that list. A page without words still gets its empty list, which keeps page indexes
    // right.
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back({m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint,
                                m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint,
                                m.captured(5).toStdString()});
    }
    return pages;
}

std::vector<FormText> FormTexts(const AppState& state, int dpi, double adjustXmm, double adjustYmm) {
    RecordingPrinter recorder;
    // Recorded widths and extras are in dots of this resolution, so dpi must be the value later
    // given to the checks.
    recorder.logPixelsX = recorder.logPixelsY = dpi;
    PrintTransferForms(state, recorder);
    std::vector<FormText> texts;
    std::size_t next = 0;
    // Each page takes up to six transfers. With 8 transfers, page 0 has 8 + 6 * 9 + 5 + 3 = 70
    // texts and page 1 has 8 + 2 * 9 + 5 = 31, so the run must draw 101. With none, no text is
    // expected.
    int remaining = state.Transfers.Count();
    for (int page = 0; remaining > 0; ++page) {
        auto add = [&](const Place& p, double dy) {
            if (next >= recorder.texts.size()) {
                ADD_FAILURE() << "the run drew fewer texts than the form has";
                return;
            }
            // The place comes from the table and the page from this loop; the recorded text adds
            // its bytes and style.
            texts.push_back({page, p.id, p.x + adjustXmm, p.y + dy + adjustYmm, recorder.texts[next++]});
        };
        for (const Place& p : kHeader) add(p, 0);
        for (int slot = 1; slot <= 6 && remaining > 0; ++slot, --remaining)
            for (const Place& p : kRow) add(p, (slot - 1) * kRowPitchMm);
        for (const Place& p : kFooter) add(p, 0);
        if (page == 0)
            for (const Place& p : kTotals) add(p, 0);
    }
    // Catches the opposite case, a run that draws more texts than the tables list.
    EXPECT_EQ(recorder.texts.size(), next);
    return texts;
}

void ExpectTextsInPdf(const PdfPages& pages, const std::vector<FormText>& texts, int dpi, double toleranceMm) {
    const double mmPerDot = 25.4 / dpi;
    for (const FormText& e : texts) {
        const std::string& bytes = e.drawn.text;
        // The first visible character: leading blanks advance like any other character.
        double lead = 0, span = 0;
        std::size_t i = 0;
        while (i < bytes.size() && IsBlank(bytes, i)) {
            const std::size_t n = CharLength(bytes, i);
            // Width counts per byte and extra per character: a two-byte blank at width 50, extra
            // 10 and 600 dpi advances 110 dots, about 4.66 mm.
            lead += (e.drawn.width * static_cast<double>(n) + e.drawn.extra) * mmPerDot;
            i += n;
        }
        const std::string shown = Cp932ToUtf8(bytes.substr(i));
        for (std::size_t k = i; k < bytes.size();) {
            const std::size_t n = CharLength(bytes, k);
            span += e.drawn.width * static_cast<double>(n) * mmPerDot;
            k += n;
            // The extra after the last character lies beyond its right edge, so it is left out:
            // two one-byte characters at width 50 and extra 10 span 50 + 10 + 50 = 110 dots.
            if (k < bytes.size()) span += e.drawn.extra * mmPerDot;
        }
        SCOPED_TRACE(testing::Message() << "page " << e.page + 1 << " " << e.id << " '" << shown << "'");
        if (shown.empty()) continue;
        if (static_cast<std::size_t>(e.page) >= pages.size()) {
            ADD_FAILURE() << "the PDF has no page " << e.page + 1;
            continue;
        }
        // pdftotext joins characters into words or, where the extra leaves wide gaps (dates,
        // amounts), gives each character as a word of its own: match by the first and the last
        // character.
        const std::string firstChar = Cp932ToUtf8(bytes.substr(i, CharLength(bytes, i)));
        std::size_t lastStart = i;
        // Walks by whole characters, because the second byte of a CP932 pair can look like a
        // character of its own.
        for (std::size_t k = i; k < bytes.size(); k += CharLength(bytes, k)) lastStart = k;
        const std::string lastChar = Cp932ToUtf8(bytes.substr(lastStart));
        const auto& words = pages[static_cast<std::size_t>(e.page)];
        auto nearest = [&](auto matches, double x, double PdfWord::*edge) {
            const PdfWord* found = nullptr;
            double best = 1e9;
            for (const PdfWord& w : words) {
                // The same character may begin or end many words on a page, so the distance from
                // the expected edge and top decides between them.
                const double d = std::hypot(w.*edge - x, w.y0 - e.y);
                if (matches(w.text) && d < best) best = d, found = &w;
            }
            return found;
        };
        const PdfWord* start =
            nearest([&](const std::string& t) { return t.compare(0, firstChar.size(), firstChar) == 0; }, e.x + lead,
                    &PdfWord::x0);
        if (!start) {
            ADD_FAILURE() << "no word starts with '" << firstChar << "'";
            continue;
        }
        EXPECT_NEAR(e.x + lead, start->x0, toleranceMm);
        EXPECT_NEAR(e.y, start->y0, toleranceMm);
        // Character height: the em of the point size.
        EXPECT_NEAR(e.drawn.size * 25.4 / 72, start->y1 - start->y0, toleranceMm);
        // Character advances put the last character's right edge at the text's span.
        const PdfWord* end = nearest(
            [&](const std::string& t) {
                // The length test comes first: for a shorter word the subtraction would wrap
                // around and compare would throw.
                return t.size() >= lastChar.size() &&
                       t.compare(t.size() - lastChar.size(), lastChar.size(), lastChar) == 0;
            },
            e.x + lead + span, &PdfWord::x1);
        if (!end) {
            ADD_FAILURE() << "no word ends with '" << lastChar << "'";
            continue;
        }
        EXPECT_NEAR(e.x + lead + span, end->x1, toleranceMm);
    }
}

// Uses the same lead as ExpectTextsInPdf but records no test failure; a text of blanks only or a
// missing page gives nullptr. The result points into pages, so pages must outlive it.
const PdfWord* FindTextStart(const PdfPages& pages, const FormText& e, int dpi) {
    const double mmPerDot = 25.4 / dpi;
    const std::string& bytes = e.drawn.text;
    double lead = 0;
    std::size_t i = 0;
    while (i < bytes.size() && IsBlank(bytes, i)) {
        const std::size_t n = CharLength(bytes, i);
        lead += (e.drawn.width * static_cast<double>(n) + e.drawn.extra) * mmPerDot;
        i += n;
    }
    if (i >= bytes.size() || static_cast<std::size_t>(e.page) >= pages.size()) return nullptr;
    const std::string firstChar = Cp932ToUtf8(bytes.substr(i, CharLength(bytes, i)));
    const PdfWord* found = nullptr;
    double best = 1e9;
    for (const PdfWord& w : pages[static_cast<std::size_t>(e.page)]) {
        const double d = std::hypot(w.x0 - (e.x + lead), w.y0 - e.y);
        if (w.text.compare(0, firstChar.size(), firstChar) == 0 && d < best) best = d, found = &w;
    }
    return found;
}

}  // namespace orvik::test
