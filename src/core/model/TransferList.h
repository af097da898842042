#pragma once
// The transfer list of the request at hand: one record per transfer, in the order they are printed.
// Money is whole yen; texts are made where they are shown or written, never kept here.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Money.h"

namespace orvik {

// One transfer: the payee's seven master fields (CP932, indexed by MasterColumn) as they were when the
// transfer was added, the amount as typed in the entry dialog, who bears the fee (FeeBearer, -1: none
// chosen), the fee and the amount transferred.
struct Transfer {
    std::array<std::string, 7> payee;
    Yen typedAmount = 0;
    int bearer = 0;
    Yen fee = 0;
    Yen net = 0;
    const std::string& CompanyName() const { return payee[0]; }
    bool operator==(const Transfer&) const = default;
};

// What a run of transfers adds up to: the amounts transferred, the fees, and how many.
struct TransferTotals {
    Yen amount = 0;
    Yen fee = 0;
    int count = 0;
    // The amounts and the fees together (the main window's 合計).
    Yen Sum() const { return amount + fee; }
};

// The list's three columns as the grid shows them and the printed-data record writes them, and their
// titles' comma text (UTF-8; held as CP932 where shown or written).
enum TransferColumn : int { EntryCompanyName = 0, AmountText = 1, FeeText = 2 };
inline constexpr const char* kTransferTitles = "会社名,振込金額,手数料";
// The transfer's text in that column (CP932): the company name, the money texts of net and fee.
std::string ShownText(const Transfer& transfer, TransferColumn column);

class TransferList {
public:
    TransferList() = default;
    // Listeners belong to one list: a copy holds the records and has no listeners of its own yet;
    // copying onto a list is a change of its records (Assign).
    TransferList(const TransferList& other) : records_(other.records_) {}
    TransferList& operator=(const TransferList& other) {
        if (this != &other) Assign(other.records_);
        return *this;
    }

    int Count() const { return static_cast<int>(records_.size()); }
    bool Empty() const { return records_.empty(); }
    // The transfer at index (from 0). Throws std::out_of_range past the list.
    const Transfer& At(int index) const;
    const std::vector<Transfer>& Records() const { return records_; }
    // The index of the transfer to the payee of that company name, -1 when none.
    int Find(const std::string& companyName) const;

    // Each change below tells every listener once; a call that changes nothing tells no one.
    // An index past the list throws std::out_of_range and changes nothing.
    void Add(Transfer transfer);
    void Replace(int index, Transfer transfer);
    // The transfers below move up by one.
    void Remove(int index);
    // Swaps the transfer with the one above / below it; at the top / bottom nothing changes.
    void MoveUp(int index);
    void MoveDown(int index);
    void Clear();
    // The whole list at once (a list file put back).
    void Assign(std::vector<Transfer> transfers);

    // Totals of the whole list, or of count transfers from first (clipped to the list).
    TransferTotals Totals() const { return Totals(0, Count()); }
    TransferTotals Totals(int first, int count) const;

    // A listener is told after every change, for as long as its subscription lives. When listeners
    // throw, every listener is still told and the first error goes on to the caller.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept = default;
        ~Subscription() { Reset(); }
        void Reset();

    private:
        friend class TransferList;
        Subscription(std::weak_ptr<std::vector<std::pair<int, std::function<void()>>>> listeners, int id)
            : listeners_(std::move(listeners)), id_(id) {}
        std::weak_ptr<std::vector<std::pair<int, std::function<void()>>>> listeners_;
        int id_ = 0;
    };
    [[nodiscard]] Subscription Listen(std::function<void()> listener);

private:
    void CheckIndex(int index) const;
    void Changed();

    std::vector<Transfer> records_;
    std::shared_ptr<std::vector<std::pair<int, std::function<void()>>>> listeners_ =
        std::make_shared<std::vector<std::pair<int, std::function<void()>>>>();
    int nextId_ = 1;
};

}  // namespace orvik
