#pragma once
// A group box drawn the classic way: an etched frame whose top line runs through the middle of the
// title, the title over the line near the left. Children are placed from the box's top-left corner,
// so a child placed below the title's middle is never crossed by the frame line.
#include <QGroupBox>
#include <QRect>

namespace orvik::qt {

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(const QString& title, QWidget* parent);

    // The frame's outer rectangle: its top edge is the line through the title.
    QRect FrameRect() const;
    // Where the title is drawn (over the top line, its background filled).
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvik::qt
