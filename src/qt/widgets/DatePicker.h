#pragma once
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFont>

namespace orvik::qt {

// A date picker: date only, short date format, drop-down calendar. The calendar is built the first
// time the user reaches for it (a click or the drop-down keys); until then the box looks and types
// the same, drawn as the drop-down box it becomes.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent);
    // The drop-down calendar's font, whenever the calendar is built.
    void SetCalendarFont(const QFont& font);
    // The calendar, built on first use.
    QCalendarWidget* Calendar();

protected:
    // Tab leaves the picker as it leaves any other box; the arrow keys move between the year,
    // month and day.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceEditField();

    QFont calendarFont_;
    bool calendarFontSet_ = false;
};

}  // namespace orvik::qt
