// Lists at lobby sizes: a burst of 1,000 RefreshItem calls (a ping update of every user of a
// 1,000-row list, outside a batch) against the same rows' CalcDimensions in a loop; 11,000 sorted
// inserts with and without a batch; and Sort of 11,000 rows by text and by number beside
// std::sort of the same keys.
#include <benchmark/benchmark.h>

#include "BenchFrame.h"
#include "ListArea.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

// The benchmarks here build ListArea objects in the built-in Arial and time one operation on them
// at a time. UserList prepares the sorted list, and PingBurst rewrites the text of each row and
// hands the row to the operation under test, so the two ping benchmarks differ only in that
// operation. ShuffledNames supplies the insert and sort benchmarks, and std::sort gets the same
// keys as the list, either as strings or as integers.
std::string UserText(const int user, const int ping)
{
    // Adding 1000 keeps the number at four digits for users 0 to 999, so as text the names sort in
    // user order. A comparison of two rows is settled before it reaches the ping, so a new ping
    // never changes the order.
    return "Player" + std::to_string(1000 + user) + "   " + std::to_string(ping) + " ms";
}

// A shown 300 x 400 list sorted by name with 1,000 users.
struct UserList
{
    UserList()
    {
        mFont = ArialFont();
        mList = new ListArea();
        mList->mFont = mFont;
        mList->SetSize(300, 400);
        mList->SetSortType(kListSortAscending);
        for (int user = 0; user < 1000; ++user) {
            SmartPtr<TextListItem> row(new TextListItem(GUIString(UserText(user, 50))));
            mList->InsertItem(row.get(), -1);
            // Kept in user order, so the burst reaches a row by index without asking the list for
            // it.
            mRows.push_back(row);
        }
    }
    SmartPtr<Font> mFont;
    SmartPtr<ListArea> mList;
    std::vector<SmartPtr<TextListItem>> mRows;
};

// Every user's ping changes, then op takes the row.
template <class Op>
void PingBurst(benchmark::State& state, UserList& users, const Op& op)
{
    int ping = 0;
    for (auto _ : state) {
        ++ping;
        for (size_t user = 0; user < users.mRows.size(); ++user) {
            TextListItem& row = *users.mRows[user];
            // The ping runs from 20 to 319 and moves by one step per pass, so each text differs
            // from the one before: in pass 1 user 0 gets 21 and user 299 gets 20 + 300 % 300 = 20.
            row.mText = GUIString(UserText(static_cast<int>(user), 20 + (ping + user) % 300));
            op(row);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_PingBurstBaselineCalcDimensions(benchmark::State& state)
{
    UserList users;
    PingBurst(state, users, [&users](TextListItem& row) { row.CalcDimensions(users.mList.get()); });
}
BENCHMARK(BM_PingBurstBaselineCalcDimensions);

void BM_PingBurstRefreshItem(benchmark::State& state)
{
    UserList users;
    PingBurst(state, users, [&users](TextListItem& row) { users.mList->RefreshItem(&row); });
}
BENCHMARK(BM_PingBurstRefreshItem);

std::vector<std::string> ShuffledNames(const int count)
{
    std::vector<std::string> names;
    // 7919 shares no factor with 11,000, so the remainders hit each number below the count once
    // and the names are distinct; i = 2 gives 15838 % 11000 = 4838.
    for (int i = 0; i < count; ++i)
        names.push_back("Game " + std::to_string((i * 7919) % count));
    // The fixed seed gives the same order on each run with the same standard library.
    std::mt19937 random(5);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

void BM_SortedInserts11000(benchmark::State& state)
{
    const bool batch = state.range(0) != 0;
    const SmartPtr<Font> font = ArialFont();
    const std::vector<std::string> names = ShuffledNames(11000);
    for (auto _ : state) {
        // A new list per pass, so each pass starts empty; building and releasing it is part of the
        // time.
        const SmartPtr<ListArea> list(new ListArea());
        list->mFont = font;
        list->SetSize(300, 400);
        list->SetSortType(kListSortAscending);
        if (batch)
            list->BeginUpdate();
        for (const std::string& name : names)
            list->InsertString(GUIString(name), -1);
        // Inside the timed loop, so work that the batch puts off until its end is still counted.
        if (batch)
            list->EndUpdate();
        benchmark::DoNotOptimize(list->GetItemCount());
    }
}
BENCHMARK(BM_SortedInserts11000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 11,000 rows in shuffled order, sorted by text (range 0) or by number (range 1).
void BM_Sort11000Rows(benchmark::State& state)
{
    const bool numbers = state.range(0) != 0;
    const SmartPtr<Font> font = ArialFont();
    const SmartPtr<ListArea> list(new ListArea());
    list->mFont = font;
    list->SetSize(300, 400);
    std::vector<std::string> names = ShuffledNames(11000);
    if (numbers) {
        // Replaces the names by distinct numbers from -5500 to 5499 in a scattered order: i = 0
        // gives -5500 and i = 1 gives 2419.
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = std::to_string(static_cast<int>((i * 7919) % 11000) - 5500);
        list->SetSortFunc(ListArea::NumberSortFunc);
    }
    for (const std::string& name : names)
        list->InsertString(GUIString(name), -1);
    // Each pass starts from this saved order; otherwise the second pass would sort rows that are
    // already in order.
    const std::vector<SmartPtr<ListItem>> shuffled = list->mItems;
    bool descending = false;
    for (auto _ : state) {
        state.PauseTiming();
        list->mItems = shuffled;
        state.ResumeTiming();
        descending = !descending;
        // Written to the field directly, which keeps SetSortType out of the measurement and leaves
        // Sort as the only timed call.
        list->mSortType = descending ? kListSortDescending : kListSortAscending;
        list->Sort();
    }
}
BENCHMARK(BM_Sort11000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Sort11000BaselineStdSort(benchmark::State& state)
{
    const bool numbers = state.range(0) != 0;
    const std::vector<std::string> names = ShuffledNames(11000);
    std::vector<int> values;
    for (size_t i = 0; i < names.size(); ++i)
        values.push_back(static_cast<int>((i * 7919) % 11000) - 5500);
    for (auto _ : state) {
        if (numbers) {
            // The copy restores the unsorted order and is timed here, whereas the list benchmark
            // restores its rows with the timer paused.
            std::vector<int> copy = values;
            std::sort(copy.begin(), copy.end());
            benchmark::DoNotOptimize(copy.data());
        } else {
            std::vector<std::string> copy = names;
            std::sort(copy.begin(), copy.end());
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_Sort11000BaselineStdSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
