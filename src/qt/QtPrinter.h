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
#include <QPrinter>
#include <QString>
#include <string>
#include <vector>

#include "platform/Printer.h"

namespace orvik::qt {

class QtPrinter : public Printer {
public:
    QtPrinter();

    // The QPrinter the print dialog configures (QPrintDialog dlg(&printer.Device())).
    QPrinter& Device() { return printer_; }
    // Prints to a PDF file instead of a printer.
    void SetPdfOutput(const QString& path);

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

private:
    struct Text {
        int x;
        int y;
        std::string cp932;
        QString face;
        int size;
        int width;
        int extra;
    };
    using Page = std::vector<Text>;

    void Paint();
    void DrawText(class QPainter& painter, const Text& text);

    QPrinter printer_;
    bool printing_ = false;
    std::vector<Page> pages_;
    QString face_;
    int size_ = 10;
    int width_ = 0;
    int extra_ = 0;
};

}  // namespace orvik::qt
