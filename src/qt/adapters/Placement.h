#pragma once
class QWidget;

namespace orvik::qt {

// Places a top-level window so that its client area is centred on the primary screen's desktop.
// Called before each showing, it puts the window at the same place every time, whatever the
// window manager reported about its frame at an earlier showing. A window larger than the desktop
// keeps the top-left corner of its frame on it.
void CentreOnDesktop(QWidget* window);

}  // namespace orvik::qt
