/*
 * Opens, saves, keeps and restores the transfer list. Each way of opening parses the bytes first
 * and then goes through Apply, which may load the master file the list names, and PutTransfers,
 * which matches the transfers to master rows and works out their fees anew. The commands listen to
 * the transfer list and write a kept copy when it reports a change. Finish writes the finished
 * copy and then removes the kept one, so a kept copy still there at the next start is what
 * OfferRestore offers back.
 */
#include "core/list/ListFileCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/AppState.h"
#include "core/model/CodeTables.h"
#include "core/model/Limits.h"
#include "core/model/Money.h"
#include "core/model/Table.h"
#include "core/recipients/RecipientFileCommands.h"
#include "core/transfer/EntryCommands.h"
#include "core/transfer/Fees.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

// The master's column titles, for saying which fields differ (columns 1-6).
constexpr const char* kFieldNames[] = {"会社名", "フリガナ", "振込先行名", "行種類", "支店名", "口座種類", "口座番号"};

// The money text is CP932, while the notes it goes into are UTF-8.
std::string Money(Yen value) { return Cp932ToUtf8(CurrencyText(value)); }

// Returns the first row whose name has the same bytes. 0 can mean "none" because row 0 holds the
// titles.
int FindPayee(const AppState& state, const std::string& name) {
    for (int row = 1; row <= state.MasterCount; ++row)
        if (state.RecipientMaster.Cell(CompanyName, row) == name) return row;
    return 0;
}

// The separator goes in only once the text holds something: A and B with "・" give "A・B", and no
// parts give an empty text.
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// Why the registration dialog would not have taken the payee's fields: a field that is not CP932
// text or holds a control character, a kind or account type that is not one of its choices, no
// company name. Empty when it would have.
std::string RegistrationFault(const std::array<std::string, 7>& payee) {
    // The name is what a transfer is matched to a master row by, so it is required before the
    // other fields are looked at.
    if (payee[CompanyName].empty()) return "会社名がありません";
    for (int column = 0; column < 7; ++column) {
        const std::string& field = payee[static_cast<std::size_t>(column)];
        std::vector<std::string> odd;
        Cp932ToUtf8(field, &odd);
        bool control = false;
        // The byte is compared as unsigned: where char is signed, a CP932 byte such as 0x8B would
        // be negative and pass for a control character.
        for (const char byte : field) control = control || static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
        if (!odd.empty() || control) return std::string(kFieldNames[column]) + "に使えない文字があります";
    }
    // An empty kind or account type is accepted; a filled one must be among the choices.
    if (!payee[InstitutionKind].empty() && !KindIndex(payee[InstitutionKind]))
        return "行種類「" + ShortForMessage(Cp932ToUtf8(payee[InstitutionKind])) + "」は選べる行種類ではありません";
    if (!payee[AccountType].empty() && !TypeIndex(payee[AccountType]))
        return "口座種類「" + ShortForMessage(Cp932ToUtf8(payee[AccountType])) + "」は選べる口座種類ではありません";
    return {};
}

// The kept copy in the working folder (messages name it by its bare name).
std::string KeptListPath(const AppState& state) {
    // With an empty working folder this is the bare file name, which lies in the current folder.
    return (std::filesystem::path(state.WorkingFolder) / KeptListFileName).string();
}

std::string FinishedListPath(const AppState& state) {
    return (std::filesystem::path(state.WorkingFolder) / FinishedListFileName).string();
}

}  // namespace

void KeepTransferList(const AppState& state) {
    // The name is this program's and the list this user's: never written through a link, nor into
    // another user's file.
    WriteProgramFile(KeptListPath(state), TransferListText(TransferListOf(state)), true);
}

// Works in two passes: the first only reads the state and builds a plan, the second fills master
// rows and replaces the list. Transfers that cannot be taken are left out with a note, and the
// others keep their order.
ListOpenReport PutTransfers(AppState& state, const TransferListData& data) {
    // The transfer pointer refers into data, so a plan is valid only as long as data is. For a
    // payee to be registered again, masterRow is a row that stays unfilled until the second pass.
    struct Planned {
        const ListedTransfer* transfer;
        int masterRow;
        bool registerAgain;
        EntryResult result;
    };
    ListOpenReport report;
    std::vector<Planned> plan;
    Table& master = state.RecipientMaster;
    // The next free row, counting the registrations planned so far; MasterCount itself moves only
    // in the second pass. With 2 payees in the master, the first new one is planned for row 3 and
    // the next for row 4.
    int nextRow = state.MasterCount + 1;
    // Holds one new payee at a time in row 1, so that its class can be chosen from a table row
    // without touching the master.
    Table scratch(7, 2);
    // The class of each transfer is decided as the entry dialog decides it.
    const ZenginCodes* codes = CodesForFees(state.ZenginCodesFile);

    // Everything is worked out first: a fee table that cannot be read changes nothing.
    for (const ListedTransfer& transfer : data.transfers) {
        std::vector<std::string> notes;
        Planned planned{&transfer, FindPayee(state, transfer.payee[CompanyName]), false, {}};
        ClassChoice choice{};
        if (planned.masterRow > 0) {
            std::vector<std::string> differing;
            // Starts at column 1, since column 0 is the name that found the row.
            for (int column = 1; column < 7; ++column)
                if (master.Cell(column, planned.masterRow) != transfer.payee[static_cast<std::size_t>(column)])
                    differing.push_back(kFieldNames[column]);
            if (!differing.empty())
                notes.push_back("振込先マスターと" + Joined(differing, "・") +
                                "が違います（振込先マスターの内容で振り込みます）");
            choice = ChooseDestinationClass(master, planned.masterRow, state.Sender, codes);
        } else if (const std::string fault = RegistrationFault(transfer.payee); !fault.empty()) {
            notes.push_back("振込先マスターになく、振込先マスターに登録できる内容でないため、外しました（" + fault +
                            "）");
            report.notes.push_back("「" + ShortForMessage(Cp932ToUtf8(transfer.payee[CompanyName])) +
                                   "」: " + Joined(notes, "。"));
            // Skips the shared note at the end of the loop, so this branch has added its own. The
            // payee takes no master row.
            continue;
        } else if (nextRow > kMaxPayees) {
            // nextRow counts the payees already planned here, so the limit holds for the master as
            // the second pass will leave it.
            notes.push_back("振込先マスターになく、振込先マスターが一杯で登録できないため、外しました");
            report.notes.push_back("「" + ShortForMessage(Cp932ToUtf8(transfer.payee[CompanyName])) +
                                   "」: " + Joined(notes, "。"));
            continue;
        } else {
            for (int column = 0; column < 7; ++column)
                scratch.SetCell(column, 1, transfer.payee[static_cast<std::size_t>(column)]);
            choice = ChooseDestinationClass(scratch, 1, state.Sender, codes);
            planned.masterRow = nextRow;
            planned.registerAgain = true;
            notes.push_back("振込先マスターにないため、一覧の内容で振込先マスターに登録し直しました");
        }
        // The typed amount and the bearer are the inputs. The fee and net amount from the file
        // serve only for the comparison below.
        planned.result = ComputeEntry(transfer.typedAmount, transfer.bearer, choice.parameters);
        if (planned.result.negative) {
            notes.push_back("今の手数料では振込金額がマイナスになるため、外しました");
        } else {
            if (planned.result.EntryFee != transfer.fee)
                notes.push_back("手数料 " + Money(transfer.fee) + " → " + Money(planned.result.EntryFee));
            if (planned.result.EntryAmount != transfer.net)
                notes.push_back("振込金額 " + Money(transfer.net) + " → " + Money(planned.result.EntryAmount));
            // The row is taken only here. If the payee planned for row 3 is left out for a
            // negative amount, the next new payee gets row 3 and no gap appears.
            if (planned.registerAgain) ++nextRow;
            plan.push_back(planned);
        }
        if (!notes.empty())
            report.notes.push_back("「" + ShortForMessage(Cp932ToUtf8(transfer.payee[CompanyName])) +
                                   "」: " + Joined(notes, "、"));
    }

    // Rows are filled in the order they were planned, so MasterCount rises in step with masterRow.
    for (const Planned& planned : plan) {
        if (!planned.registerAgain) continue;
        for (int column = 0; column < 7; ++column)
            master.SetCell(column, planned.masterRow, planned.transfer->payee[static_cast<std::size_t>(column)]);
        ++state.MasterCount;
        state.MasterChanged = true;
    }
    // This needs the new rows filled already: the payee fields are taken from the master for every
    // transfer, which is how the master wins where the file differs.
    std::vector<Transfer> transfers;
    for (const Planned& planned : plan) {
        Transfer transfer = *planned.transfer;
        for (int column = 0; column < 7; ++column)
            transfer.payee[static_cast<std::size_t>(column)] = master.Cell(column, planned.masterRow);
        transfer.net = planned.result.EntryAmount;
        transfer.fee = planned.result.EntryFee;
        transfers.push_back(std::move(transfer));
    }
    state.Transfers.Assign(std::move(transfers));
    return report;
}

// The callback captures this, so the object must stay where it is while it listens. The state, the
// dialogs and the master commands are held by reference and must outlive it.
ListFileCommands::ListFileCommands(AppState& state, Dialogs& dialogs, MainView view,
                                   RecipientFileCommands& masterCommands)
    : state_(state),
      dialogs_(dialogs),
      view_(std::move(view)),
      masterCommands_(masterCommands),
      keeping_(state.Transfers.Listen([this] { Keep(); })) {}

void ListFileCommands::ShowMasterCount() { view_.SetMasterPanel(4, MasterCountText(state_.MasterCount)); }

// Returns whether there was anything to note, a master that would not open included. Open uses the
// result directly as the unsaved flag.
bool ListFileCommands::Apply(const std::string& path, const TransferListData& data, const char* openedText) {
    std::vector<std::string> notes;
    // A master that already holds data stays, even when the list names another file.
    if (!state_.RecipientMaster.HoldsData() && !data.masterFile.empty()) {
        std::filesystem::path masterPath(data.masterFile);
        // A relative name is taken from the list's own folder: /data/june.orl naming master.txt
        // gives /data/master.txt.
        if (masterPath.is_relative()) masterPath = std::filesystem::path(path).parent_path() / masterPath;
        // A master that cannot be opened does not stop the list: the payees are then looked up in
        // the master as it stands.
        try {
            masterCommands_.OpenPath(masterPath.string());
        } catch (const InOutError& error) {
            // One line in the list of notes: the reason, the file is named already.
            notes.push_back("振込先マスター「" + masterPath.string() + "」を開けませんでした（" +
                            FileProblemText(error.ErrorCode()) + "）");
        } catch (const OrvikError& error) {
            notes.push_back("振込先マスター「" + ShortForMessage(masterPath.string(), 200) + "」を開けませんでした（" +
                            error.what() + "）");
        }
    }
    // Must come after the master is loaded, or payees in that file would count as missing and be
    // registered again.
    const ListOpenReport report = PutTransfers(state_, data);
    notes.insert(notes.end(), report.notes.begin(), report.notes.end());
    ShowMasterCount();
    std::string text = openedText;
    if (!notes.empty()) text += "\r\r次の振込は一覧のファイルと違います。\r" + ListForMessage(notes, "\r");
    // Without notes no box appears; openedText is seen only as the heading above them.
    if (!notes.empty()) dialogs_.Information(text);
    return !notes.empty();
}

// Reports a lasting failure once instead of at each change: the same error code twice in a row
// throws the first time and is silent the second. A different code throws again, and a successful
// write resets the memory to 0.
void ListFileCommands::Keep() {
    try {
        KeepTransferList(state_);
        keepFailure_ = 0;
    } catch (const InOutError& error) {
        if (error.ErrorCode() == keepFailure_) return;
        keepFailure_ = error.ErrorCode();
        throw;
    }
}

void ListFileCommands::Open() {
    if (!MayReplaceList()) return;
    view_.SetMainPanel(0, "振込一覧を開く");
    view_.SetMainPanel(1, "振込一覧を選択して下さい。");
    const auto chosen = dialogs_.OpenFileDialog({ListFileFilter, ListFileExt, name_});
    if (!chosen) return;
    // A read error is not caught here and ends the command; only a parse failure gets its own
    // warning below.
    const std::string bytes = ReadFileWithin(*chosen, kTransferListLimit);
    TransferListData data;
    try {
        // Parsing into a local value comes before any change, so an unreadable file leaves the
        // list and name_ as they were.
        data = ParseTransferList(bytes);
    } catch (const ListFileError& error) {
        dialogs_.Warning("「" + *chosen + "」は振込一覧として読めません。何も変えていません。\r" + error.what());
        return;
    }
    name_ = *chosen;
    // A list that came out as the file holds it is saved work; one that changed is not.
    state_.ListUnsaved = Apply(*chosen, data, "振込一覧を開きました。");
    view_.SetMainPanel(1, std::filesystem::path(*chosen).filename().string());
}

void ListFileCommands::Save() {
    if (state_.Transfers.Count() == 0) {
        dialogs_.Warning("保存する振込が有りません");
        return;
    }
    FileDialogRequest request{ListFileFilter, ListFileExt, name_};
    request.confirmOverwrite = true;
    const auto chosen = dialogs_.SaveFileDialog(request);
    if (!chosen) return;
    // The name and the flag change only after this returns, so a save that throws leaves the list
    // marked unsaved.
    WriteFileReplacing(*chosen, TransferListText(TransferListOf(state_)));
    name_ = *chosen;
    state_.ListUnsaved = false;
    view_.SetMainPanel(0, "振込一覧を保存");
    view_.SetMainPanel(1, std::filesystem::path(*chosen).filename().string());
}

// Returns nothing when the file is absent, refused or unreadable. Each of these is told to the
// user, except an absent file when missingText is null.
std::optional<TransferListData> ListFileCommands::ReadOwnList(const std::string& path, const std::string& cannot,
                                                              const char* missingText) {
    // Only this user's own plain file is read: a link or another user's file under the name
    // (a shared folder) is named and left alone; a file past the list's limit is refused unread.
    std::string bytes;
    try {
        RefuseUnlessWithin(path, kTransferListLimit);
        bytes = ReadProgramFile(path, true);
        // The limit is checked again on the bytes read, because the file can grow after the first
        // check.
        CheckWithinLimit(path, bytes, kTransferListLimit);
    } catch (const FileRefusedError& refused) {
        dialogs_.Warning(cannot + refused.what());
        return std::nullopt;
    } catch (const InOutError& problem) {
        if (problem.ErrorCode() == ENOENT) {
            if (missingText) dialogs_.Information(missingText);
            return std::nullopt;
        }
        dialogs_.Warning(cannot + FileProblemText(problem.ErrorCode()) +
                         (problem.ErrorCode() == EPERM ? "（他の利用者のファイルです）" : ""));
        return std::nullopt;
    }
    try {
        return ParseTransferList(bytes);
    } catch (const ListFileError& problem) {
        dialogs_.Warning(cannot + problem.what());
        return std::nullopt;
    }
}

// Asks only when transfers would be lost, with No as the default, so that a hasty Enter keeps the
// list.
bool ListFileCommands::MayReplaceList() {
    if (!state_.ListUnsaved || state_.Transfers.Count() == 0) return true;
    const std::string question =
        "振込一覧（" + std::to_string(state_.Transfers.Count()) +
        "件）が保存されていません\r振込一覧を開くと、今の振込一覧は破棄されます。宜しいですか？";
    return dialogs_.Warning(question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

// Replaces the list without asking MayReplaceList, so it belongs at the start, before anything is
// entered. Declining leaves the kept copy in place until a later change overwrites it.
void ListFileCommands::OfferRestore() {
    const std::string kept = KeptListPath(state_);
    const std::optional<TransferListData> data = ReadOwnList(
        kept, std::string("前回終了時の振込一覧（") + KeptListFileName + "）が読めないため、復元しません。\r", nullptr);
    if (!data || data->transfers.empty()) return;
    const std::string question =
        "前回終了時の振込一覧（" + std::to_string(data->transfers.size()) + "件）を復元しますか？";
    if (dialogs_.Information(question, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes) return;
    Apply(kept, *data, "前回終了時の振込一覧を復元しました。");
    // Set whatever Apply returned: nothing in the kept copy's use here tells whether the list had
    // been saved or printed.
    state_.ListUnsaved = true;
}

// The finished copy is written before the kept one is removed, so that a failure in between still
// leaves a copy.
void ListFileCommands::Finish() {
    try {
        WriteProgramFile(FinishedListPath(state_), TransferListText(TransferListOf(state_)), true);
    } catch (const InOutError&) {
        return;  // the kept copy stays and is offered at the next start
    }
    // Only this user's own plain file goes: whatever else lies under the name is not ours to remove.
    const std::string kept = KeptListPath(state_);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails the regular-file test instead of
    // being judged by its target.
    if (::lstat(kept.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        ::unlink(kept.c_str());
}

// Unlike Open, this leaves name_ alone, so the next save does not propose the finished copy's
// name.
void ListFileCommands::OpenFinished() {
    if (!MayReplaceList()) return;
    const std::string path = FinishedListPath(state_);
    const std::optional<TransferListData> data =
        ReadOwnList(path, std::string("前回終了時の振込一覧（") + FinishedListFileName + "）が読めません。\r",
                    "前回終了時の振込一覧はありません。");
    if (!data) return;
    Apply(path, *data, "前回終了時の振込一覧を開きました。");
    // The clerk may have quit without saving it: it is not saved work until saved or printed.
    state_.ListUnsaved = state_.Transfers.Count() > 0;
    view_.SetMainPanel(0, "前回終了時の振込一覧を開く");
    view_.SetMainPanel(1, FinishedListFileName);
}

}  // namespace orvik
