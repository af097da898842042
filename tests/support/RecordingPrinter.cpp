/*
 * Turns calls on a print canvas into data a test can compare: a log of call strings, drawn texts
 * and lines, and document flags. The overrides here go through Record before touching their own
 * state, so a call made to fail appears in the log but has no other effect. SetFont and
 * SetCharExtra build up a current style, which TextOut copies into the text it stores. BeginDoc
 * and NewPage keep the page count from which drawn items take their 0-based page.
 */
#include "support/RecordingPrinter.h"

#include "platform/Encoding.h"
#include "platform/Errors.h"

namespace orvik::test {

namespace {
const char* CapName(DeviceCap cap) {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return "LOGPIXELSX";
        case DeviceCap::LogPixelsY:
            return "LOGPIXELSY";
        case DeviceCap::PhysicalOffsetX:
            return "PHYSICALOFFSETX";
        case DeviceCap::PhysicalOffsetY:
            return "PHYSICALOFFSETY";
    }
    return "?";
}
}  // namespace

// The index is taken before the push, so it is 0-based and includes this call: with failAtCall = 2
// the third call throws, and calls then holds three entries.
void RecordingPrinter::Record(const std::string& name, const std::string& call) {
    const int index = static_cast<int>(calls.size());
    calls.push_back(call);
    if (index == failAtCall || (!failOnCall.empty() && failOnCall == name)) {
        // A failure by name is used up before the throw, so a later call of that name, in a retry
        // for instance, goes through.
        if (failOnCall == name) failOnCall.clear();
        throw PrinterError("printer failed at " + call);
    }
}

std::optional<DeviceMode> RecordingPrinter::GetDeviceMode() {
    Record("GetDeviceMode", "GetDeviceMode");
    return deviceMode;
}

void RecordingPrinter::SetDeviceMode(const DeviceMode& mode) {
    Record("SetDeviceMode", "SetDeviceMode " + std::to_string(mode.paperSize) + " " + std::to_string(mode.orientation));
    deviceMode = mode;
}

int RecordingPrinter::GetDeviceCaps(DeviceCap cap) {
    Record("GetDeviceCaps", std::string("GetDeviceCaps ") + CapName(cap));
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return logPixelsX;
        case DeviceCap::LogPixelsY:
            return logPixelsY;
        case DeviceCap::PhysicalOffsetX:
            return physicalOffsetX;
        case DeviceCap::PhysicalOffsetY:
            return physicalOffsetY;
    }
    return 0;
}

void RecordingPrinter::SetTitle(const std::string& utf8Title) {
    Record("SetTitle", "SetTitle " + utf8Title);
    title = utf8Title;
}

void RecordingPrinter::BeginDoc() {
    Record("BeginDoc", "BeginDoc");
    docBegun = true;
    docEnded = false;
    aborted = false;
    // Restarts only the page count and flags; calls, texts, lines and the style carry over from an
    // earlier document.
    pages = 1;
}

void RecordingPrinter::NewPage() {
    Record("NewPage", "NewPage");
    ++pages;
}

void RecordingPrinter::EndDoc() {
    Record("EndDoc", "EndDoc");
    docEnded = true;
}

void RecordingPrinter::Abort() {
    Record("Abort", "Abort");
    aborted = true;
}

void RecordingPrinter::SetFont(const std::string& utf8Face, int sizePoints, int widthDevice) {
    Record("SetFont", "SetFont " + utf8Face + " " + std::to_string(sizePoints) + " " + std::to_string(widthDevice));
    style_.face = utf8Face;
    style_.size = sizePoints;
    style_.width = widthDevice;
}

void RecordingPrinter::SetCharExtra(int extraDevice) {
    Record("SetCharExtra", "SetCharExtra " + std::to_string(extraDevice));
    style_.extra = extraDevice;
}

void RecordingPrinter::TextOut(int x, int y, const std::string& cp932Text) {
    Record("TextOut", "TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + Cp932ToUtf8(cp932Text));
    // The page is pages - 1: 0 after BeginDoc, 1 after the first NewPage.
    texts.push_back({style_, pages - 1, x, y, cp932Text});
}

void RecordingPrinter::DrawLine(int x1, int y1, int x2, int y2) {
    Record("DrawLine", "DrawLine " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                           std::to_string(y2));
    lines.push_back({pages - 1, x1, y1, x2, y2});
}

}  // namespace orvik::test
