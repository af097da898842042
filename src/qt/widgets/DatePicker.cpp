#include "qt/widgets/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace orvik::qt {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) { setDisplayFormat(QStringLiteral("yyyy/MM/dd")); }

void DatePicker::SetCalendarFont(const QFont& font) {
    calendarFont_ = font;
    calendarFontSet_ = true;
    if (calendarPopup()) calendarWidget()->setFont(font);
}

QCalendarWidget* DatePicker::Calendar() {
    if (!calendarPopup()) {
        setCalendarPopup(true);
        if (calendarFontSet_) calendarWidget()->setFont(calendarFont_);
    }
    return calendarWidget();
}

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

void DatePicker::mousePressEvent(QMouseEvent* event) {
    Calendar();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const bool dropDown = event->key() == Qt::Key_F4 || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
                                                         (event->modifiers() & Qt::AltModifier));
    if (dropDown) Calendar();
    QDateEdit::keyPressEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace orvik::qt
