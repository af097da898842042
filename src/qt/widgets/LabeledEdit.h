#pragma once
// The widgets the windows are built from: a labelled edit box with a CP932 byte limit for typing,
// a string grid that is a view of a model table, a status bar with fixed-width panels and a date
// picker.
#include <QAbstractTableModel>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QValidator>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace orvik {
class Table;
}

namespace orvik::qt {

// Guards the text of one line edit. No control character (C0 codes, DEL) ever enters: typed ones
// are ignored and pasted ones removed ("山田商事\n" arrives as "山田商事"). A typed or pasted
// character that has no CP932 form is refused. With a limit, what is typed or pasted may bring the
// CP932 byte length (a full-width character counts two) up to the limit and no further: a paste
// that crosses it is cut after the last whole character that fits, and typing at the limit is
// refused; both beep (Refused). Deleting never meets the limit, so a longer text that a load put
// into the box can always be shortened, and an odd character that a load put there (shown as
// U+FFFD) never blocks the edits around it.
//
// The inserted text is found from the selection and cursor the edit had before the change (the
// selection is replaced, or the text goes in at the cursor), never from comparing the old and new
// texts: a paste that ends like the text it replaces would otherwise count its own tail as kept
// text. A change that is neither such an insertion nor a plain deletion (undo, redo) restores a
// text the box held before and is let through.
class Cp932Validator : public QValidator {
    Q_OBJECT
public:
    // Guards `edit` (and is owned by it).
    Cp932Validator(int maxBytes, QLineEdit* edit);
    State validate(QString& input, int& pos) const override;
    void SetMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
    int MaxBytes() const { return maxBytes_; }
    // While set, changes are undo or redo steps: they bring back a text the box held and are let
    // through (an undone deletion would otherwise look like typing).
    void SetRestoring(bool restoring) { restoring_ = restoring; }

signals:
    // A typed or pasted text was refused or cut.
    void Refused() const;

private:
    void RecordState();

    QLineEdit* edit_;
    int maxBytes_;  // 0: no limit
    bool restoring_ = false;
    // The edit as the last finished change or cursor move left it.
    QString previous_;
    qsizetype selectionStart_ = 0;
    qsizetype selectionLength_ = 0;
    qsizetype cursor_ = 0;
};

// Byte length of a box's text in CP932 where a character with no CP932 form (a U+FFFD that stands
// for bytes of a load) counts as two bytes, the most one character takes.
int GuardedLength(const QString& text);

// Guards an editable combo box's text field the same way (no byte limit).
void GuardComboText(QComboBox* box);

// A line edit with its label on the left (3 pixels away, vertically centred) or above it.
// Typing is held to CP932 and the byte limit (a refused character beeps); a programmatic fill
// with SetCp932Text keeps the exact bytes until the user edits the box, so CP932 codes that
// Unicode folds together survive a round trip.
class LabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class LabelPosition { Left, Above };

    LabeledEdit(const QString& labelText, QWidget* parent, LabelPosition position = LabelPosition::Left);

    QLabel* EditLabel() const { return label_; }
    // Places the box at x, y with the size given (client coordinates of the parent) and its label
    // beside it.
    void Place(int x, int y, int width, int height);
    void SetMaxBytes(int maxBytes);  // 0: no limit
    int MaxBytes() const;
    // Pixels between the label and the box (3 unless set).
    void SetLabelSpacing(int pixels);

    // Fills the box with CP932 bytes (no typing limit applies, no length limit either: loaded text is
    // never shortened).
    void SetCp932Text(const std::string& cp932);
    // The box's text as CP932 bytes: the bytes of the last fill while the box shows that fill's
    // text (after an undo back to it too). A character that a fill showed as U+FFFD (bytes with no
    // character) keeps those bytes through the edits around it, so the box never turns what it
    // shows into an empty or altered field.
    std::string Cp932Text() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Undo and redo, by key or from the context menu, are let through the guard.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceLabel();
    void Restore(bool redo);
    // Follows the fill's odd characters through a change of the text.
    void TrackOddCharacters();

    QLabel* label_;
    LabelPosition position_;
    int labelSpacing_ = 3;
    Cp932Validator* validator_;
    std::string fill_;     // the bytes of the last fill
    QString fillText_;     // and the text they showed
    QString trackedText_;  // the text that odd_ belongs to
    // The bytes behind each U+FFFD of trackedText_, in order.
    std::vector<std::string> odd_;
    // Odd characters that edits removed, one group per edit, the latest last: an undo brings the
    // latest group back.
    std::vector<std::vector<std::string>> removedOdd_;
};

// What a labelled edit box of a window is made of. The label takes the parent's font unless a
// label height is given; the box's typing limit is in CP932 bytes (0: no limit).
struct EditSpec {
    const char* name = nullptr;  // the box's object name, as the window's layout names it
    QString label;
    QString hint;
    int x = 0, y = 0, width = 0, height = 0;
    int maxBytes = 0;
    int textHeight = 15;  // pixels
    int labelHeight = 0;  // pixels; 0: the parent's font
    LabeledEdit::LabelPosition position = LabeledEdit::LabelPosition::Left;
};

// The one factory of the windows' labelled edit boxes.
LabeledEdit* MakeEdit(QWidget* parent, const EditSpec& spec);

// The model behind a string grid: model row r is table row r + 1; row 0 of the table gives the
// column titles.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(Table& table, QObject* parent = nullptr);
    ~TableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Money columns: their cells are right-aligned, as money is shown.
    void SetRightAligned(int column);
    // Each cell's tooltip is its whole text.
    void SetCellToolTips(bool on) { cellToolTips_ = on; }

private:
    void TableChanged();
    void Flush();

    Table& table_;
    bool pending_ = false;
    std::vector<bool> rightAligned_;
    bool cellToolTips_ = false;
};

// A string grid: the title row is the header (row 0), rows 1..100 the cells. Cells are not editable.
// "No current cell" is a valid state (Row() == -1).
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(Table& table, const std::vector<int>& columnWidths, QWidget* parent);

    // The current cell in table terms (rows from 1), -1 when no cell is current.
    int Row() const;
    int Col() const;
    // Makes a cell current (row from 1), as a click would.
    void SetCurrentCell(int column, int row);
    // No cell current and nothing highlighted.
    void ClearCurrentCell();
    TableModel* Model() const { return model_; }
    // A money column: its cells right-aligned.
    void SetRightAligned(int column) { model_->SetRightAligned(column); }
    // Centre of a cell in viewport coordinates (for tests that click).
    QPoint CellCentre(int column, int row) const;

signals:
    // A cell became current (mouse or keys), or the current cell was clicked again.
    void CellSelected();
    // A double-click anywhere on the grid (cells, empty area or title row).
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TableModel* model_;
};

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
