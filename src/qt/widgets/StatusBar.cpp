#include "qt/widgets/StatusBar.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace orvik::qt {

namespace {

// One panel: its text, and a one-pixel sunken bevel around it that the text starts right inside.
class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setIndent(0);
        setMargin(0);
        setContentsMargins(1, 1, 1, 1);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    }
};

}  // namespace

StatusBar::StatusBar(const std::vector<int>& widths, QWidget* parent) : QWidget(parent), widths_(widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) panels_.push_back(new StatusPanel(this));
    PlacePanels();
}

void StatusBar::PlacePanels() {
    // Each panel has its own width; the last one also takes what is left of the bar, as a status
    // bar's last part does, so its text is not cut off at its width while the bar beside it is empty.
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        int width = widths_[i];
        if (i + 1 == panels_.size()) width = std::max(width, this->width() - left);
        panels_[i]->setGeometry(left, kPanelTop, width, std::max(0, height() - kPanelTop));
        left += widths_[i];
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePanels();
}

void StatusBar::SetPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < PanelCount()) panels_[panel]->setText(text);
}

QString StatusBar::PanelText(int panel) const {
    return panel >= 0 && panel < PanelCount() ? panels_[panel]->text() : QString();
}

}  // namespace orvik::qt
