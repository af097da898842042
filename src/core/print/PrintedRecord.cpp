#include "core/print/PrintedRecord.h"

#include <cstdio>

#include "core/model/CommaText.h"
#include "core/model/Table.h"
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
    std::string text;
    for (int row = 0; !list.RowEmpty(row); ++row) {
        text += JoinCommaText({list.Cell(EntryCompanyName, row), list.Cell(AmountText, row), list.Cell(FeeText, row)});
        text += "\r\n";
    }
    return text;
}

void WritePrintedRecord(const TransferList& list, std::chrono::year_month_day requestDate) {
    WriteFileReplacing(PrintedRecordName(requestDate), PrintedRecordText(list));
}

}  // namespace orvik
