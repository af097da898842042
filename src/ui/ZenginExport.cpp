#include "ui/ZenginExport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/ErrorReport.h"
#include "qt/Fonts.h"
#include "qt/QtText.h"
#include "qt/Widgets.h"

namespace orvik {

namespace {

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

bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "0001 みずほ 100 本店" of an account, with a mark where the data set has no name.
std::string AccountText(const ZenginAccountLine& line) {
    const ZenginAccount& account = line.account;
    if (account.bankCode.empty()) return "";
    std::string text = account.bankCode + " " + (line.bankName.empty() ? "（名称不明）" : Cp932ToUtf8(line.bankName));
    if (account.branchCode.empty()) return text;
    return text + "  " + account.branchCode + " " +
           (line.branchName.empty() ? "（名称不明）" : Cp932ToUtf8(line.branchName));
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "、") + text;
    return joined;
}

}  // namespace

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
    RequesterCode->SetCp932Text(settings_.requesterCode);
    LineEnds->setChecked(settings_.lineEnds);
    Refresh();
    FillBanks();
}

ZenginExport::~ZenginExport() {
    delete Grid;
    Grid = nullptr;
}

void ZenginExport::BuildControls() {
    RequesterCode = new qt::LabeledEdit(qt::U("依頼人コード"), this);
    RequesterCode->SetMaxBytes(10);
    RequesterCode->Place(92, 8, 110, 22);
    RequesterCode->setToolTip(qt::U("銀行から通知された10桁の依頼人コード"));

    LineEnds = new QCheckBox(qt::U("レコードごとに改行（CR LF）を入れる"), this);
    LineEnds->setGeometry(224, 8, 300, 22);
    LineEnds->setToolTip(qt::U("銀行が改行なしのファイルを求めるときは外します"));

    SenderLine = new QLabel(this);
    SenderLine->setGeometry(8, 36, 984, 22);
    SenderLine->setTextFormat(Qt::PlainText);

    Grid = new qt::StringGrid(rows_, {128, 40, 92, 34, 84, 40, 62, 176, 80, 226}, this);
    Grid->setGeometry(8, 62, 984, 330);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    CodeGroup = new QGroupBox(qt::U("銀行コード・支店コードの設定"), this);
    CodeGroup->setGeometry(8, 400, 984, 196);

    BankSearch = new qt::LabeledEdit(qt::U("銀行を検索（名前・カナ・コード）"), CodeGroup,
                                     qt::LabeledEdit::LabelPosition::Above);
    BankSearch->Place(10, 40, 260, 22);
    BankList = new QListWidget(CodeGroup);
    BankList->setGeometry(10, 66, 260, 120);

    BranchSearch = new qt::LabeledEdit(qt::U("支店を検索（名前・カナ・コード）"), CodeGroup,
                                       qt::LabeledEdit::LabelPosition::Above);
    BranchSearch->Place(282, 40, 260, 22);
    BranchList = new QListWidget(CodeGroup);
    BranchList->setGeometry(282, 66, 260, 120);

    BankCode = new qt::LabeledEdit(qt::U("銀行コード"), CodeGroup, qt::LabeledEdit::LabelPosition::Above);
    BankCode->SetMaxBytes(4);
    BankCode->Place(556, 40, 70, 22);
    BranchCode = new qt::LabeledEdit(qt::U("支店コード"), CodeGroup, qt::LabeledEdit::LabelPosition::Above);
    BranchCode->SetMaxBytes(3);
    BranchCode->Place(640, 40, 70, 22);
    CodeNames = new QLabel(CodeGroup);
    CodeNames->setGeometry(556, 66, 420, 22);
    CodeNames->setTextFormat(Qt::PlainText);

    SetPayeeButton = new QPushButton(qt::U("選択した振込先に設定"), CodeGroup);
    SetPayeeButton->setGeometry(556, 100, 190, 26);
    SetPayeeButton->setToolTip(qt::U("一覧で選んだ振込先の銀行・支店（同じ銀行名・支店名の振込先すべて）に設定します"));
    SetSenderButton = new QPushButton(qt::U("振込元に設定"), CodeGroup);
    SetSenderButton->setGeometry(556, 134, 190, 26);
    SetSenderButton->setToolTip(qt::U("振込元（自社口座）の銀行・支店に設定します"));

    SaveButton = new QPushButton(qt::U("保存"), this);
    SaveButton->setGeometry(800, 606, 92, 26);
    SaveButton->setToolTip(qt::U("全銀データのファイルを保存します"));
    CloseButton = new QPushButton(qt::U("閉じる"), this);
    CloseButton->setGeometry(900, 606, 92, 26);
    SaveButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    SetPayeeButton->setAutoDefault(false);
    SetSenderButton->setAutoDefault(false);

    connect(RequesterCode, &QLineEdit::textEdited, this, [this] {
        settings_.requesterCode = RequesterCode->Cp932Text();
        settingsChanged_ = true;
        Refresh();
    });
    connect(LineEnds, &QCheckBox::toggled, this, [this](bool on) {
        if (settings_.lineEnds == on) return;
        settings_.lineEnds = on;
        settingsChanged_ = true;
    });
    connect(BankSearch, &QLineEdit::textChanged, this, [this] { FillBanks(); });
    connect(BankList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        BankCode->SetCp932Text(BankList->item(row)->data(Qt::UserRole).toString().toStdString());
        BranchCode->clear();
        FillBranches();
        ShowCodeNames();
    });
    connect(BranchSearch, &QLineEdit::textChanged, this, [this] { FillBranches(); });
    connect(BranchList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        BranchCode->SetCp932Text(BranchList->item(row)->data(Qt::UserRole).toString().toStdString());
        ShowCodeNames();
    });
    connect(BankCode, &QLineEdit::textEdited, this, [this] {
        FillBranches();
        ShowCodeNames();
    });
    connect(BranchCode, &QLineEdit::textEdited, this, [this] { ShowCodeNames(); });
    connect(SetPayeeButton, &QPushButton::clicked, this, [this] { SetPayeeClick(); });
    connect(SetSenderButton, &QPushButton::clicked, this, [this] { SetSenderClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseClick(); });
}

void ZenginExport::Refresh() {
    request_ = PrepareZengin(state_, codes_, settings_);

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
    SenderLine->setText(qt::U(sender));

    rows_.EmptyAllRows();
    const Table& master = state_.RecipientMaster;
    for (const ZenginLine& line : request_.lines) {
        const int row = line.listRow;
        const int payee = state_.Transfers.MasterRow(row);
        const ZenginAccount& account = line.payee.account;
        rows_.SetCell(RowCompany, row, line.companyName);
        rows_.SetCell(RowBankCode, row, account.bankCode);
        rows_.SetCell(RowBankName, row, line.payee.bankName);
        rows_.SetCell(RowBranchCode, row, account.branchCode);
        rows_.SetCell(RowBranchName, row, line.payee.branchName);
        rows_.SetCell(RowType, row, master.Cell(AccountType, payee));
        rows_.SetCell(RowNumber, row,
                      account.accountNumber.empty()
                          ? std::string()
                          : std::string(7 - account.accountNumber.size(), '0') + account.accountNumber);
        rows_.SetCell(RowKana, row, line.payeeKana);
        rows_.SetCell(RowAmount, row, line.amount > 0 ? CurrencyText(line.amount) : "");
        std::vector<std::string> notes = line.payee.problems;
        if (notes.empty()) {
            notes.push_back("書き込めます");
            if (line.kanaCut) notes.push_back("受取人名は30文字で切ります");
            if (line.payee.codesSetByUser) notes.push_back("コードは設定済み");
            if (line.payee.bankName.empty() || line.payee.branchName.empty())
                notes.push_back("コードがデータにないため銀行名・支店名カナは空白");
        }
        rows_.SetCell(RowState, row, Sjis(Joined(notes)));
    }
}

void ZenginExport::FillBanks() {
    BankList->clear();
    const auto text = qt::ToCp932(BankSearch->text());
    if (!text) return;
    for (const ZenginBank* bank : codes_.SearchBanks(*text)) {
        auto* item = new QListWidgetItem(
            qt::U(bank->code + " " + Cp932ToUtf8(bank->name) + "  " + Cp932ToUtf8(bank->kana)), BankList);
        item->setData(Qt::UserRole, QString::fromStdString(bank->code));
    }
}

void ZenginExport::FillBranches() {
    BranchList->clear();
    const ZenginBank* bank = codes_.FindBank(BankCode->Cp932Text());
    const auto text = qt::ToCp932(BranchSearch->text());
    if (!bank || !text) return;
    for (const ZenginBranch* branch : ZenginCodes::SearchBranches(*bank, *text)) {
        auto* item = new QListWidgetItem(
            qt::U(branch->code + " " + Cp932ToUtf8(branch->name) + "  " + Cp932ToUtf8(branch->kana)), BranchList);
        item->setData(Qt::UserRole, QString::fromStdString(branch->code));
    }
}

void ZenginExport::ShowCodeNames() {
    const ZenginBank* bank = codes_.FindBank(BankCode->Cp932Text());
    const ZenginBranch* branch = bank ? bank->FindBranch(BranchCode->Cp932Text()) : nullptr;
    std::string text = bank ? Cp932ToUtf8(bank->name) : (BankCode->text().isEmpty() ? "" : "データにない銀行コード");
    if (branch) text += " " + Cp932ToUtf8(branch->name);
    CodeNames->setText(qt::U(text));
}

std::optional<SetCodes> ZenginExport::TypedCodes() {
    SetCodes codes{BankCode->Cp932Text(), BranchCode->Cp932Text()};
    if (!Digits(codes.bankCode, 4) || !Digits(codes.branchCode, 3)) {
        dialogs_.Warning("銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
        return std::nullopt;
    }
    return codes;
}

void ZenginExport::RememberCodes(const CodeKey& key) {
    const auto codes = TypedCodes();
    if (!codes) return;
    settings_.codes[key] = *codes;
    settingsChanged_ = true;
    Refresh();
    SaveSettingsIfChanged();
}

void ZenginExport::SetPayeeClick() {
    qt::RunCommand(dialogs_, [this] {
        const int row = Grid->Row();
        if (row < 1 || row > static_cast<int>(request_.lines.size())) {
            dialogs_.Warning("コードを設定する振込先を一覧で選んでください。");
            return;
        }
        RememberCodes(request_.lines[row - 1].payee.key);
    });
}

void ZenginExport::SetSenderClick() {
    qt::RunCommand(dialogs_, [this] { RememberCodes(request_.sender.key); });
}

void ZenginExport::SaveSettingsIfChanged() {
    if (!settingsChanged_ || !settingsReadable_) return;
    settings_.Save();
    settingsChanged_ = false;
}

void ZenginExport::SaveClick() {
    // A settings file that cannot be written is reported but does not hold the export back.
    qt::RunCommand(dialogs_, [this] { SaveSettingsIfChanged(); });
    qt::RunCommand(dialogs_, [this] {
        Refresh();
        const std::string problems = ZenginCheckMessage(request_);
        if (!problems.empty()) {
            dialogs_.Warning(problems);
            return;
        }
        const auto path =
            dialogs_.SaveFileDialog({"全銀データ(*.txt)|*.txt", "txt", ZenginFileName(request_.executionDate)});
        if (!path) return;
        WriteFileReplacing(*path, ZenginFileBytes(request_, settings_.lineEnds));
        std::int64_t total = 0;
        for (const ZenginLine& line : request_.lines) total += line.amount;
        dialogs_.Information("全銀データを保存しました（" + std::to_string(request_.lines.size()) + "件、合計 " +
                             Cp932ToUtf8(CurrencyText(total)) + "）。\r" + *path);
    });
}

void ZenginExport::CloseClick() { reject(); }

void ZenginExport::reject() {
    qt::RunCommand(dialogs_, [this] { SaveSettingsIfChanged(); });
    QDialog::reject();
}

void OpenZenginExport(AppState& state, Dialogs& dialogs, QWidget* parent) {
    // Read once per run; after a failure the next opening tries again.
    static std::unique_ptr<ZenginCodes> loaded;
    const ZenginCodes none;
    if (!loaded) {
        const QString dir = QCoreApplication::applicationDirPath();
        QString path = dir + QStringLiteral("/zengin-code.txt");
        const QString installed = dir + QStringLiteral("/../../share/orvik/zengin-code.txt");
        if (!QFileInfo::exists(path) && QFileInfo::exists(installed)) path = QFileInfo(installed).canonicalFilePath();
        qt::RunCommand(dialogs, [&] { loaded = std::make_unique<ZenginCodes>(ZenginCodes::Load(path.toStdString())); });
    }
    ZenginExport window(state, dialogs, loaded ? *loaded : none, "zengin.ini", parent);
    window.exec();
}

}  // namespace orvik
