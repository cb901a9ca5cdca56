// A player's active groups in a saved game: the three lists come back holding the same groups in
// the same orders (one group may be on two lists), and a damaged block leaves the lists alone.
#include "VHPlayerActiveGroups.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHActiveGroup.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSoldier;
using VHGroupSupport::Bytes;
using VHOrderTest::OrderWorld;

namespace {

// Saving, loading and repairing all get this same number, so they agree on the layout.
constexpr unsigned long kMinor = 231;

// Returns a copy of the bytes, since the file and its buffer end with this function. A failed save
// is reported but does not stop the test.
Bytes SavedBlock(const VHPlayer& player)
{
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(VHSavePlayerActiveGroups(player, 0, kMinor, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

// Hands back the load result unchecked, so that tests of damaged blocks can judge it themselves.
// Empty input skips the write, and the file is rewound because loading reads from the current
// position.
ESResult LoadBlock(VHPlayer& player, const Bytes& bytes)
{
    FSMemoryFile file(256, true, 1);
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    file.SetPosition(0, 0, false);
    return VHLoadPlayerActiveGroups(player, 0, kMinor, file);
}

class VHPlayerActiveGroupsTest : public ::testing::Test
{
protected:
    // The body runs before mWorld is destroyed, so the players still exist while their lists give
    // up their groups. Both are released because the tests save from player 1 and load into player
    // 2.
    ~VHPlayerActiveGroupsTest() override
    {
        for (VHPlayer* const player : {mWorld.Player(1), mWorld.Player(2)})
            VHReleasePlayerActiveGroups(*player);
    }
    // Takes a reference on behalf of the list. The one from creating the group stays with the
    // caller, who still has to drop it.
    VHActiveGroup* Listed(std::vector<VHActiveGroup*>& list, VHActiveGroup* group)
    {
        group->Reference();
        list.push_back(group);
        return group;
    }

    OrderWorld mWorld;
};

} // namespace

TEST_F(VHPlayerActiveGroupsTest, TheListsComeBackWithTheirGroupsInOrderAndSaveAgainAlike)
{
    VHPlayer* const player = mWorld.Player(1);
    VHComplexUnit* const a = mWorld.Unit(kFixtureSoldier, 1, 1, 1);
    VHComplexUnit* const b = mWorld.Unit(kFixtureArcher, 1, 2, 1);
    VHComplexUnit* const c = mWorld.Unit(kFixtureCitizen, 1, 3, 1);
    VHActiveGroup* const first = new VHActiveGroup(player);
    VHActiveGroup* const second = new VHActiveGroup(player);
    VHActiveGroup* const pending = new VHActiveGroup(player);
    first->Add(a);
    second->Add(b);
    pending->Add(c);
    // second goes in ahead of first, so list order differs from creation order and a load that
    // sorted by creation would show.
    Listed(player->mActiveGroups, second);
    Listed(player->mActiveGroups, first);
    Listed(player->mPendingActiveGroups, pending);
    // A group that finished before the removal pass is on the finished list as well.
    second->Finish();
    // Drops the creating references; from here the lists and the member links keep the groups
    // alive.
    for (VHActiveGroup* const group : {first, second, pending})
        group->Dereference();
    const Bytes saved = SavedBlock(*player);

    // The loading player drops the groups it held.
    VHPlayer* const loading = mWorld.Player(2);
    Listed(loading->mActiveGroups, new VHActiveGroup(loading))->Dereference();
    ASSERT_EQ(LoadBlock(*loading, saved), keseOK);
    VHRepairPlayerActiveGroups(*loading, 0, kMinor);
    ASSERT_EQ(loading->mActiveGroups.size(), 2u);
    ASSERT_EQ(loading->mPendingActiveGroups.size(), 1u);
    ASSERT_EQ(loading->mFinishedGroups.size(), 1u);
    // Compares pointers: a group on two lists must load as one shared object, not as two equal
    // copies.
    EXPECT_EQ(loading->mFinishedGroups[0], loading->mActiveGroups[0]);
    EXPECT_EQ(loading->mActiveGroups[0]->mUnits, std::vector<VHComplexUnit*>{b});
    EXPECT_EQ(loading->mActiveGroups[1]->mUnits, std::vector<VHComplexUnit*>{a});
    EXPECT_EQ(loading->mPendingActiveGroups[0]->mUnits, std::vector<VHComplexUnit*>{c});
    EXPECT_TRUE(loading->mActiveGroups[0]->mIsFinished);
    // The soldier still belongs to player 1, yet its link now leads to the loaded group instead of
    // the one it was saved from.
    EXPECT_EQ(a->mActiveGroup, loading->mActiveGroups[1]);
    // Each list holds its own reference and each member link one more.
    EXPECT_EQ(loading->mActiveGroups[0]->GetReferenceCount(), 3);
    // The group at index 0 has 3: the active list, the finished list and the archer's link. This
    // one is not finished, so it has 2: the active list and the soldier's link.
    EXPECT_EQ(loading->mActiveGroups[1]->GetReferenceCount(), 2);
    // Equal bytes also cover what the checks above leave out.
    EXPECT_EQ(SavedBlock(*loading), saved);
}

TEST_F(VHPlayerActiveGroupsTest, ADamagedBlockIsRefusedAndLeavesTheListsAsTheyWere)
{
    VHPlayer* const player = mWorld.Player(1);
    VHActiveGroup* const group = new VHActiveGroup(player);
    group->Add(mWorld.Unit(kFixtureSoldier, 1, 1, 1));
    Listed(player->mActiveGroups, group);
    // Puts the same group on the finished list, which makes a finished entry the last thing in the
    // block.
    Listed(player->mFinishedGroups, group);
    group->Dereference();
    const Bytes saved = SavedBlock(*player);

    VHPlayer* const loading = mWorld.Player(2);
    VHActiveGroup* const held = Listed(loading->mActiveGroups, new VHActiveGroup(loading));
    held->Dereference();
    // Compares the held pointer itself, so a load that replaced the group with a new empty one
    // would count as a change.
    const auto unchanged = [&] {
        return loading->mActiveGroups == std::vector<VHActiveGroup*>{held} &&
               loading->mPendingActiveGroups.empty() && loading->mFinishedGroups.empty();
    };
    // Tries each cut from 0 bytes to one short of the whole; the full length is left out because
    // it would load. Which error comes back may differ from cut to cut, so only success is ruled
    // out.
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_NE(LoadBlock(*loading, Bytes(saved.begin(), saved.begin() + length)), keseOK);
        EXPECT_TRUE(unchanged());
    }
    // The last list entry names a group past the table.
    Bytes outside = saved;
    // The last entry is four bytes, lowest first. With one group in the table only index 0 is
    // valid, so 1 is just past the end.
    outside[outside.size() - 4] = 1;
    EXPECT_EQ(LoadBlock(*loading, outside), keseBadData);
    EXPECT_TRUE(unchanged());
    // A group count the bytes cannot hold.
    Bytes huge = saved;
    // Byte 3 is the highest of the leading count, so a count of 1 becomes 0x7F000001, or
    // 2130706433. That is still positive as a signed number, so a check for negative counts alone
    // would not catch it.
    huge[3] = 0x7F;
    EXPECT_EQ(LoadBlock(*loading, huge), keseBadData);
    EXPECT_TRUE(unchanged());
}
