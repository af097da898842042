// The sender master dialog 振込元マスター: its boxes, one per line of the settings file, the start-up read of
// the settings and the close procedure.
#include "ui/SenderMasterDialog.h"

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "core/app/StartupSteps.h"
#include "core/model/CodeTables.h"
#include "core/zengin/ZenginCommands.h"
#include "platform/Dialogs.h"
#include "platform/FileQuestions.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/BankBranchPicker.h"
#include "qt/widgets/Cp932Validator.h"
#include "qt/widgets/GroupBox.h"
#include "qt/widgets/StatusBar.h"

namespace orvik {

using qt::U;

namespace {

// The client area is fixed and laid out by hand. The status bar takes the lowest 19 pixels, from y
// = 433 - 19 = 414, and the last group ends at 312 + 97 = 409, so a taller group or an added row
// needs kClientHeight raised as well.
constexpr int kClientWidth = 331;
constexpr int kClientHeight = 433;
constexpr int kEditHeight = 23;
constexpr int kStatusBarHeight = 19;

// Label font heights in pixels.
constexpr int kMainLabelHeight = 16;
// For the labels of the fee rows and the dashes and ">" signs between boxes; the other box labels
// use kMainLabelHeight.
constexpr int kRowLabelHeight = 15;
constexpr int kNoteHeight = 13;

// The labels stand in no layout, so each gets its size from adjustSize. The font has to be set
// before that call, or the size would be worked out for another font and the text could be cut.
// The parent owns the label; x and y count from the parent's corner.
void MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y, const QFont& font) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->adjustSize();
    label->move(x, y);
}

// The group is owned by its parent. Controls made with the group as parent are placed relative to
// the group, not to the dialog, so moving a group takes its boxes along.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title, int x, int y, int width, int height) {
    auto* group = new qt::GroupBox(QString::fromUtf8(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(x, y, width, height);
    return group;
}

}  // namespace

// The order matters: the window font is set before BuildControls, which hands font() to several
// labels, and BuildControls runs before FormCreate, whose FillBoxes walks boxLines_ and uses
// kindBox_. The change handlers are already connected when the boxes are first filled; filling_
// keeps that first fill from being stored.
SenderMasterDialog::SenderMasterDialog(AppState& state, Dialogs& dialogs, QWidget* parent, AtCreation atCreation)
    : QDialog(parent), state_(state), dialogs_(dialogs), atCreation_(atCreation) {
    setWindowTitle(QStringLiteral("振込元マスター"));
    // Qt::CustomizeWindowHint switches off the default title bar buttons, so just the title and
    // the close box named here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFont(qt::WindowFont(12));
    // Every control has an absolute position, so a window of another size would cut controls off
    // or leave empty space.
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);
    BuildControls();
    FormCreate();
}

// The local pointers made here outlive the method in two places: the edit boxes in boxLines_, the
// kind list in kindBox_. A new settings box therefore needs an entry in boxLines_ (and a larger
// array in the header), or it is neither filled, stored nor tested, and a place in the focus
// order. The byte limits count CP932 bytes, where a full-width character takes two: the 14
// characters of the company name make 28, the 15 of the address 30.
void SenderMasterDialog::BuildControls() {
    // Company data, no group.
    auto* companyName = qt::MakeEdit(this, {.name = "LabeledEdit1",
                                            .label = U("会 社 名"),
                                            .hint = U("会社名を全角(MAX14)で入力します"),
                                            .x = 72,
                                            .y = 8,
                                            .width = 251,
                                            .height = kEditHeight,
                                            .maxBytes = 28,
                                            .labelHeight = kMainLabelHeight});
    auto* furigana = qt::MakeEdit(this, {.name = "LabeledEdit2",
                                         .label = U("フリガナ"),
                                         .hint = U("フリガナを半角カタカナで入力します"),
                                         .x = 72,
                                         .y = 32,
                                         .width = 251,
                                         .height = kEditHeight,
                                         .maxBytes = 0,
                                         .labelHeight = kMainLabelHeight});
    auto* address = qt::MakeEdit(this, {.name = "LabeledEdit3",
                                        .label = U("住     所"),
                                        .hint = U("住所を全角(MAX15)で入力します"),
                                        .x = 72,
                                        .y = 56,
                                        .width = 251,
                                        .height = kEditHeight,
                                        .maxBytes = 30,
                                        .labelHeight = kMainLabelHeight});
    auto* phoneArea = qt::MakeEdit(this, {.name = "LabeledEdit4",
                                          .label = U("電 話 番 号"),
                                          .hint = U("市外局番を半角数字で入力します"),
                                          .x = 96,
                                          .y = 80,
                                          .width = 64,
                                          .height = kEditHeight,
                                          .maxBytes = 4,
                                          .labelHeight = kMainLabelHeight});
    auto* phoneLocal = qt::MakeEdit(this, {.name = "LabeledEdit15",
                                           .label = U("-"),
                                           .hint = U("市内局番を半角数字で入力します"),
                                           .x = 176,
                                           .y = 80,
                                           .width = 64,
                                           .height = kEditHeight,
                                           .maxBytes = 4,
                                           .labelHeight = kRowLabelHeight});
    auto* phoneNumber = qt::MakeEdit(this, {.name = "LabeledEdit19",
                                            .label = U("-"),
                                            .hint = U("電話番号を半角数字で入力します"),
                                            .x = 256,
                                            .y = 80,
                                            .width = 64,
                                            .height = kEditHeight,
                                            .maxBytes = 4,
                                            .labelHeight = kRowLabelHeight});

    // Fee list: three rows of three boxes.
    QGroupBox* feeGroup = MakeGroup(this, "GroupBox1", "手数料一覧", 8, 104, 313, 110);
    MakeLabel(feeGroup, "Label1", "境以上の手数料", 48, 16, font());
    MakeLabel(feeGroup, "Label2", "境の金額", 155, 16, font());
    MakeLabel(feeGroup, "Label3", "境未満の手数料", 224, 16, font());
    // One row of the fee list. The left box takes hintAbove and the right box hintBelow; the
    // boundary box between them has the same hint in every row. The top is measured inside the
    // group.
    struct FeeRowSpec {
        const char* name;
        int top;
        const char* hintAbove;
        const char* hintBelow;
        const char* boxNames[3];  // the row's boxes as the layout names them
    };
    // The order of the rows is bound to boxLines_ below, which names the fee boxes by index: same
    // branch, other branch, other institution. Swapping two rows here without swapping their lines
    // there would store fees under the wrong class.
    const FeeRowSpec rows[3] = {
        {"自店宛",
         32,
         "自店宛\\30,000以上の振込手数料を半角数字で入力します",
         "自店宛\\30,000未満の振込手数料を半角数字で入力します",
         {"LabeledEdit5", "LabeledEdit6", "LabeledEdit7"}},
        {"他店宛",
         56,
         "他店宛\\30,000以上の振込手数料を半角数字で入力します",
         "他店宛\\30,000未満の振込手数料を半角数字で入力します",
         {"LabeledEdit8", "LabeledEdit9", "LabeledEdit10"}},
        {"他行宛",
         80,
         "他行宛\\30,000以上の振込手数料を半角数字で入力します",
         "他行宛\\30,000未満の振込手数料を半角数字で入力します",
         {"LabeledEdit11", "LabeledEdit12", "LabeledEdit13"}},
    };
    // Three boxes per row, row by row: r * 3 is the fee at or above the boundary, r * 3 + 1 the
    // boundary, r * 3 + 2 the fee below it. For the last row, r = 2, these are 6, 7 and 8, the
    // three OtherInstitution lines.
    qt::LabeledEdit* fees[9];
    for (int r = 0; r < 3; ++r) {
        const FeeRowSpec& row = rows[r];
        fees[r * 3] = qt::MakeEdit(feeGroup, {.name = row.boxNames[0],
                                              .label = U(row.name),
                                              .hint = U(row.hintAbove),
                                              .x = 56,
                                              .y = row.top,
                                              .width = 71,
                                              .height = kEditHeight,
                                              .maxBytes = 0,
                                              .labelHeight = kRowLabelHeight});
        fees[r * 3 + 1] = qt::MakeEdit(feeGroup, {.name = row.boxNames[1],
                                                  .label = U(">"),
                                                  .hint = U("振込手数料の境"),
                                                  .x = 144,
                                                  .y = row.top,
                                                  .width = 71,
                                                  .height = kEditHeight,
                                                  .maxBytes = 0,
                                                  .labelHeight = kRowLabelHeight});
        fees[r * 3 + 2] = qt::MakeEdit(feeGroup, {.name = row.boxNames[2],
                                                  .label = U(">"),
                                                  .hint = U(row.hintBelow),
                                                  .x = 232,
                                                  .y = row.top,
                                                  .width = 71,
                                                  .height = kEditHeight,
                                                  .maxBytes = 0,
                                                  .labelHeight = kRowLabelHeight});
    }
    // Own account.
    QGroupBox* accountGroup = MakeGroup(this, "GroupBox2", "自社口座登録", 8, 216, 311, 95);
    // Seven full-width characters at two bytes each give the limit of 14.
    auto* bankName = qt::MakeEdit(accountGroup, {.name = "LabeledEdit14",
                                                 .label = U("銀行名"),
                                                 .hint = U("自社銀行名を全角(MAX7)で入力します"),
                                                 .x = 64,
                                                 .y = 16,
                                                 .width = 153,
                                                 .height = kEditHeight,
                                                 .maxBytes = 14,
                                                 .labelHeight = kMainLabelHeight});
    kindBox_ = new QComboBox(accountGroup);
    kindBox_->setObjectName(QStringLiteral("ComboBox1"));
    kindBox_->setEditable(true);
    // Enter on typed text would by default add it to the list as a new item. The list has to stay
    // exactly what KindItems gave, because the item index is what KindText receives.
    kindBox_->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is never completed into an item: only a pick stores a kind.
    kindBox_->setCompleter(nullptr);
    qt::GuardComboText(kindBox_);
    kindBox_->setFont(qt::WindowFont(15));
    // The order of these items is a contract: FillBoxes selects an item by the index from
    // KindIndex, and ComboBox1Change passes the index of the picked item to KindText.
    kindBox_->addItems(qt::KindItems());
    kindBox_->setToolTip(QStringLiteral("プルダウンメニューで選択して下さい"));
    kindBox_->setGeometry(224, 16, 73, kEditHeight);
    auto* branchName = qt::MakeEdit(accountGroup, {.name = "LabeledEdit16",
                                                   .label = U("支店名"),
                                                   .hint = U("支店名を入力します"),
                                                   .x = 232,
                                                   .y = 40,
                                                   .width = 71,
                                                   .height = kEditHeight,
                                                   .maxBytes = 0,
                                                   .labelHeight = kMainLabelHeight});
    auto* accountType = qt::MakeEdit(accountGroup, {.name = "LabeledEdit17",
                                                    .label = U("口座種類"),
                                                    .hint = U("口座の種類です(変更できません)"),
                                                    .x = 72,
                                                    .y = 64,
                                                    .width = 57,
                                                    .height = kEditHeight,
                                                    .maxBytes = 0,
                                                    .labelHeight = kMainLabelHeight});
    auto* accountNumber = qt::MakeEdit(accountGroup, {.name = "LabeledEdit18",
                                                      .label = U("口座番号"),
                                                      .hint = U("口座番号を入力します"),
                                                      .x = 200,
                                                      .y = 64,
                                                      .width = 103,
                                                      .height = kEditHeight,
                                                      .maxBytes = 7,
                                                      .labelHeight = kMainLabelHeight});

    // The own bank and branch picked from the code data set; the note of their codes stands left
    // of the branch box.
    auto* bankNote = new QLabel(accountGroup);
    bankNote->setObjectName(QStringLiteral("BankNote"));
    bankNote->setFont(qt::WindowFont(10));
    bankNote->setGeometry(8, 40, 176, kEditHeight);
    bankNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The picker is given a function instead of the codes, so each call uses the file path that
    // state_ holds at that moment. The return type is written out because a lambda would otherwise
    // return a copy of the codes rather than a reference. The two boxes, the kind list and the
    // note must exist before this point.
    new qt::BankBranchPicker(
        [this]() -> const ZenginCodes& { return ShippedZenginCodes(state_.ZenginCodesFile, dialogs_); }, bankName,
        kindBox_, branchName, bankNote);

    // Operating environment.
    QGroupBox* environmentGroup = MakeGroup(this, "GroupBox3", "動作環境", 8, 312, 313, 97);
    MakeLabel(environmentGroup, "Label4", "この欄はマイナスの入力が可能です", 120, 8, font());
    auto* yearOffset =
        qt::MakeEdit(environmentGroup,
                     {.name = "LabeledEdit20",
                      .label = U("年の加算値"),
                      .hint = U("年号に変換する加算値を半角数字２桁で入力して下さい、１２で西暦から平成になります。"),
                      .x = 136,
                      .y = 24,
                      .width = 49,
                      .height = kEditHeight,
                      .maxBytes = 3,
                      .labelHeight = kMainLabelHeight});
    // Six bytes hold the longest value that the note beside the box allows, "-10.00". The year box
    // above needs three, for "-99".
    auto* adjustX = qt::MakeEdit(environmentGroup,
                                 {.name = "LabeledEdit21",
                                  .label = U("印字位置調整Ｘ軸"),
                                  .hint = U("印字位置調整Ｘ軸を半角数字２桁で入力して下さい、数字分右へ移動します。"),
                                  .x = 136,
                                  .y = 48,
                                  .width = 49,
                                  .height = kEditHeight,
                                  .maxBytes = 6,
                                  .labelHeight = kMainLabelHeight});
    auto* adjustY = qt::MakeEdit(environmentGroup,
                                 {.name = "LabeledEdit22",
                                  .label = U("印字位置調整Ｙ軸"),
                                  .hint = U("印字位置調整Ｙ軸を半角数字２桁で入力して下さい、数字分下へ移動します。"),
                                  .x = 136,
                                  .y = 72,
                                  .width = 49,
                                  .height = kEditHeight,
                                  .maxBytes = 6,
                                  .labelHeight = kMainLabelHeight});
    // The IPA face draws the millimetre notes a pixel wider than the room left of the group's
    // frame: set them a little tighter so that the frame line crosses none of them.
    QFont noteFont = qt::WindowFont(kNoteHeight);
    noteFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    MakeLabel(environmentGroup, "Label5", "整数(-99～99)", 192, 32, noteFont);
    MakeLabel(environmentGroup, "Label6", "mm(-10.00～10.00)", 192, 56, noteFont);
    MakeLabel(environmentGroup, "Label7", "mm(-10.00～10.00)", 192, 80, noteFont);

    // A single panel as wide as the window; its text is set once below.
    auto* statusBar = new qt::StatusBar({kClientWidth}, this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
    statusBar->SetPanelText(0, QStringLiteral("電話番号,手数料,口座番号は半角数字のみ入力して下さい。"));

    // Each box and the line it stores into.
    boxLines_ = {{
        {companyName, SenderCompanyName},
        {furigana, SenderFurigana},
        {address, SenderAddress},
        {phoneArea, PhoneArea},
        {phoneLocal, PhoneLocal},
        {phoneNumber, PhoneNumber},
        {fees[0], SameBranchFeeAtOrAbove},
        {fees[1], SameBranchBoundary},
        {fees[2], SameBranchFeeBelow},
        {fees[3], OtherBranchFeeAtOrAbove},
        {fees[4], OtherBranchBoundary},
        {fees[5], OtherBranchFeeBelow},
        {fees[6], OtherInstitutionFeeAtOrAbove},
        {fees[7], OtherInstitutionBoundary},
        {fees[8], OtherInstitutionFeeBelow},
        {bankName, OwnInstitutionName},
        {branchName, OwnBranchName},
        {accountType, OwnAccountType},
        {accountNumber, OwnAccountNumber},
        {yearOffset, YearOffset},
        {adjustX, PrintAdjustX},
        {adjustY, PrintAdjustY},
    }};
    // This loop needs boxLines_ filled first. The signal is textChanged rather than textEdited, so
    // text put into a box by code is stored too, not just typing; for the same reason FillBoxes
    // has to raise filling_. Box and line are captured by value, since the loop variable is gone
    // when the signal comes.
    for (const BoxLine& entry : boxLines_) {
        connect(entry.box, &QLineEdit::textChanged, this,
                [this, box = entry.box, line = entry.line] { LabeledEditChange(box, line); });
    }
    // A pick from the list or by keys (also of the item already shown); typing picks nothing.
    connect(kindBox_, &QComboBox::activated, this, [this] { ComboBox1Change(); });

    // Focus order.
    QWidget* order[] = {companyName, furigana,   address,     phoneArea,     phoneLocal, phoneNumber, fees[0], fees[1],
                        fees[2],     fees[3],    fees[4],     fees[5],       fees[6],    fees[7],     fees[8], bankName,
                        kindBox_,    branchName, accountType, accountNumber, yearOffset, adjustX,     adjustY};
    // Each call links one pair of neighbours, so the 23 controls take 22 calls, and the bound i +
    // 1 keeps order[i + 1] inside the array. The kind list comes between the bank and branch
    // names, as on screen.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    companyName->setFocus();
}

void SenderMasterDialog::FormCreate() {
    // The read has to come before FillBoxes, which copies whatever state_.Sender holds at that
    // moment.
    if (atCreation_ == AtCreation::LoadSettings) LoadSenderSettings(state_, dialogs_);
    FillBoxes();
}

void SenderMasterDialog::FillBoxes() {
    // Setting a box's text emits textChanged at once, within the call, and so runs
    // LabeledEditChange. While this is true the handlers return early; otherwise every refill
    // would be stored back as if the user had typed it.
    filling_ = true;
    const Settings& settings = state_.Sender;
    for (const BoxLine& entry : boxLines_)
        entry.box->SetCp932Text(settings.Field(static_cast<SenderField>(entry.line)));
    // The kind last: the item named by line 16, or nothing selected and an empty box.
    const auto kind = KindIndex(settings.Field(OwnInstitutionKind));
    // What counts is whether a kind was found, not its value: index 0 is a valid kind and selects
    // the first item. For Qt, -1 means no selection.
    kindBox_->setCurrentIndex(kind ? *kind : -1);
    if (!kind) kindBox_->setEditText(QString());
    filling_ = false;
}

// No test is made here: a half-typed value reaches the buffer with every keystroke, and the tests
// wait for FormCloseQuery. Code that reads state_.Sender while the dialog is open can therefore
// meet unfinished values.
void SenderMasterDialog::LabeledEditChange(qt::LabeledEdit* box, int line) {
    if (filling_) return;
    state_.Sender.StoreSetting(line, box->Cp932Text());
}

void SenderMasterDialog::ComboBox1Change() {
    if (filling_) return;
    // Only a picked item is stored, never text typed into the box.
    const int index = kindBox_->currentIndex();
    // An editable list can keep its current index while the text is changed by typing, so index
    // and text must agree before anything is stored. With the second item picked and its text then
    // altered, the index is still 1 but the texts differ, and nothing is stored. The test for a
    // negative index is needed as well: with no selection, an empty box would equal the empty
    // itemText(-1).
    if (index < 0 || kindBox_->currentText() != kindBox_->itemText(index)) return;
    // The line gets the text from KindText, not the label on show. FillBoxes relies on KindIndex
    // to turn that text back into the same item.
    state_.Sender.StoreSetting(OwnInstitutionKind, KindText(index));
}

// Reads the controls, not the buffer. The two can differ for the kind, as text typed there is
// never stored.
SenderTexts SenderMasterDialog::BoxTexts() const {
    SenderTexts texts;
    for (const BoxLine& entry : boxLines_) texts[entry.line] = entry.box->Cp932Text();
    // The kind has no entry in boxLines_, so it is added by itself. Text that cannot be written in
    // CP932 counts as empty.
    texts[OwnInstitutionKind] = qt::ToCp932(kindBox_->currentText()).value_or(std::string());
    return texts;
}

// Closing is refused in two forms. After a refused value or a command that did not run through,
// the boxes keep what was typed; in the remaining cases they are filled again from the buffer,
// whether the dialog closes or stays.
bool SenderMasterDialog::FormCloseQuery() {
    bool closes = false;
    // Taken once, so that the close procedure and the search for the refused box below judge the
    // same texts.
    const SenderTexts texts = BoxTexts();
    // The variable closes is assigned only when RunSenderClose has returned. If it is cut short,
    // closes is still false and the dialog stays open.
    const bool ran = RunCommand(dialogs_, [&] { closes = RunSenderClose(state_.Sender, dialogs_, texts); });
    // A false result does not say why, so FirstRefusedBox goes through the same texts again to
    // find out. This has to come before FillBoxes, which would overwrite the refused text with the
    // buffer's line.
    if (!closes) {
        // A refused value: the dialog stays with what was typed, the refused box ready to correct.
        if (const auto refused = FirstRefusedBox(texts)) {
            // Turns the line number back into its box. The whole text is selected so that the next
            // key typed replaces it.
            for (const BoxLine& entry : boxLines_) {
                if (entry.line != *refused) continue;
                entry.box->setFocus();
                entry.box->selectAll();
            }
            return false;
        }
    }
    // No refill here: the boxes keep what the user typed, ready for another attempt.
    if (!ran) return false;
    // Either the file's values, or (the file changed on disk) the edits over its new values.
    FillBoxes();
    // The boxes are refilled even when the dialog closes, because closing just hides it: the next
    // opening can show this same object, and its boxes have to match the buffer.
    return closes;
}

// When the close procedure says no, the base method is not called and the dialog stays visible;
// QDialog then ignores the close event that led here.
void SenderMasterDialog::reject() {
    if (FormCloseQuery()) QDialog::reject();
}

// Qt's show, hide and exec all go through this virtual method, so one override covers each way of
// opening. A dialog already on screen is not centred again and stays where the user moved it.
void SenderMasterDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    if (visible && !isVisible()) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
}

}  // namespace orvik
