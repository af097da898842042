#pragma once
// What printing needs of a printer. Implementations: QtPrinter (qt/, CUPS printers and PDF
// files) and the recording printer of the tests. Every failure throws PrinterError.
#include <optional>
#include <string>

namespace orvik {

// The fields of the printer's settings block that printing changes.
struct DeviceMode {
    int paperSize = 9;    // 9 = A4
    int orientation = 1;  // 1 = portrait, 2 = landscape
};

// The canvas state that SetFont and SetCharExtra set, and in which each later TextOut draws.
struct TextStyle {
    std::string face;  // UTF-8 name
    int size = 0;      // points
    int width = 0;     // average character width, device units
    int extra = 0;     // device units added after every character
};

// One TextOut as a printer keeps it: the page, the point, the text and the canvas state it was
// drawn in.
struct DrawnText : TextStyle {
    int page = 0;  // 0-based page of the document
    int x = 0;
    int y = 0;
    std::string text;  // CP932, as passed
};

enum class DeviceCap { LogPixelsX, LogPixelsY, PhysicalOffsetX, PhysicalOffsetY };

class Printer {
public:
    virtual ~Printer() = default;

    // The current settings block, or nullopt when the printer has none.
    virtual std::optional<DeviceMode> GetDeviceMode() = 0;
    // Makes the printer use the changed block.
    virtual void SetDeviceMode(const DeviceMode& mode) = 0;
    // Device capabilities for the current settings: resolution in device units per inch, and the
    // distance in device units from the sheet's edges to the printable area (the canvas origin).
    virtual int GetDeviceCaps(DeviceCap cap) = 0;

    virtual void SetTitle(const std::string& utf8Title) = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Abandons a begun document: nothing of it reaches the printer.
    virtual void Abort() = 0;

    // Canvas font: face (UTF-8 name), size in points (character height size x LOGPIXELSY / 72
    // device units), average character width in device units (a half-width character advances by
    // it, a full-width one by twice it).
    virtual void SetFont(const std::string& utf8Face, int sizePoints, int widthDevice) = 0;
    // Extra device units added after every character of the texts drawn afterwards.
    virtual void SetCharExtra(int extraDevice) = 0;
    // Draws CP932 text with its top-left corner at the device point (x, y).
    virtual void TextOut(int x, int y, const std::string& cp932Text) = 0;
    // Draws a hairline (about 0.1 mm wide) from the device point (x1, y1) to (x2, y2).
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

    // After EndDoc: what the user should know of a job that was accepted but does not print yet
    // (UTF-8, e.g. the queue is stopped), or an empty text. A job that failed throws in EndDoc.
    virtual std::string JobNotice() const { return {}; }
};

}  // namespace orvik
