#pragma once
class QWidget;

namespace orvik::qt {

// The window a box or dialog belongs to: the modal window on top, else the active one.
QWidget* OwnerWindow();

// Places a top-level window so that its client area is centred on the primary screen's desktop.
// Called before each showing, it puts the window at the same place every time, whatever the
// window manager reported about its frame at an earlier showing. A window larger than the desktop
// keeps the top-left corner of its frame on it.
void CentreOnDesktop(QWidget* window);

// Places a top-level window to the right of another, tops aligned as far as the desktop lets, so
// that neither covers the other; the other window moves left as far as that needs. False, and
// nothing moved, when the primary screen's desktop is too small for both side by side.
bool PlaceBeside(QWidget* window, QWidget* other);

}  // namespace orvik::qt
