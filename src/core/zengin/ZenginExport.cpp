/*
 * Turns the transfer list and the sender master into a ZenginRequest, and that into the check
 * message and the file's bytes. PrepareZengin takes the sender and each payee through
 * ResolveCodes, CheckAccount and KanaField, which answer bad data by adding a reason to the
 * problems and leaving the value empty or '0'. ZenginCheckMessage gathers these reasons. Its text
 * must be empty before ZenginFileBytes is called, because the number fields there pad an empty
 * code with zeros and do not refuse it.
 */
#include "core/zengin/ZenginExport.h"

#include <cmath>
#include <cstdio>

#include "core/AppState.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

// The empty text is refused, so a missing number counts as not being digits.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(std::string_view cp932) { return "「" + Cp932ToUtf8(cp932) + "」"; }

// The codes, names and kana of an account: the user's codes from zengin.ini, else the name rule.
void ResolveCodes(ZenginAccountLine& line, const ZenginCodes& codes, const ZenginSettings& settings) {
    // Set codes come before the test for a loaded data set, so an account that has them can be
    // written without it.
    if (const auto set = settings.Find(line.key)) {
        line.codesSetByUser = true;
        line.account.bankCode = set->bankCode;
        line.account.branchCode = set->branchCode;
        const ZenginBank* bank = codes.FindBank(set->bankCode);
        // Branches are looked up inside their bank, so an unknown bank makes the branch unknown
        // too and both kana come from the settings.
        const ZenginBranch* branch = bank ? bank->FindBranch(set->branchCode) : nullptr;
        // Kana kept for codes outside the data set are written only in the Zengin character set.
        const auto setKana = [&line](const std::string& kept, const char* what) {
            // Empty kept kana converts without an error and is written as a blank field; only a
            // character outside the set becomes a problem.
            const ZenginKana kana = ToZenginKana(kept);
            if (kana.ok()) return CutToField(kana.text, 15);
            line.problems.push_back(std::string("zengin.ini の") + what + "の「" + kana.badChar +
                                    "」は全銀データに使えない文字です");
            return std::string();
        };
        if (bank) {
            line.bankName = bank->name;
            line.account.bankKana = bank->kana;
        } else {
            line.account.bankKana = setKana(set->bankKana, "銀行名カナ");
        }
        if (branch) {
            line.branchName = branch->name;
            line.account.branchKana = branch->kana;
        } else {
            line.account.branchKana = setKana(set->branchKana, "支店名カナ");
        }
        line.outsideDataSet = !bank || !branch;
        return;
    }
    if (!codes.Loaded()) {
        line.problems.push_back(
            "金融機関コードのデータが読めないため、コードを探せません（コードを設定すれば書き込めます）");
        return;
    }
    const BankMatch bank = codes.ResolveBank(line.key.institution, line.key.kind);
    // Several candidates are treated like none: no code is picked, and the branch is not searched
    // because that needs one certain bank.
    if (bank.result != Resolution::Found) {
        line.problems.push_back(std::string(bank.result == Resolution::Several ? "銀行コードの候補が複数あります"
                                                                               : "銀行コードが見つかりません") +
                                Quoted(line.key.institution));
        return;
    }
    line.account.bankCode = bank.bank->code;
    line.account.bankKana = bank.bank->kana;
    line.bankName = bank.bank->name;
    const BranchMatch branch = ZenginCodes::ResolveBranch(*bank.bank, line.key.branch);
    if (branch.result != Resolution::Found) {
        line.problems.push_back(std::string(branch.result == Resolution::Several ? "支店コードの候補が複数あります"
                                                                                 : "支店コードが見つかりません") +
                                Quoted(line.key.branch));
        // The bank's code and names stay filled in here; the added problem alone keeps the entry
        // from being written.
        return;
    }
    line.account.branchCode = branch.branch->code;
    line.account.branchKana = branch.branch->kana;
    line.branchName = branch.branch->name;
}

void CheckAccount(ZenginAccountLine& line, std::string_view typeText, std::string_view number) {
    line.account.accountType = AccountTypeDigit(typeText);
    if (line.account.accountType == '0')
        line.problems.push_back("口座種類" + Quoted(typeText) + "は普通・当座・貯蓄・その他のどれでもありません");
    // Full-width digits are folded first, so "１２３" is kept as "123"; the zeros up to 7 digits are
    // added when the record is built. A hyphen or an eighth digit is a problem.
    const std::string digits = FoldWidth(number);
    if (AllDigits(digits) && digits.size() <= 7)
        line.account.accountNumber = digits;
    else
        line.problems.push_back("口座番号" + Quoted(number) + "が1～7桁の数字ではありません");
}

// The kana as written: converted and cut at the field; the reason when it cannot be.
std::string KanaField(std::string_view furigana, std::size_t width, const char* what,
                      std::vector<std::string>& problems, bool& cut) {
    const ZenginKana kana = ToZenginKana(furigana);
    if (!kana.ok()) {
        problems.push_back(std::string(what) + "の「" + kana.badChar + "」は全銀データに使えない文字です");
        return {};
    }
    // A full-width blank has become a plain one by now, so a furigana of blanks alone counts as
    // missing.
    if (kana.text.find_first_not_of(' ') == std::string::npos) {
        problems.push_back(std::string(what) + "がありません");
        return {};
    }
    // Set only when the kana is usable. With width 30 and a ﾞ as byte 31, the result is 29 bytes,
    // as the mark's kana goes with it.
    cut = kana.text.size() > width;
    return CutToField(kana.text, width);
}

}  // namespace

// Compares the whole text, so a stray blank already gives '0'. That digit would pass as a number
// field, which is why CheckAccount turns it into a problem.
char AccountTypeDigit(std::string_view cp932Type) {
    if (cp932Type == Sjis("普通")) return '1';
    if (cp932Type == Sjis("当座")) return '2';
    if (cp932Type == Sjis("貯蓄")) return '4';
    if (cp932Type == Sjis("その他")) return '9';
    return '0';
}

ZenginRequest PrepareZengin(const AppState& state, const ZenginCodes& codes, const ZenginSettings& settings) {
    ZenginRequest request;
    request.executionDate = state.ExecutionDate;
    const Settings& sender = state.Sender;

    request.transferKind = settings.transferKind;
    request.requesterCode = FoldWidth(settings.requesterCode);
    if (request.requesterCode.empty())
        request.requesterProblems.push_back("依頼人コードが入力されていません（銀行から通知された10桁の数字です）");
    else if (!AllDigits(request.requesterCode) || request.requesterCode.size() != 10)
        request.requesterProblems.push_back("依頼人コード" + Quoted(settings.requesterCode) +
                                            "が10桁の数字ではありません");
    request.requesterName = KanaField(sender.Field(SenderFurigana), 40, "振込元のフリガナ", request.requesterProblems,
                                      request.requesterNameCut);

    request.sender.key = {sender.Field(OwnInstitutionName), sender.Field(OwnInstitutionKind),
                          sender.Field(OwnBranchName)};
    ResolveCodes(request.sender, codes, settings);
    CheckAccount(request.sender, sender.Field(OwnAccountType), sender.Field(OwnAccountNumber));

    const TransferList& list = state.Transfers;
    for (int index = 0; index < list.Count(); ++index) {
        const Transfer& transfer = list.At(index);
        const auto field = [&transfer](MasterColumn column) -> const std::string& {
            return transfer.payee[static_cast<std::size_t>(column)];
        };
        ZenginLine line;
        line.listRow = index + 1;
        line.companyName = transfer.CompanyName();
        line.payee.key = {field(InstitutionName), field(InstitutionKind), field(BranchName)};
        ResolveCodes(line.payee, codes, settings);
        CheckAccount(line.payee, field(AccountType), field(AccountNumber));
        // The kana's reasons join those of the payee's account, so Writable() needs to look at one
        // list only.
        line.payeeKana = KanaField(field(Furigana), 30, "フリガナ", line.payee.problems, line.kanaCut);
        line.fee = transfer.fee;
        const Yen amount = transfer.net;
        // An amount out of range leaves line.amount at 0, while the reason shows the figure from
        // the list.
        if (amount >= 1 && amount <= kMaxAmount)
            line.amount = amount;
        else
            line.payee.problems.push_back("振込金額 " + std::to_string(amount) +
                                          " が1円以上・10桁以内の整数ではありません");
        // Entries with problems are kept too, so lines[n] is the list's transfer n and listRow is
        // n + 1.
        request.lines.push_back(std::move(line));
    }
    // Summed by the list over its transfers, including those that cannot be written; the trailer's
    // total is added up separately from the lines' amounts.
    request.totals = list.Totals();
    return request;
}

ZenginTotals TotalsOf(const ZenginRequest& request) { return request.totals; }

std::string ZenginCheckMessage(const ZenginRequest& request) {
    if (request.lines.empty()) return "振込先一覧に振込がありません。全銀データは作成できません。";
    std::string items;
    for (const std::string& problem : request.requesterProblems) items += "\r・" + problem;
    for (const std::string& problem : request.sender.problems) items += "\r・振込元の口座: " + problem;
    for (const ZenginLine& line : request.lines) {
        if (line.Writable()) continue;
        items += "\r・" + std::to_string(line.listRow) + "行目 " + Cp932ToUtf8(line.companyName) + ": ";
        for (std::size_t i = 0; i < line.payee.problems.size(); ++i) items += (i ? "、" : "") + line.payee.problems[i];
    }
    // Cut kana and codes outside the data set are flags, not problems, so they do not hold the
    // file back.
    if (items.empty()) return {};
    return "全銀データを作成できません。次の点を直してください。" + items;
}

std::string ZenginFileBytes(const ZenginRequest& request, bool lineEnds) {
    ZenginHeader header;
    header.requesterCode = request.requesterCode;
    header.requesterName = request.requesterName;
    header.month = static_cast<unsigned>(request.executionDate.month());
    header.day = static_cast<unsigned>(request.executionDate.day());
    header.account = request.sender.account;
    std::vector<ZenginTransfer> transfers;
    // No line is skipped here, not even one that is not Writable(), so the check has to come
    // first.
    for (const ZenginLine& line : request.lines)
        transfers.push_back({line.payee.account, line.payeeKana, line.amount, request.transferKind});
    return ZenginFile(header, transfers, lineEnds);
}

std::string ZenginFileName(std::chrono::year_month_day executionDate) {
    char name[32];
    // 7 April 2025 gives "250407.txt"; the year is taken modulo 100 to keep it at two digits.
    std::snprintf(name, sizeof name, "%02d%02u%02u.txt", static_cast<int>(executionDate.year()) % 100,
                  static_cast<unsigned>(executionDate.month()), static_cast<unsigned>(executionDate.day()));
    return name;
}

}  // namespace orvik
