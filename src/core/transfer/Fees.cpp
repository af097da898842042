#include "core/transfer/Fees.h"

#include <cstdint>

#include "core/model/Table.h"
#include "core/sender/Settings.h"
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

}  // namespace

ClassChoice ChooseDestinationClass(const Table& recipientMaster, int row, const Settings& settings) {
    const bool sameInstitution = settings.Field(OwnInstitutionName) == recipientMaster.Cell(InstitutionName, row) &&
                                 settings.Field(OwnInstitutionKind) == recipientMaster.Cell(InstitutionKind, row);
    const bool sameBranch = settings.Field(OwnBranchName) == recipientMaster.Cell(BranchName, row);

    ClassChoice choice{DestinationClass::OtherInstitution, {}};
    if (sameInstitution && !sameBranch) {
        choice.destinationClass = DestinationClass::OtherBranch;
    } else if (sameInstitution && sameBranch) {
        choice.destinationClass = DestinationClass::SameBranch;
    }

    // Only this class's texts are read, fee below first, then fee at or above with fee below
    // again, then the boundary; the first text that is not a whole number stops the choice.
    const FeeLines lines = LinesOf(choice.destinationClass);
    const std::int32_t below = StrToInt(settings.Field(lines.below));
    choice.parameters.BaseFee = below;
    const std::int32_t atOrAbove = StrToInt(settings.Field(lines.atOrAbove));
    const std::int32_t belowAgain = StrToInt(settings.Field(lines.below));
    // Two 32-bit fees never overflow the 64-bit difference.
    choice.parameters.FeeStep = static_cast<Yen>(atOrAbove) - belowAgain;
    choice.parameters.FeeBoundary = StrToInt(settings.Field(lines.boundary));
    return choice;
}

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
            if (boundary + base > amount || base == 0) {
                result.EntryAmount = amount - base;
            } else {
                // The higher fee is always deducted, but recorded only when the net amount stays at
                // or above the boundary.
                result.EntryAmount = amount - higher;
                if (result.EntryAmount >= boundary) result.EntryFee = higher;
            }
            break;
        case RequesterBears:
            if (amount >= boundary && base != 0) result.EntryFee = higher;
            break;
        case NoFee:
            result.EntryFee = 0;
            break;
        default:
            break;
    }
    if (result.EntryAmount < 0) {
        result.EntryAmount = 0;
        result.EntryFee = 0;
        result.negative = true;
    }
    return result;
}

}  // namespace orvik
