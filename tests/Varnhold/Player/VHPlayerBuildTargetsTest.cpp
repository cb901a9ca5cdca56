// The places that a player's builders walk to, in a saved game: a build goal read back from its
// own record takes the place its goal had chosen, not its site's position, and a damaged block
// is refused.
#include "VHPlayerBuildTargets.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHGroupTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUGBuildRepair.h"

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHGroupSupport::Bytes;
using VHOrderTest::OrderWorld;

namespace {

// The same version pair, 0 and 231, goes to Save, Load and RepairPointers, so a record is read by
// the layout it was written in.
constexpr unsigned long kMinor = 231;

// Copies the bytes out, so the result outlives the memory file; a file without data gives an empty
// vector.
Bytes Contents(FSMemoryFile& file)
{
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

void Fill(FSMemoryFile& file, const Bytes& bytes)
{
    unsigned long written = 0;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
    // Writing leaves the position behind the last byte, so without this the loader would start at
    // the end and find nothing.
    file.SetPosition(0, 0, false);
}

Bytes SavedBlock(const VHPlayer& player)
{
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(VHSavePlayerBuildTargets(player, file), keseOK);
    return Contents(file);
}

ESResult LoadBlock(VHPlayer& player, const Bytes& bytes)
{
    FSMemoryFile file(256, true, 1);
    Fill(file, bytes);
    return VHLoadPlayerBuildTargets(player, file);
}

class VHPlayerBuildTargetsTest : public ::testing::Test
{
protected:
    // The goal is handed to the builder, and the fixture never deletes it. Its target is set after
    // SetGoal to a place unlike the house's position, so the tests can tell the two apart.
    VHPlayerBuildTargetsTest()
    {
        mBuilder = mWorld.Unit(kFixtureCitizen, 1, 1, 1);
        mHouse = mWorld.Unit(kFixtureHouse, 1, 6, 6);
        mGoal = new VHUGBuildRepair(mWorld.Player(1), mHouse, false);
        mBuilder->SetGoal(mGoal, false, 0);
        // The place beside the site that the walk chose.
        mGoal->SetTargetLocation(GE2DPoint(OrderWorld::At(4.25f), OrderWorld::At(5.75f)));
    }
    // The goal as a loaded game holds it: read from the saved goal's record, in the saved goal's
    // place in the builder's queue.
    VHUGBuildRepair* ReadBack()
    {
        // The goal passes through its own record alone. The player's block, which carries the
        // chosen place, is left to the test to load or leave out.
        FSMemoryFile record(256, true, 1);
        EXPECT_EQ(mGoal->Save(0, kMinor, record), keseOK);
        record.SetPosition(0, 0, false);
        // Made without player or site: the record is read first, and the site is found again when
        // the test calls RepairPointers.
        VHUGBuildRepair* const loaded = new VHUGBuildRepair(nullptr, nullptr, false);
        EXPECT_EQ(loaded->Load(0, kMinor, record), keseOK);
        mBuilder->SetGoal(loaded, false, 0);
        // Keeps mGoal on the goal now in the queue, so a second call saves that one and not the
        // goal it replaced.
        mGoal = loaded;
        return loaded;
    }

    OrderWorld mWorld;
    VHComplexUnit* mBuilder = nullptr;
    VHComplexUnit* mHouse = nullptr;
    VHUGBuildRepair* mGoal = nullptr;
};

} // namespace

TEST_F(VHPlayerBuildTargetsTest, ALoadedBuildGoalTakesTheSavedPlaceAndSavesItAgainAlike)
{
    const Bytes saved = SavedBlock(*mWorld.Player(1));
    // A four-byte count and one entry of 20 bytes, for the builder's single goal.
    ASSERT_EQ(saved.size(), 4u + 20u);
    VHUGBuildRepair* const loaded = ReadBack();
    // The block is loaded once the goal is back in the queue, where its entry can be matched, and
    // before RepairPointers, which without a block puts the goal at its site.
    ASSERT_EQ(LoadBlock(*mWorld.Player(1), saved), keseOK);
    loaded->RepairPointers(0, kMinor);
    EXPECT_EQ(loaded->GetSite(), mHouse);
    EXPECT_EQ(loaded->mTargetLocation.x, OrderWorld::At(4.25f));
    EXPECT_EQ(loaded->mTargetLocation.y, OrderWorld::At(5.75f));
    // The centre follows the place: half the house's footprint on.
    const float half = static_cast<float>(mHouse->mUnitClass->mTileSize) * 0.5f;
    EXPECT_EQ(loaded->mTargetCenter.x, OrderWorld::At(4.25f) + half);
    EXPECT_EQ(SavedBlock(*mWorld.Player(1)), saved);
}

TEST_F(VHPlayerBuildTargetsTest, WithoutItsBlockALoadedGoalStandsAtItsSite)
{
    VHUGBuildRepair* const loaded = ReadBack();
    loaded->RepairPointers(0, kMinor);
    GE3DPoint site;
    mHouse->GetPosition(site);
    EXPECT_EQ(loaded->mTargetLocation.x, site.x);
    EXPECT_EQ(loaded->mTargetLocation.y, site.y);
}

TEST_F(VHPlayerBuildTargetsTest, EntriesOfOtherUnitsOrPositionsArePassedBy)
{
    const Bytes saved = SavedBlock(*mWorld.Player(1));
    // Guards the fixed offsets below: the unit's id at 4, the queue at 8 and the position at 12,
    // which leaves the last eight bytes for the place.
    ASSERT_EQ(saved.size(), 24u);
    struct Case
    {
        const char* what;
        size_t at;
        unsigned char value;
    };
    const Case cases[] = {
        {"another unit's id", 4, 0x7F}, {"another queue", 8, 1}, {"another position", 12, 3}};
    for (const Case& c : cases) {
        Bytes changed = saved;
        // XOR with a value other than zero changes the byte whatever it held, so each entry surely
        // stops matching.
        changed[c.at] = static_cast<unsigned char>(changed[c.at] ^ c.value);
        VHUGBuildRepair* const loaded = ReadBack();
        // An entry that matches no goal is not an error: the load succeeds and the goal falls back
        // to its site.
        EXPECT_EQ(LoadBlock(*mWorld.Player(1), changed), keseOK) << c.what;
        loaded->RepairPointers(0, kMinor);
        GE3DPoint site;
        mHouse->GetPosition(site);
        EXPECT_EQ(loaded->mTargetLocation.x, site.x) << c.what;
    }
}

TEST_F(VHPlayerBuildTargetsTest, ACutBlockOrACountBeyondTheBytesLeftIsRefused)
{
    const Bytes saved = SavedBlock(*mWorld.Player(1));
    // Lengths 1 to 3 cut the count itself; 4 to 23 keep a count of one but not its whole entry. An
    // empty block is not tried here.
    for (size_t length = 1; length < saved.size(); ++length) {
        Bytes cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(LoadBlock(*mWorld.Player(1), cut), keseOK) << length;
    }
    Bytes large = saved;
    // Byte 3 is the high byte of the little-endian count, so 1 becomes 0x40000001 entries with 20
    // bytes behind them.
    large[3] = 0x40;
    EXPECT_EQ(LoadBlock(*mWorld.Player(1), large), keseBadData);
}
