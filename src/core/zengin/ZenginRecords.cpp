/*
 * Lays out the four kinds of record and joins them into the file. Records are put together from
 * NumberField and TextField pieces whose widths must add up to 120, and Checked throws when they
 * do not. ZenginFile fixes their order and takes the trailer's count and total from the transfers
 * it writes, so the two agree.
 */
#include "core/zengin/ZenginRecords.h"

#include <algorithm>
#include <stdexcept>

namespace orvik {

// Empty digits pass and give all zeros. "123" in width 7 gives "0000123"; a negative amount throws
// because of its minus sign.
std::string NumberField(std::string_view digits, std::size_t width) {
    if (digits.size() > width ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw std::logic_error("number field: " + std::string(digits));
    return std::string(width - digits.size(), '0') + std::string(digits);
}

// Cuts at the byte and may part a kana from its ﾞ, so the export shortens the requester's and
// payees' names with CutToField beforehand.
std::string TextField(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, std::min(text.size(), width)));
    field.resize(width, ' ');
    return field;
}

namespace {

std::string AccountFields(const ZenginAccount& account) {
    return NumberField(account.bankCode, 4) + TextField(account.bankKana, 15) + NumberField(account.branchCode, 3) +
           TextField(account.branchKana, 15);
}

std::string Checked(std::string record) {
    if (record.size() != kZenginRecordLength) throw std::logic_error("record length " + std::to_string(record.size()));
    return record;
}

}  // namespace

std::string HeaderRecord(const ZenginHeader& header) {
    const ZenginAccount& account = header.account;
    return Checked("1" + NumberField("21", 2) + "0" + NumberField(header.requesterCode, 10) +
                   TextField(header.requesterName, 40) + NumberField(std::to_string(header.month), 2) +
                   NumberField(std::to_string(header.day), 2) + AccountFields(account) +
                   NumberField(std::string(1, account.accountType), 1) + NumberField(account.accountNumber, 7) +
                   TextField("", 17));
}

std::string DataRecord(const ZenginTransfer& transfer) {
    const ZenginAccount& account = transfer.account;
    return Checked("2" + AccountFields(account) + NumberField("0", 4) +
                   NumberField(std::string(1, account.accountType), 1) + NumberField(account.accountNumber, 7) +
                   TextField(transfer.payeeName, 30) + NumberField(std::to_string(transfer.amount), 10) + "0" +
                   TextField("", 10) + TextField("", 10) + NumberField(std::string(1, transfer.transferKind), 1) +
                   TextField("", 1) + TextField("", 7));
}

// A count above 999,999 or a total of more than 12 digits throws in NumberField.
std::string TrailerRecord(std::int64_t count, std::int64_t total) {
    return Checked("8" + NumberField(std::to_string(count), 6) + NumberField(std::to_string(total), 12) +
                   TextField("", 101));
}

std::string EndRecord() { return Checked("9" + TextField("", 119)); }

std::string ZenginFile(const ZenginHeader& header, const std::vector<ZenginTransfer>& transfers, bool lineEnds) {
    // Three transfers make six records: 720 bytes without line ends, 732 with them.
    const std::string end = lineEnds ? "\r\n" : "";
    std::string file = HeaderRecord(header) + end;
    std::int64_t total = 0;
    for (const ZenginTransfer& transfer : transfers) {
        file += DataRecord(transfer) + end;
        total += transfer.amount;
    }
    file += TrailerRecord(static_cast<std::int64_t>(transfers.size()), total) + end;
    file += EndRecord() + end;
    return file;
}

}  // namespace orvik
