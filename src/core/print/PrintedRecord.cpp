#include "core/print/PrintedRecord.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/model/CommaText.h"
#include "core/model/TransferList.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace orvik {

std::string PrintedRecordName(std::chrono::year_month_day requestDate) {
    const int year = static_cast<int>(requestDate.year());
    char name[32];
    std::snprintf(name, sizeof name, "%02d%02u%02u.csv", ((year % 100) + 100) % 100,
                  static_cast<unsigned>(requestDate.month()), static_cast<unsigned>(requestDate.day()));
    return name;
}

std::string PrintedRecordText(const TransferList& list) {
    std::string text = Sjis(kTransferTitles) + "\r\n";
    for (const Transfer& transfer : list.Records()) {
        text += JoinCommaText(
            {ShownText(transfer, EntryCompanyName), ShownText(transfer, AmountText), ShownText(transfer, FeeText)});
        text += "\r\n";
    }
    return text;
}

namespace {

// Writes one of the record's files; a failure names it by its bare name, as every message of the
// record does.
void WriteRecordFile(const std::string& path, const std::string& name, std::string_view bytes) {
    try {
        WriteProgramFile(path, bytes);
    } catch (const InOutError& failure) {
        throw InOutError(failure.ErrorCode(), name, FileDeed::Save);
    }
}

}  // namespace

std::string WritePrintedRecord(const TransferList& list, std::chrono::year_month_day requestDate,
                               const std::filesystem::path& folder) {
    // Files are reached in the folder; messages name them by their bare names.
    const std::string name = PrintedRecordName(requestDate);
    const std::string path = (folder / name).string();
    std::string keptName, keptPath;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        // A copy, not a rename or a link: the record stays where other tools look for it until the
        // new one replaces it, and the kept copy is never touched by that replacement. The name is
        // this program's: what lies there is read only as a plain file, never through a link
        // (another user's link would have this user copy a file of theirs into the folder).
        std::string earlier;
        try {
            earlier = ReadProgramFile(path);
        } catch (const InOutError& failure) {
            throw InOutError(failure.ErrorCode(), name, FileDeed::Save);
        }
        const std::string stem = name.substr(0, name.size() - 4);
        for (int number = 1;; ++number) {
            keptName = stem + "-" + std::to_string(number) + ".csv";
            keptPath = (folder / keptName).string();
            if (!std::filesystem::exists(std::filesystem::symlink_status(keptPath, error))) break;
        }
        // Where the earlier record cannot be kept (a folder the user may not write), it is not
        // replaced either.
        try {
            WriteRecordFile(keptPath, keptName, earlier);
        } catch (const InOutError& failure) {
            // A folder the user may not write: the message names the copy that could not be made.
            const int code = failure.ErrorCode();
            if (code == EACCES || code == EPERM || code == EROFS) throw FileCreateError(CannotCreateMessage(keptName));
            throw;
        }
    }
    try {
        WriteRecordFile(path, name, PrintedRecordText(list));
    } catch (...) {
        // The earlier record is still in its place: the copy made for it goes.
        if (!keptPath.empty()) std::filesystem::remove(keptPath, error);
        throw;
    }
    return keptName;
}

}  // namespace orvik
