#pragma once
// The two capacities of a request. They happen to share a value but are separate facts.

namespace orvik {

// Payees the recipient master holds (rows 1 to 100 of its table).
inline constexpr int kMaxPayees = 100;
// Transfers one request holds (entries 1 to 100 of the transfer list).
inline constexpr int kMaxTransfers = 100;

}  // namespace orvik
