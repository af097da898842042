#include "core/list/TransferListFile.h"

#include <charconv>
#include <cstdio>

#include "core/AppState.h"
#include "core/model/CommaText.h"
#include "core/model/Limits.h"
#include "core/model/Table.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

constexpr std::size_t kTransferFields = 11;
constexpr const char* kBearerNames[] = {"受取人負担", "依頼人負担", "負担無し"};
constexpr const char* kNoBearerName = "未選択";

// A date never set is written as an empty field.
std::string DateText(std::chrono::year_month_day date) {
    if (!date.ok()) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// A field as a message quotes it: never more than a box would show.
std::string Shown(const std::string& cp932) { return ShortForMessage(Cp932ToUtf8(cp932.substr(0, 200))); }

[[noreturn]] void Fail(int line, const std::string& what) { throw ListFileError(line, what); }

std::chrono::year_month_day ReadDate(int line, const char* name, const std::string& text) {
    if (text.empty()) return {};
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char end = 0;
    const bool shaped = text.size() == 10 && std::sscanf(text.c_str(), "%4d/%2u/%2u%c", &year, &month, &day, &end) == 3;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!shaped || !date.ok())
        Fail(line, std::string(name) + "「" + Shown(text) + "」が日付（年/月/日）ではありません");
    return date;
}

// Plain decimal digits, optionally after "-" where negative is allowed; nullopt for anything else.
std::optional<Yen> ReadWhole(const std::string& text, bool negativeAllowed) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '-' && !negativeAllowed) return std::nullopt;
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    if (digits == end || end - digits > 18) return std::nullopt;
    for (const char* c = digits; c != end; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    Yen value = 0;
    std::from_chars(begin, end, value);
    return value;
}

int ReadBearer(int line, const std::string& text) {
    for (int bearer = 0; bearer < 3; ++bearer)
        if (text == Sjis(kBearerNames[bearer])) return bearer;
    if (text == Sjis(kNoBearerName)) return NoBearerSelected;
    Fail(line, "手数料の負担「" + Shown(text) + "」は、受取人負担・依頼人負担・負担無し・未選択のどれでもありません");
}

void RequireFields(int line, const std::vector<std::string>& fields, std::size_t count) {
    if (fields.size() != count)
        Fail(line,
             "項目の数が " + std::to_string(fields.size()) + " 個です（" + std::to_string(count) + " 個のはずです）");
}

}  // namespace

ListFileError::ListFileError(int line, const std::string& what)
    : std::runtime_error(std::to_string(line) + " 行目: " + what), line_(line) {}

std::string BearerText(int bearer) { return Sjis(bearer >= 0 && bearer < 3 ? kBearerNames[bearer] : kNoBearerName); }

std::string TransferListText(const TransferListData& data) {
    std::string text;
    text += JoinCommaText({ListFileFormat, std::to_string(ListFileVersion)});
    text += "\r\n";
    text += JoinCommaText({DateText(data.requestDate), DateText(data.executionDate), data.masterFile});
    text += "\r\n";
    for (const ListedTransfer& transfer : data.transfers) {
        std::vector<std::string> fields(transfer.payee.begin(), transfer.payee.end());
        fields.push_back(std::to_string(transfer.typedAmount));
        fields.push_back(BearerText(transfer.bearer));
        fields.push_back(std::to_string(transfer.fee));
        fields.push_back(std::to_string(transfer.net));
        text += JoinCommaText(fields);
        text += "\r\n";
    }
    return text;
}

TransferListData ParseTransferList(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }

    const std::vector<std::string> format = lines.empty() ? std::vector<std::string>{} : SplitCommaText(lines[0]);
    if (format.empty() || format[0] != ListFileFormat)
        Fail(1,
             std::string("振込一覧のファイルではありません（1 行目が \"") + ListFileFormat + ",版\" ではありません）");
    if (format.size() != 2 || format[1] != std::to_string(ListFileVersion))
        Fail(1, "この版（" + Shown(format.size() > 1 ? format[1] : std::string()) +
                    "）の振込一覧は読めません（読めるのは版 " + std::to_string(ListFileVersion) + " です）");

    TransferListData data;
    if (lines.size() < 2) Fail(2, "依頼日・実行日・振込先マスターの行がありません");
    const std::vector<std::string> head = SplitCommaText(lines[1]);
    RequireFields(2, head, 3);
    data.requestDate = ReadDate(2, "依頼日", head[0]);
    data.executionDate = ReadDate(2, "実行日", head[1]);
    data.masterFile = head[2];
    if (data.masterFile.size() > kListPathBytes)
        Fail(2, "振込先マスターのファイル名が " + std::to_string(kListPathBytes) + " バイトを超えています");

    for (std::size_t index = 2; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        if (lines[index].empty() && index + 1 == lines.size()) break;  // nothing after the last line end
        if (data.transfers.size() == static_cast<std::size_t>(kMaxTransfers))
            Fail(line, "振込が " + std::to_string(kMaxTransfers) + " 件を超えています");
        const std::vector<std::string> fields = SplitCommaText(lines[index]);
        RequireFields(line, fields, kTransferFields);
        ListedTransfer transfer;
        for (std::size_t column = 0; column < 7; ++column) {
            if (fields[column].size() > kListFieldBytes)
                Fail(line, std::to_string(column + 1) + " 番目の項目が " + std::to_string(kListFieldBytes) +
                               " バイトを超えています");
            transfer.payee[column] = fields[column];
        }
        if (transfer.payee[CompanyName].empty()) Fail(line, "会社名がありません");
        for (const ListedTransfer& earlier : data.transfers)
            if (earlier.payee[CompanyName] == transfer.payee[CompanyName])
                Fail(line, "会社名「" + Shown(transfer.payee[CompanyName]) + "」が二度出てきます");
        const std::optional<Yen> typed = ReadWhole(fields[7], false);
        if (!typed || *typed > kMaxAmount)
            Fail(line, "金額「" + Shown(fields[7]) + "」が 0 から 9,999,999,999 までの整数ではありません");
        transfer.typedAmount = *typed;
        transfer.bearer = ReadBearer(line, fields[8]);
        const std::optional<Yen> fee = ReadWhole(fields[9], true);
        if (!fee) Fail(line, "手数料「" + Shown(fields[9]) + "」が整数ではありません");
        transfer.fee = *fee;
        const std::optional<Yen> net = ReadWhole(fields[10], false);
        if (!net || *net > kMaxAmount)
            Fail(line, "振込金額「" + Shown(fields[10]) + "」が 0 から 9,999,999,999 までの整数ではありません");
        transfer.net = *net;
        data.transfers.push_back(std::move(transfer));
    }
    return data;
}

TransferListData TransferListOf(const AppState& state) {
    TransferListData data;
    data.requestDate = state.RequestDate;
    data.executionDate = state.ExecutionDate;
    data.masterFile = state.MasterFileName;
    data.transfers = state.Transfers.Records();
    return data;
}

}  // namespace orvik
