#pragma once
// The destination class and fee rules.
#include <string>
#include <string_view>

#include "core/model/Money.h"

namespace orvik {

class Table;
class Settings;
class ZenginCodes;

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

// An account's institution and branch as written (CP932): name, kind (銀行, 信金, ...) and branch.
struct BankPlace {
    std::string_view name;
    std::string_view kind;
    std::string_view branch;
};

struct DestinationDecision {
    DestinationClass destinationClass = DestinationClass::OtherInstitution;
    // Why, for the user (UTF-8): "同じ銀行の別の支店".
    std::string reason;
};

// Where a transfer from the sender's account to the payee's goes. When both institutions resolve
// in the bank code data, the bank codes decide, and the branch codes decide the branch when both
// branches resolve. Otherwise the names are compared after folding full-width letters and digits
// and dropping a trailing kind word that repeats the kind box ("三井住友銀行" of kind 銀行 is
// "三井住友"); the kinds must be the same. No codes (nullptr) compares names only.
DestinationDecision DecideDestination(const BankPlace& sender, const BankPlace& payee, const ZenginCodes* codes);

struct ClassChoice {
    DestinationClass destinationClass;
    FeeParameters parameters;
    std::string reason;  // as DestinationDecision::reason
};

// Decides the class of the payee in the master's row against the sender's own account and loads
// that class's fee values. Throws ConvertError naming the first fee text that is not a whole number.
ClassChoice ChooseDestinationClass(const Table& recipientMaster, int row, const Settings& settings,
                                   const ZenginCodes* codes = nullptr);

struct EntryResult {
    Yen EntryAmount = 0;
    Yen EntryFee = 0;
    bool negative = false;  // the net amount came out below 0: both values are 0
};

// The net amount and fee of an amount for a bearer.
EntryResult ComputeEntry(Yen amount, int bearer, const FeeParameters& parameters);

}  // namespace orvik
