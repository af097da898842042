#pragma once
// A Printer for tests: records every call with its arguments, answers the capabilities it is
// given, and can be told to fail (throw PrinterError) at a chosen call.
#include <optional>
#include <string>
#include <vector>

#include "platform/Printer.h"

namespace orvik::test {

using orvik::DrawnText;

// One line drawn, in device units.
struct DrawnLine {
    int page = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class RecordingPrinter : public Printer {
public:
    RecordingPrinter() = default;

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
    std::string JobNotice() const override { return notice; }

    // What JobNotice says after the document (a job that waits), or nothing.
    std::string notice;

    // Capabilities answered (device units).
    int logPixelsX = 600;
    int logPixelsY = 600;
    int physicalOffsetX = 100;
    int physicalOffsetY = 100;
    // The settings block; nullopt for a printer without one.
    std::optional<DeviceMode> deviceMode = DeviceMode{0, 2};

    // Makes call number `index` (0-based, counting every call) throw PrinterError instead of
    // being carried out; -1 never fails.
    int failAtCall = -1;
    // Makes the first call of this name ("BeginDoc", "TextOut", ...) throw PrinterError.
    std::string failOnCall;

    // Every call, as "Name arg arg ..." (texts converted to UTF-8), in order.
    std::vector<std::string> calls;
    // The texts drawn, with the canvas state of each.
    std::vector<DrawnText> texts;
    // The lines drawn.
    std::vector<DrawnLine> lines;

    std::string title;
    bool docBegun = false;
    bool docEnded = false;
    bool aborted = false;
    int pages = 0;  // pages begun in the current document

private:
    void Record(const std::string& name, const std::string& call);
    TextStyle style_;
};

}  // namespace orvik::test
