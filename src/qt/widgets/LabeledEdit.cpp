#include "qt/widgets/LabeledEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QToolTip>
#include <algorithm>

#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/Cp932Validator.h"

namespace orvik::qt {

LabeledEdit::LabeledEdit(const QString& labelText, QWidget* parent, LabelPosition position)
    : QLineEdit(parent), label_(new QLabel(labelText, parent)), position_(position) {
    setMaxLength(kNoLengthLimit);
    validator_ = new Cp932Validator(0, this);
    setValidator(validator_);
    label_->setBuddy(this);
    connect(validator_, &Cp932Validator::Refused, this, [] { QApplication::beep(); });
    connect(validator_, &Cp932Validator::LimitMet, this, &LabeledEdit::SayLimit);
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

QString LabeledEdit::LimitText() const {
    const int bytes = MaxBytes();
    if (bytes <= 0) return QString();
    // The label without its mnemonic and trailing colon names the box.
    QString name = label_->text();
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QStringLiteral("：")) || name.endsWith(QLatin1Char(':'))) name.chop(1);
    const QString count = bytes % 2 == 0 ? QStringLiteral("全角%1文字（%2バイト）").arg(bytes / 2).arg(bytes)
                                         : QStringLiteral("半角%1文字（%1バイト）").arg(bytes);
    return (name.isEmpty() ? QStringLiteral("この欄") : name) + QStringLiteral("は") + count +
           QStringLiteral("までです");
}

void LabeledEdit::SayLimit() {
    // Said where the eye is: beside the box, for as long as a tooltip stays.
    const QString text = LimitText();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this);
    emit LimitMet(text);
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

}  // namespace orvik::qt
