// The Zengin export window 全銀データ作成: its controls and their wiring to the export's commands.
#include "ui/ZenginExportWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "platform/Dialogs.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StringGrid.h"

namespace orvik {

// Shows the transfer rows and code boxes, passes each edit or button press to commands_, and lets
// commands_ write the sender line and totals back through the ShowRequest callback. The bank and
// branch boxes are the window's own working area: searching, picking from a list or choosing a
// grid row only fills them, and their contents reach commands_ when a set button reads them
// through TypedCodes. The controls must be built before the stored settings are copied in and the
// first Refresh, because the handlers and the callback use them. Closing by any route goes through
// reject, which first has the settings saved.
ZenginExportWindow::ZenginExportWindow(AppState& state, Dialogs& dialogs, const ZenginCodes& codes,
                                       std::string settingsPath, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      codes_(codes),
      commands_(state, dialogs, codes, std::move(settingsPath),
                {.ShowRequest = [this](const std::string& senderLine, const std::string& totals) {
                    // Both labels are still null while commands_ is being constructed, so this
                    // callback may only be called once BuildControls has made them. The texts
                    // arrive as plain strings and are turned into Qt text here.
                    senderLine_->setText(qt::U(senderLine));
                    totalsLabel_->setText(qt::U(totals));
                }}) {
    setWindowTitle(qt::U("全銀データ作成"));
    setFont(qt::WindowFont(12));
    // The window opens at its designed size and may grow: the grid takes the extra room.
    setMinimumSize(1000, 640);
    // Resizing a widget that is not yet visible makes Qt hold the resize event back until just
    // before it is shown. resizeEvent uses the controls without null checks, so the window must
    // not become visible before BuildControls has run.
    resize(1000, 640);
    BuildControls();
    const ZenginSettings& settings = commands_.Settings();
    // The handlers are already connected at this point. Text set by code does not raise
    // textEdited, but a check box or combo box whose value changes does raise its signal, so a
    // stored line-end choice of true or a kind of '8' is passed straight back to commands_ with
    // the value just read from it.
    requesterCodeEdit_->SetCp932Text(settings.requesterCode);
    lineEndsBox_->setChecked(settings.lineEnds);
    // Index 0 is '7' and index 1 is '8'; a stored kind other than '8' is shown as the first entry.
    transferKindBox_->setCurrentIndex(settings.transferKind == '8' ? 1 : 0);
    commands_.Refresh();
    FillBanks();
    ShowCodeNames();
    commands_.TellLoadNotice();
}

ZenginExportWindow::~ZenginExportWindow() {
    // Left to Qt, the grid would be deleted by the QWidget base destructor, which runs after the
    // members, commands_ and its rows included, are gone. Deleting it here also takes it off the
    // window's child list, so it is not deleted a second time.
    delete linesGrid_;
    linesGrid_ = nullptr;
}

void ZenginExportWindow::BuildControls() {
    // The boxes take the window's own face and size.
    constexpr int kText = 12;
    constexpr auto kAbove = qt::LabeledEdit::LabelPosition::Above;
    requesterCodeEdit_ = qt::MakeEdit(this, {.name = "RequesterCode",
                                             .label = qt::U("依頼人コード"),
                                             .hint = qt::U("銀行から通知された10桁の依頼人コード"),
                                             .x = 92,
                                             .y = 8,
                                             .width = 110,
                                             .height = 22,
                                             .maxBytes = 10,
                                             .textHeight = kText});

    lineEndsBox_ = new QCheckBox(qt::U("レコードごとに改行（CR LF）を入れる"), this);
    lineEndsBox_->setObjectName(QStringLiteral("LineEnds"));
    lineEndsBox_->setGeometry(224, 8, 300, 22);
    lineEndsBox_->setToolTip(qt::U("銀行が改行なしのファイルを求めるときは外します"));

    auto* kindLabel = new QLabel(qt::U("振込指定区分"), this);
    kindLabel->setGeometry(540, 8, 90, 22);
    transferKindBox_ = new QComboBox(this);
    transferKindBox_->setObjectName(QStringLiteral("TransferKind"));
    // The order of these entries is relied on elsewhere: the constructor and the
    // currentIndexChanged handler both translate by position, so an entry put in front would
    // change which kind is stored.
    transferKindBox_->addItems({qt::U("7 電信"), qt::U("8 文書")});
    transferKindBox_->setGeometry(634, 8, 110, 22);
    transferKindBox_->setToolTip(
        qt::U("データレコードの振込指定区分。ふつうは 7（電信）、銀行の指示があるときは 8（文書）"));
    kindLabel->setBuddy(transferKindBox_);

    senderLine_ = new QLabel(this);
    senderLine_->setObjectName(QStringLiteral("SenderLine"));
    senderLine_->setGeometry(8, 36, 984, 22);
    // Plain text keeps QLabel from guessing at markup, so a name containing angle brackets appears
    // as written.
    senderLine_->setTextFormat(Qt::PlainText);

    // A cell too narrow for its text shows the whole text as its tooltip.
    // The amount column is as wide as "\9,999,999,999" needs, right-aligned as money is.
    linesGrid_ = new qt::StringGrid(commands_.Rows(), {120, 40, 88, 36, 80, 58, 66, 176, 100, 178}, this);
    linesGrid_->setObjectName(QStringLiteral("Grid"));
    linesGrid_->SetRightAligned(ZenginRowAmount);
    linesGrid_->Model()->SetCellToolTips(true);
    linesGrid_->setGeometry(8, 62, 984, 330);
    // The ten column widths add up to 942 of the grid's 984 pixels. The last of them, 178, is also
    // the starting width that resizeEvent gives the reason column, so the two numbers must change
    // together.
    linesGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The search boxes, lists, code boxes and their four buttons are children of this group and
    // placed relative to its corner. That is why resizeEvent can move them all by moving the group
    // alone.
    auto* codeGroup = new QGroupBox(qt::U("銀行コード・支店コードの設定"), this);
    codeGroup_ = codeGroup;
    codeGroup->setObjectName(QStringLiteral("CodeGroup"));
    codeGroup->setGeometry(8, 400, 984, 196);

    bankSearchEdit_ = qt::MakeEdit(codeGroup, {.name = "BankSearch",
                                               .label = qt::U("銀行を検索（名前・カナ・コード）"),
                                               .x = 10,
                                               .y = 40,
                                               .width = 260,
                                               .height = 22,
                                               .textHeight = kText,
                                               .position = kAbove});
    bankList_ = new QListWidget(codeGroup);
    bankList_->setObjectName(QStringLiteral("BankList"));
    bankList_->setGeometry(10, 66, 260, 120);

    branchSearchEdit_ = qt::MakeEdit(codeGroup, {.name = "BranchSearch",
                                                 .label = qt::U("支店を検索（名前・カナ・コード）"),
                                                 .x = 282,
                                                 .y = 40,
                                                 .width = 260,
                                                 .height = 22,
                                                 .textHeight = kText,
                                                 .position = kAbove});
    branchList_ = new QListWidget(codeGroup);
    branchList_->setObjectName(QStringLiteral("BranchList"));
    branchList_->setGeometry(282, 66, 260, 120);

    bankCodeEdit_ = qt::MakeEdit(codeGroup, {.name = "BankCode",
                                             .label = qt::U("銀行コード"),
                                             .x = 556,
                                             .y = 40,
                                             .width = 70,
                                             .height = 22,
                                             .maxBytes = 4,
                                             .textHeight = kText,
                                             .position = kAbove});
    branchCodeEdit_ = qt::MakeEdit(codeGroup, {.name = "BranchCode",
                                               .label = qt::U("支店コード"),
                                               .x = 640,
                                               .y = 40,
                                               .width = 70,
                                               .height = 22,
                                               .maxBytes = 3,
                                               .textHeight = kText,
                                               .position = kAbove});
    bankKanaEdit_ = qt::MakeEdit(
        codeGroup, {.name = "BankKana",
                    .label = qt::U("銀行名カナ"),
                    .hint = qt::U("データにない銀行コードのとき、全銀データに書く銀行名（半角カナ15文字まで）"),
                    .x = 724,
                    .y = 40,
                    .width = 120,
                    .height = 22,
                    .maxBytes = 30,
                    .textHeight = kText,
                    .position = kAbove});
    branchKanaEdit_ = qt::MakeEdit(
        codeGroup, {.name = "BranchKana",
                    .label = qt::U("支店名カナ"),
                    .hint = qt::U("データにない支店コードのとき、全銀データに書く支店名（半角カナ15文字まで）"),
                    .x = 856,
                    .y = 40,
                    .width = 120,
                    .height = 22,
                    .maxBytes = 30,
                    .textHeight = kText,
                    .position = kAbove});
    codeNamesLabel_ = new QLabel(codeGroup);
    codeNamesLabel_->setObjectName(QStringLiteral("CodeNames"));
    codeNamesLabel_->setGeometry(556, 66, 420, 22);
    codeNamesLabel_->setTextFormat(Qt::PlainText);

    auto* setPayeeButton = new QPushButton(qt::U("選択した振込先に設定"), codeGroup);
    setPayeeButton->setObjectName(QStringLiteral("SetPayeeButton"));
    setPayeeButton->setGeometry(556, 100, 190, 26);
    setPayeeButton->setToolTip(qt::U("一覧で選んだ振込先の銀行・支店（同じ銀行名・支店名の振込先すべて）に設定します"));
    auto* setSenderButton = new QPushButton(qt::U("振込元に設定"), codeGroup);
    setSenderButton->setObjectName(QStringLiteral("SetSenderButton"));
    setSenderButton->setGeometry(556, 134, 190, 26);
    setSenderButton->setToolTip(qt::U("振込元（自社口座）の銀行・支店に設定します"));
    auto* clearPayeeButton = new QPushButton(qt::U("選択した振込先の設定を消す"), codeGroup);
    clearPayeeButton->setObjectName(QStringLiteral("ClearPayeeButton"));
    clearPayeeButton->setGeometry(756, 100, 218, 26);
    clearPayeeButton->setToolTip(qt::U("一覧で選んだ振込先の銀行・支店に設定したコードを消し、名前から探し直します"));
    auto* clearSenderButton = new QPushButton(qt::U("振込元の設定を消す"), codeGroup);
    clearSenderButton->setObjectName(QStringLiteral("ClearSenderButton"));
    clearSenderButton->setGeometry(756, 134, 218, 26);
    clearSenderButton->setToolTip(qt::U("振込元の銀行・支店に設定したコードを消し、名前から探し直します"));

    totalsLabel_ = new QLabel(this);
    totalsLabel_->setObjectName(QStringLiteral("Totals"));
    totalsLabel_->setGeometry(8, 606, 780, 26);
    totalsLabel_->setTextFormat(Qt::PlainText);

    auto* saveButton = new QPushButton(qt::U("保存"), this);
    saveButton_ = saveButton;
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    saveButton->setGeometry(800, 606, 92, 26);
    saveButton->setToolTip(qt::U("全銀データのファイルを保存します"));
    auto* closeButton = new QPushButton(qt::U("閉じる"), this);
    closeButton_ = closeButton;
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setGeometry(900, 606, 92, 26);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a
    // search or code box would click one of them, perhaps saving a file or clearing codes.
    saveButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    setPayeeButton->setAutoDefault(false);
    setSenderButton->setAutoDefault(false);
    clearPayeeButton->setAutoDefault(false);
    clearSenderButton->setAutoDefault(false);

    connect(requesterCodeEdit_, &QLineEdit::textEdited, this,
            [this] { commands_.SetRequesterCode(requesterCodeEdit_->Cp932Text()); });
    connect(lineEndsBox_, &QCheckBox::toggled, this, [this](bool on) { commands_.SetLineEnds(on); });
    connect(transferKindBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { commands_.SetTransferKind(index == 1 ? '8' : '7'); });
    connect(linesGrid_, &qt::StringGrid::CellSelected, this, [this] { ShowCodesOfRow(); });
    connect(bankSearchEdit_, &QLineEdit::textChanged, this, [this] { FillBanks(); });
    // Clearing the list reports row -1, for which there is no item to read. For a real row the
    // bank code is written first, since FillBranches reads it from the box, and the old branch
    // code is emptied because it belonged to the previous bank. Setting the text does not raise
    // textEdited, so the branch list and names have to be updated here by hand.
    connect(bankList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        bankCodeEdit_->SetCp932Text(bankList_->item(row)->data(Qt::UserRole).toString().toStdString());
        branchCodeEdit_->clear();
        FillBranches();
        ShowCodeNames();
    });
    connect(branchSearchEdit_, &QLineEdit::textChanged, this, [this] { FillBranches(); });
    connect(branchList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        branchCodeEdit_->SetCp932Text(branchList_->item(row)->data(Qt::UserRole).toString().toStdString());
        ShowCodeNames();
    });
    // Typing a bank code refills the branch list for it but, unlike picking a bank from the list,
    // leaves the typed branch code alone.
    connect(bankCodeEdit_, &QLineEdit::textEdited, this, [this] {
        FillBranches();
        ShowCodeNames();
    });
    connect(branchCodeEdit_, &QLineEdit::textEdited, this, [this] { ShowCodeNames(); });
    connect(setPayeeButton, &QPushButton::clicked, this, [this] { SetPayeeClick(); });
    connect(setSenderButton, &QPushButton::clicked, this, [this] { SetSenderClick(); });
    connect(clearPayeeButton, &QPushButton::clicked, this, [this] { ClearPayeeClick(); });
    connect(clearSenderButton, &QPushButton::clicked, this, [this] { ClearSenderClick(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { CloseClick(); });
}

// The list is emptied first, so a search text that cannot be expressed in CP932 leaves no matches
// rather than the previous ones. Each item is added to the list, and owned by it, through its
// constructor; the bare code goes in UserRole, where the row handler picks it up without parsing
// the visible text.
void ZenginExportWindow::FillBanks() {
    bankList_->clear();
    const auto text = qt::ToCp932(bankSearchEdit_->text());
    if (!text) return;
    for (const auto& [code, itemText] : BankChoices(codes_, *text)) {
        auto* item = new QListWidgetItem(qt::U(itemText), bankList_);
        item->setData(Qt::UserRole, QString::fromStdString(code));
    }
}

// The bank comes from the code box, not from the bank list's selection, so a typed code works as
// well as a picked one. Call this after each change to the bank code, or the list keeps offering
// the former bank's branches.
void ZenginExportWindow::FillBranches() {
    branchList_->clear();
    const auto text = qt::ToCp932(branchSearchEdit_->text());
    if (!text) return;
    for (const auto& [code, itemText] : BranchChoices(codes_, bankCodeEdit_->Cp932Text(), *text)) {
        auto* item = new QListWidgetItem(qt::U(itemText), branchList_);
        item->setData(Qt::UserRole, QString::fromStdString(code));
    }
}

// A kana box is open only while its code calls for a typed name. Disabling it does not empty it:
// kana typed for an earlier code stays there, and TypedCodes still hands it over.
void ZenginExportWindow::ShowCodeNames() {
    const TypedCodeNames names = NamesOfTypedCodes(codes_, bankCodeEdit_->Cp932Text(), branchCodeEdit_->Cp932Text());
    codeNamesLabel_->setText(qt::U(names.text));
    bankKanaEdit_->setEnabled(names.bankKanaWanted);
    branchKanaEdit_->setEnabled(names.branchKanaWanted);
}

// All four boxes are overwritten, so codes typed but not yet set are lost when another row is
// chosen. The bank code must be in place before FillBranches, and both codes before ShowCodeNames.
void ZenginExportWindow::ShowCodesOfRow() {
    const TypedZenginCodes codes = commands_.CodesOfRow(linesGrid_->Row());
    bankCodeEdit_->SetCp932Text(codes.bankCode);
    branchCodeEdit_->SetCp932Text(codes.branchCode);
    bankKanaEdit_->SetCp932Text(codes.bankKana);
    branchKanaEdit_->SetCp932Text(codes.branchKana);
    FillBranches();
    ShowCodeNames();
}

// Positions are worked out from the designed layout rather than the current one, so repeated
// resizing does not add up. At 1200 x 700, wider is 200 and taller is 60: the grid becomes 1184 x
// 390, the reason column 378, the code group moves to y 460 and the save button to x 1000, y 666.
// The base numbers repeat those in BuildControls and must be changed in both places.
void ZenginExportWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Laid out for 1000 x 640: the sender line, the grid and its reason column widen, the grid takes
    // the extra height,
    // the code group, the totals and the buttons keep their distance from the bottom.
    const int wider = std::max(0, width() - 1000), taller = std::max(0, height() - 640);
    senderLine_->setGeometry(8, 36, 984 + wider, 22);
    linesGrid_->setGeometry(8, 62, 984 + wider, 330 + taller);
    // The reasons take the extra width, so a long reason is read whole in a wide window.
    linesGrid_->setColumnWidth(ZenginRowState, 178 + wider);
    codeGroup_->move(8, 400 + taller);
    totalsLabel_->setGeometry(8, 606 + taller, 780 + wider, 26);
    saveButton_->move(800 + wider, 606 + taller);
    closeButton_->move(900 + wider, 606 + taller);
}

// The values are matched to TypedZenginCodes by position: bank code, branch code, bank kana,
// branch kana. They are handed over as typed, without a check here.
TypedZenginCodes ZenginExportWindow::TypedCodes() const {
    return {bankCodeEdit_->Cp932Text(), branchCodeEdit_->Cp932Text(), bankKanaEdit_->Cp932Text(),
            branchKanaEdit_->Cp932Text()};
}

// The row and the boxes are read when the command runs, so it acts on the grid's current row and
// on whatever the boxes hold then, even if they were edited after the row was chosen.
void ZenginExportWindow::SetPayeeClick() {
    RunCommand(dialogs_, [this] { commands_.SetPayeeCodes(linesGrid_->Row(), TypedCodes()); });
}

// The sender's codes come from the same boxes as a payee's; the grid's row plays no part.
void ZenginExportWindow::SetSenderClick() {
    RunCommand(dialogs_, [this] { commands_.SetSenderCodes(TypedCodes()); });
}

void ZenginExportWindow::ClearPayeeClick() {
    RunCommand(dialogs_, [this] { commands_.ClearPayeeCodes(linesGrid_->Row()); });
}

void ZenginExportWindow::ClearSenderClick() {
    RunCommand(dialogs_, [this] { commands_.ClearSenderCodes(); });
}

void ZenginExportWindow::SaveClick() {
    RunCommand(dialogs_, [this] { commands_.Save(); });
}

// Goes through reject, as Escape and the title bar's close button do, so no way of closing skips
// the saving of settings.
void ZenginExportWindow::CloseClick() { reject(); }

// The question is asked only when saving fails, and its default answer is No. Returning without
// calling the base leaves the dialog visible, which also makes Qt ignore a close request from the
// title bar.
void ZenginExportWindow::reject() {
    // A settings file that could not be written keeps the window open with the edits, unless the
    // user chooses to drop them.
    if (!RunCommand(dialogs_, [this] { commands_.SaveSettingsIfChanged(); }) &&
        dialogs_.Warning("設定の変更を保存せずに閉じますか？", MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    QDialog::reject();
}

// The window lives on the stack and exec blocks until it is closed, so it is destroyed before its
// parent can try to delete it. It holds the codes by reference, so what ShippedZenginCodes returns
// has to outlive this call's window. The result of exec is not needed, as the changes have already
// gone through the window's commands.
void OpenZenginExport(AppState& state, Dialogs& dialogs, QWidget* parent) {
    ZenginExportWindow window(state, dialogs, ShippedZenginCodes(state.ZenginCodesFile, dialogs), "zengin.ini", parent);
    window.exec();
}

}  // namespace orvik
