#pragma once
// A line edit with its label, held to CP932 and a byte limit for typing, and the one factory
// that makes the windows' labelled edit boxes.
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <string>
#include <vector>

namespace orvik::qt {

class Cp932Validator;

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
    // What the box says when typing or a paste meets its byte limit ("会社名は全角12文字（24バイト）
    // までです"); empty without a limit.
    QString LimitText() const;

signals:
    // Typing or a paste met the byte limit and was refused or cut there; the box has shown the
    // text as a tooltip beside itself, and a window may put it into its status bar too.
    void LimitMet(const QString& text);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Undo and redo, by key or from the context menu, are let through the guard.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceLabel();
    void SayLimit();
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

}  // namespace orvik::qt
