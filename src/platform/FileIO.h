#pragma once
// The thin file layer: whole-file reads and safe whole-file writes. Failures throw InOutError
// with the system's error number; callers that need another message catch and translate.
#include <functional>
#include <string>
#include <string_view>

namespace orvik {

// Reads the whole file. Throws InOutError(errno) if it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over
// path, so a failed write leaves the old file whole. Throws InOutError(errno) on any failure
// (the temporary file is removed).
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Fault injection for tests: when set, called before each step ("open", "read", "create", "write",
// "sync", "rename") with the path; a non-zero return makes that step fail with that errno.
using FileFaultHook = std::function<int(std::string_view step, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);

}  // namespace orvik
