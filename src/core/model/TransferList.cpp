/*
 * Keeps the transfer records in order and tells listeners about each change. Operations that take
 * a record's index run CheckIndex before touching it, calls that would alter nothing return early,
 * and Changed runs last, so a listener already sees the new list. Listeners sit in a shared vector
 * that subscriptions reach through a weak pointer, so a subscription may outlive its list.
 */
#include "core/model/TransferList.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace orvik {

std::string ShownText(const Transfer& transfer, TransferColumn column) {
    switch (column) {
        case EntryCompanyName:
            return transfer.CompanyName();
        case AmountText:
            return CurrencyText(transfer.net);
        case FeeText:
            return CurrencyText(transfer.fee);
    }
    // Reached only for a value outside the three columns, which shows as empty text.
    return {};
}

const Transfer& TransferList::At(int index) const {
    CheckIndex(index);
    return records_[static_cast<std::size_t>(index)];
}

int TransferList::Find(const std::string& companyName) const {
    for (int index = 0; index < Count(); ++index)
        if (records_[static_cast<std::size_t>(index)].CompanyName() == companyName) return index;
    return -1;
}

void TransferList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("no such transfer");
}

void TransferList::Add(Transfer transfer) {
    records_.push_back(std::move(transfer));
    Changed();
}

void TransferList::Replace(int index, Transfer transfer) {
    CheckIndex(index);
    Transfer& kept = records_[static_cast<std::size_t>(index)];
    // The defaulted equality compares every field, so a different fee bearer counts as a change
    // even when the money is the same.
    if (kept == transfer) return;
    kept = std::move(transfer);
    Changed();
}

void TransferList::Remove(int index) {
    CheckIndex(index);
    records_.erase(records_.begin() + index);
    Changed();
}

void TransferList::MoveUp(int index) {
    CheckIndex(index);
    // The index is checked first, so index 0 of an empty list throws instead of passing as the
    // top.
    if (index == 0) return;
    std::swap(records_[static_cast<std::size_t>(index)], records_[static_cast<std::size_t>(index) - 1]);
    Changed();
}

void TransferList::MoveDown(int index) {
    CheckIndex(index);
    if (index + 1 == Count()) return;
    std::swap(records_[static_cast<std::size_t>(index)], records_[static_cast<std::size_t>(index) + 1]);
    Changed();
}

void TransferList::Clear() {
    if (records_.empty()) return;
    records_.clear();
    Changed();
}

void TransferList::Assign(std::vector<Transfer> transfers) {
    if (transfers == records_) return;
    records_ = std::move(transfers);
    Changed();
}

TransferTotals TransferList::Totals(int first, int count) const {
    TransferTotals totals;
    const int begin = first < 0 ? 0 : first;
    // Comparing with the remainder avoids overflow in begin + count. With 10 records, first 8 and
    // count 5, 5 exceeds 2 and end becomes 10. A begin past the list leaves end below it, so the
    // loop does not run and the totals stay zero.
    const int end = count > Count() - begin ? Count() : begin + count;
    for (int index = begin; index < end; ++index) {
        const Transfer& transfer = records_[static_cast<std::size_t>(index)];
        totals.amount += transfer.net;
        totals.fee += transfer.fee;
        ++totals.count;
    }
    return totals;
}

TransferList::Subscription TransferList::Listen(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_->emplace_back(id, std::move(listener));
    return Subscription(listeners_, id);
}

void TransferList::Subscription::Reset() {
    // The lock fails once the list is gone, and then there is nothing to remove. Dropping the
    // pointer afterwards makes a second Reset harmless.
    if (auto listeners = listeners_.lock()) {
        std::erase_if(*listeners, [this](const auto& entry) { return entry.first == id_; });
    }
    listeners_.reset();
}

void TransferList::Changed() {
    // A copy: a listener may end its own or another's subscription while being told.
    const auto listeners = *listeners_;
    std::exception_ptr first;
    // Because the copy is walked, a listener added during this round is first told at the next
    // change.
    for (const auto& [id, listener] : listeners) {
        try {
            listener();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace orvik
