#pragma once
// The guard of a box's typing: no control characters, nothing without a CP932 form, a byte limit.
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <limits>

namespace orvik::qt {

// What a fill shows for bytes that make no character.
inline constexpr QChar kOddCharacter(0xFFFD);
// QLineEdit's own length limit would cut a loaded text at 32,767 characters.
inline constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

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
    // A typed or pasted text met the byte limit: refused or cut there (Refused comes too).
    void LimitMet() const;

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

}  // namespace orvik::qt
