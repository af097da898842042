#pragma once
// The printed-data record: the transfer list as the main window shows it, saved after a print run
// as "yymmdd.csv" (the request date) in the working folder.
#include <chrono>
#include <filesystem>
#include <string>

namespace orvik {

class TransferList;

// "yymmdd.csv" of the date: 15 March 2024 gives "240315.csv".
std::string PrintedRecordName(std::chrono::year_month_day requestDate);

// The record's bytes: the titles, then every transfer's three texts as the grid shows them, each
// line in comma-text form, CP932, ending in CR LF.
std::string PrintedRecordText(const TransferList& list);

// Writes the record into `folder` (the working folder; empty: the current folder) through a
// temporary file and rename, so a failed write leaves an older record whole. A record already there
// under the name is first kept under the next free name
// "yymmdd-1.csv", "yymmdd-2.csv", ...; that name is returned (empty when there was none). Throws
// InOutError with the file error message, or FileCreateError naming the copy when the earlier
// record cannot be kept; either way the earlier record stays as it was and no copy is left. The
// names are the program's own: a symbolic link or anything but a plain file at either is refused,
// never followed.
std::string WritePrintedRecord(const TransferList& list, std::chrono::year_month_day requestDate,
                               const std::filesystem::path& folder);

}  // namespace orvik
