#include "qt/widgets/GroupBox.h"

#include <QFontMetrics>
#include <QPainter>

namespace orvik::qt {

namespace {
constexpr int kTitleLeft = 8;     // pixels from the box's left edge to the title's background
constexpr int kTitlePadding = 2;  // background on either side of the title's text
}  // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect GroupBox::FrameRect() const {
    const int top = QFontMetrics(font()).height() / 2;
    return QRect(0, top, width(), std::max(0, height() - top));
}

QRect GroupBox::TitleRect() const {
    if (title().isEmpty()) return {};
    const QFontMetrics metrics(font());
    return QRect(kTitleLeft, 0, metrics.horizontalAdvance(title()) + 2 * kTitlePadding, metrics.height());
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = FrameRect();
    // Etched: a dark rectangle with a light one a pixel to the lower right.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));

    const QRect titleRect = TitleRect();
    if (titleRect.isEmpty()) return;
    painter.fillRect(titleRect, palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(titleRect.adjusted(kTitlePadding, 0, -kTitlePadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title());
}

}  // namespace orvik::qt
