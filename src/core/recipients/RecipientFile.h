#pragma once
// The recipient master file (*.orv): one comma-text line of seven fields per payee, CP932, each
// line ending in CR LF. Reading is lenient; writing is exact.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileIO.h"

namespace orvik {

class Table;

// Reads the lines of a file's bytes into rows 1, 2, ... of the table (the first seven fields of
// a line to columns 0-6, every other cell of those rows empty) and returns the number of lines
// read. Blank lines and leading blanks (codes 0-32) are skipped; a Ctrl-Z where a line would begin
// ends the file; a line ends at LF, a CR before it belongs to the line end and any other CR is
// dropped. Rows past the read ones are not touched.
std::int32_t ReadRecipientLines(std::string_view bytes, Table& recipientMaster);

// What loading a file does with its bytes: every row from 1 on is emptied (rows past the visible
// ones go), then the lines fill the table from row 1. Returns the number of lines read.
std::int32_t LoadRecipientBytes(std::string_view bytes, Table& recipientMaster);

// The file's bytes for rows 1 to count: the seven cells of each row as comma text, CR LF after
// every line, the last one too.
std::string WriteRecipientLines(const Table& recipientMaster, std::int32_t count);

// Reads the file at path into the table as LoadRecipientBytes does, and masterCount becomes the
// number of lines read. Throws InOutError(errno) when the file cannot
// be opened or read; the table and masterCount are then left as they were. The file's stamp as
// read goes to stamp when asked for.
void LoadRecipientFile(const std::string& path, Table& recipientMaster, std::int32_t& masterCount,
                       FileStamp* stamp = nullptr);

// Writes rows 1 to count to the file at path through a temporary file and a rename, so a failed
// save leaves the old file whole. Throws InOutError(errno) on failure. The written file's stamp
// goes to stamp when asked for.
void SaveRecipientFile(const std::string& path, const Table& recipientMaster, std::int32_t count,
                       FileStamp* stamp = nullptr);

}  // namespace orvik
