/*
 * Turns a transfer list into comma-separated CP932 text and reads such text back. The first line
 * holds the format name, the version and, in the current version, the number of transfers; the
 * second holds both dates and the master's path; one line per transfer follows. Reading settles
 * the version first, because it decides how the count, the CP932 check and the path are handled. A
 * refused file ends in Fail, which throws ListFileError with a line number counted from 1, so the
 * caller gets a whole list or none.
 */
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

// Seven payee texts, then the typed amount, the bearer, the fee and the net amount.
constexpr std::size_t kTransferFields = 11;
// The index is the bearer number ReadBearer returns and BearerText takes, so a new order would
// change the meaning of saved files.
constexpr const char* kBearerNames[] = {"受取人負担", "依頼人負担", "負担無し"};
constexpr const char* kNoBearerName = "未選択";

// A date never set is written as an empty field.
std::string DateText(std::chrono::year_month_day date) {
    if (!date.ok()) return {};
    // The longest valid date, "-32767/12/31", needs 13 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// A field as a message quotes it: never more than a box would show.
std::string Shown(const std::string& cp932) { return ShortForMessage(Cp932ToUtf8(cp932.substr(0, 200))); }

// Being noreturn, it can end ReadBearer without a return value, and the optionals tested before it
// can be dereferenced afterwards.
[[noreturn]] void Fail(int line, const std::string& what) { throw ListFileError(line, what); }

std::chrono::year_month_day ReadDate(int line, const char* name, const std::string& text) {
    if (text.empty()) return {};
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char end = 0;
    // The fourth conversion catches a leftover character: "2024/1/05x" is ten long but converts
    // four items and is refused. "2024/02/30" has the right shape and fails at ok() instead.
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
    // The sign is not counted. Eighteen digits fit a signed 64-bit integer, so the result of
    // from_chars needs no check below.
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

// Must come before fields are indexed, since the callers use fixed positions.
void RequireFields(int line, const std::vector<std::string>& fields, std::size_t count) {
    if (fields.size() != count)
        Fail(line,
             "項目の数が " + std::to_string(fields.size()) + " 個です（" + std::to_string(count) + " 個のはずです）");
}

// The length of the UTF-8 character at text[pos], 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, and leads above F4 would pass U+10FFFF, so
    // neither range is accepted.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // Keeps the loop below from reading past the end when the text stops inside a character.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
    return length;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : bytes) {
        // Unsigned, so that the shift gives an index from 0 to 15: byte E3 becomes "%E3".
        const auto value = static_cast<unsigned char>(byte);
        out += '%';
        out += kHex[value >> 4];
        out += kHex[value & 0x0F];
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The first bytes of the line that make no CP932 character, as "FD FE"; empty when the whole line
// is CP932 text.
std::string OddBytes(std::string_view line) {
    std::vector<std::string> odd;
    Cp932ToUtf8(line, &odd);
    if (odd.empty()) return {};
    std::string shown;
    char hex[4];
    for (const char byte : odd.front()) {
        // Without the cast a negative char would print as eight digits and be cut off by the
        // buffer, which holds two digits and the terminator.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
        shown += (shown.empty() ? "" : " ") + std::string(hex);
    }
    return shown;
}

}  // namespace

// Works through the path one UTF-8 character at a time. What CP932 can carry is written in CP932;
// other characters, stray bytes, control characters and "%" itself become %XX for each byte. So
// "a%b" gives "a%25b", and a line break in a path cannot split the line of the file.
std::string MasterPathField(const std::string& path) {
    std::string field;
    for (std::size_t pos = 0; pos < path.size();) {
        const auto byte = static_cast<unsigned char>(path[pos]);
        const std::size_t length = Utf8Length(path, pos);
        if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '%') {
            AppendEscaped(field, std::string_view(path).substr(pos, 1));
            ++pos;
            continue;
        }
        const std::string character = path.substr(pos, length);
        pos += length;
        if (length == 1) {
            field += character;
            continue;
        }
        const std::optional<std::string> cp932 = Utf8ToCp932(character);
        // The way back must give the same character, since a conversion to a mere lookalike would
        // make the reader rebuild a different path.
        if (cp932 && Cp932ToUtf8(*cp932) == character)
            field += *cp932;
        else
            AppendEscaped(field, character);
    }
    return field;
}

std::optional<std::string> MasterPathFromField(const std::string& field) {
    // Converted before the escapes are resolved: the escapes are plain ASCII here, while the bytes
    // they stand for belong to the path itself and must not go through CP932.
    const std::string text = Cp932ToUtf8(field);
    std::string path;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '%') {
            path += text[pos];
            continue;
        }
        // Both digits must exist, so a field ending in "%4" gives nullopt. "%25" gives 2 * 16 + 5
        // = 37, the percent sign.
        const int high = pos + 2 < text.size() ? HexValue(text[pos + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[pos + 2]) : -1;
        if (low < 0) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        pos += 2;
    }
    return path;
}

ListFileError::ListFileError(int line, const std::string& what)
    : std::runtime_error(std::to_string(line) + " 行目: " + what), line_(line) {}

std::string BearerText(int bearer) { return Sjis(bearer >= 0 && bearer < 3 ? kBearerNames[bearer] : kNoBearerName); }

// Always writes the current version. The field order must match the positions ParseTransferList
// reads, and the count on the first line lets it notice a file that was cut short.
std::string TransferListText(const TransferListData& data) {
    std::string text;
    text += JoinCommaText({ListFileFormat, std::to_string(ListFileVersion), std::to_string(data.transfers.size())});
    text += "\r\n";
    text += JoinCommaText({DateText(data.requestDate), DateText(data.executionDate), MasterPathField(data.masterFile)});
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
    // Accepts LF as well as CRLF. A final line end adds no empty line: "a\r\nb\r\n" gives two. The
    // views point into the caller's bytes.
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
    const std::string version = format.size() > 1 ? format[1] : std::string();
    // Version 1 has just the name and the version on its first line; the current one adds the
    // count.
    const bool first = version == "1" && format.size() == 2;
    if (!first && !(version == std::to_string(ListFileVersion) && format.size() == 3))
        Fail(1, "この版（" + Shown(version) + "）の振込一覧は読めません（読めるのは版 1 と版 " +
                    std::to_string(ListFileVersion) + " です）");
    // Stays empty for version 1, which switches off both comparisons with the count further down.
    std::optional<Yen> count;
    if (!first) {
        count = ReadWhole(format[2], false);
        if (!count || *count > kMaxTransfers)
            Fail(1, "振込の件数「" + Shown(format[2]) + "」が 0 から " + std::to_string(kMaxTransfers) +
                        " までの整数ではありません");
    }

    // Every line is CP932 text; version 1 wrote the master's name in the file system's bytes.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (first && index == 1) continue;
        const std::string odd = OddBytes(lines[index]);
        if (!odd.empty()) Fail(static_cast<int>(index) + 1, "CP932 の文字にならないバイト（" + odd + "）があります");
    }

    TransferListData data;
    if (lines.size() < 2) Fail(2, "依頼日・実行日・振込先マスターの行がありません");
    const std::vector<std::string> head = SplitCommaText(lines[1]);
    RequireFields(2, head, 3);
    data.requestDate = ReadDate(2, "依頼日", head[0]);
    data.executionDate = ReadDate(2, "実行日", head[1]);
    if (first) {
        // Version 1 has no escapes, so a "%" in its path stands for itself.
        data.masterFile = head[2];
    } else {
        const std::optional<std::string> path = MasterPathFromField(head[2]);
        if (!path) Fail(2, "振込先マスターのファイル名の「%」の後が 2 桁の 16 進数ではありません");
        data.masterFile = *path;
    }
    // Measured after decoding, because an escaped byte takes three characters in the field.
    if (data.masterFile.size() > kListPathBytes)
        Fail(2, "振込先マスターのファイル名が " + std::to_string(kListPathBytes) + " バイトを超えています");

    for (std::size_t index = 2; index < lines.size(); ++index) {
        const int line = static_cast<int>(index) + 1;
        // One extra blank line at the end is accepted; a blank line elsewhere goes on to the field
        // count.
        if (lines[index].empty() && index + 1 == lines.size()) break;  // nothing after the last line end
        // The only cap on a version 1 file, and it also bounds the search for duplicates below,
        // which compares each name with all earlier ones.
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
        // The fee alone may be negative, and its only bound is the 18 digits of ReadWhole. The net
        // amount is not compared with amount and fee here.
        const std::optional<Yen> fee = ReadWhole(fields[9], true);
        if (!fee) Fail(line, "手数料「" + Shown(fields[9]) + "」が整数ではありません");
        transfer.fee = *fee;
        const std::optional<Yen> net = ReadWhole(fields[10], false);
        if (!net || *net > kMaxAmount)
            Fail(line, "振込金額「" + Shown(fields[10]) + "」が 0 から 9,999,999,999 までの整数ではありません");
        transfer.net = *net;
        data.transfers.push_back(std::move(transfer));
        if (count && data.transfers.size() > static_cast<std::size_t>(*count))
            Fail(line, "1 行目の振込の件数（" + std::to_string(*count) + " 件）より多くの振込があります");
    }
    if (count && data.transfers.size() < static_cast<std::size_t>(*count))
        Fail(static_cast<int>(data.transfers.size()) + 3,
             "振込が " + std::to_string(data.transfers.size()) + " 件しかありません（1 行目では " +
                 std::to_string(*count) + " 件です）。ファイルが途中で切れています");
    return data;
}

// Takes the path as the state holds it; escaping is left to TransferListText.
TransferListData TransferListOf(const AppState& state) {
    TransferListData data;
    data.requestDate = state.RequestDate;
    data.executionDate = state.ExecutionDate;
    data.masterFile = state.MasterFileName;
    data.transfers = state.Transfers.Records();
    return data;
}

}  // namespace orvik
