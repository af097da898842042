#pragma once
// The transfer list file (*.orl): the transfers of a request with everything needed to enter them
// again, so that a month's list can be opened next month. CP932 from the first byte to the last,
// every line ending in CR LF, fields in the comma-text encoding of the recipient master file, so a
// person and a spreadsheet read it:
//
//   ORVIK-TRANSFER-LIST,2,3                                the format, its version, the transfers
//   2026/12/14,2026/12/15,/home/user/orvik/sample.orv      request date, execution date, master file
//   company,furigana,institution,kind,branch,type,account,typed amount,bearer,fee,net amount
//   ...                                                     one line per transfer, in list order
//
// The payee's seven master fields are kept with each transfer, so a transfer survives later edits
// of the master. Amounts are whole yen in plain digits; the bearer is the bearer box's text. The
// transfer count on the first line tells a whole file from one cut at a line end.
//
// The master's file name is kept as the file system spells it (bytes, UTF-8 as a rule) but written
// as CP932: every character that CP932 holds and gives back unchanged is written as its CP932 form;
// "%", control characters, characters CP932 has no form for (or gives back as another character,
// such as the yen sign or 〜) and bytes that are not UTF-8 are written as %XX, one per byte. Reading
// undoes it, so any name is found again, byte for byte.
//
// Version 1 (first line "ORVIK-TRANSFER-LIST,1", no count, the master's name in its file system
// bytes) is still read.
#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Money.h"
#include "core/model/TransferList.h"

namespace orvik {

struct AppState;

inline constexpr const char* ListFileFilter = "振込一覧(*.orl)|*.orl";
inline constexpr const char* ListFileExt = "orl";
// The copy of the list kept in the working folder after every change.
inline constexpr const char* KeptListFileName = "orvik-last.orl";
// The list as it was at the last quit the clerk confirmed; the kept copy goes then, so that a kept
// copy found at start is the list of a run that was cut off.
inline constexpr const char* FinishedListFileName = "orvik-finished.orl";
// The format line's first field and the version this program writes and reads.
inline constexpr const char* ListFileFormat = "ORVIK-TRANSFER-LIST";
inline constexpr int ListFileVersion = 2;

// A transfer as the file holds it: the list's own record.
using ListedTransfer = Transfer;

struct TransferListData {
    std::chrono::year_month_day requestDate{};
    std::chrono::year_month_day executionDate{};
    std::string masterFile;  // the recipient master file's name, as the file system spells it
    std::vector<ListedTransfer> transfers;
    bool operator==(const TransferListData&) const = default;
};

// A file that is not a transfer list: the line (1-based) and what is wrong with it (UTF-8).
class ListFileError : public std::runtime_error {
public:
    ListFileError(int line, const std::string& what);
    int Line() const { return line_; }

private:
    int line_;
};

// The bearer's text in the file ("受取人負担", "依頼人負担", "負担無し", "未選択" for none chosen),
// as CP932.
std::string BearerText(int bearer);

// The file's bytes.
std::string TransferListText(const TransferListData& data);
// Reads a file's bytes (either version). Throws ListFileError naming the first line that is wrong:
// no format line, an unknown version or a count that is not a number, bytes that are not CP932
// text, a wrong field count, a date, amount or fee that is not what it should be, an unknown
// bearer, an empty or repeated company name, more than 100 transfers, fewer or more transfers than
// the first line says.
TransferListData ParseTransferList(std::string_view bytes);

// The master's file name as line 2 writes it, and back (nullopt for a "%" not followed by two hex
// digits).
std::string MasterPathField(const std::string& path);
std::optional<std::string> MasterPathFromField(const std::string& field);

// The state's list as a file holds it: the window's dates, the master file's name and the transfers.
TransferListData TransferListOf(const AppState& state);

}  // namespace orvik
