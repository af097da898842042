#pragma once
// The settings file orvik.ini: the sender master as one text per line, kept whole in memory as the
// settings buffer. All texts are CP932 bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIO.h"

namespace orvik {

// The lines of the settings file (the sender master fields).
enum SenderField : int {
    SenderCompanyName = 0,
    SenderFurigana = 1,
    SenderAddress = 2,
    PhoneArea = 3,
    PhoneLocal = 4,
    PhoneNumber = 5,
    SameBranchFeeAtOrAbove = 6,
    SameBranchBoundary = 7,
    SameBranchFeeBelow = 8,
    OtherBranchFeeAtOrAbove = 9,
    OtherBranchBoundary = 10,
    OtherBranchFeeBelow = 11,
    OtherInstitutionFeeAtOrAbove = 12,
    OtherInstitutionBoundary = 13,
    OtherInstitutionFeeBelow = 14,
    OwnInstitutionName = 15,
    OwnInstitutionKind = 16,
    OwnBranchName = 17,
    OwnAccountType = 18,
    OwnAccountNumber = 19,
    YearOffset = 20,
    PrintAdjustX = 21,
    PrintAdjustY = 22,
};
inline constexpr int kSenderFieldCount = 23;

// The file's text as lines. A text with k line breaks (CR LF, lone CR, lone LF; LF CR is two)
// has k + 1 lines.
class SettingsBuffer {
public:
    SettingsBuffer() : lines_(1) {}
    static SettingsBuffer FromText(std::string_view bytes);
    static SettingsBuffer EmptyLines(int count);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The line's text, or the empty text when there is no such line.
    const std::string& Line(int index) const;
    // Replaces an existing line; returns false (and changes nothing) when the line does not exist.
    bool Replace(int index, std::string text);
    // The lines joined with CR LF.
    std::string WholeText() const;

private:
    std::vector<std::string> lines_;
};

class Settings {
public:
    // The buffer starts as 23 empty lines, so that a sender master can be entered and saved even
    // when no file could be read.
    explicit Settings(std::string path = "orvik.ini");

    // Reads the file into the buffer. Throws FileOpenError ("ファイル orvik.ini は開けません")
    // and leaves the buffer as it was when the file cannot be read. Clears SettingsModified.
    void LoadSettings();
    // The file's stamp now, when someone else wrote it since this program last read or wrote it;
    // nullopt when it is as it was (or gone, or never read).
    std::optional<FileStamp> ChangedOnDisk() const;
    // Reads the file again without losing an edit: a line changed in the buffer since the last
    // read or write keeps the buffer's text, every other line takes the file's. SettingsModified
    // stays as it is. Throws FileOpenError as LoadSettings. Returns whether the file's text differs
    // from the text last read or written (a file merely touched does not).
    bool MergeFromDisk();
    // Replaces the line and sets SettingsModified, both only when the line exists.
    bool StoreSetting(int line, std::string text);
    // Writes the buffer's whole text to the file (through a temporary file and rename).
    // Throws FileCreateError ("ファイル orvik.ini を作成できません"); the old file stays whole.
    void SaveSettings();

    bool SettingsModified() const { return modified_; }
    void ClearModified() { modified_ = false; }
    // Drops the edits: the buffer as the last load left it (as it started when no load read the
    // file), the flag clear.
    void DiscardEdits();

    // A sender master field: the buffer's line of that number (empty when missing). Line 16 is
    // the stored text of the own institution's kind.
    const std::string& Field(SenderField field) const { return buffer_.Line(field); }
    const SettingsBuffer& Buffer() const { return buffer_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    SettingsBuffer buffer_;
    SettingsBuffer loaded_;  // the buffer as the last load left it
    bool modified_ = false;
    // The file as last read or written, and its stamp then.
    SettingsBuffer base_;
    std::optional<FileStamp> stamp_;
};

}  // namespace orvik
