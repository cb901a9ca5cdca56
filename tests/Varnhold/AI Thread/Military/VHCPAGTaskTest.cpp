/*
 * Checks that tasks and orders of attack groups keep reference counts balanced and survive being
 * saved. Loading takes two steps: Load reads plain values and ids from the file, then Restore
 * turns the ids into pointers to living objects, which for orders means asking the commander.
 * Cut-off files must fail to load, while ids that match nothing must give null. The last test
 * covers the global interface through which a subgroup's owner and task player are asked for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VHCPAGOrder.h"
#include "VHCPAGTask.h"
#include "VHCPComputerPlayerHost.h"
#include "VHCPMilitaryTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class Tasks : public Battlefield
{};

// Three tasks hold the unit, by SetUnit, copy construction and assignment, so the count rises by
// 3. Setting the unit a task already holds must leave the count alone, and leaving the block must
// give back all three references.
TEST_F(Tasks, CopiesHoldTheirOwnReferenceOnTheUnit)
{
    VHComplexUnit* const unit = Enemy(kMelee, 5, 5);
    const int64_t before = unit->GetReferenceCount();
    {
        VHCPAGTask task;
        task.SetUnit(unit);
        VHCPAGTask copy(task);
        VHCPAGTask assigned;
        assigned = copy;
        EXPECT_EQ(unit->GetReferenceCount(), before + 3);
        assigned.SetUnit(unit);
        EXPECT_EQ(unit->GetReferenceCount(), before + 3);
    }
    EXPECT_EQ(unit->GetReferenceCount(), before);
}

TEST_F(Tasks, EveryFieldSurvivesSaveLoadAndRestore)
{
    VHComplexUnit* const unit = Enemy(kMelee, 5, 5);
    VHCPAGTask task;
    task.mLocation = VHCPILocation(mWorld.Tile(7, 8));
    task.SetUnit(unit);
    task.mPlayer = mWorld.mWorld.GetPlayer(1);
    task.mAggression = 0.7f;
    task.mKind = kVHCPTaskAttackUnit;
    task.mMode = 3;
    task.mIsValid = true;
    task.mFlag = true;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(task.Save(0, 231, file), keseOK);
    EXPECT_EQ(file.GetDataLength(), VHCPAGTask::kSavedBytes);
    // Saving leaves the position at the end of the data, so it is moved back to the start before
    // loading.
    file.SetPosition(0, 0, false);
    VHCPAGTask loaded;
    ASSERT_EQ(loaded.Load(0, 231, file), keseOK);
    // Load has read only the unit's id so far; the pointer stays null until Restore looks the unit
    // up.
    EXPECT_EQ(loaded.mUnit, nullptr);
    EXPECT_EQ(loaded.Restore(0, 231), 0);
    EXPECT_EQ(loaded.mUnit, unit);
    EXPECT_EQ(loaded.mPlayer, mWorld.mWorld.GetPlayer(1));
    EXPECT_EQ(loaded.mLocation.mPoint, mWorld.Tile(7, 8));
    EXPECT_EQ(loaded.mAggression, 0.7f);
    EXPECT_EQ(loaded.mKind, kVHCPTaskAttackUnit);
    EXPECT_EQ(loaded.mMode, 3);
    EXPECT_TRUE(loaded.mIsValid);
    EXPECT_TRUE(loaded.mFlag);
}

// A task of no player once saved 0, which read back as slot 0, the nature player. No player is now
// saved as all bits, and 0 of older games reads as none as well.
TEST_F(Tasks, NoPlayerStaysNoPlayer)
{
    VHCPAGTask task;
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(task.Save(0, 231, file), keseOK);
    const unsigned char* const data = file.GetData();
    uint32_t unitID = 0;
    uint32_t playerID = 0;
    // The unit's id follows the saved location, and the player's id comes four bytes after it. A
    // task without a unit also saves all bits set.
    std::memcpy(&unitID, data + VHCPILocation::kSavedBytes, 4);
    std::memcpy(&playerID, data + VHCPILocation::kSavedBytes + 4, 4);
    EXPECT_EQ(unitID, 0xFFFFFFFFu);
    EXPECT_EQ(playerID, 0xFFFFFFFFu);
    for (const uint32_t saved : {0xFFFFFFFFu, 0u}) {
        Bytes bytes(data, data + file.GetDataLength());
        std::memcpy(bytes.data() + VHCPILocation::kSavedBytes + 4, &saved, 4);
        std::unique_ptr<FSMemoryFile> in(Reading(bytes));
        VHCPAGTask loaded;
        // Given a player beforehand, so that the null expected below proves that loading replaced
        // the old value.
        loaded.mPlayer = mWorld.mWorld.GetPlayer(1);
        ASSERT_EQ(loaded.Load(0, 231, *in), keseOK);
        loaded.Restore(0, 231);
        EXPECT_EQ(loaded.mPlayer, nullptr) << saved;
        EXPECT_EQ(loaded.GetPlayerID(), -1);
    }
}

// An id that no unit answers to is not an error: Restore still returns 0 and the task simply has
// no unit.
TEST_F(Tasks, AUnitThatDiedBeforeTheRestoreIsNone)
{
    VHCPAGTask task;
    task.mSavedUnit = 0x7FFFFF;
    EXPECT_EQ(task.Restore(0, 231), 0);
    EXPECT_EQ(task.mUnit, nullptr);
}

TEST_F(Tasks, EveryCutOfATaskOrAnOrderFails)
{
    VHCPAGTask task;
    task.mKind = 2;
    VHCPAGOrder order;
    order.mKind = 3;
    for (const bool ofTask : {true, false}) {
        FSMemoryFile file(0, true, 4096);
        ASSERT_EQ(ofTask ? task.Save(0, 231, file) : order.Save(0, 231, file), keseOK);
        const Bytes whole(file.GetData(), file.GetData() + file.GetDataLength());
        // Tries each length from an empty file up to one byte short of the whole, so every field's
        // read must report a missing end. A fresh task and order are used for each cut, so nothing
        // carries over from the one before.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            std::unique_ptr<FSMemoryFile> in(Reading(Bytes(whole.begin(), whole.begin() + cut)));
            VHCPAGTask t;
            VHCPAGOrder o;
            EXPECT_NE(ofTask ? t.Load(0, 231, *in) : o.Load(0, 231, *in), keseOK) << cut;
        }
    }
}

TEST_F(Tasks, OrdersKeepOneReferencePerSubgroupAndFindThemAgainAfterALoad)
{
    VHCPAttackSubGroup* const first = NewLand();
    VHCPAttackSubGroup* const second = NewLand();
    const int64_t before = first->GetReferenceCount();
    FSMemoryFile file(0, true, 4096);
    {
        VHCPAGOrder order;
        order.SetSubGroup(first);
        // Setting the same subgroup twice must still count as one reference; the copy below adds
        // the second.
        order.SetSubGroup(first);
        EXPECT_EQ(first->GetReferenceCount(), before + 1);
        order.SetOtherSubGroup(second);
        order.mKind = kVHCPOrderMerge;
        order.mDetail = 7;
        order.mIsActive = true;
        VHCPAGOrder copy(order);
        EXPECT_EQ(first->GetReferenceCount(), before + 2);
        // Saves the copy rather than the original, so the values checked after loading also show
        // that copying carried over both subgroups, the detail and the active flag.
        ASSERT_EQ(copy.Save(0, 231, file), keseOK);
        EXPECT_EQ(file.GetDataLength(), VHCPAGOrder::kSavedBytes);
    }
    EXPECT_EQ(first->GetReferenceCount(), before);
    file.SetPosition(0, 0, false);
    VHCPAGOrder loaded;
    ASSERT_EQ(loaded.Load(0, 231, file), keseOK);
    // Both subgroups outlive the block above, so the commander can find them by their saved ids.
    EXPECT_EQ(loaded.Restore(0, 231, mCommander), 0);
    EXPECT_EQ(loaded.mSubGroup, first);
    EXPECT_EQ(loaded.mOtherSubGroup, second);
    EXPECT_EQ(loaded.mDetail, 7);
    EXPECT_TRUE(loaded.mIsActive);
    // Ids that no group holds give no subgroups.
    VHCPAGOrder lost;
    lost.mSavedSubGroup = 999;
    lost.Restore(0, 231, mCommander);
    EXPECT_EQ(lost.mSubGroup, nullptr);
}

} // namespace

namespace {

// The interface has to be installed before it is asked and is removed again at the end. The new
// subgroup's task player reads as 0 and becomes 1 once player 1 is set; a null subgroup has a null
// owner.
TEST_F(Tasks, TheSeamNamesASubgroupsOwnerAndTaskPlayer)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    VHInstallComputerPlayers();
    EXPECT_EQ(VHComputerPlayers().GetSubGroupOwner(subGroup), mPlayer);
    EXPECT_EQ(VHComputerPlayers().GetSubGroupTaskPlayer(subGroup), 0);
    subGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    EXPECT_EQ(VHComputerPlayers().GetSubGroupTaskPlayer(subGroup), 1);
    EXPECT_EQ(VHComputerPlayers().GetSubGroupOwner(nullptr), nullptr);
    VHRemoveComputerPlayers();
}

} // namespace
