#pragma once
// The printer on QPrinter/QPainter: CUPS printers and PDF files.
//
// Texts are placed character by character so that the paper matches the device numbers exactly:
// a half-width character (one CP932 byte) advances by the font's width, a full-width one (two
// bytes) by twice the width, each followed by the character extra; each glyph is scaled across to
// its cell, and the text's top is at the given y.
//
// The pages of a document are kept until EndDoc and only then painted onto the QPrinter, so that
// Abort really abandons a job: Qt cannot take back a CUPS job once the painter has begun (its
// print engines ignore abort()), and a PDF file would be left half written.
//
// A job is done only when its destination has it: a CUPS queue is asked through libcups whether
// the job was created (Qt's engine reports success either way), and a PDF file is read back (it is
// opened as a whole document with every page of every copy; else it is removed). A failure throws PrinterError from
// EndDoc; a job that waits (held, in a stopped queue, still pending) is told through JobNotice.
//
// One resolution for every destination: the form's character widths and extras are device units
// made for 600 units per inch, and on Linux neither a CUPS queue (Qt sends it a page description
// that the queue rasterises later) nor a PDF file has device units of its own. So the printer
// reports kFormResolution across and down for CUPS queues and PDF files alike, so that the widths
// never depend on the printer (on a 300-dot printer the amounts would run over the fee and off the
// sheet). The core keeps its arithmetic for any resolution. SetDeviceMode, which every run
// calls first (SetUpPrinter), applies the whole page set-up afresh from the chosen destination:
// resolution, paper and orientation, the destination's own printable area as the margins (that is
// what PHYSICALOFFSETX/Y report), no scaling and no fit-to-page.
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLineF>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Printer.h"

namespace orvik::qt {

// Device units per inch, across and down, of every destination.
inline constexpr int kFormResolution = 600;

// What the last EndDoc painted, page by page, in device units of the page's paint area: every
// glyph with the font the device drew it in (the family matched and its pixel size) and the
// painter's transform, every line. The same run painted into the print preview and into a PDF
// file gives the same pages. Copies of a PDF file are painted again and are not listed twice.
struct PaintedGlyph {
    QString glyph;
    QString family;
    int pixelSize;
    QTransform transform;
};
struct PaintedPage {
    int resolution = 0;
    QRect paperRect;  // the sheet in device units, relative to the painter's origin
    std::vector<PaintedGlyph> glyphs;
    std::vector<QLineF> lines;
};

// What is wrong with a PDF file just written, as the reason of the error ("…ため"); empty when
// it reads back as a whole document of `pages` pages. A file cut short (a full disk, a size limit)
// may still hold its first pages and even its page tree, and a lenient reader rebuilds the rest:
// it must end as a PDF file ends, and open with no repair at all.
std::string PdfFileProblem(const QString& path, int pages);

class QtPrinter : public Printer {
public:
    QtPrinter();

    // The QPrinter the print dialog configures (QPrintDialog dlg(&printer.Device())).
    QPrinter& Device() { return printer_; }
    // Prints to a PDF file instead of a printer.
    void SetPdfOutput(const QString& path);
    // Prints to the CUPS queue of that name.
    void SetPrinterName(const QString& name);

    const std::vector<PaintedPage>& Painted() const { return painted_; }

    std::optional<DeviceMode> GetDeviceMode() override;
    void SetDeviceMode(const DeviceMode& mode) override;
    int GetDeviceCaps(DeviceCap cap) override;
    void SetTitle(const std::string& utf8Title) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    void SetFont(const std::string& utf8Face, int sizePoints, int widthDevice) override;
    void SetCharExtra(int extraDevice) override;
    void TextOut(int x, int y, const std::string& cp932Text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    std::string JobNotice() const override { return notice_; }

private:
    struct Page {
        std::vector<DrawnText> texts;
        std::vector<QLine> lines;
    };

    // A character of one face at one size as the font shapes it: made the first time the printer
    // meets it, then drawn again and again without new fonts, text or shaping.
    struct Glyph {
        QString text;                 // the character as Unicode
        std::vector<QGlyphRun> runs;  // its glyphs with the baseline at y 0; none when not drawn
        qreal natural = 0;            // the font's own advance
        bool drawn = false;           // not blank, with an advance of its own
    };
    // A face at one character height (pixels of the device), with its characters so far.
    struct Face {
        Face(const std::string& name, int em, const QPaintDevice* device);
        std::string name;
        int em;
        QFont font;
        QString family;
        QFontMetricsF metrics;
        qreal ascent;
        std::unordered_map<std::uint16_t, Glyph> glyphs;  // by the character's CP932 code
    };

    void Paint();
    void PaintPage(class QPainter& painter, const Page& page, bool glyphRuns, PaintedPage* record);
    void DrawText(class QPainter& painter, const DrawnText& text, bool glyphRuns, PaintedPage* record);
    // A PDF file just written: there, not empty, with `pages` pages; else PrinterError.
    static void CheckPdfFile(const QString& path, int pages);
    Face& FaceAt(const std::string& name, int em);
    const Glyph& GlyphOf(Face& face, std::string_view cp932Char);

    QPrinter printer_;
    bool printing_ = false;
    std::vector<Page> pages_;
    std::vector<PaintedPage> painted_;
    std::vector<std::unique_ptr<Face>> faces_;
    TextStyle style_;
    std::string notice_;
};

}  // namespace orvik::qt
