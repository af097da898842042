/*
 * Decides whether a transfer stays in the sender's branch, goes to another branch or to another
 * institution, and works out its fee and net amount. ChooseDestinationClass takes both places from
 * the settings and the payee row, lets DecideDestination compare them, and reads the three fee
 * texts of the resulting class. ComputeEntry later applies those values to an amount. Bank codes
 * are preferred over names, but only where both sides resolve, so a code is never compared with a
 * name.
 */
#include "core/transfer/Fees.h"

#include <cstdint>
#include <vector>

#include "core/model/Table.h"
#include "core/sender/Settings.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"

namespace orvik {

std::string DestinationClassText(DestinationClass destinationClass) {
    switch (destinationClass) {
        case DestinationClass::SameBranch:
            return "自店宛";
        case DestinationClass::OtherBranch:
            return "他店宛";
        case DestinationClass::OtherInstitution:
            break;
    }
    return "他行宛";
}

namespace {

struct FeeLines {
    SenderField atOrAbove;
    SenderField boundary;
    SenderField below;
};

// Names the three settings that belong to a class, so that the reading code is the same for all
// classes.
FeeLines LinesOf(DestinationClass destinationClass) {
    switch (destinationClass) {
        case DestinationClass::SameBranch:
            return {SameBranchFeeAtOrAbove, SameBranchBoundary, SameBranchFeeBelow};
        case DestinationClass::OtherBranch:
            return {OtherBranchFeeAtOrAbove, OtherBranchBoundary, OtherBranchFeeBelow};
        case DestinationClass::OtherInstitution:
            break;
    }
    return {OtherInstitutionFeeAtOrAbove, OtherInstitutionBoundary, OtherInstitutionFeeBelow};
}

// The institution's name for comparing: widths folded, a trailing word of its own kind dropped.
std::string InstitutionKey(const BankPlace& place) {
    const std::string folded = FoldWidth(place.name);
    for (const auto& [kind, words] : InstitutionKindWords()) {
        // Only words of the place's own kind are dropped. A name that ends in another kind's word
        // keeps it, and a kind without an entry in the table keeps the whole folded name.
        if (place.kind != kind) continue;
        for (const std::string& word : words)
            if (auto dropped = WithoutSuffix(folded, word)) return *dropped;
    }
    return folded;
}

std::string BranchKey(std::string_view branch) {
    const std::string folded = FoldWidth(branch);
    // "本町支店" and "本町" give the same key.
    return WithoutSuffix(folded, Sjis("支店")).value_or(folded);
}

// Several candidates count as unresolved, just as none does: an ambiguous name must not decide the
// class by code.
const ZenginBank* Resolved(const ZenginCodes* codes, const BankPlace& place) {
    if (!codes) return nullptr;
    const BankMatch match = codes->ResolveBank(place.name, place.kind);
    return match.result == Resolution::Found ? match.bank : nullptr;
}

const ZenginBranch* Resolved(const ZenginBank& bank, std::string_view branch) {
    const BranchMatch match = ZenginCodes::ResolveBranch(bank, branch);
    return match.result == Resolution::Found ? match.branch : nullptr;
}

}  // namespace

DestinationDecision DecideDestination(const BankPlace& sender, const BankPlace& payee, const ZenginCodes* codes) {
    const ZenginBank* senderBank = Resolved(codes, sender);
    const ZenginBank* payeeBank = Resolved(codes, payee);
    // One resolved bank is not enough; the comparison then falls to the names of both.
    if (senderBank && payeeBank) {
        if (senderBank->code != payeeBank->code) return {DestinationClass::OtherInstitution, "別の銀行"};
        const ZenginBranch* senderBranch = Resolved(*senderBank, sender.branch);
        const ZenginBranch* payeeBranch = Resolved(*payeeBank, payee.branch);
        // The same rule holds one level down: if either branch is unresolved, both are compared by
        // name, although the bank was settled by code.
        const bool sameBranch = senderBranch && payeeBranch ? senderBranch->code == payeeBranch->code
                                                            : BranchKey(sender.branch) == BranchKey(payee.branch);
        if (sameBranch) return {DestinationClass::SameBranch, "同じ銀行の同じ支店"};
        return {DestinationClass::OtherBranch, "同じ銀行の別の支店"};
    }
    // The kinds are compared exactly as written, only the names through their keys. Branch names
    // count only after the institutions agree, since different banks can have branches of the same
    // name.
    if (sender.kind != payee.kind || InstitutionKey(sender) != InstitutionKey(payee))
        return {DestinationClass::OtherInstitution, "銀行名か種類が違う"};
    if (BranchKey(sender.branch) == BranchKey(payee.branch))
        return {DestinationClass::SameBranch, "銀行名と支店名が同じ"};
    return {DestinationClass::OtherBranch, "銀行名が同じで支店名が違う"};
}

ClassChoice ChooseDestinationClass(const Table& recipientMaster, int row, const Settings& settings,
                                   const ZenginCodes* codes) {
    const BankPlace sender{settings.Field(OwnInstitutionName), settings.Field(OwnInstitutionKind),
                           settings.Field(OwnBranchName)};
    const BankPlace payee{recipientMaster.Cell(InstitutionName, row), recipientMaster.Cell(InstitutionKind, row),
                          recipientMaster.Cell(BranchName, row)};
    DestinationDecision decision = DecideDestination(sender, payee, codes);
    ClassChoice choice{decision.destinationClass, {}, std::move(decision.reason)};

    // Only this class's texts are read, fee below first, then fee at or above with fee below
    // again, then the boundary; the first text that is not a whole number stops the choice.
    const FeeLines lines = LinesOf(choice.destinationClass);
    // StrToInt throws on a text that is not a whole number. The choice is still local here, so the
    // caller gets all the fee values or none.
    const std::int32_t below = StrToInt(settings.Field(lines.below));
    choice.parameters.BaseFee = below;
    const std::int32_t atOrAbove = StrToInt(settings.Field(lines.atOrAbove));
    const std::int32_t belowAgain = StrToInt(settings.Field(lines.below));
    // Two 32-bit fees never overflow the 64-bit difference.
    choice.parameters.FeeStep = static_cast<Yen>(atOrAbove) - belowAgain;
    choice.parameters.FeeBoundary = StrToInt(settings.Field(lines.boundary));
    return choice;
}

// With fees of 440 below and 660 at or above a boundary of 30000, BaseFee is 440, FeeStep 220 and
// the higher fee 660. The cases below use these figures.
EntryResult ComputeEntry(Yen amount, int bearer, const FeeParameters& parameters) {
    // Whole yen throughout: every sum, difference and comparison is exact.
    const Yen base = parameters.BaseFee;
    const Yen higher = base + parameters.FeeStep;
    const Yen boundary = parameters.FeeBoundary;

    EntryResult result;
    result.EntryAmount = amount;
    result.EntryFee = base;
    switch (bearer) {
        case PayeeBears:
            // The boundary is tested against what would remain after the lower fee: 30439 gives
            // 29999 and the fee 440. A base fee of 0 means no fee is taken at any amount, even if
            // FeeStep is not 0.
            if (boundary + base > amount || base == 0) {
                result.EntryAmount = amount - base;
            } else {
                // The higher fee is always deducted, but recorded only when the net amount stays at
                // or above the boundary.
                result.EntryAmount = amount - higher;
                // An amount of 30660 leaves 30000 and records 660; 30440 leaves 29780 and records
                // 440.
                if (result.EntryAmount >= boundary) result.EntryFee = higher;
            }
            break;
        case RequesterBears:
            // The payee receives the full amount, so the amount itself meets the boundary: 29999
            // costs 440 and 30000 costs 660.
            if (amount >= boundary && base != 0) result.EntryFee = higher;
            break;
        case NoFee:
            result.EntryFee = 0;
            break;
        // With no bearer chosen the amount stays whole and the base fee is shown.
        default:
            break;
    }
    // An amount of 300 with the payee bearing 440 would leave -140, so both values become 0 and
    // the flag is set. A net amount of exactly 0 is not negative and keeps its fee.
    if (result.EntryAmount < 0) {
        result.EntryAmount = 0;
        result.EntryFee = 0;
        result.negative = true;
    }
    return result;
}

}  // namespace orvik
