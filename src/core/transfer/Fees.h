#pragma once
// The destination class and fee rules.
#include <string>

#include "core/model/Money.h"

namespace orvik {

class Table;
class Settings;

enum class DestinationClass { SameBranch, OtherBranch, OtherInstitution };
// "自店宛", "他店宛", "他行宛" (UTF-8, for the window).
std::string DestinationClassText(DestinationClass destinationClass);

// Who bears the fee: the index of the bearer box, -1 when none is selected.
enum FeeBearer : int { NoBearerSelected = -1, PayeeBears = 0, RequesterBears = 1, NoFee = 2 };

struct FeeParameters {
    Yen BaseFee = 0;      // the class's fee below the boundary
    Yen FeeStep = 0;      // fee at or above less fee below
    Yen FeeBoundary = 0;  // the boundary amount
};

struct ClassChoice {
    DestinationClass destinationClass;
    FeeParameters parameters;
};

// Compares the payee in the master's row with the sender's own account and loads that class's
// fee values. Throws ConvertError naming the first fee text that is not a whole number.
ClassChoice ChooseDestinationClass(const Table& recipientMaster, int row, const Settings& settings);

struct EntryResult {
    Yen EntryAmount = 0;
    Yen EntryFee = 0;
    bool negative = false;  // the net amount came out below 0: both values are 0
};

// The net amount and fee of an amount for a bearer.
EntryResult ComputeEntry(Yen amount, int bearer, const FeeParameters& parameters);

}  // namespace orvik
