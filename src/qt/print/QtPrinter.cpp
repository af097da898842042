#include "qt/print/QtPrinter.h"

#include <dlfcn.h>
#include <qpdf/qpdf-c.h>
#include <sys/stat.h>

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPrintEngine>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtText.h"
#include "qt/print/CupsJobs.h"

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

void DropCupsOption(QStringList& options, const QString& name) {
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == name)
            options.remove(i, 2);
        else
            i += 2;
    }
}

// The form is laid out in device units for the sheet as it is: CUPS must not scale the page to
// fit the printable area, nor put several pages on one sheet. And a request prints whole: no page
// range or page set (odd or even pages) that the dialog's options or properties left reaches the
// queue, or a page with the totals, or a transfer, would be missing from the paper.
void KeepPageUnscaled(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printEngine() == nullptr) return;
    QStringList options = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    DropCupsOption(options, QStringLiteral("page-ranges"));
    DropCupsOption(options, QStringLiteral("page-set"));
    SetCupsOption(options, QStringLiteral("print-scaling"), QStringLiteral("none"));
    SetCupsOption(options, QStringLiteral("fit-to-page"), QStringLiteral("false"));
    SetCupsOption(options, QStringLiteral("number-up"), QStringLiteral("1"));
    printer.printEngine()->setProperty(kCupsOptionsKey, options);
}

// The error of a job that did not reach the queue: the printer and CUPS's reason.
std::string QueueFailureMessage(const std::string& queue, const std::string& reason) {
    return "プリンタ「" + queue + "」に印刷できませんでした。\n" + reason;
}

// A PDF file is written only over a plain file or where there is none: opening a FIFO would wait
// for a reader, and a device or folder is no PDF file.
void RefuseSpecialPdfFile(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat) return;
    const QString path = printer.outputFileName();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw PrinterError(CannotCreateMessage(path.toStdString()));
}

}  // namespace

namespace {

// qpdf's C interface, opened when the first PDF file is checked: printing to a queue, and start-up,
// never load it.
constexpr const char* kQpdfLibrary = "libqpdf.so.29";

struct QpdfLibrary {
    bool loaded = false;
    qpdf_data (*init)() = nullptr;
    void (*cleanup)(qpdf_data*) = nullptr;
    void (*setSuppressWarnings)(qpdf_data, QPDF_BOOL) = nullptr;
    QPDF_ERROR_CODE (*read)(qpdf_data, const char*, const char*) = nullptr;
    QPDF_ERROR_CODE (*checkPdf)(qpdf_data) = nullptr;
    int (*numPages)(qpdf_data) = nullptr;
    QPDF_BOOL (*hasError)(qpdf_data) = nullptr;
    QPDF_BOOL (*moreWarnings)(qpdf_data) = nullptr;
};

template <class Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const QpdfLibrary& Qpdf() {
    static const QpdfLibrary library = [] {
        QpdfLibrary found;
        void* handle = ::dlopen(kQpdfLibrary, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return found;
        found.loaded = Bind(handle, "qpdf_init", found.init) && Bind(handle, "qpdf_cleanup", found.cleanup) &&
                       Bind(handle, "qpdf_set_suppress_warnings", found.setSuppressWarnings) &&
                       Bind(handle, "qpdf_read", found.read) && Bind(handle, "qpdf_check_pdf", found.checkPdf) &&
                       Bind(handle, "qpdf_get_num_pages", found.numPages) &&
                       Bind(handle, "qpdf_has_error", found.hasError) &&
                       Bind(handle, "qpdf_more_warnings", found.moreWarnings);
        return found;
    }();
    return library;
}

}  // namespace

std::string PdfFileProblem(const QString& path, int pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return "書かれていない";
    // The end-of-file marker is within the last bytes of a whole file.
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    file.seek(file.size() - tail);
    if (!file.read(tail).contains("%%EOF")) return "最後まで書かれていない";
    file.close();

    // qpdf reads the file as a whole document: its cross-reference table and trailer, every object
    // and stream, and the page tree. Anything it had to repair or could not read counts against the
    // file, and so does a page count other than the run's.
    const QpdfLibrary& qpdf = Qpdf();
    if (!qpdf.loaded) return "確かめられない（" + std::string(kQpdfLibrary) + " を読み込めません）";
    qpdf_data data = qpdf.init();
    qpdf.setSuppressWarnings(data, QPDF_TRUE);
    const QByteArray name = QFile::encodeName(path);
    int found = -1;
    bool whole = (qpdf.read(data, name.constData(), "") & QPDF_ERRORS) == 0;
    if (whole) whole = (qpdf.checkPdf(data) & QPDF_ERRORS) == 0;
    if (whole) found = qpdf.numPages(data);
    whole = whole && found >= 0 && !qpdf.hasError(data) && !qpdf.moreWarnings(data);
    qpdf.cleanup(&data);
    if (!whole) return "PDF として読めない";
    if (found != pages)
        return "ページ数が正しくない (" + std::to_string(found) + " / " + std::to_string(pages) + " ページ)";
    return {};
}

QtPrinter::QtPrinter() : printer_(QPrinter::HighResolution) {
    MapDesignFaces();
    style_ = {.face = kFixedGothic.toStdString(), .size = 10};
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
    // A request prints whole.
    printer_.setPrintRange(QPrinter::AllPages);
    printer_.setFromTo(0, 0);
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
    RefuseSpecialPdfFile(printer_);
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
    style_.face = utf8Face;
    style_.size = sizePoints;
    style_.width = widthDevice;
}

void QtPrinter::SetCharExtra(int extraDevice) { style_.extra = extraDevice; }

void QtPrinter::TextOut(int x, int y, const std::string& cp932Text) {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    pages_.back().texts.push_back({style_, static_cast<int>(pages_.size()) - 1, x, y, cp932Text});
}

void QtPrinter::DrawLine(int x1, int y1, int x2, int y2) {
    if (!printing_) throw PrinterError(kNotPrintingMessage);
    pages_.back().lines.emplace_back(x1, y1, x2, y2);
}

void QtPrinter::Paint() {
    const bool toPdf = printer_.outputFormat() == QPrinter::PdfFormat;
    const QString pdfPath = printer_.outputFileName();
    RefuseSpecialPdfFile(printer_);
    const std::string queue = printer_.printerName().toStdString();
    notice_.clear();

    QPainter painter;
    // The print preview paints on its own engine; the job check is for real destinations only.
    const bool preview = printer_.paintEngine() != nullptr && printer_.paintEngine()->type() != QPaintEngine::Pdf;
    int newestJob = 0;
    if (!toPdf && !preview) {
        std::string reason;
        newestJob = NewestCupsJob(queue, reason);
        if (newestJob < 0) throw PrinterError(QueueFailureMessage(queue, reason));
    }
    if (!painter.begin(&printer_)) {
        if (toPdf) throw PrinterError(CannotCreateMessage(pdfPath.toStdString()));
        throw PrinterError("印刷を開始できません");
    }
    painted_.clear();
    // The PDF engine (PDF files and CUPS queues) takes the shaped glyphs as they are. The print
    // preview records each page as a picture, which keeps text but would turn bare glyphs into
    // outlines: it gets the characters as text.
    const bool glyphRuns = painter.paintEngine()->type() == QPaintEngine::Pdf;
    // A CUPS queue makes the copies itself; a PDF file gets every copy painted.
    const int copies = toPdf && glyphRuns ? std::max(1, printer_.copyCount()) : 1;
    const bool collate = printer_.collateCopies();
    const int pageCount = static_cast<int>(pages_.size());
    bool ok = true;
    bool first = true;
    for (int sheet = 0; sheet < pageCount * copies && ok; ++sheet) {
        const int page = collate ? sheet % pageCount : sheet / copies;
        const bool firstCopy = collate ? sheet < pageCount : sheet % copies == 0;
        if (!first) ok = printer_.newPage();
        first = false;
        if (!ok) break;
        PaintedPage* record = firstCopy ? &painted_.emplace_back() : nullptr;
        PaintPage(painter, pages_[static_cast<std::size_t>(page)], glyphRuns, record);
    }
    ok = painter.end() && ok;
    if (!ok) {
        if (toPdf) QFile::remove(pdfPath);
        throw PrinterError("印刷できませんでした");
    }
    if (preview || !glyphRuns) return;
    if (toPdf) {
        CheckPdfFile(pdfPath, pageCount * copies);
        return;
    }
    const CupsJobOutcome outcome = CheckCupsJob(queue, printer_.docName().toStdString(), newestJob);
    if (!outcome.created) throw PrinterError(QueueFailureMessage(queue, outcome.reason));
    notice_ = JobWaitNotice(queue, outcome);
}

void QtPrinter::PaintPage(QPainter& painter, const Page& page, bool glyphRuns, PaintedPage* record) {
    const int resolution = printer_.resolution();
    const QPageLayout layout = printer_.pageLayout();
    // A hairline of about 0.1 mm.
    QPen pen(Qt::black);
    pen.setWidthF(0.1 / 25.4 * resolution);
    pen.setCapStyle(Qt::FlatCap);
    if (record != nullptr) {
        record->resolution = resolution;
        record->paperRect = layout.fullRectPixels(resolution).translated(-layout.paintRectPixels(resolution).topLeft());
    }
    painter.setPen(pen);
    for (const QLine& line : page.lines) {
        painter.drawLine(line);
        if (record != nullptr) record->lines.emplace_back(line);
    }
    for (const DrawnText& text : page.texts) DrawText(painter, text, glyphRuns, record);
}

void QtPrinter::CheckPdfFile(const QString& path, int pages) {
    const std::string name = path.toStdString();
    const std::string problem = PdfFileProblem(path, pages);
    if (problem.empty()) return;
    QFile::remove(path);
    throw PrinterError("PDF ファイル " + name + " に印刷できませんでした。\n" + problem +
                       "ため、ファイルは削除しました");
}

QtPrinter::Face::Face(const std::string& faceName, int emPixels, const QPaintDevice* device)
    : name(faceName), em(emPixels), font(QString::fromStdString(faceName)), metrics(font) {
    font.setPixelSize(em);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    family = font.family();
    metrics = QFontMetricsF(font, device);
    ascent = metrics.ascent();
}

QtPrinter::Face& QtPrinter::FaceAt(const std::string& name, int em) {
    for (const auto& face : faces_)
        if (face->em == em && face->name == name) return *face;
    return *faces_.emplace_back(std::make_unique<Face>(name, em, &printer_));
}

const QtPrinter::Glyph& QtPrinter::GlyphOf(Face& face, std::string_view cp932Char) {
    std::uint16_t code = static_cast<unsigned char>(cp932Char[0]);
    if (cp932Char.size() > 1) code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(cp932Char[1]));
    const auto known = face.glyphs.find(code);
    if (known != face.glyphs.end()) return known->second;

    Glyph glyph;
    glyph.text = FromCp932(cp932Char);
    if (glyph.text.trimmed().isEmpty()) {
        glyph.natural = face.metrics.horizontalAdvance(glyph.text);
    } else {
        // Shaped as QPainter::drawText shapes it for this device; the line's advance is the
        // font's own advance of the character, and the glyphs get their baseline at y 0.
        QTextLayout layout(glyph.text, face.font, &printer_);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        glyph.natural = line.horizontalAdvance();
        glyph.drawn = glyph.natural > 0;
        const QPointF baseline(line.x(), line.y() + line.ascent());
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions) position -= baseline;
            run.setPositions(positions);
            if (glyph.drawn) glyph.runs.push_back(run);
        }
    }
    return face.glyphs.emplace(code, std::move(glyph)).first->second;
}

void QtPrinter::DrawText(QPainter& painter, const DrawnText& text, bool glyphRuns, PaintedPage* record) {
    // Character height: the em of size points at the vertical resolution, to the nearest unit.
    const int em = static_cast<int>(std::lround(static_cast<double>(text.size) * printer_.logicalDpiY() / 72.0));
    if (em <= 0) return;
    Face& face = FaceAt(text.face, em);
    if (!glyphRuns) painter.setFont(face.font);
    // The font the device draws in: the glyphs' own font, or the painter's font.
    QString family;
    int pixelSize = 0;
    if (record != nullptr && !glyphRuns) {
        family = painter.font().family();
        pixelSize = painter.font().pixelSize();
    }

    qreal pos = 0;
    const std::string_view bytes = text.text;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = CharLength(bytes, i);
        const Glyph& glyph = GlyphOf(face, bytes.substr(i, length));
        i += length;
        const qreal cell = text.width > 0 ? static_cast<qreal>(text.width) * static_cast<qreal>(length) : glyph.natural;
        if (glyph.drawn) {
            const QTransform transform(cell / glyph.natural, 0, 0, 1, text.x + pos, text.y + face.ascent);
            painter.setWorldTransform(transform);
            if (glyphRuns) {
                for (const QGlyphRun& run : glyph.runs) painter.drawGlyphRun(QPointF(0, 0), run);
                if (record != nullptr && !glyph.runs.empty()) {
                    const QRawFont raw = glyph.runs.front().rawFont();
                    family = raw.familyName();
                    pixelSize = static_cast<int>(std::lround(raw.pixelSize()));
                }
            } else {
                painter.drawText(QPointF(0, 0), glyph.text);
            }
            if (record != nullptr) record->glyphs.push_back({glyph.text, family, pixelSize, transform});
        }
        pos += cell + text.extra;
    }
    painter.resetTransform();
}

}  // namespace orvik::qt
