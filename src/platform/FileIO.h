#pragma once
// The thin file layer: whole-file reads and safe whole-file writes. Failures throw InOutError
// with the system's error number; callers that need another message catch and translate.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// What a file was when it was read or written: enough to tell that someone else wrote it since
// (a save through a rename gives a new inode, a save in place a new size or modification time).
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;  // modification time, seconds since the epoch
    std::int64_t modifiedNanoseconds = 0;
    // A digest of the bytes read or written when the stamp was taken; 0 for a stamp of the name
    // alone (StampOf), which says nothing about the bytes.
    std::uint64_t contents = 0;
    // The same file, size and modification time (the bytes are ChangedSince's business).
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

// The stamp of the file a path names now (symbolic links followed), or nullopt when there is no
// such file.
std::optional<FileStamp> StampOf(const std::string& path);

// The file's stamp now when it is no longer the file the stamp was taken of: another file under
// the name, another size or modification time, or the same of all of those but other bytes (a
// change written in place within one tick of the file system's clock, or whose writer set the old
// time back). nullopt when the file is as stamped, or gone. A file that can no longer be read to
// compare counts as changed.
std::optional<FileStamp> ChangedSince(const std::string& path, const FileStamp& stamp);

// The digest a stamp keeps of bytes.
std::uint64_t ContentsDigest(std::string_view bytes);

// The modification time of a stamp as local time, "2026/12/14 20:15:23".
std::string StampTimeText(const FileStamp& stamp);

// Reads the whole file. Throws InOutError(errno) if it cannot be opened or read; anything but a
// plain file (a FIFO, a device, a folder) is refused at once, never waited on (EINVAL, EISDIR).
// The stamp, when asked for, is the file's as it was opened.
std::string ReadWholeFile(const std::string& path, FileStamp* stamp = nullptr);

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over
// path, so a failed write leaves the old file whole. Throws InOutError(errno) on any failure
// (the temporary file is removed). The file stays the one the user set up: a symbolic link is
// followed and stays a link; an existing file the user may not write is refused (EACCES) and left
// alone, as is anything but a plain file (EINVAL, EISDIR); the new file takes over the old one's
// owner, group, permissions, access list and other extended attributes. Where a new file cannot
// keep that identity (several hard links, a folder the user may not write, an owner, group or
// attribute the user cannot give) the old file is rewritten in place instead, with a copy of its
// old contents kept (see FindLeftoverCopy) until the new ones are flushed.
// The temporary file's name is short whatever the file's own name, and carries an unguessable
// number. Temporary files that this user's runs of this program left in the folder when they were
// killed (their process no longer runs) are removed first; no other file is.
// The stamp, when asked for, is the written file's.
void WriteFileReplacing(const std::string& path, std::string_view bytes, FileStamp* stamp = nullptr);

// A file at a name this program chose itself in the working folder (the printed-data record and
// its kept copies, the kept transfer list), where another user of a shared folder may have put
// something first: a symbolic link there is refused (ELOOP), never followed, and so is anything
// but a plain file; with ownOnly, a file another user owns is refused too (EPERM). Otherwise as
// ReadWholeFile and WriteFileReplacing. Every failure of the functions above and below names its
// file and what became of the data (see FileErrorMessage).
std::string ReadProgramFile(const std::string& path, bool ownOnly = false);
void WriteProgramFile(const std::string& path, std::string_view bytes, bool ownOnly = false);

// The copy of a file's old contents that an in-place write left behind when it did not finish
// (the program was killed, the machine stopped): the file itself may then be a mix of old and
// new bytes. The copy lies beside the file, or, when the folder could not take it, in the user's
// own cache folder.
struct LeftoverCopy {
    std::string path;  // where the copy lies
    FileStamp stamp;   // its modification time is the time of the unfinished save
};
// The copy left for the file at path, or nullopt when there is none (or a save of that file is
// running now). Only a plain file of this user counts; a copy the file no longer needs (the file
// holds the copy's contents, or exactly what the stopped save was writing: it finished but could
// not remove its copy) is removed here and not returned.
std::optional<LeftoverCopy> FindLeftoverCopy(const std::string& path);
// Writes the copy's contents back to the file (safely, as any save) and removes the copy.
void RestoreLeftoverCopy(const std::string& path, const LeftoverCopy& copy);

// The name of a temporary file of this program in a folder, and whether a name is one (this
// program's own form on this machine only); the process id that made it comes back through pid.
std::string TemporaryName(long pid, int attempt);
bool IsTemporaryName(std::string_view name, long& pid);

// Fault injection for tests: when set, called before each step with the path; a non-zero return
// makes that step fail with that errno. The steps: reading "open", "read"; the save through a
// temporary file "create", "attributes" (taking over the old file's extended attributes; a
// failure there makes the save go in place), "write", "sync", "rename"; the save in place
// "backup" (keeping the copy of the old contents), "write", "truncate", "sync", "discard"
// (removing the copy).
using FileFaultHook = std::function<int(std::string_view step, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

}  // namespace orvik
