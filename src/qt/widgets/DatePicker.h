#pragma once
#include <QCalendarWidget>
#include <QColor>
#include <QDateEdit>
#include <QFont>
#include <functional>
#include <optional>

namespace orvik::qt {

// A date picker: date only, short date format, drop-down calendar. The calendar is built the first
// time the user reaches for it (a click or the drop-down keys); until then the box looks and types
// the same, drawn as the drop-down box it becomes.
//
// Digits typed after a click or Tab set the date as office software takes them: 20270111 or
// 2027/01/11 at once; 2027/1/11, 0111 or 1/11 (that day of the year shown) and 11 (that day of
// the month shown) when the box is left or Enter is pressed; a text that is no date beeps and puts
// the date shown before back.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent);
    // How the calendar marks a day: its colour and a tooltip (a holiday's name).
    struct DayMark {
        QColor colour;
        QString tip;
    };
    using DayMarks = std::function<std::optional<DayMark>(const QDate&)>;
    // The marks of the calendar's days, whenever it shows a month.
    void SetDayMarks(DayMarks marks);
    // A typed date text as a date: yyyyMMdd, yyyy/M/d, MMdd, M/d or d, the missing parts from the
    // date shown (nullopt: not a date in the box's range).
    std::optional<QDate> TypedDate(const QString& text) const;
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
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PlaceEditField();
    // Takes what was typed as the date, or shows the date again when it is none.
    void FinishTyping();
    void ShowTyped(const QString& text);
    void MarkDays(int year, int month);

    QString typed_;
    DayMarks dayMarks_;
    QFont calendarFont_;
    bool calendarFontSet_ = false;
};

}  // namespace orvik::qt
