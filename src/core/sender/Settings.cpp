/*
 * Turns the settings file's bytes into lines, holds the edits made to them and writes them back
 * joined with CR LF. Three copies of the lines work together: buffer_ takes the edits, loaded_ is
 * what DiscardEdits goes back to, and base_ is the text last read or written, against which
 * MergeFromDisk tells an edited line from an untouched one. A load sets all three, a save only
 * base_.
 */
#include "core/sender/Settings.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

const std::string& EmptyText() {
    // Static, because Line returns a reference that must outlive the call.
    static const std::string empty;
    return empty;
}

}  // namespace

SettingsBuffer SettingsBuffer::FromText(std::string_view bytes) {
    SettingsBuffer buffer;
    // A new buffer already holds one line, which would otherwise come before the file's first.
    buffer.lines_.clear();
    std::string line;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const char byte = bytes[pos];
        if (byte == '\r') {
            buffer.lines_.push_back(std::move(line));
            line.clear();
            if (pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;  // CR LF is one break
        } else if (byte == '\n') {
            buffer.lines_.push_back(std::move(line));
            line.clear();
        } else {
            line += byte;
        }
    }
    // Runs even when line is empty: "a\r\n" gives "a" and "", and empty input gives one empty
    // line.
    buffer.lines_.push_back(std::move(line));
    return buffer;
}

SettingsBuffer SettingsBuffer::EmptyLines(int count) {
    SettingsBuffer buffer;
    buffer.lines_.assign(static_cast<std::size_t>(count > 1 ? count : 1), std::string());
    return buffer;
}

const std::string& SettingsBuffer::Line(int index) const {
    if (index < 0 || index >= LineCount()) return EmptyText();
    return lines_[static_cast<std::size_t>(index)];
}

bool SettingsBuffer::Replace(int index, std::string text) {
    if (index < 0 || index >= LineCount()) return false;
    lines_[static_cast<std::size_t>(index)] = std::move(text);
    return true;
}

std::string SettingsBuffer::WholeText() const {
    std::size_t size = 0;
    for (const auto& line : lines_) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines_[i];
    }
    return text;
}

// loaded_ copies buffer_, so buffer_ must stay declared before it.
Settings::Settings(std::string path)
    : path_(std::move(path)), buffer_(SettingsBuffer::EmptyLines(kSenderFieldCount)), loaded_(buffer_) {}

void Settings::LoadSettings() {
    std::string bytes;
    FileStamp stamp;
    try {
        bytes = ReadFileWithin(path_, kSettingsFileLimit, &stamp);
    } catch (const InOutError&) {
        throw FileOpenError(CannotOpenMessage(path_));
    }
    // Reached only after a successful read, so a failure leaves buffers, stamp and flag untouched.
    buffer_ = SettingsBuffer::FromText(bytes);
    base_ = buffer_;
    stamp_ = stamp;
    loaded_ = buffer_;
    modified_ = false;
}

void Settings::DiscardEdits() {
    buffer_ = loaded_;
    modified_ = false;
}

std::optional<FileStamp> Settings::ChangedOnDisk() const {
    if (!stamp_) return std::nullopt;
    return ChangedSince(path_, *stamp_);
}

bool Settings::MergeFromDisk() {
    // Copied first, because LoadSettings overwrites all three.
    const bool modified = modified_;
    const SettingsBuffer edited = buffer_;
    const SettingsBuffer before = base_;
    LoadSettings();
    for (int line = 0; line < edited.LineCount(); ++line) {
        // Lines beyond the old base count as edited; before any load or save, base_ has just one
        // line.
        if (line >= before.LineCount() || edited.Line(line) != before.Line(line))
            buffer_.Replace(line, edited.Line(line));
    }
    modified_ = modified;
    // Compares joined lines, so a change of line-end style alone gives false.
    return base_.WholeText() != before.WholeText();
}

bool Settings::StoreSetting(int line, std::string text) {
    if (!buffer_.Replace(line, std::move(text))) return false;
    modified_ = true;
    return true;
}

void Settings::SaveSettings() {
    FileStamp stamp;
    try {
        WriteFileReplacing(path_, buffer_.WholeText(), &stamp);
    } catch (const InOutError&) {
        throw FileCreateError(CannotCreateMessage(path_));
    }
    // modified_ stays set here; RunSenderClose clears it after the save.
    base_ = buffer_;
    stamp_ = stamp;
}

}  // namespace orvik
