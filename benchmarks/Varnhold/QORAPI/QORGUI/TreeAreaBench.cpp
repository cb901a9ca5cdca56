// The lobby's room tree at 1,000 users: 50 servers with 20 rooms each, all open. Changing one
// room's row (RefreshItem) against that row's CalcDimensions in the same run; and, reported
// without a goal, inserting and removing 1,000 rooms one by one and a recursive sort and rebuild.
#include <benchmark/benchmark.h>

#include "BenchFrame.h"
#include "TreeArea.h"

#include <string>
#include <vector>

namespace QORAPI {
namespace {

std::string RoomText(const int room, const int users)
{
    return "Room " + std::to_string(room) + " (" + std::to_string(users) + ")";
}

// A shown 300 x 400 tree, sorted ascending, 50 open servers of 20 rooms.
struct RoomTree
{
    explicit RoomTree(const bool withRooms = true)
    {
        mFont = ArialFont();
        mTree = new TreeArea();
        mTree->mFont = mFont;
        mTree->SetSize(300, 400);
        mTree->SetSortType(kListSortAscending);
        for (int server = 0; server < 50; ++server) {
            mServers.push_back(
                mTree->InsertString(nullptr, GUIString("Server " + std::to_string(server)),
                                    nullptr, -1));
            mTree->OpenItem(mServers.back(), false);
        }
        if (!withRooms)
            return;
        for (int room = 0; room < 1000; ++room)
            mRooms.push_back(AddRoom(room));
    }
    TreeItem* AddRoom(const int room)
    {
        return mTree->InsertString(mServers[static_cast<size_t>(room % 50)],
                                   GUIString(RoomText(room, 0)), nullptr, -1);
    }
    SmartPtr<Font> mFont;
    SmartPtr<TreeArea> mTree;
    std::vector<TreeItem*> mServers;
    std::vector<TreeItem*> mRooms;
};

// One room's user count changes, then op takes its row.
template <class Op>
void RoomChange(benchmark::State& state, const Op& op)
{
    RoomTree tree;
    TreeItem* const row = tree.mRooms[517];
    auto* const text = static_cast<TextListItem*>(row->mItem.get());
    int users = 0;
    for (auto _ : state) {
        text->mText = GUIString(RoomText(517, ++users % 100));
        op(tree, row);
        benchmark::ClobberMemory();
    }
}

void BM_RoomChangeBaselineCalcDimensions(benchmark::State& state)
{
    RoomChange(state, [](RoomTree& tree, TreeItem* row) { row->CalcDimensions(tree.mTree.get()); });
}
BENCHMARK(BM_RoomChangeBaselineCalcDimensions);

void BM_RoomChangeRefreshItem(benchmark::State& state)
{
    RoomChange(state, [](RoomTree& tree, TreeItem* row) { tree.mTree->RefreshItem(row); });
}
BENCHMARK(BM_RoomChangeRefreshItem);

void BM_InsertAndRemoveThousandRooms(benchmark::State& state)
{
    RoomTree tree(false);
    std::vector<TreeItem*> rooms;
    for (auto _ : state) {
        rooms.clear();
        for (int room = 0; room < 1000; ++room)
            rooms.push_back(tree.AddRoom(room));
        for (TreeItem* const room : rooms)
            tree.mTree->RemoveTreeItem(room);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_InsertAndRemoveThousandRooms)->Unit(benchmark::kMillisecond);

void BM_RecursiveSortAndRebuild(benchmark::State& state)
{
    RoomTree tree;
    bool ascending = true;
    for (auto _ : state) {
        ascending = !ascending;
        tree.mTree->SetSortType(ascending ? kListSortAscending : kListSortDescending);
        tree.mTree->Sort(nullptr, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecursiveSortAndRebuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI
