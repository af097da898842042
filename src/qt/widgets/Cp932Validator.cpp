#include "qt/widgets/Cp932Validator.h"

#include <QApplication>
#include <algorithm>

#include "qt/adapters/QtText.h"

namespace orvik::qt {

namespace {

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
            emit LimitMet();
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

}  // namespace orvik::qt
