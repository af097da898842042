/*
 * Runs the list of transfers through its changes, totals, lookup and notifications. In the table
 * of operations every case starts from A, B and C and is judged by the records left, the number of
 * listener calls and the totals worked out again from the expected records. An operation that
 * alters nothing stays silent, and an index outside the list throws and leaves the records as they
 * were. Listeners are called once the change is in place and for as long as the object returned by
 * Listen lives, so the tests hold on to it while they count.
 */
#include "core/model/TransferList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvik {
namespace {

// A transfer whose every field differs from the others', so a record that lost or mixed a field
// shows in the comparison.
Transfer Made(const std::string& name, Yen net, Yen fee) {
    Transfer transfer;
    transfer.payee = {name, name + "-kana", name + "-bank", "bank", name + "-branch", "type", name + "-number"};
    transfer.net = net;
    transfer.fee = fee;
    // Derived from the two amounts: A, with net 1000 and fee 105, gets 1105.
    transfer.typedAmount = net + fee;
    transfer.bearer = static_cast<int>(fee % 3);
    return transfer;
}

// D carries a ten-digit net amount, more than 32 bits can hold, so adding it also tests the width
// of the totals.
const std::map<std::string, Transfer> kMade = {
    {"A", Made("A", 1000, 105)},
    {"B", Made("B", 2000, 210)},
    {"C", Made("C", 3000, 315)},
    {"D", Made("D", 9'999'999'999, 630)},
};

std::vector<Transfer> Records(std::initializer_list<const char*> names) {
    std::vector<Transfer> records;
    // Looking up with at makes a mistyped name throw instead of adding a blank record.
    for (const char* name : names) records.push_back(kMade.at(name));
    return records;
}

TEST(TransferList, EachOperationChangesTheRecordsAndTellsTheListenersOnce) {
    Transfer changedB = kMade.at("B");
    // Only net and bearer change while the name stays B, so Replace has to compare more than the
    // name to notice a difference.
    changedB.net = 1;
    changedB.bearer = 2;
    const struct Case {
        const char* name;
        std::function<void(TransferList&)> operation;
        std::vector<Transfer> records;  // after the operation on A B C
        // Listener calls expected from the operation alone; zero both for a change without effect
        // and for one that throws.
        int tells;
        bool throws = false;
    } cases[] = {
        {"add", [](TransferList& l) { l.Add(kMade.at("D")); }, Records({"A", "B", "C", "D"}), 1},
        {"replace", [&](TransferList& l) { l.Replace(1, changedB); }, {kMade.at("A"), changedB, kMade.at("C")}, 1},
        {"replace by the same", [](TransferList& l) { l.Replace(1, kMade.at("B")); }, Records({"A", "B", "C"}), 0},
        {"remove the first", [](TransferList& l) { l.Remove(0); }, Records({"B", "C"}), 1},
        {"remove the middle", [](TransferList& l) { l.Remove(1); }, Records({"A", "C"}), 1},
        {"remove the last", [](TransferList& l) { l.Remove(2); }, Records({"A", "B"}), 1},
        {"move the last up", [](TransferList& l) { l.MoveUp(2); }, Records({"A", "C", "B"}), 1},
        {"move the first up", [](TransferList& l) { l.MoveUp(0); }, Records({"A", "B", "C"}), 0},
        {"move the first down", [](TransferList& l) { l.MoveDown(0); }, Records({"B", "A", "C"}), 1},
        {"move the last down", [](TransferList& l) { l.MoveDown(2); }, Records({"A", "B", "C"}), 0},
        {"clear", [](TransferList& l) { l.Clear(); }, {}, 1},
        {"assign",
         [](TransferList& l) {
             l.Assign(Records({"C", "A"}));
         },
         Records({"C", "A"}), 1},
        {"assign the same",
         [](TransferList& l) {
             // Equal contents in a new vector count as no change, so nobody is told.
             l.Assign(Records({"A", "B", "C"}));
         },
         Records({"A", "B", "C"}), 0},
        {"remove past the end", [](TransferList& l) { l.Remove(3); }, Records({"A", "B", "C"}), 0, true},
        {"replace before the start", [&](TransferList& l) { l.Replace(-1, changedB); }, Records({"A", "B", "C"}), 0,
         true},
        {"move up past the end", [](TransferList& l) { l.MoveUp(3); }, Records({"A", "B", "C"}), 0, true},
        {"move down past the end", [](TransferList& l) { l.MoveDown(3); }, Records({"A", "B", "C"}), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferList list;
        // Filled before anyone listens; otherwise these three Add calls would be counted too.
        for (const Transfer& transfer : Records({"A", "B", "C"})) list.Add(transfer);
        int tells = 0;
        std::vector<Transfer> seen;  // the records as the last listener call saw them
        // The result must stay in a variable: a discarded subscription would end at once and no
        // call would be counted.
        auto subscription = list.Listen([&] {
            ++tells;
            seen = list.Records();
        });
        if (c.throws)
            EXPECT_THROW(c.operation(list), std::out_of_range);
        else
            c.operation(list);
        EXPECT_EQ(list.Records(), c.records);
        EXPECT_EQ(tells, c.tells);
        // Without a call `seen` is still empty and says nothing about the records.
        if (tells > 0) {
            EXPECT_EQ(seen, c.records);  // told after the change, not before
        }

        // Summed from the expected records rather than from the list, so a total kept up to date
        // wrongly by one operation shows here. It relies on a new TransferTotals starting at zero.
        TransferTotals expected;
        for (const Transfer& transfer : c.records) {
            expected.amount += transfer.net;
            expected.fee += transfer.fee;
        }
        const TransferTotals totals = list.Totals();
        EXPECT_EQ(totals.amount, expected.amount);
        EXPECT_EQ(totals.fee, expected.fee);
        EXPECT_EQ(totals.count, static_cast<int>(c.records.size()));
    }
}

TEST(TransferList, TotalsAreExactAndARunIsClippedToTheList) {
    TransferList list;
    EXPECT_EQ(list.Totals().Sum(), 0);
    EXPECT_EQ(CurrencyText(list.Totals().Sum()), "\\0");
    const struct {
        Yen net, fee;
    } figures[] = {{16777216, 1},          {1, 1},      {123456474, 315}, {9'999'999'999, 630},
                   {9'999'999'999, 99999}, {2000, 210}, {7, 0},           {1000, 105}};
    // The payee is left blank because only the two amounts matter here. The first two nets add up
    // to 16777217, which float arithmetic would round.
    for (const auto& f : figures) {
        Transfer transfer;
        transfer.net = f.net;
        transfer.fee = f.fee;
        list.Add(transfer);
    }
    // A run is a first index and a count, and whatever reaches past the end is cut off. From 6
    // with count 6, only indexes 6 and 7 exist: nets 7 + 1000 = 1007 and fees 0 + 105. A run
    // starting at 8, just past the last transfer, gives zeros and does not throw.
    const struct {
        int first, count;
        Yen amount, fee;
        int transfers;
    } runs[] = {
        {0, 8, 16777216 + 1 + 123456474 + 2 * 9'999'999'999 + 2000 + 7 + 1000, 1 + 1 + 315 + 630 + 99999 + 210 + 105,
         8},
        {0, 6, 16777216 + 1 + 123456474 + 2 * 9'999'999'999 + 2000, 1 + 1 + 315 + 630 + 99999 + 210, 6},
        {6, 6, 1007, 105, 2},  // the second page holds the last two
        {7, 1, 1000, 105, 1},  // the last transfer counts
        {8, 6, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(std::to_string(run.first) + "+" + std::to_string(run.count));
        const TransferTotals totals = list.Totals(run.first, run.count);
        EXPECT_EQ(totals.amount, run.amount);
        EXPECT_EQ(totals.fee, run.fee);
        EXPECT_EQ(totals.count, run.transfers);
    }
    // Net and fee together: 20,140,236,696 + 101,261.
    EXPECT_EQ(CurrencyText(list.Totals().Sum()), "\\20,140,337,957");
}

TEST(TransferList, EveryListenerIsToldWhenOneThrowsAndAnEndedSubscriptionHearsNothing) {
    // Declared before the subscriptions, so at the end of the test they are destroyed while the
    // list and the counters still exist.
    TransferList list;
    int first = 0;
    int last = 0;
    // Registered first, so the exception comes before the second listener has had its turn; the
    // list must go on telling the others and pass the exception to the caller of Add afterwards.
    auto throwing = list.Listen([&] {
        ++first;
        throw std::runtime_error("disk full");
    });
    auto counting = list.Listen([&] { ++last; });
    EXPECT_THROW(list.Add(kMade.at("A")), std::runtime_error);
    EXPECT_EQ(list.Count(), 1);  // the change stays made
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);

    // Ends this subscription at once; the next Add neither throws nor raises `first`.
    throwing.Reset();
    list.Add(kMade.at("B"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    { auto moved = std::move(counting); }
    // The block above moved the subscription into a local that died at its closing brace. The
    // emptied `counting` keeps nothing alive, so Clear goes unheard.
    list.Clear();
    EXPECT_EQ(last, 2);
    EXPECT_EQ(list.Find("B"), -1);
}

TEST(TransferList, FindsAPayeeByItsCompanyName) {
    TransferList list;
    list.Assign(Records({"A", "B", "C"}));
    // Find gives the index from 0, or -1 when no record has the name; an empty name finds nothing.
    EXPECT_EQ(list.Find("C"), 2);
    EXPECT_EQ(list.Find("A"), 0);
    EXPECT_EQ(list.Find("D"), -1);
    EXPECT_EQ(list.Find(""), -1);
}

}  // namespace
}  // namespace orvik
