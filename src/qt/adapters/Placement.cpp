#include "qt/adapters/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orvik::qt {

void CentreOnDesktop(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->availableGeometry();
    const QSize size = window->size();
    // A window larger than the desktop keeps the top-left corner of its frame on it (the frame is
    // known once the window has been shown).
    const QPoint frame = window->geometry().topLeft() - window->frameGeometry().topLeft();
    const QPoint topLeft(std::max(desktop.left() + frame.x(), desktop.left() + (desktop.width() - size.width()) / 2),
                         std::max(desktop.top() + frame.y(), desktop.top() + (desktop.height() - size.height()) / 2));
    window->setGeometry(QRect(topLeft, size));
}

}  // namespace orvik::qt
