/*
 * Refuses files that go beyond a reader's ReadLimit and shortens texts for messages.
 * ReadFileWithin checks type and size through a descriptor, reads the file, then checks the bytes
 * themselves, since the first check saw only the metadata. The two halves also serve apart:
 * RefuseUnlessWithin before a read, CheckWithinLimit on bytes already in memory. Refusals are
 * thrown as FileRefusedError, which keeps the bare reason beside the full message.
 */
#include "platform/ReadLimit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvik {

namespace {

std::string Bound(std::size_t bytes) {
    // The largest unit that divides the bound exactly is taken, so nothing is rounded: 262144
    // gives "256 KB", 1500 gives "1500 バイト".
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " バイト";
}

// "256 KB を超えています", "100 バイトを超えています".
std::string Over(std::size_t bytes) {
    const std::string bound = Bound(bytes);
    return bound + (bound.ends_with("B") ? " " : "") + "を超えています";
}

std::string TooLarge(const ReadLimit& limit) { return Over(limit.maxBytes); }

// The type and size of the file, seen through a descriptor opened without waiting: a FIFO or a
// device is refused here and never read. A file that cannot be opened throws InOutError, or, when
// openErrors is false, is left to the reader.
void CheckBeforeReading(const std::string& path, const ReadLimit& limit, bool openErrors) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (openErrors) throw InOutError(errno, path, FileDeed::Read);
        return;
    }
    struct stat info {};
    const int result = ::fstat(fd, &info);
    // close may change errno, so the error of fstat is saved first.
    const int error = errno;
    ::close(fd);
    if (result != 0) throw InOutError(error, path, FileDeed::Read);
    if (!S_ISREG(info.st_mode))
        throw FileRefusedError(
            path, S_ISDIR(info.st_mode) ? "フォルダーです" : "通常のファイルではありません（デバイスやパイプなど）");
    if (static_cast<std::uint64_t>(info.st_size) > limit.maxBytes)
        throw FileRefusedError(path, TooLarge(limit) + "（" + std::to_string(info.st_size) + " バイト）");
}

}  // namespace

FileRefusedError::FileRefusedError(const std::string& path, const std::string& reason)
    : FileOpenError("ファイル " + path + " は " + reason + "。このファイルは読み込みません"), reason_(reason) {}

void RefuseUnlessWithin(const std::string& path, const ReadLimit& limit) { CheckBeforeReading(path, limit, false); }

void CheckWithinLimit(const std::string& path, std::string_view bytes, const ReadLimit& limit) {
    if (bytes.size() > limit.maxBytes) throw FileRefusedError(path, TooLarge(limit));
    if (!limit.byteOrderMarkAllowed && bytes.starts_with("\xEF\xBB\xBF"))
        throw FileRefusedError(path, "バイト順マーク (BOM) で始まっています（Shift_JIS のテキストではありません）");
    if (!limit.nulAllowed && std::memchr(bytes.data(), '\0', bytes.size()) != nullptr)
        throw FileRefusedError(path, "NUL バイトを含んでいます（テキストファイルではありません）");
    std::size_t start = 0;
    // Empty input counts as one empty line; "a\n" is one line too, because the break below drops
    // the empty rest.
    for (std::size_t line = 1; start <= bytes.size(); ++line) {
        if (start == bytes.size() && start > 0) break;  // nothing after the last line end
        std::size_t end = limit.crEndsLine ? bytes.find_first_of("\r\n", start) : bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::size_t length = end - start;
        // Where only LF ends a line, the CR of a CR LF is not counted; a CR ending a last line
        // that has no LF is.
        if (!limit.crEndsLine && length > 0 && end < bytes.size() && bytes[end - 1] == '\r') --length;
        if (length > limit.maxLineBytes)
            throw FileRefusedError(
                path, std::to_string(line) + " 行目が " + Over(limit.maxLineBytes) + "（一行が長すぎます）");
        if (line > limit.maxLines)
            throw FileRefusedError(path, std::to_string(limit.maxLines) + " 行を超えています（行が多すぎます）");
        start = end + 1;
        // In "a\r\nb" end is 1 and start becomes 2, the LF; moving on to 3 keeps it from counting
        // as an extra empty line.
        if (limit.crEndsLine && end < bytes.size() && bytes[end] == '\r' && start < bytes.size() &&
            bytes[start] == '\n')
            ++start;  // CR LF is one line break
    }
}

std::string ReadFileWithin(const std::string& path, const ReadLimit& limit, FileStamp* stamp) {
    CheckBeforeReading(path, limit, true);
    std::string bytes = ReadWholeFile(path, stamp);
    CheckWithinLimit(path, bytes, limit);
    return bytes;
}

std::string ShortForMessage(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < utf8.size(); ++characters) {
        // Tested only while bytes remain, so a text of exactly maxCharacters comes back whole,
        // without "…".
        if (characters == maxCharacters) return std::string(utf8.substr(0, at)) + "…";
        // Continuation bytes (10xxxxxx) go with their lead byte, so the cut does not split a UTF-8
        // sequence.
        ++at;
        while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(utf8);
}

std::string ListForMessage(const std::vector<std::string>& items, std::string_view separator, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    // With 12 items and most at 10, ten are joined and "ほか 2 件" follows.
    if (items.size() > most) {
        text += separator;
        text += "ほか " + std::to_string(items.size() - most) + " 件";
    }
    return text;
}

}  // namespace orvik
