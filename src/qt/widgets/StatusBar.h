#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

namespace orvik::qt {

// A status bar of panels with fixed widths, side by side from the left edge; the last panel is at
// least its width and reaches the bar's right edge, as the last part of a status bar does.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    StatusBar(const std::vector<int>& widths, QWidget* parent);
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // The panel itself (its frame and text), for placing and measuring.
    const QLabel* Panel(int panel) const { return panels_.at(panel); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanels();

    static constexpr int kPanelTop = 2;  // gap between the bar's top edge and the panels
    std::vector<int> widths_;
    std::vector<QLabel*> panels_;
};

}  // namespace orvik::qt
