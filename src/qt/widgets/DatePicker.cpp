/*
 * A date box that collects typed characters in typed_, apart from the date, and turns them into a
 * date in one step. keyPressEvent gathers them; FinishTyping reads them through TypedDate when the
 * text is complete, another key is pressed, the mouse is clicked or the focus leaves. QDateEdit's
 * calendarPopup flag also tells whether the calendar exists: while it is off, paintEvent and
 * PlaceEditField imitate a drop-down box, and once Calendar turns it on, QDateEdit does the
 * drawing and layout.
 */
#include "qt/widgets/DatePicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextCharFormat>

namespace orvik::qt {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) { setDisplayFormat(QStringLiteral("yyyy/MM/dd")); }

// Before the calendar exists the font is only remembered, and Calendar applies it; asking for the
// widget here must not build it early.
void DatePicker::SetCalendarFont(const QFont& font) {
    calendarFont_ = font;
    calendarFontSet_ = true;
    if (calendarPopup()) calendarWidget()->setFont(font);
}

QCalendarWidget* DatePicker::Calendar() {
    if (!calendarPopup()) {
        setCalendarPopup(true);
        QCalendarWidget* calendar = calendarWidget();
        if (calendarFontSet_) calendar->setFont(calendarFont_);
        connect(calendar, &QCalendarWidget::currentPageChanged, this, &DatePicker::MarkDays);
        // currentPageChanged reports only later page changes, so the month shown first is marked
        // by hand.
        MarkDays(calendar->yearShown(), calendar->monthShown());
    }
    return calendarWidget();
}

void DatePicker::SetDayMarks(DayMarks marks) {
    dayMarks_ = std::move(marks);
    if (calendarPopup()) MarkDays(calendarWidget()->yearShown(), calendarWidget()->monthShown());
}

void DatePicker::MarkDays(int year, int month) {
    if (!dayMarks_ || !calendarPopup()) return;
    QCalendarWidget* calendar = calendarWidget();
    // The weekday colours are the marks' business; the shown weeks reach into the months around.
    calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    // A null date clears the formats of all dates, so marks from the page shown before do not
    // linger.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    const QDate first(year, month, 1);
    // Covers the neighbouring days on the page too: for March 2027 it runs from 22 February to 14
    // April.
    for (QDate day = first.addDays(-7); day < first.addMonths(1).addDays(14); day = day.addDays(1)) {
        const std::optional<DayMark> mark = dayMarks_(day);
        if (!mark) continue;
        QTextCharFormat format;
        format.setForeground(mark->colour);
        format.setToolTip(mark->tip);
        calendar->setDateTextFormat(day, format);
    }
}

// With 2027/01/15 shown, "0203" gives 2027/02/03, "1/20" gives 2027/01/20 and "11" gives
// 2027/01/11. The year or month is taken from date(), which typing leaves unchanged until
// FinishTyping.
std::optional<QDate> DatePicker::TypedDate(const QString& text) const {
    // The whole date, or the month and day in the year shown, or the day in the month shown.
    static const QRegularExpression whole(
        QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$|^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{2})(\\d{2})$|^(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression dayOnly(QStringLiteral("^(\\d{1,2})$"));
    // The first of the alternatives' groups that took part.
    auto number = [](const QRegularExpressionMatch& match, int first, int second) {
        // Groups of the alternative that did not match have length 0: "2027/1/11" fills groups 4
        // to 6, "20270111" groups 1 to 3.
        return (match.capturedLength(first) > 0 ? match.captured(first) : match.captured(second)).toInt();
    };
    const QDate shown = date();
    QDate typed;
    if (const auto match = whole.match(text); match.hasMatch())
        typed = QDate(number(match, 1, 4), number(match, 2, 5), number(match, 3, 6));
    else if (const auto match = monthDay.match(text); match.hasMatch())
        typed = QDate(shown.year(), number(match, 1, 3), number(match, 2, 4));
    else if (const auto match = dayOnly.match(text); match.hasMatch())
        typed = QDate(shown.year(), shown.month(), match.captured(1).toInt());
    // Catches text that matched no pattern, since typed is then still a null date, and impossible
    // days such as "0230".
    if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) return std::nullopt;
    return typed;
}

void DatePicker::ShowTyped(const QString& text) {
    // The box's own reading of its text waits until typing ends.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(text);
}

void DatePicker::FinishTyping() {
    // With nothing typed this does nothing, so each way out of the box can call it freely.
    if (typed_.isEmpty()) return;
    const std::optional<QDate> typed = TypedDate(typed_);
    // Cleared before setDate, whose signals may run handlers that lead back here; a second call
    // then finds nothing to do.
    typed_.clear();
    if (typed)
        setDate(*typed);
    else
        QApplication::beep();
    // Runs in both cases: "1/11" becomes the full date, and a refused text gives way to the date
    // that was kept.
    ShowTyped(textFromDateTime(dateTime()));
}

// Without the calendar popup the base class lays the text field out as a spin box's. This moves it
// to where a drop-down box has it, so it runs after the base handlers of resize, show and change
// events.
void DatePicker::PlaceEditField() {
    if (calendarPopup()) return;
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_ComboBoxEditField;
    lineEdit()->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

void DatePicker::paintEvent(QPaintEvent* event) {
    if (calendarPopup()) {
        QDateEdit::paintEvent(event);
        return;
    }
    QStyleOptionSpinBox spin;
    initStyleOption(&spin);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = spin.frame;
    option.subControls = QStyle::SC_ComboBoxFrame | QStyle::SC_ComboBoxEditField | QStyle::SC_ComboBoxArrow;
    // The frame and state come from the spin box, but without the sunken look; a read-only box is
    // drawn as disabled.
    option.state = spin.state & ~QStyle::State_Sunken;
    if (isReadOnly()) option.state &= ~QStyle::State_Enabled;
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
}

void DatePicker::resizeEvent(QResizeEvent* event) {
    QDateEdit::resizeEvent(event);
    PlaceEditField();
}

void DatePicker::showEvent(QShowEvent* event) {
    QDateEdit::showEvent(event);
    PlaceEditField();
}

void DatePicker::changeEvent(QEvent* event) {
    QDateEdit::changeEvent(event);
    PlaceEditField();
}

// The typed text is settled first, so the press acts on the new date. The calendar must exist
// before the base class sees the press, or the first click could not open it.
void DatePicker::mousePressEvent(QMouseEvent* event) {
    FinishTyping();
    Calendar();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A slash counts only once something is typed, as no date text starts with one; shortcuts with
    // Ctrl, Alt or Meta pass by.
    if (plain && !isReadOnly() && text.size() == 1 &&
        ((text[0] >= u'0' && text[0] <= u'9') || (text[0] == u'/' && !typed_.isEmpty()))) {
        // Typing starts a new date text; a whole date is taken at once.
        typed_ += text;
        ShowTyped(typed_);
        // Eight digits or ten characters make a whole date. "2027/1/1" also has eight characters
        // but waits, because another digit may follow.
        if (typed_.size() >= 10 || (typed_.size() == 8 && !typed_.contains(u'/'))) FinishTyping();
        event->accept();
        return;
    }
    if (!typed_.isEmpty()) {
        // Removing the last character ends the typing and shows the date again; a further
        // Backspace goes to the base class.
        if (event->key() == Qt::Key_Backspace) {
            typed_.chop(1);
            ShowTyped(typed_.isEmpty() ? textFromDateTime(dateTime()) : typed_);
            event->accept();
            return;
        }
        // Escape drops only the typed text and is used up here, so it does not travel on to the
        // window.
        if (event->key() == Qt::Key_Escape) {
            typed_.clear();
            ShowTyped(textFromDateTime(dateTime()));
            event->accept();
            return;
        }
        // Any other key (Enter, Tab, an arrow) ends the typing first.
        FinishTyping();
    }
    const bool dropDown = event->key() == Qt::Key_F4 || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
                                                         (event->modifiers() & Qt::AltModifier));
    // Built before the base class handles the key, which opens the popup only when calendarPopup
    // is on.
    if (dropDown) Calendar();
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    // Comes before the base handler, which emits editingFinished, so its listeners read the new
    // date.
    FinishTyping();
    QDateEdit::focusOutEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Qt tries the focus move before keyPressEvent gets Tab, so the typing has to be ended here as
    // well.
    FinishTyping();
    // Calls QWidget's version directly, because QDateTimeEdit's would step through year, month and
    // day first.
    return QWidget::focusNextPrevChild(next);
}

}  // namespace orvik::qt
