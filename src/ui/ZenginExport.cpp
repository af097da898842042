// The Zengin export window 全銀データ作成.
#include "ui/ZenginExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/ErrorReport.h"
#include "qt/ExecutionDateQuestion.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtText.h"
#include "qt/adapters/ShippedFiles.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StringGrid.h"

namespace orvik {

namespace {

// Column numbers of the grid. Their order must match the title list in the constructor and the ten
// widths given to the grid in BuildControls; a new column needs an entry in each, before
// kRowColumns.
enum RowColumn : int {
    RowCompany = 0,
    RowBankCode,
    RowBankName,
    RowBranchCode,
    RowBranchName,
    RowType,
    RowNumber,
    RowKana,
    RowAmount,
    RowState,
    kRowColumns
};

// True only for exactly count ASCII digits: with 4, "0001" passes, while "001" and an empty text
// fail. Full-width digits fail too, as their bytes lie outside '0' to '9'.
bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "0001 みずほ 100 本店" of an account, with a mark where the data set has no name.
std::string AccountText(const ZenginAccountLine& line) {
    // The result is UTF-8 for a label, so the CP932 names are converted while the codes are joined
    // as they are. Without a bank code nothing is shown, and without a branch code the text ends
    // after the bank.
    const ZenginAccount& account = line.account;
    if (account.bankCode.empty()) return "";
    std::string text = account.bankCode + " " + (line.bankName.empty() ? "（名称不明）" : Cp932ToUtf8(line.bankName));
    if (account.branchCode.empty()) return text;
    return text + "  " + account.branchCode + " " +
           (line.branchName.empty() ? "（名称不明）" : Cp932ToUtf8(line.branchName));
}

// The separator goes in only once something has been joined: "A" and "B" give "A、B", a single text
// stays bare and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "、") + text;
    return joined;
}

}  // namespace

// The order matters: the settings are loaded before the controls are filled from them, and the
// controls must exist before Refresh, FillBanks and ShowCodeNames write to them. Filling the check
// box and the kind box may fire their handlers, but these return early because the value already
// equals the setting, so opening the window does not mark the settings as changed.
ZenginExport::ZenginExport(AppState& state, Dialogs& dialogs, const ZenginCodes& codes, std::string settingsPath,
                           QWidget* parent)
    : QDialog(parent),
      state_(state),
      dialogs_(dialogs),
      codes_(codes),
      settings_(std::move(settingsPath)),
      rows_(kRowColumns) {
    setWindowTitle(qt::U("全銀データ作成"));
    setFont(qt::WindowFont(12));
    setFixedSize(1000, 640);
    // A file that is there but cannot be read is never written over.
    settingsReadable_ = qt::RunCommand(dialogs_, [this] { settings_.Load(); });
    rows_.SetRowCommaText(
        0, Sjis("会社名,銀行,銀行名,支店,支店名,種目,口座番号,受取人名（カナ）,振込金額,書き込めない理由・注意"));
    BuildControls();
    requesterCodeEdit_->SetCp932Text(settings_.requesterCode);
    lineEndsBox_->setChecked(settings_.lineEnds);
    transferKindBox_->setCurrentIndex(settings_.transferKind == '8' ? 1 : 0);
    Refresh();
    FillBanks();
    ShowCodeNames();
    // Lines of zengin.ini read otherwise than written are named once, as the window opens.
    if (settingsReadable_) {
        const std::string notice = settings_.LoadNotice();
        if (!notice.empty()) dialogs_.Information(notice);
    }
}

// The grid was built on rows_, a member that is destroyed before the QDialog base deletes its
// child widgets. Deleting the grid here keeps it from outliving its rows.
ZenginExport::~ZenginExport() {
    delete linesGrid_;
    linesGrid_ = nullptr;
}

// Called once, from the constructor. The controls are owned by their Qt parent, and those inside
// codeGroup are placed relative to the group, not the window. Signals are connected at the end,
// when the controls the handlers use exist.
void ZenginExport::BuildControls() {
    requesterCodeEdit_ = new qt::LabeledEdit(qt::U("依頼人コード"), this);
    requesterCodeEdit_->setObjectName(QStringLiteral("RequesterCode"));
    requesterCodeEdit_->SetMaxBytes(10);
    requesterCodeEdit_->Place(92, 8, 110, 22);
    requesterCodeEdit_->setToolTip(qt::U("銀行から通知された10桁の依頼人コード"));

    lineEndsBox_ = new QCheckBox(qt::U("レコードごとに改行（CR LF）を入れる"), this);
    lineEndsBox_->setObjectName(QStringLiteral("LineEnds"));
    lineEndsBox_->setGeometry(224, 8, 300, 22);
    lineEndsBox_->setToolTip(qt::U("銀行が改行なしのファイルを求めるときは外します"));

    auto* kindLabel = new QLabel(qt::U("振込指定区分"), this);
    kindLabel->setGeometry(540, 8, 90, 22);
    transferKindBox_ = new QComboBox(this);
    transferKindBox_->setObjectName(QStringLiteral("TransferKind"));
    transferKindBox_->addItems({qt::U("7 電信"), qt::U("8 文書")});
    transferKindBox_->setGeometry(634, 8, 110, 22);
    transferKindBox_->setToolTip(
        qt::U("データレコードの振込指定区分。ふつうは 7（電信）、銀行の指示があるときは 8（文書）"));
    kindLabel->setBuddy(transferKindBox_);

    senderLine_ = new QLabel(this);
    senderLine_->setObjectName(QStringLiteral("SenderLine"));
    senderLine_->setGeometry(8, 36, 984, 22);
    // Without this QLabel guesses the format, and a name that looks like markup would be rendered
    // instead of shown as written.
    senderLine_->setTextFormat(Qt::PlainText);

    // A cell too narrow for its text shows the whole text as its tooltip.
    // The amount column is as wide as "\9,999,999,999" needs, right-aligned as money is.
    linesGrid_ = new qt::StringGrid(rows_, {120, 40, 88, 36, 80, 58, 66, 176, 100, 178}, this);
    linesGrid_->setObjectName(QStringLiteral("Grid"));
    linesGrid_->SetRightAligned(RowAmount);
    linesGrid_->Model()->SetCellToolTips(true);
    linesGrid_->setGeometry(8, 62, 984, 330);
    linesGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* codeGroup = new QGroupBox(qt::U("銀行コード・支店コードの設定"), this);
    codeGroup->setObjectName(QStringLiteral("CodeGroup"));
    codeGroup->setGeometry(8, 400, 984, 196);

    bankSearchEdit_ = new qt::LabeledEdit(qt::U("銀行を検索（名前・カナ・コード）"), codeGroup,
                                          qt::LabeledEdit::LabelPosition::Above);
    bankSearchEdit_->setObjectName(QStringLiteral("BankSearch"));
    bankSearchEdit_->Place(10, 40, 260, 22);
    bankList_ = new QListWidget(codeGroup);
    bankList_->setObjectName(QStringLiteral("BankList"));
    bankList_->setGeometry(10, 66, 260, 120);

    branchSearchEdit_ = new qt::LabeledEdit(qt::U("支店を検索（名前・カナ・コード）"), codeGroup,
                                            qt::LabeledEdit::LabelPosition::Above);
    branchSearchEdit_->setObjectName(QStringLiteral("BranchSearch"));
    branchSearchEdit_->Place(282, 40, 260, 22);
    branchList_ = new QListWidget(codeGroup);
    branchList_->setObjectName(QStringLiteral("BranchList"));
    branchList_->setGeometry(282, 66, 260, 120);

    bankCodeEdit_ = new qt::LabeledEdit(qt::U("銀行コード"), codeGroup, qt::LabeledEdit::LabelPosition::Above);
    bankCodeEdit_->setObjectName(QStringLiteral("BankCode"));
    bankCodeEdit_->SetMaxBytes(4);
    bankCodeEdit_->Place(556, 40, 70, 22);
    branchCodeEdit_ = new qt::LabeledEdit(qt::U("支店コード"), codeGroup, qt::LabeledEdit::LabelPosition::Above);
    branchCodeEdit_->setObjectName(QStringLiteral("BranchCode"));
    branchCodeEdit_->SetMaxBytes(3);
    branchCodeEdit_->Place(640, 40, 70, 22);
    bankKanaEdit_ = new qt::LabeledEdit(qt::U("銀行名カナ"), codeGroup, qt::LabeledEdit::LabelPosition::Above);
    bankKanaEdit_->setObjectName(QStringLiteral("BankKana"));
    // Full-width kana take two bytes in CP932, so 30 bytes leave room for fifteen of them. The
    // field limit of 15 is applied later, after conversion, in RememberCodes.
    bankKanaEdit_->SetMaxBytes(30);
    bankKanaEdit_->Place(724, 40, 120, 22);
    bankKanaEdit_->setToolTip(qt::U("データにない銀行コードのとき、全銀データに書く銀行名（半角カナ15文字まで）"));
    branchKanaEdit_ = new qt::LabeledEdit(qt::U("支店名カナ"), codeGroup, qt::LabeledEdit::LabelPosition::Above);
    branchKanaEdit_->setObjectName(QStringLiteral("BranchKana"));
    branchKanaEdit_->SetMaxBytes(30);
    branchKanaEdit_->Place(856, 40, 120, 22);
    branchKanaEdit_->setToolTip(qt::U("データにない支店コードのとき、全銀データに書く支店名（半角カナ15文字まで）"));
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
    saveButton->setObjectName(QStringLiteral("SaveButton"));
    saveButton->setGeometry(800, 606, 92, 26);
    saveButton->setToolTip(qt::U("全銀データのファイルを保存します"));
    auto* closeButton = new QPushButton(qt::U("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setGeometry(900, 606, 92, 26);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a search or code
    // box would press one of them, for example saving the file or changing the codes.
    saveButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    setPayeeButton->setAutoDefault(false);
    setSenderButton->setAutoDefault(false);
    clearPayeeButton->setAutoDefault(false);
    clearSenderButton->setAutoDefault(false);

    // textEdited fires for the user's typing only, not when the program sets the text. The new
    // code reaches the file later, through SaveSettingsIfChanged; here it is only marked and the
    // checks are run again.
    connect(requesterCodeEdit_, &QLineEdit::textEdited, this, [this] {
        settings_.requesterCode = requesterCodeEdit_->Cp932Text();
        settingsChanged_ = true;
        Refresh();
    });
    // No Refresh is needed: the line ends do not go into the prepared request but are passed to
    // ZenginFileBytes when the file is saved.
    connect(lineEndsBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (settings_.lineEnds == on) return;
        settings_.lineEnds = on;
        settingsChanged_ = true;
    });
    // Index 1 stands for '8' and any other index for '7', the reverse of the mapping in the
    // constructor. The two must be changed together with the item list.
    connect(transferKindBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const char kind = index == 1 ? '8' : '7';
        if (settings_.transferKind == kind) return;
        settings_.transferKind = kind;
        settingsChanged_ = true;
        Refresh();
    });
    connect(bankSearchEdit_, &QLineEdit::textChanged, this, [this] { FillBanks(); });
    // The row is -1 when no item is current, as after the list is emptied for a new search;
    // returning then keeps the code already in the box. A chosen bank clears the branch code,
    // which belonged to the previous bank. Setting the box from here does not fire textEdited, so
    // the branch list and names are updated by hand.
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
    // Typing a bank code leaves the branch code in place, unlike a choice from the bank list.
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

// Prepares request_ anew from the state, the code data and the settings, then redraws the sender
// line, the grid and the totals from it. It must run after a change to settings_ that affects the
// request, because the buttons and the export work from request_, not from the controls.
void ZenginExport::Refresh() {
    request_ = PrepareZengin(state_, codes_, settings_);

    // The account details are shown only when the sender has no problems; otherwise the problems
    // take their place. Problems with the requester are kept apart and added in both cases.
    std::string sender = "振込元: " + AccountText(request_.sender);
    if (request_.sender.problems.empty()) {
        sender += "  " + Cp932ToUtf8(state_.Sender.Field(OwnAccountType)) + " " +
                  request_.sender.account.accountNumber + "  依頼人名 " + Cp932ToUtf8(request_.requesterName) +
                  (request_.requesterNameCut ? "（40文字で切ります）" : "");
        if (request_.sender.codesSetByUser) sender += "（コードは設定済み）";
    } else {
        sender += "  " + Joined(request_.sender.problems);
    }
    if (!request_.requesterProblems.empty()) sender += "  " + Joined(request_.requesterProblems);
    senderLine_->setText(qt::U(sender));

    // Cleared first so that a line no longer in the request leaves no old text behind.
    rows_.EmptyAllRows();
    for (const ZenginLine& line : request_.lines) {
        const int row = line.listRow;
        const ZenginAccount& account = line.payee.account;
        rows_.SetCell(RowCompany, row, line.companyName);
        rows_.SetCell(RowBankCode, row, account.bankCode);
        rows_.SetCell(RowBankName, row, line.payee.bankName);
        rows_.SetCell(RowBranchCode, row, account.branchCode);
        rows_.SetCell(RowBranchName, row, line.payee.branchName);
        // Grid row 0 holds the titles, so list rows count from 1 and the transfer in row 3 is
        // At(2).
        rows_.SetCell(RowType, row, state_.Transfers.At(row - 1).payee[AccountType]);
        // Pads with zeros to seven digits, so "12345" shows as "0012345", and a missing number
        // stays blank instead of becoming seven zeros. The subtraction is unsigned and counts on a
        // number of at most seven digits.
        rows_.SetCell(RowNumber, row,
                      account.accountNumber.empty()
                          ? std::string()
                          : std::string(7 - account.accountNumber.size(), '0') + account.accountNumber);
        rows_.SetCell(RowKana, row, line.payeeKana);
        rows_.SetCell(RowAmount, row, line.amount > 0 ? CurrencyText(line.amount) : "");
        std::vector<std::string> notes = line.payee.problems;
        // Problems stand alone in the last column. Only a line without any is called writable, and
        // remarks on cut names, set codes and codes outside the data follow it.
        if (notes.empty()) {
            notes.push_back("書き込めます");
            if (line.kanaCut) notes.push_back("受取人名は30文字で切ります");
            if (line.payee.codesSetByUser) notes.push_back("コードは設定済み");
            // The blank wording needs both kana names to be empty; if one of them was typed, the
            // second wording is used.
            if (line.payee.outsideDataSet)
                notes.push_back(account.bankKana.empty() && account.branchKana.empty()
                                    ? "コードがデータにないため銀行名・支店名カナは空白"
                                    : "コードがデータにないため銀行名・支店名カナは入力したもの");
        }
        // The notes are joined as UTF-8 and converted once here, because the grid cells hold CP932
        // text.
        rows_.SetCell(RowState, row, Sjis(Joined(notes)));
    }

    // Each figure by its name: the transfer amounts alone, and the fees beside them.
    const ZenginTotals totals = TotalsOf(request_);
    // CurrencyText gives CP932, which a grid cell takes as it is but this label needs as UTF-8.
    // SaveClick repeats this text in its closing message.
    totalsLabel_->setText(qt::U(std::to_string(totals.count) + "件  振込金額合計 " +
                                Cp932ToUtf8(CurrencyText(totals.amount)) + "  手数料 " +
                                Cp932ToUtf8(CurrencyText(totals.fee))));
}

// The search runs on CP932 text, like the names in the data. A search text that cannot be
// converted leaves the list empty.
void ZenginExport::FillBanks() {
    bankList_->clear();
    const auto text = qt::ToCp932(bankSearchEdit_->text());
    if (!text) return;
    for (const ZenginBank* bank : codes_.SearchBanks(*text)) {
        auto* item = new QListWidgetItem(
            qt::U(bank->code + " " + Cp932ToUtf8(bank->name) + "  " + Cp932ToUtf8(bank->kana)), bankList_);
        // The code is stored with the item so that the selection handler need not cut it out of
        // the displayed line.
        item->setData(Qt::UserRole, QString::fromStdString(bank->code));
    }
}

// The bank comes from the code box, not from the selection in the bank list, so the branches also
// follow a code typed by hand. The list stays empty while that code is not in the data or the
// search text cannot be converted.
void ZenginExport::FillBranches() {
    branchList_->clear();
    const ZenginBank* bank = codes_.FindBank(bankCodeEdit_->Cp932Text());
    const auto text = qt::ToCp932(branchSearchEdit_->text());
    if (!bank || !text) return;
    for (const ZenginBranch* branch : ZenginCodes::SearchBranches(*bank, *text)) {
        auto* item = new QListWidgetItem(
            qt::U(branch->code + " " + Cp932ToUtf8(branch->name) + "  " + Cp932ToUtf8(branch->kana)), branchList_);
        item->setData(Qt::UserRole, QString::fromStdString(branch->code));
    }
}

// Looks up both code boxes and shows the names found. A known bank with an unknown branch code
// shows the bank's name and a note; an unknown bank shows only its own note, since a branch can be
// looked up only within a bank. Empty boxes add nothing.
void ZenginExport::ShowCodeNames() {
    const ZenginBank* bank = codes_.FindBank(bankCodeEdit_->Cp932Text());
    const ZenginBranch* branch = bank ? bank->FindBranch(branchCodeEdit_->Cp932Text()) : nullptr;
    std::string text =
        bank ? Cp932ToUtf8(bank->name) : (bankCodeEdit_->text().isEmpty() ? "" : "データにない銀行コード");
    if (branch)
        text += " " + Cp932ToUtf8(branch->name);
    else if (bank && !branchCodeEdit_->text().isEmpty())
        text += " データにない支店コード";
    codeNamesLabel_->setText(qt::U(text));
    // Kana names are typed only for codes the data set does not hold.
    bankKanaEdit_->setEnabled(!bank && Digits(bankCodeEdit_->Cp932Text(), 4));
    // Under an unknown bank no branch is ever found, so three digits in the branch box are enough
    // to open this field too. A half-typed code such as "12" keeps it closed.
    branchKanaEdit_->setEnabled(!branch && Digits(branchCodeEdit_->Cp932Text(), 3));
}

// Checks only the form of the codes, not whether the data holds them. The kana names are left
// empty for RememberCodes to fill; an empty result means the user has already been warned.
std::optional<SetCodes> ZenginExport::TypedCodes() {
    SetCodes codes{bankCodeEdit_->Cp932Text(), branchCodeEdit_->Cp932Text(), {}, {}};
    if (!Digits(codes.bankCode, 4) || !Digits(codes.branchCode, 3)) {
        dialogs_.Warning("銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
        return std::nullopt;
    }
    return codes;
}

// Stores the typed codes for one bank and branch key, replacing an earlier entry. The steps before
// the assignment only check and ask, so a warning or a No leaves the settings untouched.
void ZenginExport::RememberCodes(const CodeKey& key) {
    auto codes = TypedCodes();
    if (!codes) return;
    const ZenginBank* bank = codes_.FindBank(codes->bankCode);
    const ZenginBranch* branch = bank ? bank->FindBranch(codes->branchCode) : nullptr;
    // A branch is found only through its bank, so a found branch means that both codes are known;
    // they are then stored without kana names or a question.
    if (!branch) {
        // Codes outside the data set: the names written are the kana typed here, after a question.
        auto kanaOf = [this](qt::LabeledEdit* edit, bool wanted, const char* what) -> std::optional<std::string> {
            // An empty string means that no name is needed, whereas nullopt means that the text
            // was refused and the whole action stops.
            if (!wanted) return std::string();
            const ZenginKana kana = ToZenginKana(edit->Cp932Text());
            if (!kana.ok()) {
                dialogs_.Warning(std::string(what) + "の「" + kana.badChar + "」は全銀データに使えない文字です。");
                return std::nullopt;
            }
            // The cut comes after the check, so an unusable character is refused even when it
            // stands beyond the fifteenth place.
            return CutToField(kana.text, 15);
        };
        const auto bankKana = kanaOf(bankKanaEdit_, !bank, "銀行名カナ");
        if (!bankKana) return;
        // Always wanted here, because this block runs only when the branch is unknown; the bank
        // may still be known.
        const auto branchKana = kanaOf(branchKanaEdit_, true, "支店名カナ");
        if (!branchKana) return;
        codes->bankKana = *bankKana;
        codes->branchKana = *branchKana;
        std::string question =
            std::string(codes_.Loaded() ? "" : "金融機関コードのデータが読めないため、コードを確かめられません。\r") +
            "銀行コード " + codes->bankCode + "・支店コード " + codes->branchCode +
            " は金融機関コードのデータにありません。\r";
        // For a known bank the question quotes the kana from the data, while the bank kana in the
        // stored entry stays empty.
        if (bank)
            question += "銀行名カナは「" + Cp932ToUtf8(bank->kana) + "」、";
        else
            question += "銀行名カナは「" + Cp932ToUtf8(codes->bankKana) + "」、";
        question += "支店名カナは「" + Cp932ToUtf8(codes->branchKana) +
                    "」で書きます（空なら空白）。このコードを設定しますか？";
        // No is the preset answer, so codes that could not be confirmed are stored only on an
        // explicit Yes.
        if (dialogs_.Warning(question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes) return;
    }
    // The key may refer into request_, which Refresh replaces, so it must not be used after that
    // call. Refresh also comes before saving: if the write fails, the window already shows the new
    // codes and the change stays marked for a later attempt.
    settings_.codes[key] = *codes;
    settingsChanged_ = true;
    Refresh();
    SaveSettingsIfChanged();
}

void ZenginExport::SetPayeeClick() {
    qt::RunCommand(dialogs_, [this] {
        const int row = linesGrid_->Row();
        // Row 0 is the title row, and rows beyond the request are blank. Row 1 belongs to
        // lines[0], which relies on the lines standing in list order.
        if (row < 1 || row > static_cast<int>(request_.lines.size())) {
            dialogs_.Warning("コードを設定する振込先を一覧で選んでください。");
            return;
        }
        RememberCodes(request_.lines[row - 1].payee.key);
    });
}

// The sender's key comes from the last Refresh and does not depend on the row selected in the
// grid.
void ZenginExport::SetSenderClick() {
    qt::RunCommand(dialogs_, [this] { RememberCodes(request_.sender.key); });
}

// The counterpart of RememberCodes. When there was nothing to remove, the user is told and the
// settings are not marked as changed. As there, the key is used before Refresh replaces the
// request it may refer into.
void ZenginExport::ForgetCodes(const CodeKey& key) {
    if (!settings_.Remove(key)) {
        dialogs_.Warning("この銀行・支店にはコードを設定していません。");
        return;
    }
    settingsChanged_ = true;
    Refresh();
    SaveSettingsIfChanged();
}

void ZenginExport::ClearPayeeClick() {
    qt::RunCommand(dialogs_, [this] {
        const int row = linesGrid_->Row();
        // The same row rule as in SetPayeeClick; change both together.
        if (row < 1 || row > static_cast<int>(request_.lines.size())) {
            dialogs_.Warning("コードの設定を消す振込先を一覧で選んでください。");
            return;
        }
        ForgetCodes(request_.lines[row - 1].payee.key);
    });
}

void ZenginExport::ClearSenderClick() {
    qt::RunCommand(dialogs_, [this] { ForgetCodes(request_.sender.key); });
}

// Does nothing without a change, or when the file could not be read at opening; edits then last
// only as long as this window. The mark is cleared after Save returns, so a Save that throws
// leaves it set and the next call tries again.
void ZenginExport::SaveSettingsIfChanged() {
    if (!settingsChanged_ || !settingsReadable_) return;
    settings_.Save();
    settingsChanged_ = false;
}

void ZenginExport::SaveClick() {
    // A settings file that cannot be written is reported but does not hold the export back.
    qt::RunCommand(dialogs_, [this] { SaveSettingsIfChanged(); });
    qt::RunCommand(dialogs_, [this] {
        // Prepares the request afresh so that the check, the suggested file name, the bytes and
        // the totals in the message come from the same figures.
        Refresh();
        const std::string problems = ZenginCheckMessage(request_);
        if (!problems.empty()) {
            dialogs_.Warning(problems);
            return;
        }
        if (!qt::ConfirmExecutionDate(state_, dialogs_, true)) return;
        const auto path =
            dialogs_.SaveFileDialog({"全銀データ(*.txt)|*.txt", "txt", ZenginFileName(request_.executionDate), true});
        // Cancelling the file dialog ends the command without a message.
        if (!path) return;
        // If writing throws, the command ends here and the message that the file was saved is not
        // shown.
        WriteFileReplacing(*path, ZenginFileBytes(request_, settings_.lineEnds));
        dialogs_.Information("全銀データを保存しました（" + totalsLabel_->text().toStdString() + "）。\r" + *path);
    });
}

// Goes through reject, which QDialog also calls for Esc and for the title bar's close button, so
// these ways out share the saving step below.
void ZenginExport::CloseClick() { reject(); }

void ZenginExport::reject() {
    // A settings file that could not be written keeps the window open with the edits, unless the
    // user chooses to drop them.
    if (!qt::RunCommand(dialogs_, [this] { SaveSettingsIfChanged(); }) &&
        dialogs_.Warning("設定の変更を保存せずに閉じますか？", MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    // The base version must be named: it hides the dialog and ends exec, while a plain reject()
    // would call this method again.
    QDialog::reject();
}

void OpenZenginExport(AppState& state, Dialogs& dialogs, QWidget* parent) {
    // Read once per run; after a failure the next opening tries again.
    static std::unique_ptr<ZenginCodes> loaded;
    // The empty stand-by used when the code file could not be read. The window still opens and
    // codes can be typed by hand. It is declared before window because window is given a reference
    // to it.
    const ZenginCodes none;
    if (!loaded) {
        const std::string path = qt::ShippedFilePath("zengin-code.txt");
        // The pointer is set only after Load has returned, so a failed read leaves it null and the
        // check above lets the next opening try again.
        qt::RunCommand(dialogs, [&] { loaded = std::make_unique<ZenginCodes>(ZenginCodes::Load(path)); });
    }
    // The window lives for this call only, so zengin.ini is read anew at each opening, while the
    // code data is kept between openings.
    ZenginExport window(state, dialogs, loaded ? *loaded : none, "zengin.ini", parent);
    window.exec();
}

}  // namespace orvik
