#include "qt/adapters/Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orvik::qt {

QWidget* OwnerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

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

bool PlaceBeside(QWidget* window, QWidget* other) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !other || !other->isVisible()) return false;
    const QRect desktop = screen->availableGeometry();
    QRect beside = other->frameGeometry();
    // Both windows wear the same window manager's frame.
    const QPoint frame = other->geometry().topLeft() - beside.topLeft();
    const QSize outer = window->size() + (beside.size() - other->size());
    if (outer.height() > desktop.height() || beside.width() + outer.width() > desktop.width()) return false;
    // The other window moves left only as far as the pair needs.
    const int otherLeft =
        std::max(desktop.left(), std::min(beside.left(), desktop.right() + 1 - outer.width() - beside.width()));
    if (otherLeft != beside.left()) {
        other->move(other->pos() + QPoint(otherLeft - beside.left(), 0));
        beside.moveLeft(otherLeft);
    }
    const int top = std::clamp(beside.top(), desktop.top(), desktop.bottom() + 1 - outer.height());
    window->setGeometry(QRect(QPoint(beside.right() + 1, top) + frame, window->size()));
    return true;
}

}  // namespace orvik::qt
