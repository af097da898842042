#pragma once
// The bank and branch picker of an account's boxes: typing kana, kanji or a code into the bank box
// offers the matching institutions of the code data set in a list under the box, then typing into
// the branch box offers that institution's branches. Choosing one fills the name as the form prints
// it, the kind box and the branch; the note beside the boxes shows the codes the names come to, or
// that the data set does not hold them (free typing stays possible: the form needs no codes). The
// code data set is read when the window first shows or at the first keystroke, not before.
#include <QObject>
#include <functional>
#include <vector>

#include "core/zengin/BankPicker.h"

class QComboBox;
class QCompleter;
class QLabel;
class QStringListModel;

namespace orvik::qt {

class LabeledEdit;

class BankBranchPicker : public QObject {
public:
    // codes: reads the code data set (called once; a data set that cannot be read is not asked for
    // again).
    BankBranchPicker(std::function<const ZenginCodes&()> codes, LabeledEdit* institution, QComboBox* kind,
                     LabeledEdit* branch, QLabel* note);

    // The lists offered under the boxes (for tests and the keys that walk them).
    QCompleter* BankList() const { return bankList_; }
    QCompleter* BranchList() const { return branchList_; }
    // Chooses the offer at `row` of the list.
    void PickBank(int row);
    void PickBranch(int row);
    // Says again what the boxes' names come to. The note waits for the window to be shown, so a
    // window filled before it opens does not read the code data set.
    void ShowNote();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ZenginCodes& Codes();
    void OfferBanks();
    void OfferBranches();
    // The institution the bank box and the kind box come to, or none.
    const ZenginBank* ResolvedBank();

    std::function<const ZenginCodes&()> source_;
    const ZenginCodes* codes_ = nullptr;
    LabeledEdit* institution_;
    QComboBox* kind_;
    LabeledEdit* branch_;
    QLabel* note_;
    QCompleter* bankList_;
    QCompleter* branchList_;
    QStringListModel* bankItems_;
    QStringListModel* branchItems_;
    std::vector<BankPick> bankOffers_;
    std::vector<BranchPick> branchOffers_;
    std::string tooLong_;  // UTF-8: a picked name that does not fit its box, said in the note
};

}  // namespace orvik::qt
