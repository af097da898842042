#include "qt/widgets/LabeledEdit.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <limits>

#include "core/model/Table.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtText.h"

namespace orvik::qt {

// --- Cp932Validator ---------------------------------------------------------------------------

namespace {

constexpr QChar kOddCharacter(0xFFFD);
// QLineEdit's own length limit would cut a loaded text at 32,767 characters.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

bool IsControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }

QString WithoutControls(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text)
        if (!IsControl(ch)) clean += ch;
    return clean;
}

// A piece of text without U+FFFD: its CP932 length, an unencodable character counting two.
int PieceLength(const QString& piece) {
    const int whole = Cp932Length(piece);
    if (whole >= 0) return whole;
    int bytes = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const qsizetype width = piece[i].isHighSurrogate() && i + 1 < piece.size() ? 2 : 1;
        const int one = Cp932Length(piece.mid(i, width));
        bytes += one >= 0 ? one : 2;
        i += width - 1;
    }
    return bytes;
}

}  // namespace

int GuardedLength(const QString& text) {
    int bytes = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype odd = text.indexOf(kOddCharacter, start);
        bytes += PieceLength(text.mid(start, odd < 0 ? -1 : odd - start));
        if (odd < 0) return bytes;
        bytes += 2;
        start = odd + 1;
    }
}

Cp932Validator::Cp932Validator(int maxBytes, QLineEdit* edit) : QValidator(edit), edit_(edit), maxBytes_(maxBytes) {
    RecordState();
    // Each of these ends a finished change or cursor move (Qt emits them after validating).
    connect(edit, &QLineEdit::textChanged, this, &Cp932Validator::RecordState);
    connect(edit, &QLineEdit::selectionChanged, this, &Cp932Validator::RecordState);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &Cp932Validator::RecordState);
    connect(edit, &QLineEdit::inputRejected, this, &Cp932Validator::Refused);
}

void Cp932Validator::RecordState() {
    previous_ = edit_->text();
    cursor_ = edit_->cursorPosition();
    selectionStart_ = edit_->hasSelectedText() ? edit_->selectionStart() : cursor_;
    selectionLength_ = edit_->hasSelectedText() ? edit_->selectionLength() : 0;
}

QValidator::State Cp932Validator::validate(QString& input, int& pos) const {
    // An insertion replaces the selection, or goes in at the cursor: the text before and after
    // that range is kept, and the insertion ends where the cursor now stands.
    const QString keptBefore = previous_.left(selectionStart_);
    const QString keptAfter = previous_.mid(selectionStart_ + selectionLength_);
    const bool insertion = input.size() >= keptBefore.size() + keptAfter.size() && input.startsWith(keptBefore) &&
                           input.endsWith(keptAfter) && pos == input.size() - keptAfter.size();
    if (restoring_ || !insertion) {
        // A deletion, or an undo or redo back to a text the box held: nothing new comes in.
        const QString clean = WithoutControls(input);
        if (clean != input) {
            input = clean;
            pos = std::min(pos, static_cast<int>(clean.size()));
        }
        return Acceptable;
    }

    const QString before = WithoutControls(keptBefore);
    const QString after = WithoutControls(keptAfter);
    const QString added =
        WithoutControls(input.mid(keptBefore.size(), input.size() - keptBefore.size() - keptAfter.size()));
    if (added.contains(kOddCharacter) || Cp932Length(added) < 0) return Invalid;

    QString fitting = added;
    if (maxBytes_ > 0 && !added.isEmpty()) {
        int room = maxBytes_ - GuardedLength(before + after);
        qsizetype taken = 0;
        while (taken < added.size()) {
            const qsizetype width = added[taken].isHighSurrogate() && taken + 1 < added.size() ? 2 : 1;
            const int bytes = Cp932Length(added.mid(taken, width));
            if (bytes > room) break;
            room -= bytes;
            taken += width;
        }
        if (taken < added.size()) {
            if (taken == 0) return Invalid;  // nothing fits: refused like a typed character
            fitting = added.left(taken);
            emit Refused();
        }
    }
    const QString result = before + fitting + after;
    if (result != input) {
        input = result;
        pos = static_cast<int>(before.size() + fitting.size());
    }
    return Acceptable;
}

void GuardComboText(QComboBox* box) {
    if (QLineEdit* edit = box->lineEdit()) {
        edit->setMaxLength(kNoLengthLimit);
        auto* validator = new Cp932Validator(0, edit);
        edit->setValidator(validator);
        QObject::connect(validator, &Cp932Validator::Refused, edit, [] { QApplication::beep(); });
    }
}

// --- LabeledEdit ------------------------------------------------------------------------------

LabeledEdit::LabeledEdit(const QString& labelText, QWidget* parent, LabelPosition position)
    : QLineEdit(parent), label_(new QLabel(labelText, parent)), position_(position) {
    setMaxLength(kNoLengthLimit);
    validator_ = new Cp932Validator(0, this);
    setValidator(validator_);
    label_->setBuddy(this);
    connect(validator_, &Cp932Validator::Refused, this, [] { QApplication::beep(); });
    // QLineEdit emits textEdited before textChanged: follow the change at the first of them, so
    // that a handler of either signal reads the edited text from Cp932Text().
    connect(this, &QLineEdit::textEdited, this, &LabeledEdit::TrackOddCharacters);
    connect(this, &QLineEdit::textChanged, this, &LabeledEdit::TrackOddCharacters);
}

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

void LabeledEdit::SetCp932Text(const std::string& cp932) {
    fill_ = cp932;
    odd_.clear();
    removedOdd_.clear();
    fillText_ = FromCp932(cp932, odd_);
    trackedText_ = fillText_;
    // A fill is not typing: no limit applies.
    setValidator(nullptr);
    setText(fillText_);
    setValidator(validator_);
}

void LabeledEdit::TrackOddCharacters() {
    const QString now = text();
    if (now == trackedText_) return;
    // The changed range: what the old and new texts share at their ends stays where it was.
    const qsizetype most = std::min(now.size(), trackedText_.size());
    qsizetype head = 0;
    while (head < most && now[head] == trackedText_[head]) ++head;
    qsizetype tail = 0;
    while (tail < most - head && now[now.size() - 1 - tail] == trackedText_[trackedText_.size() - 1 - tail]) ++tail;
    const auto oddIn = [](const QString& text, qsizetype from, qsizetype count) {
        return static_cast<std::size_t>(QStringView(text).mid(from, count).count(kOddCharacter));
    };
    const std::size_t first = oddIn(trackedText_, 0, head);
    const std::size_t removed = oddIn(trackedText_, head, trackedText_.size() - head - tail);
    const std::size_t added = oddIn(now, head, now.size() - head - tail);
    trackedText_ = now;
    if (removed == 0 && added == 0) return;
    const auto at = odd_.begin() + static_cast<std::ptrdiff_t>(std::min(first, odd_.size()));
    const auto removedEnd =
        at + static_cast<std::ptrdiff_t>(std::min(removed, static_cast<std::size_t>(odd_.end() - at)));
    std::vector<std::string> comeBack;
    // Only an undo or redo brings odd characters in (typing and pasting them is refused): the
    // group the latest edit removed.
    if (added > 0 && !removedOdd_.empty() && removedOdd_.back().size() == added) {
        comeBack = std::move(removedOdd_.back());
        removedOdd_.pop_back();
    }
    if (removed > 0) removedOdd_.emplace_back(at, removedEnd);
    const auto insertAt = odd_.erase(at, removedEnd);
    odd_.insert(insertAt, comeBack.begin(), comeBack.end());
}

std::string LabeledEdit::Cp932Text() const {
    const QString shown = text();
    if (shown == fillText_) return fill_;
    if (auto bytes = ToCp932(shown)) return *bytes;
    // Odd characters of the fill stand for their own bytes.
    std::string bytes;
    std::size_t odd = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype next = shown.indexOf(kOddCharacter, start);
        const auto piece = ToCp932(shown.mid(start, next < 0 ? -1 : next - start));
        // Only the fill's odd characters have no CP932 form: the guard refuses every other one.
        // Should one be there all the same, the fill's bytes stay rather than an altered text.
        if (!piece || (next >= 0 && odd >= odd_.size())) return fill_;
        bytes += *piece;
        if (next < 0) return bytes;
        bytes += odd_[odd++];
        start = next + 1;
    }
}

void LabeledEdit::Restore(bool redo) {
    validator_->SetRestoring(true);
    if (redo)
        QLineEdit::redo();
    else
        QLineEdit::undo();
    validator_->SetRestoring(false);
}

void LabeledEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (!isReadOnly()) Restore(event->matches(QKeySequence::Redo));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LabeledEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!redo && action->objectName() != QLatin1String("edit-undo")) continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [this, redo] { Restore(redo); });
    }
    menu->popup(event->globalPos());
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
    if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
}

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
    if (spec.name) edit->setObjectName(QString::fromLatin1(spec.name));
    if (spec.labelHeight > 0) edit->EditLabel()->setFont(WindowFont(spec.labelHeight));
    edit->setFont(WindowFont(spec.textHeight));
    edit->setToolTip(spec.hint);
    edit->SetMaxBytes(spec.maxBytes);
    edit->Place(spec.x, spec.y, spec.width, spec.height);
    return edit;
}

// --- TableModel -------------------------------------------------------------------------------

TableModel::TableModel(Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    table_.SetObserver([this] { TableChanged(); });
}

TableModel::~TableModel() { table_.SetObserver(nullptr); }

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.VisibleRows() - 1; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.ColumnCount(); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) {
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
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setTabKeyNavigation(false);
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c) setColumnWidth(c, columnWidths[c]);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { emit DoubleClicked(); });
    ClearCurrentCell();
}

int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int StringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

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
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QPoint StringGrid::CellCentre(int column, int row) const { return visualRect(model_->index(row - 1, column)).center(); }

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex after = currentIndex();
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

// --- DatePicker -------------------------------------------------------------------------------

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
