/*
 * Offers matching banks and branches while the user types, and turns a picked row into filled
 * boxes and a note. OfferBanks and OfferBranches keep their offers in a vector and show the labels
 * in the same order, so a row of the list is an index into that vector. Branches are offered only
 * once the bank and kind boxes together resolve to an institution. A picked name that is too long
 * changes no box; it waits in tooLong_ for ShowNote until the next typing or a pick that fits.
 */
#include "qt/widgets/BankBranchPicker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLabel>
#include <QStringListModel>

#include "core/model/CodeTables.h"
#include "platform/Encoding.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/LabeledEdit.h"

namespace orvik::qt {

namespace {

// The completer is tied to the box with setWidget, not QLineEdit::setCompleter, so the box neither
// opens the list nor inserts a line by itself. It is unfiltered because the lines are already
// matches: a typed code need not be the start of a label.
QCompleter* MakeList(QStringListModel* items, LabeledEdit* box, QObject* parent) {
    auto* list = new QCompleter(items, parent);
    list->setWidget(box);
    list->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    list->setMaxVisibleItems(12);
    return list;
}

// Shows the list under the box, wide enough for its lines, or hides it when it is empty.
void Offer(QCompleter* list, LabeledEdit* box, const QStringList& lines) {
    static_cast<QStringListModel*>(list->model())->setStringList(lines);
    if (lines.isEmpty()) {
        list->popup()->hide();
        return;
    }
    // The rectangle is in the box's own coordinates: its bottom edge places the popup and its
    // width sets the popup's.
    list->complete(QRect(0, 0, 330, box->height()));
}

// Counts CP932 bytes, not characters: with a limit of 15, seven full-width characters (14 bytes)
// fit and eight (16) do not. A limit of 0 or less means none.
bool Fits(const LabeledEdit* box, const std::string& cp932) {
    return box->MaxBytes() <= 0 || static_cast<int>(cp932.size()) <= box->MaxBytes();
}

}  // namespace

BankBranchPicker::BankBranchPicker(std::function<const ZenginCodes&()> codes, LabeledEdit* institution, QComboBox* kind,
                                   LabeledEdit* branch, QLabel* note)
    : QObject(institution),
      source_(std::move(codes)),
      institution_(institution),
      kind_(kind),
      branch_(branch),
      note_(note),
      bankItems_(new QStringListModel(this)),
      branchItems_(new QStringListModel(this)) {
    // Made here and not in the initializer list: bankList_ and branchList_ are declared before the
    // models, which would still be unset there.
    bankList_ = MakeList(bankItems_, institution_, this);
    branchList_ = MakeList(branchItems_, branch_, this);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    // The window is taken as it is now, so the note must already sit in its final window or the
    // Show event is missed.
    note_->window()->installEventFilter(this);
    // textEdited comes only from the user's edits, so a name filled in by a pick does not open the
    // list again. It also comes before textChanged, so tooLong_ is already cleared when ShowNote
    // runs.
    connect(institution_, &QLineEdit::textEdited, this, [this] {
        tooLong_.clear();
        OfferBanks();
    });
    connect(branch_, &QLineEdit::textEdited, this, [this] {
        tooLong_.clear();
        OfferBranches();
    });
    connect(institution_, &QLineEdit::textChanged, this, [this] { ShowNote(); });
    connect(branch_, &QLineEdit::textChanged, this, [this] { ShowNote(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ShowNote(); });
    connect(bankList_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { PickBank(index.row()); });
    connect(branchList_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { PickBranch(index.row()); });
}

// Keeps the address of what source_ returns, so that object must outlive the picker.
const ZenginCodes& BankBranchPicker::Codes() {
    if (!codes_) codes_ = &source_();
    return *codes_;
}

void BankBranchPicker::OfferBanks() {
    bankOffers_.clear();
    const auto typed = ToCp932(institution_->text());
    if (typed && !typed->empty()) bankOffers_ = PickBanks(Codes(), *typed);
    QStringList lines;
    for (const BankPick& pick : bankOffers_) lines << U(pick.label);
    Offer(bankList_, institution_, lines);
}

// A kind box with no selection (-1) gives none, as does any result but Found.
const ZenginBank* BankBranchPicker::ResolvedBank() {
    const int kind = kind_->currentIndex();
    if (kind < 0) return nullptr;
    const BankMatch match = Codes().ResolveBank(institution_->Cp932Text(), KindText(kind));
    return match.result == Resolution::Found ? match.bank : nullptr;
}

void BankBranchPicker::OfferBranches() {
    branchOffers_.clear();
    const auto typed = ToCp932(branch_->text());
    // An empty branch text still goes to PickBranches, whereas OfferBanks offers nothing for an
    // empty box.
    if (const ZenginBank* bank = institution_->text().isEmpty() ? nullptr : ResolvedBank(); bank && typed)
        branchOffers_ = PickBranches(*bank, *typed);
    QStringList lines;
    for (const BranchPick& pick : branchOffers_) lines << U(pick.label);
    Offer(branchList_, branch_, lines);
}

void BankBranchPicker::PickBank(int row) {
    if (row < 0 || row >= static_cast<int>(bankOffers_.size())) return;
    // A copy, so the pick stays whole even if a handler of the signals below rebuilds bankOffers_.
    const BankPick pick = bankOffers_[row];
    bankList_->popup()->hide();
    if (!Fits(institution_, pick.form.name)) {
        tooLong_ = "「" + Cp932ToUtf8(pick.form.name) + "」は銀行名の欄（" + std::to_string(institution_->MaxBytes()) +
                   "バイト）に入りません";
        ShowNote();
        return;
    }
    tooLong_.clear();
    institution_->SetCp932Text(pick.form.name);
    // setCurrentIndex does not emit activated, hence the separate signal for handlers that listen
    // to the user's choice.
    kind_->setCurrentIndex(pick.form.kindIndex);
    // A choice of the list, as a pick with the mouse or the keys makes it.
    emit kind_->activated(pick.form.kindIndex);
    // Needed even though the changes above call it too: a name and kind equal to the present ones
    // emit no change, and an old too-long message would stay.
    ShowNote();
    branch_->setFocus(Qt::OtherFocusReason);
}

void BankBranchPicker::PickBranch(int row) {
    if (row < 0 || row >= static_cast<int>(branchOffers_.size())) return;
    const ZenginBranch& branch = *branchOffers_[row].branch;
    branchList_->popup()->hide();
    if (!Fits(branch_, branch.name)) {
        tooLong_ = "「" + Cp932ToUtf8(branch.name) + "」は支店名の欄（" + std::to_string(branch_->MaxBytes()) +
                   "バイト）に入りません";
        ShowNote();
        return;
    }
    tooLong_.clear();
    branch_->SetCp932Text(branch.name);
    ShowNote();
}

bool BankBranchPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == note_->window() && event->type() == QEvent::Show) ShowNote();
    return QObject::eventFilter(watched, event);
}

void BankBranchPicker::ShowNote() {
    // Until the data set has been read, a hidden window gets no note; eventFilter makes up for it
    // on Show.
    if (!codes_ && !note_->window()->isVisible()) return;
    std::string note;
    const auto institution = institution_->Cp932Text();
    if (!institution.empty()) note = PickerNote(Codes(), institution, kind_->currentIndex(), branch_->Cp932Text());
    if (!tooLong_.empty()) note = tooLong_ + (note.empty() ? "" : "。" + note);
    note_->setText(U(note));
    note_->setToolTip(U(note));
}

}  // namespace orvik::qt
