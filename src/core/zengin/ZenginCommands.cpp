/*
 * Drives the export of the transfer list to a Zengin file: it shows what would be written, lets
 * the user set codes for accounts, and writes the file. Refresh is the centre: it prepares
 * request_ from the application state, the codes and the settings, then fills the rows and the
 * sender line from it. Row commands index into request_, so they act on what was last shown.
 * Changes to the settings raise settingsChanged_, and SaveSettingsIfChanged writes them, but never
 * when the settings file could not be read. Rows hold CP932, while dialog and sender texts are
 * UTF-8.
 */
#include "core/zengin/ZenginCommands.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "core/model/Money.h"
#include "core/transfer/ExecutionDateQuestion.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"

namespace orvik {

namespace {

bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "0001 みずほ 100 本店" of an account, with a mark where the data set has no name.
std::string AccountText(const ZenginAccountLine& line) {
    const ZenginAccount& account = line.account;
    // Without a bank code there is nothing to show, and a branch code means nothing without its
    // bank, so the text stops at the first code that is empty.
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

// Called with codes that may be half typed. With a known bank and an unknown branch 999, the text
// is the bank's name and データにない支店コード, and only the branch kana is wanted. With the bank code at 12
// the text already says it is not in the data, but no bank kana is asked for until there are four
// digits.
TypedCodeNames NamesOfTypedCodes(const ZenginCodes& codes, const std::string& bankCode, const std::string& branchCode) {
    const ZenginBank* bank = codes.FindBank(bankCode);
    const ZenginBranch* branch = bank ? bank->FindBranch(branchCode) : nullptr;
    TypedCodeNames names;
    names.text = bank ? Cp932ToUtf8(bank->name) : (bankCode.empty() ? "" : "データにない銀行コード");
    if (branch)
        names.text += " " + Cp932ToUtf8(branch->name);
    else if (bank && !branchCode.empty())
        names.text += " データにない支店コード";
    // Kana names are typed only for codes the data set does not hold.
    names.bankKanaWanted = !bank && Digits(bankCode, 4);
    names.branchKanaWanted = !branch && Digits(branchCode, 3);
    return names;
}

// Each pair is the code to put in the box and the UTF-8 line to show for it. The length of the
// list is bounded by the default limit of SearchBanks.
std::vector<std::pair<std::string, std::string>> BankChoices(const ZenginCodes& codes, const std::string& cp932Search) {
    std::vector<std::pair<std::string, std::string>> choices;
    for (const ZenginBank* bank : codes.SearchBanks(cp932Search))
        choices.emplace_back(bank->code, bank->code + " " + Cp932ToUtf8(bank->name) + "  " + Cp932ToUtf8(bank->kana));
    return choices;
}

std::vector<std::pair<std::string, std::string>> BranchChoices(const ZenginCodes& codes, const std::string& bankCode,
                                                               const std::string& cp932Search) {
    std::vector<std::pair<std::string, std::string>> choices;
    const ZenginBank* bank = codes.FindBank(bankCode);
    // Branch codes are only unique within a bank, so an unknown bank gives an empty list. With a
    // known bank, an empty search text lists its branches.
    if (!bank) return choices;
    for (const ZenginBranch* branch : ZenginCodes::SearchBranches(*bank, cp932Search))
        choices.emplace_back(branch->code,
                             branch->code + " " + Cp932ToUtf8(branch->name) + "  " + Cp932ToUtf8(branch->kana));
    return choices;
}

const ZenginCodes& ShippedZenginCodes(const std::string& path, Dialogs& dialogs) {
    // Read once per run; after a failure the next opening tries again. No file named: no codes.
    static const ZenginCodes none;
    // The pointer moves off the empty codes only once the read has succeeded, so after a failure
    // the caller still gets a valid object, one whose Loaded() is false. It is static because a
    // reference to it is returned.
    const ZenginCodes* codes = &none;
    if (!path.empty()) RunCommand(dialogs, [&] { codes = &SharedZenginCodes(path); });
    return *codes;
}

ZenginCommands::ZenginCommands(AppState& state, Dialogs& dialogs, const ZenginCodes& codes, std::string settingsPath,
                               ZenginView view)
    : state_(state),
      dialogs_(dialogs),
      codes_(codes),
      view_(std::move(view)),
      settings_(std::move(settingsPath)),
      rows_(kZenginRowColumns) {
    // A file that is there but cannot be read is never written over.
    settingsReadable_ = RunCommand(dialogs_, [this] { settings_.Load(); });
    // Row 0 holds the headings, so payees start at row 1; the row checks and the row - 1 indexes
    // below follow from that.
    rows_.SetRowCommaText(
        0, Sjis("会社名,銀行,銀行名,支店,支店名,種目,口座番号,受取人名（カナ）,振込金額,書き込めない理由・注意"));
}

void ZenginCommands::TellLoadNotice() {
    if (!settingsReadable_) return;
    const std::string notice = settings_.LoadNotice();
    if (!notice.empty()) dialogs_.Information(notice);
}

// Must run after any change that affects the request, as the rows, the totals and the row commands
// all read request_. It replaces request_ whole, so references into the old one must not be used
// afterwards.
void ZenginCommands::Refresh() {
    request_ = PrepareZengin(state_, codes_, settings_);

    std::string sender = "振込元: " + AccountText(request_.sender);
    // The account number and requester name are shown only when the sender has no problems;
    // otherwise the problems take their place.
    if (request_.sender.problems.empty()) {
        sender += "  " + Cp932ToUtf8(state_.Sender.Field(OwnAccountType)) + " " +
                  request_.sender.account.accountNumber + "  依頼人名 " + Cp932ToUtf8(request_.requesterName) +
                  (request_.requesterNameCut ? "（40文字で切ります）" : "");
        if (request_.sender.codesSetByUser) sender += "（コードは設定済み）";
    } else {
        sender += "  " + Joined(request_.sender.problems);
    }
    if (!request_.requesterProblems.empty()) sender += "  " + Joined(request_.requesterProblems);

    // The list may have become shorter since the last time, so the old rows are emptied before the
    // new ones are written.
    rows_.EmptyAllRows();
    for (const ZenginLine& line : request_.lines) {
        const int row = line.listRow;
        const ZenginAccount& account = line.payee.account;
        rows_.SetCell(ZenginRowCompany, row, line.companyName);
        rows_.SetCell(ZenginRowBankCode, row, account.bankCode);
        rows_.SetCell(ZenginRowBankName, row, line.payee.bankName);
        rows_.SetCell(ZenginRowBranchCode, row, account.branchCode);
        rows_.SetCell(ZenginRowBranchName, row, line.payee.branchName);
        // The account type comes from the transfer list itself, so listRow must be the 1-based
        // position there.
        rows_.SetCell(ZenginRowType, row, state_.Transfers.At(row - 1).payee[AccountType]);
        // Pads to seven digits: 12345 becomes 0012345. An empty number stays empty instead of
        // turning into seven zeros. The number must not be longer than seven, because the
        // subtraction is unsigned.
        rows_.SetCell(ZenginRowNumber, row,
                      account.accountNumber.empty()
                          ? std::string()
                          : std::string(7 - account.accountNumber.size(), '0') + account.accountNumber);
        rows_.SetCell(ZenginRowKana, row, line.payeeKana);
        rows_.SetCell(ZenginRowAmount, row, line.amount > 0 ? CurrencyText(line.amount) : "");
        // Problems alone are shown when there are some; the remarks on cut names and set codes
        // appear only for a line that can be written.
        std::vector<std::string> notes = line.payee.problems;
        if (notes.empty()) {
            notes.push_back("書き込めます");
            if (line.kanaCut) notes.push_back("受取人名は30文字で切ります");
            if (line.payee.codesSetByUser) notes.push_back("コードは設定済み");
            if (line.payee.outsideDataSet)
                notes.push_back(account.bankKana.empty() && account.branchKana.empty()
                                    ? "コードがデータにないため銀行名・支店名カナは空白"
                                    : "コードがデータにないため銀行名・支店名カナは入力したもの");
        }
        // The notes are joined as UTF-8 and converted once, since the cells hold CP932.
        rows_.SetCell(ZenginRowState, row, Sjis(Joined(notes)));
    }
    if (view_.ShowRequest) view_.ShowRequest(sender, TotalsText());
}

std::string ZenginCommands::TotalsText() const {
    // Each figure by its name: the transfer amounts alone, and the fees beside them.
    const ZenginTotals totals = TotalsOf(request_);
    // CurrencyText gives CP932, which the rows take as it is, but this text is UTF-8.
    return std::to_string(totals.count) + "件  振込金額合計 " + Cp932ToUtf8(CurrencyText(totals.amount)) + "  手数料 " +
           Cp932ToUtf8(CurrencyText(totals.fee));
}

void ZenginCommands::SetRequesterCode(const std::string& cp932Code) {
    settings_.requesterCode = cp932Code;
    // Only memory is changed here; the file is written at the next SaveSettingsIfChanged, for
    // example at the start of Save.
    settingsChanged_ = true;
    Refresh();
}

// Save hands this setting straight to ZenginFileBytes when it writes, so the request is not
// prepared again here.
void ZenginCommands::SetLineEnds(bool on) {
    if (settings_.lineEnds == on) return;
    settings_.lineEnds = on;
    settingsChanged_ = true;
}

void ZenginCommands::SetTransferKind(char kind) {
    if (settings_.transferKind == kind) return;
    settings_.transferKind = kind;
    settingsChanged_ = true;
    Refresh();
}

// Codes the data set holds are stored at once, without kana. Others need kana and a Yes from the
// user. Nothing is changed before the last check passes, so each early return leaves the settings
// as they were.
void ZenginCommands::RememberCodes(const CodeKey& key, const TypedZenginCodes& typed) {
    SetCodes codes{typed.bankCode, typed.branchCode, {}, {}};
    if (!Digits(codes.bankCode, 4) || !Digits(codes.branchCode, 3)) {
        dialogs_.Warning("銀行コードは4桁、支店コードは3桁の数字で入力するか、検索して選んでください。");
        return;
    }
    const ZenginBank* bank = codes_.FindBank(codes.bankCode);
    const ZenginBranch* branch = bank ? bank->FindBranch(codes.branchCode) : nullptr;
    if (!branch) {
        // Codes outside the data set: the names written are the kana typed, after a question.
        auto kanaOf = [this](const std::string& typedKana, bool wanted,
                             const char* what) -> std::optional<std::string> {
            if (!wanted) return std::string();
            const ZenginKana kana = ToZenginKana(typedKana);
            if (!kana.ok()) {
                dialogs_.Warning(std::string(what) + "の「" + kana.badChar + "」は全銀データに使えない文字です。");
                return std::nullopt;
            }
            return CutToField(kana.text, 15);
        };
        // The bank's kana is taken from the box only when the bank itself is unknown. With a known
        // bank and an unknown branch, bankKana stays empty and the question shows the data set's
        // kana instead.
        const auto bankKana = kanaOf(typed.bankKana, !bank, "銀行名カナ");
        if (!bankKana) return;
        const auto branchKana = kanaOf(typed.branchKana, true, "支店名カナ");
        if (!branchKana) return;
        codes.bankKana = *bankKana;
        codes.branchKana = *branchKana;
        std::string question =
            std::string(codes_.Loaded() ? "" : "金融機関コードのデータが読めないため、コードを確かめられません。\r") +
            "銀行コード " + codes.bankCode + "・支店コード " + codes.branchCode +
            " は金融機関コードのデータにありません。\r";
        if (bank)
            question += "銀行名カナは「" + Cp932ToUtf8(bank->kana) + "」、";
        else
            question += "銀行名カナは「" + Cp932ToUtf8(codes.bankKana) + "」、";
        question +=
            "支店名カナは「" + Cp932ToUtf8(codes.branchKana) + "」で書きます（空なら空白）。このコードを設定しますか？";
        // No is the default, and any answer but Yes leaves without storing.
        if (dialogs_.Warning(question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes) return;
    }
    // Replaces codes set earlier for the same key. This has to come before Refresh, because key
    // may refer into request_, which Refresh replaces.
    settings_.codes[key] = codes;
    settingsChanged_ = true;
    Refresh();
    SaveSettingsIfChanged();
}

void ZenginCommands::SetPayeeCodes(int row, const TypedZenginCodes& typed) {
    // Rows count from 1, so row 0, the headings, is refused along with rows past the end. Using
    // row - 1 as the index relies on the lines being in the order of the list.
    if (row < 1 || row > static_cast<int>(request_.lines.size())) {
        dialogs_.Warning("コードを設定する振込先を一覧で選んでください。");
        return;
    }
    RememberCodes(request_.lines[row - 1].payee.key, typed);
}

// Gives the codes now in use for the row, whether found by name or set by the user. Kana is filled
// in only from codes the user has set. A row outside the list gives empty codes without a warning.
TypedZenginCodes ZenginCommands::CodesOfRow(int row) const {
    if (row < 1 || row > static_cast<int>(request_.lines.size())) return {};
    const ZenginAccountLine& payee = request_.lines[row - 1].payee;
    TypedZenginCodes codes{payee.account.bankCode, payee.account.branchCode, {}, {}};
    if (const auto set = settings_.Find(payee.key)) {
        codes.bankKana = set->bankKana;
        codes.branchKana = set->branchKana;
    }
    return codes;
}

void ZenginCommands::SetSenderCodes(const TypedZenginCodes& typed) { RememberCodes(request_.sender.key, typed); }

void ZenginCommands::ForgetCodes(const CodeKey& key) {
    // The key is used before Refresh, as in RememberCodes. When nothing was set for it, the
    // command ends here and the file is not written again.
    if (!settings_.Remove(key)) {
        dialogs_.Warning("この銀行・支店にはコードを設定していません。");
        return;
    }
    settingsChanged_ = true;
    Refresh();
    SaveSettingsIfChanged();
}

void ZenginCommands::ClearPayeeCodes(int row) {
    if (row < 1 || row > static_cast<int>(request_.lines.size())) {
        dialogs_.Warning("コードの設定を消す振込先を一覧で選んでください。");
        return;
    }
    ForgetCodes(request_.lines[row - 1].payee.key);
}

void ZenginCommands::ClearSenderCodes() { ForgetCodes(request_.sender.key); }

void ZenginCommands::SaveSettingsIfChanged() {
    if (!settingsChanged_ || !settingsReadable_) return;
    settings_.Save();
    // Cleared only after the write: if Save throws, the flag stays up and the next call tries
    // again.
    settingsChanged_ = false;
}

void ZenginCommands::Save() {
    // A settings file that cannot be written is reported but does not hold the export back.
    RunCommand(dialogs_, [this] { SaveSettingsIfChanged(); });
    // The application data may have changed since the rows were last filled, so the check and the
    // file use a request prepared now.
    Refresh();
    const std::string problems = ZenginCheckMessage(request_);
    if (!problems.empty()) {
        dialogs_.Warning(problems);
        return;
    }
    // The questions come after the check, so the user is not asked for a date or a file name while
    // the data still has problems. Declining here or cancelling the file dialog ends the command
    // with nothing exported.
    if (!ConfirmExecutionDate(state_, dialogs_, true)) return;
    const auto path =
        dialogs_.SaveFileDialog({"全銀データ(*.txt)|*.txt", "txt", ZenginFileName(request_.executionDate), true});
    if (!path) return;
    // The message comes after the write, so it is not shown if writing throws.
    WriteFileReplacing(*path, ZenginFileBytes(request_, settings_.lineEnds));
    dialogs_.Information("全銀データを保存しました（" + TotalsText() + "）。\r" + *path);
}

}  // namespace orvik
