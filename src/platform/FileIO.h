#pragma once
// The thin file layer: whole-file reads and safe whole-file writes. Failures throw InOutError
// with the system's error number; callers that need another message catch and translate.
#include <functional>
#include <string>
#include <string_view>

namespace orvik {

// Reads the whole file. Throws InOutError(errno) if it cannot be opened or read; anything but a
// plain file (a FIFO, a device, a folder) is refused at once, never waited on (EINVAL, EISDIR).
std::string ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over
// path, so a failed write leaves the old file whole. Throws InOutError(errno) on any failure
// (the temporary file is removed). The file stays the one the user set up: a symbolic link is
// followed and stays a link; an existing file the user may not write is refused (EACCES) and left
// alone, as is anything but a plain file (EINVAL, EISDIR); the new file takes over the old one's
// owner, group and permissions. Where a new file cannot keep that identity (several hard links, a
// folder the user may not write, an owner or group the user cannot give) the old file is
// rewritten in place and flushed instead.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Fault injection for tests: when set, called before each step ("open", "read", "create", "write",
// "sync", "rename") with the path; a non-zero return makes that step fail with that errno.
using FileFaultHook = std::function<int(std::string_view step, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

}  // namespace orvik
