#pragma once
// The Zengin bulk transfer (総合振込) file: fixed records of 120 single-byte characters. N fields
// are digits right-aligned with zeros, C fields text left-aligned with blanks; a text longer than
// its field is cut at the field. Every value here has passed the export's checks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

inline constexpr std::size_t kZenginRecordLength = 120;

struct ZenginAccount {
    std::string bankCode;       // 4 digits
    std::string bankKana;       // C15
    std::string branchCode;     // 3 digits
    std::string branchKana;     // C15
    char accountType = '1';     // 1 普通, 2 当座, 4 貯蓄, 9 その他
    std::string accountNumber;  // 1 to 7 digits
};

struct ZenginHeader {
    std::string requesterCode;  // 10 digits
    std::string requesterName;  // C40, the sender's kana
    unsigned month = 1;         // 取組日
    unsigned day = 1;
    ZenginAccount account;  // the sender's own account
};

struct ZenginTransfer {
    ZenginAccount account;
    std::string payeeName;    // C30, the payee's kana
    std::int64_t amount = 0;  // 1 to 9,999,999,999
    char transferKind = '7';  // 振込指定区分: 7 電信, 8 文書
};

// Digits right-aligned with zeros in a field of `width`. Throws std::logic_error when the value
// is not digits or does not fit.
std::string NumberField(std::string_view digits, std::size_t width);
// Text left-aligned with blanks, cut at the field.
std::string TextField(std::string_view text, std::size_t width);

std::string HeaderRecord(const ZenginHeader& header);
std::string DataRecord(const ZenginTransfer& transfer);
std::string TrailerRecord(std::int64_t count, std::int64_t total);
std::string EndRecord();

// The whole file: header, one data record per transfer, trailer, end; CR LF after every record
// when lineEnds.
std::string ZenginFile(const ZenginHeader& header, const std::vector<ZenginTransfer>& transfers, bool lineEnds);

}  // namespace orvik
