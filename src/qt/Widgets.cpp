/*
 * Supplies the input and display widgets that forms are built from, converting between CP932 bytes
 * and QString at their edges. Text typed or pasted into a guarded line edit passes a validator
 * that compares it with the text before it and trims or refuses what was added. The grid shows a
 * Table through a model: the table's observer queues one redraw, and selecting a cell by mouse,
 * keyboard or program ends in the CellSelected signal. Table row 0 holds the headings, so model
 * row 0 is table row 1. The date field creates its calendar only when it is first needed.
 */
#include "qt/Widgets.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "core/model/Table.h"
#include "qt/Fonts.h"
#include "qt/QtText.h"

namespace orvik::qt {

// --- Cp932Validator ---------------------------------------------------------------------------

namespace {

bool IsControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }

QString WithoutControls(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text)
        if (!IsControl(ch)) clean += ch;
    return clean;
}

}  // namespace

// previous_ is what validate() compares the new input with. QLineEdit emits textChanged only after
// a change has gone through, so during validation previous_ still holds the old text; changes made
// with setText update it as well. inputRejected is passed on as Refused, so listeners need only
// one signal for refused keys and shortened pastes.
Cp932Validator::Cp932Validator(int maxBytes, QLineEdit* edit) : QValidator(edit), maxBytes_(maxBytes) {
    previous_ = edit->text();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
    connect(edit, &QLineEdit::inputRejected, this, &Cp932Validator::Refused);
}

// Finds the added part as what lies between the common start and the common end of the old and new
// text. With previous "abc" and input "abXc", head is 2, tail is 1 and the added part is "X".
QValidator::State Cp932Validator::validate(QString& input, int& pos) const {
    // The change against the text before it: what stands before and after the typed or pasted
    // part is kept, so that deleting and cutting are never refused.
    const qsizetype most = std::min(input.size(), previous_.size());
    qsizetype head = 0;
    while (head < most && input[head] == previous_[head]) ++head;
    // A surrogate pair must not be split between the kept and the added part, so half a pair at
    // either edge is moved into the added part.
    if (head > 0 && input[head - 1].isHighSurrogate()) --head;
    // The bound most - head keeps the two matches from overlapping: from "aa" to "aaa", head is 2,
    // tail stays 0 and one "a" counts as added.
    qsizetype tail = 0;
    while (tail < most - head && input[input.size() - 1 - tail] == previous_[previous_.size() - 1 - tail]) ++tail;
    if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;

    const QString before = WithoutControls(input.left(head));
    const QString after = WithoutControls(input.right(tail));
    const QString added = WithoutControls(input.mid(head, input.size() - head - tail));
    const int keptBytes = Cp932Length(before + after);
    // A negative length refuses the whole change; nothing is dropped to make it acceptable.
    if (keptBytes < 0 || Cp932Length(added) < 0) return Invalid;

    QString fitting = added;
    if (maxBytes_ > 0) {
        // Room can be negative when a fill has put in more than the limit. Deleting still works
        // then, because with nothing added the loop and the check after it are skipped, while new
        // characters are refused.
        int room = maxBytes_ - keptBytes;
        qsizetype taken = 0;
        // Takes whole characters while they fit. With a limit of 10 and 7 bytes kept, room is 3:
        // of three pasted two-byte characters the first leaves room 1, the second no longer fits,
        // and one is taken.
        while (taken < added.size()) {
            const int bytes = Cp932Length(added.mid(taken, 1));
            if (bytes > room) break;
            room -= bytes;
            ++taken;
        }
        if (taken < added.size()) {
            if (taken == 0) return Invalid;  // nothing fits: refused like a typed character
            fitting = added.left(taken);
            // The shortened text is returned as Acceptable, for which QLineEdit emits no
            // inputRejected, so the signal has to be sent from here.
            emit Refused();
        }
    }
    const QString result = before + fitting + after;
    // QLineEdit takes over the changed input and position. The cursor goes right behind the
    // inserted part, not to the end of the text. Control characters, such as a pasted line break,
    // disappear here without a Refused signal.
    if (result != input) {
        input = result;
        pos = static_cast<int>(before.size() + fitting.size());
    }
    return Acceptable;
}

// Works only on an editable box, since others have no line edit. The limit 0 means that only the
// characters are checked, not the length.
void GuardComboText(QComboBox* box) {
    if (QLineEdit* edit = box->lineEdit()) {
        auto* validator = new Cp932Validator(0, edit);
        edit->setValidator(validator);
        QObject::connect(validator, &Cp932Validator::Refused, edit, [] { QApplication::beep(); });
    }
}

// --- LabeledEdit ------------------------------------------------------------------------------

LabeledEdit::LabeledEdit(const QString& labelText, QWidget* parent, LabelPosition position)
    : QLineEdit(parent),
      label_(new QLabel(labelText, parent)),
      position_(position),
      validator_(new Cp932Validator(0, this)) {
    setValidator(validator_);
    label_->setBuddy(this);
    connect(validator_, &Cp932Validator::Refused, this, [] { QApplication::beep(); });
    // Any change other than a fill makes the remembered bytes stale, including a plain setText
    // from the program.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!filling_) bytes_.reset();
    });
    // QLineEdit emits textEdited before textChanged: forget the fill's bytes here too, so that a
    // handler of textEdited already reads the edited text from Cp932Text().
    connect(this, &QLineEdit::textEdited, this, [this] { bytes_.reset(); });
}

// The label is placed explicitly because Qt holds back the move and resize events of a hidden
// widget until it is shown.
void LabeledEdit::Place(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    PlaceLabel();
}

void LabeledEdit::SetMaxBytes(int maxBytes) { validator_->SetMaxBytes(maxBytes); }
int LabeledEdit::MaxBytes() const { return validator_->MaxBytes(); }

void LabeledEdit::SetLabelSpacing(int pixels) {
    labelSpacing_ = pixels;
    PlaceLabel();
}

// Keeps the given bytes beside the decoded text, so that an unedited field returns exactly what it
// was filled with, even if encoding the text again would give other bytes.
void LabeledEdit::SetCp932Text(const std::string& cp932) {
    filling_ = true;
    // A fill is not typing: no limit applies.
    setValidator(nullptr);
    setText(FromCp932(cp932));
    // The validator's own textChanged connection stays active while it is detached, so previous_
    // already matches the filled text when checking resumes.
    setValidator(validator_);
    bytes_ = cp932;
    filling_ = false;
}

std::string LabeledEdit::Cp932Text() const {
    if (bytes_) return *bytes_;
    // Text that cannot be converted yields an empty string.
    return ToCp932(text()).value_or(std::string());
}

void LabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void LabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void LabeledEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // The label is a sibling of the edit, not its child, so Qt does not disable it along with the
    // edit.
    if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
}

// Label and edit share a parent, so geometry() can be used directly for the label. For an edit at
// (100, 20) of height 24, a 40 by 14 label and spacing 3, the left position gives (57, 25) and the
// other one (100, 3).
void LabeledEdit::PlaceLabel() {
    label_->adjustSize();
    const QRect box = geometry();
    if (position_ == LabelPosition::Left) {
        label_->move(box.left() - label_->width() - labelSpacing_, box.top() + (box.height() - label_->height()) / 2);
    } else {
        label_->move(box.left(), box.top() - label_->height() - labelSpacing_);
    }
}

LabeledEdit* MakeEdit(QWidget* parent, const EditSpec& spec) {
    auto* edit = new LabeledEdit(spec.label, parent, spec.position);
    // The label's font is set before Place, which measures the label to position it. A height of 0
    // keeps the font the label already has.
    if (spec.labelHeight > 0) edit->EditLabel()->setFont(WindowFont(spec.labelHeight));
    edit->setFont(WindowFont(spec.textHeight));
    edit->setToolTip(spec.hint);
    edit->SetMaxBytes(spec.maxBytes);
    edit->Place(spec.x, spec.y, spec.width, spec.height);
    return edit;
}

// --- TableModel -------------------------------------------------------------------------------

TableModel::TableModel(Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    // The callback captures this, so the destructor has to remove it, and the table must outlive
    // the model.
    table_.SetObserver([this] { TableChanged(); });
}

TableModel::~TableModel() { table_.SetObserver(nullptr); }

// The heading row is not counted: 101 visible table rows give 100 model rows. Cells have no
// children, hence 0 for a valid parent.
int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.VisibleRows() - 1; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.ColumnCount(); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) {
        // rightAligned_ reaches only as far as the highest column ever set; columns beyond it are
        // left-aligned.
        const auto column = static_cast<std::size_t>(index.column());
        const bool right = column < rightAligned_.size() && rightAligned_[column];
        return QVariant::fromValue(Qt::Alignment(right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Where asked for, the tooltip is the whole text, for a cell too narrow to show it; elsewhere the
    // grid's own hint stays.
    if (role == Qt::ToolTipRole && !cellToolTips_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return FromCp932(table_.Cell(index.column(), index.row() + 1));
}

void TableModel::SetRightAligned(int column) {
    if (column < 0) return;
    if (static_cast<std::size_t>(column) >= rightAligned_.size())
        rightAligned_.resize(static_cast<std::size_t>(column) + 1);
    rightAligned_[static_cast<std::size_t>(column)] = true;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return FromCp932(table_.Cell(section, 0));
    return section + 1;
}

void TableModel::TableChanged() {
    // Many cells change in one command: redraw once, when the command has finished.
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &TableModel::Flush, Qt::QueuedConnection);
}

void TableModel::Flush() {
    // Cleared before the signals go out, so that a table change made by one of their receivers
    // queues another redraw instead of being lost.
    pending_ = false;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// --- StringGrid -------------------------------------------------------------------------------

StringGrid::StringGrid(Table& table, const std::vector<int>& columnWidths, QWidget* parent)
    : QTableView(parent), model_(new TableModel(table, this)) {
    // The headers are set up before the model arrives: sections made under these settings need no
    // measuring of the 100 rows' contents.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(22);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(22);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Setting the model creates the sections and the selection model, so the column widths and
    // ClearCurrentCell have to come after it.
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setTabKeyNavigation(false);
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c) setColumnWidth(c, columnWidths[c]);
    // A double-click on a heading counts as one on the grid. It does not move the current cell, so
    // Row() and Col() still give the earlier one, or -1.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { emit DoubleClicked(); });
    ClearCurrentCell();
}

// Counts as the table does: the first data row is 1, and -1 means no current cell.
int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int StringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

// Takes a table row, from 1. Selecting the cell that is already current changes nothing in the
// selection model, so CellSelected is emitted here; otherwise currentChanged emits it.
void StringGrid::SetCurrentCell(int column, int row) {
    const QModelIndex target = model_->index(row - 1, column);
    if (target == currentIndex()) {
        emit CellSelected();
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::ClearCurrentCell() {
    selectionModel()->clearSelection();
    // clearSelection leaves the current index in place, so it is reset separately. currentChanged
    // stays silent for an invalid index, so no CellSelected follows.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QPoint StringGrid::CellCentre(int column, int row) const { return visualRect(model_->index(row - 1, column)).center(); }

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex after = currentIndex();
    // A press that moves the current cell has already been announced by currentChanged; this
    // covers the press that leaves it where it was, so each press signals at most once.
    if (after.isValid() && after == before) emit CellSelected();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the double-click has already made the clicked cell current.
    QTableView::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    // A plain item view makes its first cell current when it receives the focus; a grid with no
    // current cell keeps none until a cell is clicked or moved to.
    if (!currentIndex().isValid()) {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    QTableView::focusInEvent(event);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) emit CellSelected();
}

// --- StatusBar --------------------------------------------------------------------------------

namespace {

// One panel: its text, and a one-pixel sunken bevel around it that the text starts right inside.
class StatusPanel : public QLabel {
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {
        // Without this, QLabel would guess the format, and text that looks like HTML would be
        // rendered as markup.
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
        // With widths 100, 50 and 80 in a bar 400 wide, the last panel starts at 150 and gets 250.
        // In a bar 200 wide it keeps its 80 and runs past the edge.
        if (i + 1 == panels_.size()) width = std::max(width, this->width() - left);
        panels_[i]->setGeometry(left, kPanelTop, width, std::max(0, height() - kPanelTop));
        left += widths_[i];
    }
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePanels();
}

// A panel number out of range is ignored here and reads as an empty string in PanelText.
void StatusBar::SetPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < PanelCount()) panels_[panel]->setText(text);
}

QString StatusBar::PanelText(int panel) const {
    return panel >= 0 && panel < PanelCount() ? panels_[panel]->text() : QString();
}

// --- DatePicker -------------------------------------------------------------------------------

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) { setDisplayFormat(QStringLiteral("yyyy/MM/dd")); }

// Only remembers the font while there is no calendar, so that setting it does not create one;
// Calendar() applies it later.
void DatePicker::SetCalendarFont(const QFont& font) {
    calendarFont_ = font;
    calendarFontSet_ = true;
    if (calendarPopup()) calendarWidget()->setFont(font);
}

// Switches to popup mode on first use, as calendarWidget() gives null before that. Nothing here
// switches back, so painting and layout are left to QDateEdit from then on.
QCalendarWidget* DatePicker::Calendar() {
    if (!calendarPopup()) {
        setCalendarPopup(true);
        if (calendarFontSet_) calendarWidget()->setFont(calendarFont_);
    }
    return calendarWidget();
}

// Until popup mode is on, QDateEdit lays itself out as a spin box. This moves the line edit to
// where a combo box has its text; the event handlers call it after the base class, whose layout
// would otherwise override it.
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
    // Without the sunken flag the arrow is not drawn as pressed. A read-only field gets a disabled
    // look although the widget itself stays enabled.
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
    // Must come before the base handler, so that this same press is already handled in popup mode
    // and can open the calendar.
    Calendar();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // F4 counts with any modifier, the arrow keys only with Alt. Other keys do not create the
    // calendar.
    const bool dropDown = event->key() == Qt::Key_F4 || ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
                                                         (event->modifiers() & Qt::AltModifier));
    if (dropDown) Calendar();
    QDateEdit::keyPressEvent(event);
}

// Bypasses QDateTimeEdit's version, which steps through year, month and day first; Tab leaves the
// field at once.
bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace orvik::qt
