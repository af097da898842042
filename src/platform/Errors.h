#pragma once
// The run-time error kinds of the program and their Japanese messages. Messages are UTF-8
// (they are shown in message boxes); a CP932 text named in a message is converted for display.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvik {

// Base of every error that ends a command and is shown in the stop-icon error box.
class OrvikError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Name of the error kind ("EConvertError", "EInOutError", ...).
    virtual const char* KindName() const noexcept = 0;
};

// A text that is not a number: "'%s' は整数ではありません" / "'%s' は浮動小数点数ではありません".
class ConvertError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EConvertError"; }
};

// A file that cannot be opened for reading by name: "ファイル %s は開けません".
class FileOpenError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EFOpenError"; }
};

// A file that cannot be created or written: "ファイル %s を作成できません".
class FileCreateError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EFCreateError"; }
};

// What was being done with a file when it failed: the message says what became of the data.
enum class FileDeed { Read, Save };

// An input/output failure with the system's error number; message from InOutMessage, or, when
// the file is known, from FileErrorMessage.
class InOutError : public OrvikError {
public:
    explicit InOutError(int osErrno);
    InOutError(int osErrno, std::string fileName, FileDeed deed);
    const char* KindName() const noexcept override { return "EInOutError"; }
    int ErrorCode() const noexcept { return code_; }
    // The file the failure is about, "" when not known.
    const std::string& FileName() const noexcept { return file_; }

private:
    int code_;
    std::string file_;
};

// A printer that cannot be opened or fails while printing.
class PrinterError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EPrinter"; }
};

// A setting outside the range the program works with (an adjustment edited by hand in the
// settings file): the message says which and where to change it.
class RangeError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "ERangeError"; }
};

// The messages, built from a CP932 text (converted for display).
std::string NotIntegerMessage(std::string_view cp932Text);
std::string NotFloatMessage(std::string_view cp932Text);
std::string CannotOpenMessage(std::string_view fileName);    // fileName as on disk (UTF-8)
std::string CannotCreateMessage(std::string_view fileName);  // fileName as on disk (UTF-8)

// The file error table of the recipient master file, from an OS error number (errno):
// ENOENT -> "ファイルが見つかりません", ENAMETOOLONG/EINVAL/ENOTDIR/EISDIR -> "不正なファイル名です",
// EMFILE/ENFILE -> "オープンしたファイルが多すぎます", EACCES/EPERM/EROFS -> "ファイルへのアクセスが拒否されました",
// ENOSPC/EDQUOT -> "ディスクがいっぱいです", anything else "I/O エラー (%d)".
std::string InOutMessage(int osErrno);

// The message of a failure with a named file: the reason (the table above, made precise where
// it is vague: a folder, a device or FIFO, a symbolic link at a name this program chose) and what
// became of the data: "ディスクがいっぱいです。\rファイル X は保存されていません" for a save,
// "... は読み込まれていません" for a read.
std::string FileErrorMessage(int osErrno, std::string_view fileName, FileDeed deed);
// The reason alone: "ディスクがいっぱいです", "不正なファイル名です（フォルダです）", ...
std::string FileProblemText(int osErrno);

// The text of the error box: the message, with "." added when its last character sorts after "."
// (every double-byte character does).
std::string ErrorBoxText(std::string_view utf8Message);

// The program's title: the program file's name (without folders) up to its first ".", every
// character after the first lower-cased, the first unchanged.
std::string ProgramTitle(std::string_view programPath);

// Locale-independent number reading. Integers: optional sign and decimal digits in the signed
// 32-bit range, nothing else (no blanks, no separators). Floats: optional sign, digits with an
// optional "." and fraction, optional exponent. Anything else throws ConvertError with the message
// naming the text.
std::int32_t StrToInt(std::string_view cp932Text);
long double StrToFloat(std::string_view cp932Text);

}  // namespace orvik
