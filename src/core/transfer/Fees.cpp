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
    choice.parameters.BaseFee = static_cast<float>(below);
    const std::int32_t atOrAbove = StrToInt(settings.Field(lines.atOrAbove));
    const std::int32_t belowAgain = StrToInt(settings.Field(lines.below));
    // The difference is taken in 64 bits: two 32-bit fees never overflow it.
    choice.parameters.FeeStep = static_cast<float>(static_cast<std::int64_t>(atOrAbove) - belowAgain);
    choice.parameters.FeeBoundary = static_cast<float>(StrToInt(settings.Field(lines.boundary)));
    return choice;
}

EntryResult ComputeEntry(float amount, int bearer, const FeeParameters& parameters) {
    // Sums, differences and comparisons in double (exact for whole yen); stored values in float.
    const double gross = amount;
    const double base = parameters.BaseFee;
    const double higher = base + static_cast<double>(parameters.FeeStep);
    const double boundary = parameters.FeeBoundary;

    EntryResult result;
    result.EntryAmount = amount;
    result.EntryFee = parameters.BaseFee;
    switch (bearer) {
        case PayeeBears:
            if (boundary + base > gross || base == 0) {
                result.EntryAmount = static_cast<float>(gross - base);
            } else {
                // The higher fee is always deducted, but recorded only when the net amount stays at
                // or above the boundary.
                result.EntryAmount = static_cast<float>(gross - higher);
                if (static_cast<double>(result.EntryAmount) >= boundary) result.EntryFee = static_cast<float>(higher);
            }
            break;
        case RequesterBears:
            if (gross >= boundary && base != 0) result.EntryFee = static_cast<float>(higher);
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
