#include "qt/QtPrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrintEngine>
#include <QStringList>
#include <QTransform>
#include <cmath>

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "qt/Fonts.h"
#include "qt/QtText.h"

namespace orvik::qt {

namespace {

constexpr char kNotPrintingMessage[] = "プリンタは印刷中ではありません";

// The CUPS print engine's key for the job options (key, value, key, value, ...); the print
// dialog fills it, and it reaches cupsPrintFile when the job is sent.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void SetCupsOption(QStringList& options, const QString& name, const QString& value) {
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name) {
            options[i + 1] = value;
            return;
        }
    }
    options << name << value;
}

// The form is laid out in device units for the sheet as it is: CUPS must not scale the page to
// fit the printable area.
void KeepPageUnscaled(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printEngine() == nullptr) return;
    QStringList options = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    SetCupsOption(options, QStringLiteral("print-scaling"), QStringLiteral("none"));
    SetCupsOption(options, QStringLiteral("fit-to-page"), QStringLiteral("false"));
    printer.printEngine()->setProperty(kCupsOptionsKey, options);
}

}  // namespace

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution) {
    RegisterFontSubstitutions();
    face_ = kFixedGothic;
    printer_.setResolution(kFormResolution);
}

void QtPrinter::SetPdfOutput(const QString& path) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(path);
}

void QtPrinter::SetPrinterName(const QString& name) {
    // An output file name left from a PDF run would make the queue's job a file.
    printer_.setOutputFileName(QString());
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(name);
}

std::optional<DeviceMode> QtPrinter::GetDeviceMode() {
    const QPageLayout layout = printer_.pageLayout();
    DeviceMode mode;
    mode.paperSize = layout.pageSize().windowsId();
    mode.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    return mode;
}

void QtPrinter::SetDeviceMode(const DeviceMode& mode) {
    // The one place where a run's page set-up is made, from the destination chosen now: nothing
    // of an earlier run, or of another destination, carries over.
    printer_.setFullPage(false);
    printer_.setResolution(kFormResolution);
    // Paper and orientation as one layout: an orientation set apart from the size is lost on CUPS.
    QPageLayout layout = printer_.pageLayout();
    layout.setPageSize(QPageSize(QPageSize::id(mode.paperSize)));
    layout.setOrientation(mode.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_.setPageLayout(layout);
    // The margins are the destination's own printable area (a CUPS queue's hardware margins, none
    // for a PDF file), not margins left from an earlier destination or Qt's default.
    layout = printer_.pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer_.setPageLayout(layout);
    KeepPageUnscaled(printer_);
}

int QtPrinter::GetDeviceCaps(DeviceCap cap) {
    const int resolution = printer_.resolution();
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return printer_.logicalDpiX();
        case DeviceCap::LogPixelsY:
            return printer_.logicalDpiY();
        case DeviceCap::PhysicalOffsetX:
        case DeviceCap::PhysicalOffsetY: {
            // The printable area's offset on the paper: the painter's origin is its corner.
            const QPageLayout layout = printer_.pageLayout();
            const QRect paper = layout.fullRectPixels(resolution);
            const QRect page = layout.paintRectPixels(resolution);
            return cap == DeviceCap::PhysicalOffsetX ? page.left() - paper.left() : page.top() - paper.top();
        }
    }
    return 0;
}

void QtPrinter::SetTitle(const std::string& utf8Title) { printer_.setDocName(QString::fromStdString(utf8Title)); }

void QtPrinter::BeginDoc() {
    if (printing_) throw PrinterError("印刷中です");
    if (!printer_.isValid()) throw PrinterError("プリンタが選択されていません");
    pages_.assign(1, Page{});
    printing_ = true;
}

void QtPrinter::NewPage() {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    pages_.emplace_back();
}

void QtPrinter::EndDoc() {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    try {
        Paint();
    } catch (...) {
        pages_.clear();
        printing_ = false;
        throw;
    }
    pages_.clear();
    printing_ = false;
}

void QtPrinter::Abort() {
    // Nothing has reached the printer or the file yet: forget the pages.
    pages_.clear();
    printing_ = false;
}

void QtPrinter::SetFont(const std::string& utf8Face, int sizePoints, int widthDevice) {
    face_ = QString::fromStdString(utf8Face);
    size_ = sizePoints;
    width_ = widthDevice;
}

void QtPrinter::SetCharExtra(int extraDevice) { extra_ = extraDevice; }

void QtPrinter::TextOut(int x, int y, const std::string& cp932Text) {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    pages_.back().texts.push_back({x, y, cp932Text, face_, size_, width_, extra_});
}

void QtPrinter::DrawLine(int x1, int y1, int x2, int y2) {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    pages_.back().lines.emplace_back(x1, y1, x2, y2);
}

void QtPrinter::Paint() {
    const bool toPdf = printer_.outputFormat() == QPrinter::PdfFormat;
    const QString pdfPath = printer_.outputFileName();

    QPainter painter;
    if (!painter.begin(&printer_)) {
        if (toPdf) throw PrinterError(CannotCreateMessage(pdfPath.toStdString()));
        throw PrinterError("印刷を開始できません");
    }
    painted_.clear();
    const int resolution = printer_.resolution();
    const QPageLayout layout = printer_.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution).translated(-layout.paintRectPixels(resolution).topLeft());
    // A hairline of about 0.1 mm.
    QPen pen(Qt::black);
    pen.setWidthF(0.1 / 25.4 * resolution);
    pen.setCapStyle(Qt::FlatCap);
    bool ok = true;
    for (std::size_t i = 0; i < pages_.size() && ok; ++i) {
        if (i > 0) ok = printer_.newPage();
        if (!ok) break;
        PaintedPage& record = painted_.emplace_back();
        record.resolution = resolution;
        record.paperRect = paper;
        painter.setPen(pen);
        for (const QLine& line : pages_[i].lines) {
            painter.drawLine(line);
            record.lines.emplace_back(line);
        }
        for (const Text& text : pages_[i].texts) DrawText(painter, text, record);
    }
    ok = painter.end() && ok;
    if (!ok) {
        if (toPdf) QFile::remove(pdfPath);
        throw PrinterError("印刷できませんでした");
    }
}

void QtPrinter::DrawText(QPainter& painter, const Text& text, PaintedPage& record) {
    // Character height: the em of size points at the vertical resolution, to the nearest unit.
    const int em = static_cast<int>(std::lround(static_cast<double>(text.size) * printer_.logicalDpiY() / 72.0));
    if (em <= 0) return;
    QFont font(text.face);
    font.setPixelSize(em);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer_);
    const qreal ascent = metrics.ascent();

    qreal pos = 0;
    const std::string& bytes = text.cp932;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharLength(bytes, i);
        const QString glyph = FromCp932(std::string_view(bytes).substr(i, length));
        i += length;
        const qreal natural = metrics.horizontalAdvance(glyph);
        const qreal cell = text.width > 0 ? static_cast<qreal>(text.width) * static_cast<qreal>(length) : natural;
        if (!glyph.trimmed().isEmpty() && natural > 0) {
            const QTransform transform(cell / natural, 0, 0, 1, text.x + pos, text.y + ascent);
            painter.setWorldTransform(transform);
            painter.drawText(QPointF(0, 0), glyph);
            record.glyphs.push_back({glyph, font.family(), em, transform});
        }
        pos += cell + text.extra;
    }
    painter.resetTransform();
}

}  // namespace orvik::qt
