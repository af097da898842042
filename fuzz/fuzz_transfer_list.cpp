// Any bytes as a transfer list file (a saved .orl or the kept copy), through what opening one does:
// the reader's limit, the parser, then putting the transfers into a state that holds a master and
// a fee table. Nothing may crash or hang; a list that reads must hold CP932 text only, be written
// back to bytes that read back the same, and never leave a master row that is not CP932 text or
// more payees or transfers than a request holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/list/ListFileCommands.h"
#include "core/list/TransferListFile.h"
#include "core/model/Limits.h"
#include "core/model/Table.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/ReadLimit.h"

namespace {

bool IsCp932Text(std::string_view text) {
    std::vector<std::string> odd;
    orvik::Cp932ToUtf8(text, &odd);
    return odd.empty();
}

// A state as the window has it when a list is opened: a master of two payees and a fee table.
void Prepare(orvik::AppState& state) {
    using namespace orvik;
    const std::array<const char*, 7> payees[] = {{"安田商事", "ﾔｽﾀﾞ", "なにわ", "銀行", "本店", "普通", "1111111"},
                                                 {"坂井工業", "ｻｶｲ", "みなと", "信金", "北", "当座", "2222222"}};
    for (const auto& payee : payees) {
        ++state.MasterCount;
        for (int column = 0; column < 7; ++column)
            state.RecipientMaster.SetCell(column, state.MasterCount, Sjis(payee[static_cast<std::size_t>(column)]));
    }
    state.Sender.StoreSetting(OwnInstitutionName, Sjis("みなと"));
    state.Sender.StoreSetting(OwnInstitutionKind, Sjis("銀行"));
    state.Sender.StoreSetting(OwnBranchName, Sjis("本店"));
    for (int field : {SameBranchFeeBelow, OtherBranchFeeBelow, OtherInstitutionFeeBelow})
        state.Sender.StoreSetting(field, "330");
    for (int field : {SameBranchFeeAtOrAbove, OtherBranchFeeAtOrAbove, OtherInstitutionFeeAtOrAbove})
        state.Sender.StoreSetting(field, "550");
    for (int field : {SameBranchBoundary, OtherBranchBoundary, OtherInstitutionBoundary})
        state.Sender.StoreSetting(field, "30000");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvik;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TransferListData list;
    try {
        CheckWithinLimit("fuzz.orl", bytes, kTransferListLimit);
        list = ParseTransferList(bytes);
    } catch (const FileRefusedError&) {
        return 0;
    } catch (const ListFileError& error) {
        if (error.Line() < 1) std::abort();
        return 0;
    }

    if (list.transfers.size() > static_cast<std::size_t>(kMaxTransfers)) std::abort();
    for (const ListedTransfer& transfer : list.transfers)
        for (const std::string& field : transfer.payee)
            if (!IsCp932Text(field)) std::abort();
    const std::string written = TransferListText(list);
    if (!IsCp932Text(written)) std::abort();
    if (!(ParseTransferList(written) == list)) std::abort();

    AppState state;
    Prepare(state);
    PutTransfers(state, list);
    if (state.MasterCount > kMaxPayees || state.Transfers.Count() > kMaxTransfers) std::abort();
    for (int row = 1; row <= state.MasterCount; ++row)
        for (int column = 0; column < 7; ++column)
            if (!IsCp932Text(state.RecipientMaster.Cell(column, row))) std::abort();
    return 0;
}
