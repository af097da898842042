#pragma once
// What each reader takes at most. A file of this program holds a few dozen lines of short fields;
// one far larger than that, one with lines no box can hold, a binary file or anything but a plain
// file is refused before anything of it is loaded, with one message naming the file and the
// bound. The size is checked before the file is read, so refusing a huge file costs no time; a file
// that grows while it is read is refused after the read.
//
// The bounds are generous: many times what the program itself ever writes, far below what would
// make the program slow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace orvik {

struct ReadLimit {
    std::size_t maxBytes = 0;           // the whole file
    std::size_t maxLineBytes = 0;       // one line, without its line end
    std::size_t maxLines = 0;           // lines, the blank ones too
    bool crEndsLine = false;            // a lone CR ends a line too (the settings file)
    bool byteOrderMarkAllowed = false;  // the file may start with a UTF-8 byte-order mark
    bool nulAllowed = false;            // the reader asks the user about a file of another kind itself
};

// The recipient master (*.orv): the master holds 100 payees of seven short fields, under 12 KB; a
// line typed through the boxes is under 120 bytes. A file of ten times as many lines is no master,
// and a line of 1 KB already holds more than any box shows. NUL bytes and a byte-order mark are
// asked about before the load, not refused.
inline constexpr ReadLimit kRecipientFileLimit{
    .maxBytes = 256 * 1024, .maxLineBytes = 1024, .maxLines = 1000, .byteOrderMarkAllowed = true, .nulAllowed = true};
// The settings file orvik.ini: 23 lines of short values, about 400 bytes. Asked about as above.
inline constexpr ReadLimit kSettingsFileLimit{.maxBytes = 64 * 1024,
                                              .maxLineBytes = 1024,
                                              .maxLines = 1000,
                                              .crEndsLine = true,
                                              .byteOrderMarkAllowed = true,
                                              .nulAllowed = true};
// zengin.ini: three settings and one line per bank code set by hand (about 120 bytes each); 256 KB
// holds two thousand of them. A file written by a UTF-8 editor may carry a byte-order mark.
inline constexpr ReadLimit kZenginSettingsLimit{
    .maxBytes = 256 * 1024, .maxLineBytes = 1024, .maxLines = 10000, .byteOrderMarkAllowed = true};
// A transfer list (*.orl) and the kept copy orvik-last.orl: 100 transfers of a payee's fields and
// four numbers. A payee field may be as long as an .orv line (kListFieldBytes), so a transfer line
// may reach 8 KB, and line 2 holds the master's file name (up to 4,096 bytes).
inline constexpr ReadLimit kTransferListLimit{.maxBytes = 1024 * 1024, .maxLineBytes = 16 * 1024, .maxLines = 1000};
inline constexpr std::size_t kListFieldBytes = 1024;
inline constexpr std::size_t kListPathBytes = 4096;
// The shipped bank codes (about 500 KB, 30,000 lines) and holidays (about 32 KB, 1,330 lines):
// room for many years of growth.
inline constexpr ReadLimit kBankCodesLimit{.maxBytes = 8 * 1024 * 1024, .maxLineBytes = 1024, .maxLines = 500000};
inline constexpr ReadLimit kHolidaysLimit{.maxBytes = 1024 * 1024, .maxLineBytes = 1024, .maxLines = 50000};

// A file refused by its reader's limit. It is a file that cannot be opened as far as the commands
// are concerned: nothing of it is loaded. The message names the file and the bound.
class FileRefusedError : public FileOpenError {
public:
    FileRefusedError(const std::string& path, const std::string& reason);
    // Why, without the file's name ("256 KB を超えています").
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Reads the file at path within the limit (see above). Throws InOutError(errno) when it cannot be
// opened or read, FileRefusedError when it is not within the limit.
std::string ReadFileWithin(const std::string& path, const ReadLimit& limit, FileStamp* stamp = nullptr);

// Refuses the file at path when it is not a plain file or larger than the limit, without reading
// it; a file that cannot be opened is left to the reader that follows.
void RefuseUnlessWithin(const std::string& path, const ReadLimit& limit);

// Checks bytes already read against the limit; throws FileRefusedError naming path.
void CheckWithinLimit(const std::string& path, std::string_view bytes, const ReadLimit& limit);

// A text from a file as a message shows it: at most maxCharacters characters of the UTF-8 text,
// "…" in place of the rest.
std::string ShortForMessage(std::string_view utf8, std::size_t maxCharacters = 40);
// The first `most` items joined by separator, then "ほか N 件" for the ones left out.
std::string ListForMessage(const std::vector<std::string>& items, std::string_view separator, std::size_t most = 10);

}  // namespace orvik
