/*
 * Checks that a computer player's own fields, and its civilization manager's section, survive
 * saving and loading and that damaged data is refused. SaveOwnFields writes a block with its times
 * relative to the moment of saving; LoadOwnFields reads it by version, and RepairOwnFields must
 * follow to make the times absolute and bring older layouts up to date. The tests compare whole
 * blocks of bytes: a good load must save to the same bytes again, and a failed one must leave the
 * player saving exactly like a newly constructed one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

namespace {

// Rewinds first, because after a save the position is at the end of what was written.
std::vector<unsigned char> Bytes(FSMemoryFile& file)
{
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    unsigned long read = 0;
    file.SetPosition(0, 0, false);
    if (length > 0)
        file.Read(bytes.data(), length, read);
    return bytes;
}

// Writes only the first length bytes, which is how the tests make a cut block, and rewinds so that
// the load starts at the beginning. A length of 0 leaves the file empty.
void Fill(FSMemoryFile& file, const std::vector<unsigned char>& bytes, size_t length)
{
    unsigned long written = 0;
    if (length > 0)
        file.Write(bytes.data(), static_cast<unsigned long>(length), written);
    file.SetPosition(0, 0, false);
}

class OwnFields : public ::testing::Test
{
protected:
    OwnFields() : mWorld("")
    {
        // The constructed favourites and the saved one name classes of the table.
        for (const long type : {20L, 21L, 72L, 242L}) {
            // Only types the fixture did not already supply are added. RepairOwnFields replaces a
            // favourite that has no class, which would change the bytes being compared.
            if (gUnitClassTable[type] == nullptr)
                mClasses.Unit(type, 5, true, false);
        }
    }
    void SetUp() override
    {
        // The times differ from each other, as do the three timers, so two fields exchanged in the
        // layout would show up.
        mSaved.mNextAttackTime = 181000;
        mSaved.mNextExpansionTime = 95000;
        mSaved.mNextManagerUpdateTime = 3500;
        mSaved.mNextIslandExpansionTime = 700000;
        mSaved.mFavoriteLandType = 21;
        mSaved.mTuning.mDropOffDistance = 7;
        mSaved.mTuning.mGuardPercentage85 = 0.375f;
        mSaved.mCheat = false;
        mSaved.mExpansionTimerEasy = 11;
        mSaved.mExpansionTimerMedium = 12;
        mSaved.mExpansionTimerHard = 13;
        mSaved.mFavoriteTypeHistory = {{20, 1}, {242, 2}};
    }
    // The block of the current layout, saved at kNow.
    std::vector<unsigned char> Block(const VHComputerPlayer& player)
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(player.SaveOwnFields(file, kNow), keseOK);
        return Bytes(file);
    }
    // The time of saving. An attack due at 181000 is therefore stored as 121000 still to wait.
    static constexpr int64_t kNow = 60000;
    // Members are constructed in this order: rows and classes come before the world and the saved
    // player, which are built on them.
    VHCPTest::Behaviors mRows;
    VHUnitTest::FixtureClasses mFixture{true};
    VHCPEconomyTest::ExtraClasses mClasses;
    VHCPTest::World mWorld;
    VHComputerPlayer mSaved{UWideString("cp"), 2};
};

TEST_F(OwnFields, SaveLoadRepairAndSaveGiveTheSameBytes)
{
    const std::vector<unsigned char> first = Block(mSaved);
    VHComputerPlayer loaded;
    FSMemoryFile file(0, true, 4096);
    Fill(file, first, first.size());
    ASSERT_EQ(loaded.LoadOwnFields(0, 231, file), keseOK);
    // Until this call the times are still relative; adding kNow turns 121000 back into 181000.
    loaded.RepairOwnFields(0, 231, kNow);
    EXPECT_EQ(loaded.mNextAttackTime, 181000);
    EXPECT_EQ(loaded.mNextExpansionTime, 95000);
    EXPECT_EQ(loaded.mNextIslandExpansionTime, 700000);
    EXPECT_EQ(loaded.mTuning.mGuardPercentage85, 0.375f);
    EXPECT_FALSE(loaded.mCheat);
    EXPECT_EQ(loaded.mTuning.mDropOffDistance, 7);
    EXPECT_EQ(loaded.mExpansionTimerMedium, 12);
    EXPECT_EQ(loaded.mExpansionTimerHard, 13);
    EXPECT_EQ(loaded.mFavoriteTypeHistory, mSaved.mFavoriteTypeHistory);
    EXPECT_EQ(Block(loaded), first);
    // Another major version reads the current layout whatever its minor.
    VHComputerPlayer other;
    Fill(file, first, first.size());
    // Minor 31 under major version 0 is a shorter, 587-byte layout, so this load succeeds only if
    // the major version is looked at first.
    ASSERT_EQ(other.LoadOwnFields(1, 31, file), keseOK);
    other.RepairOwnFields(1, 31, kNow);
    EXPECT_EQ(Block(other), first);
}

// A block far larger than the room the fields are gathered in (a history of 400 entries, 3.9 KB)
// is written in several pieces and read back whole: the same bytes again, and each cut refused.
TEST_F(OwnFields, ABlockLargerThanItsRoomSavesAndLoadsToTheSameBytes)
{
    mSaved.mFavoriteTypeHistory.clear();
    // The entries alternate between two types the class table has, with epochs 0 to 6.
    for (int64_t k = 0; k < 400; ++k)
        mSaved.mFavoriteTypeHistory.emplace_back(k % 2 == 0 ? 20 : 242, k % 7);
    const std::vector<unsigned char> first = Block(mSaved);
    // An entry takes 8 bytes, so the block is 732 + 3200 = 3932 bytes.
    ASSERT_EQ(first.size(), 732 + 400 * 8);
    VHComputerPlayer loaded;
    FSMemoryFile file(0, true, 8192);
    Fill(file, first, first.size());
    ASSERT_EQ(loaded.LoadOwnFields(0, 231, file), keseOK);
    loaded.RepairOwnFields(0, 231, kNow);
    EXPECT_EQ(loaded.mFavoriteTypeHistory, mSaved.mFavoriteTypeHistory);
    EXPECT_EQ(Block(loaded), first);
    const std::vector<unsigned char> constructed = Block(VHComputerPlayer());
    // The history entries start at byte 599 and 133 bytes of other fields follow them. The first
    // two cuts therefore fall behind the history and 2100 falls inside an entry.
    for (const size_t cut : {first.size() - 1, first.size() - 9, size_t{2100}}) {
        VHComputerPlayer player;
        FSMemoryFile shortFile(0, true, 8192);
        Fill(shortFile, first, cut);
        EXPECT_EQ(player.LoadOwnFields(0, 231, shortFile), keseBadData) << cut;
        EXPECT_EQ(Block(player), constructed) << cut;
    }
}

// Every layout's length with no centre and no history (from the field table and its changes),
// and every block cut short of it refused with the player left as constructed.
TEST_F(OwnFields, EveryLayoutHasItsLengthAndEveryCutIsRefused)
{
    const struct
    {
        unsigned long minor;
        size_t length;
    } cases[] = {{31, 587},  {140, 587}, {141, 595}, {175, 595}, {195, 627}, {197, 628},
                 {201, 668}, {205, 684}, {208, 704}, {213, 720}, {228, 724}, {231, 732}};
    mSaved.mFavoriteTypeHistory.clear();
    const std::vector<unsigned char> constructed = Block(VHComputerPlayer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minor);
        // Zero counts mean empty lists, so only the fixed fields are read. The four extra bytes
        // let a load that reads too far show up in the position instead of failing.
        std::vector<unsigned char> bytes(c.length + 4, 0);
        // A block of zeros except its counts: it loads whole and leaves four bytes behind.
        VHComputerPlayer whole;
        FSMemoryFile file(0, true, 4096);
        Fill(file, bytes, bytes.size());
        ASSERT_EQ(whole.LoadOwnFields(0, c.minor, file), keseOK);
        unsigned long position = 0;
        file.GetPosition(position);
        EXPECT_EQ(position, c.length);
        // Every prefix is tried, from the empty file to one byte short of the layout.
        for (size_t cut = 0; cut < c.length; ++cut) {
            VHComputerPlayer player;
            FSMemoryFile shortFile(0, true, 4096);
            Fill(shortFile, bytes, cut);
            ASSERT_EQ(player.LoadOwnFields(0, c.minor, shortFile), keseBadData) << cut;
            ASSERT_EQ(Block(player), constructed) << cut;
        }
    }
}

// Each switch of the current layout at its place in the block: a saved byte other than 0 sets
// that switch and no other, and is saved again as 1 (the manager time switch always as 0).
TEST_F(OwnFields, EverySwitchTakesItsOwnByteAndAnyByteButZeroSetsIt)
{
    // The offsets hold for a block without history. The last one, 603, lies behind the history and
    // would move by 8 bytes for each entry, which is why the history is cleared below.
    const struct
    {
        size_t at;
        bool VHComputerPlayer::*member;
    } cases[] = {{12, &VHComputerPlayer::mManagerTimeSet},
                 {13, &VHComputerPlayer::mBuildingAttacked},
                 {14, &VHComputerPlayer::mCitizenAttacked},
                 {15, &VHComputerPlayer::mInitialized},
                 {20, &VHComputerPlayer::mActive},
                 {25, &VHComputerPlayer::mIslandResourceRich},
                 {462, &VHComputerPlayer::mCanBuildRepair},
                 {463, &VHComputerPlayer::mCheat},
                 {464, &VHComputerPlayer::mCanDefend},
                 {465, &VHComputerPlayer::mSpareToggle},
                 {466, &VHComputerPlayer::mCanExplore},
                 {467, &VHComputerPlayer::mCanGather},
                 {468, &VHComputerPlayer::mCitizenPercentageSet},
                 {469, &VHComputerPlayer::mCanAttack},
                 {470, &VHComputerPlayer::mIgnore},
                 {603, &VHComputerPlayer::mAttackTimeRescheduled}};
    mSaved.mFavoriteTypeHistory.clear();
    // With all the switches off, a loaded block can differ from this one only at the byte under
    // test.
    for (const auto& c : cases)
        mSaved.*c.member = false;
    const std::vector<unsigned char> cleared = Block(mSaved);
    ASSERT_EQ(cleared.size(), 732u);
    for (const auto& c : cases) {
        // The values 0x02 and 0x80 have the lowest bit clear, so a load that tested just that bit
        // would miss them.
        for (const unsigned char value : {0x01, 0x02, 0x80, 0xFF}) {
            SCOPED_TRACE(testing::Message() << c.at << " " << int{value});
            std::vector<unsigned char> bytes = cleared;
            bytes[c.at] = value;
            VHComputerPlayer loaded;
            FSMemoryFile file(0, true, 4096);
            Fill(file, bytes, bytes.size());
            ASSERT_EQ(loaded.LoadOwnFields(0, 231, file), keseOK);
            EXPECT_TRUE(loaded.*c.member);
            loaded.RepairOwnFields(0, 231, kNow);
            std::vector<unsigned char> again = cleared;
            again[c.at] = c.at == 12 ? 0 : 1;
            EXPECT_EQ(Block(loaded), again);
        }
    }
}

// The count has to be checked against the bytes that remain before it is used, and the refusal
// must leave the player unchanged.
TEST_F(OwnFields, ACountLargerThanTheBlockIsRefused)
{
    std::vector<unsigned char> bytes = Block(mSaved);
    // The history's count sits before its two entries at the end of fields 161 to 195.
    const size_t historyCount =
        bytes.size() - (4 + 2 * 8 + 4 + 1 + 12 * 4 + 5 * 4 + 7 * 4 + 4 * 4 + 4 + 3 * 4);
    // This is the count's highest byte, so 2 becomes 0x7F000002, over two thousand million
    // entries.
    bytes[historyCount + 3] = 0x7F;
    VHComputerPlayer player;
    const std::vector<unsigned char> constructed = Block(player);
    FSMemoryFile file(0, true, 4096);
    Fill(file, bytes, bytes.size());
    EXPECT_EQ(player.LoadOwnFields(0, 231, file), keseBadData);
    EXPECT_EQ(Block(player), constructed);
}

// The fields are set by hand as a load would leave them and only the repair runs. In minors 141,
// 201 and 228 the distance is held squared, so its root is taken and cut down: 26 becomes 5 and
// 10000 becomes 100. Minor 140 and those from 229 on keep it. Up to 228 the medium and hard timers
// take the easy one, 11.
TEST_F(OwnFields, OlderLayoutsAreRepairedOnLoading)
{
    struct Case
    {
        unsigned long minor;
        int64_t savedDistance;
        int64_t distance;
        int64_t timerMedium;
    };
    const Case cases[] = {{140, 25, 25, 11},     {141, 26, 5, 11},        {201, 36, 6, 11},
                          {228, 10000, 100, 11}, {229, 10000, 10000, 12}, {231, 36, 36, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        VHComputerPlayer player;
        player.mTuning.mDropOffDistance = c.savedDistance;
        player.mExpansionTimerEasy = 11;
        player.mExpansionTimerMedium = 12;
        // Hard equals medium here so that one expected column serves both.
        player.mExpansionTimerHard = 12;
        // Minimum and maximum are crossed on purpose; the repair lowers the minimum to 4.
        player.mTuning.mAttackFrequencyMinMinutes = 9;
        player.mTuning.mAttackFrequencyMaxMinutes = 4;
        // A negative remainder means the time had already passed, and it becomes the time of
        // loading, not one before it.
        player.mNextAttackTime = -5000; // overdue at saving
        player.mNextExpansionTime = 3000;
        // A favourite the class table lacks, with no line to draw it from again.
        player.mFavoriteSeaType = 9999;
        player.RepairOwnFields(0, c.minor, kNow);
        EXPECT_EQ(player.mTuning.mDropOffDistance, c.distance);
        EXPECT_EQ(player.mExpansionTimerMedium, c.timerMedium);
        EXPECT_EQ(player.mExpansionTimerHard, c.timerMedium);
        EXPECT_EQ(player.mTuning.mAttackFrequencyMinMinutes, 4);
        EXPECT_EQ(player.mNextAttackTime, kNow);
        EXPECT_EQ(player.mNextExpansionTime, kNow + 3000);
        EXPECT_EQ(player.mFavoriteSeaType, 242);
    }
}

// The attack is stored as -1000 and the game resumes 500 later, so it is due at 60500. The
// expansion keeps its remaining 35000 and moves to 95500.
TEST_F(OwnFields, AnOverdueTimeSavedIsDueAtOnceAfterLoading)
{
    mSaved.mNextAttackTime = kNow - 1000;
    const std::vector<unsigned char> bytes = Block(mSaved);
    VHComputerPlayer loaded;
    FSMemoryFile file(0, true, 4096);
    Fill(file, bytes, bytes.size());
    ASSERT_EQ(loaded.LoadOwnFields(0, 231, file), keseOK);
    loaded.RepairOwnFields(0, 231, kNow + 500);
    EXPECT_EQ(loaded.mNextAttackTime, kNow + 500);
    EXPECT_EQ(loaded.mNextExpansionTime, 95000 - kNow + kNow + 500);
}

} // namespace

// The civilization manager's section: a count put anywhere in a saved section, or a cut, either
// loads or fails and leaves the manager as made; the lists grow only by the entries read.
TEST_F(OwnFields, TheCivilizationSectionRefusesCutsAndCountsPastItsEnd)
{
    VHCPBuildManager* const build = mSaved.GetCivilizationManager()->GetBuildManager();
    // One queued building and two shore tiles give the section lists with entries, so the cuts and
    // false counts below also reach list data.
    build->QueueBuildingAt(34, 12, 14);
    build->mShoreTiles = {U2DPoint<long>(3, 4), U2DPoint<long>(5, 6)};
    const auto section = [](const VHComputerPlayer& player) {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(player.GetCivilizationManager()->SaveState(file), keseOK);
        return Bytes(file);
    };
    const std::vector<unsigned char> saved = section(mSaved);
    // What a newly made manager saves, and what every refused load must still save.
    const std::vector<unsigned char> made = section(VHComputerPlayer());
    {
        VHComputerPlayer loaded;
        FSMemoryFile file(0, true, 4096);
        Fill(file, saved, saved.size());
        ASSERT_EQ(loaded.GetCivilizationManager()->LoadState(file), keseOK);
        EXPECT_EQ(section(loaded), saved);
    }
    // Any result but keseOK is accepted for a cut, since the error may depend on where the data
    // ends.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        VHComputerPlayer loaded;
        FSMemoryFile file(0, true, 4096);
        Fill(file, saved, cut);
        EXPECT_NE(loaded.GetCivilizationManager()->LoadState(file), keseOK) << cut;
        EXPECT_EQ(section(loaded), made) << cut;
    }
    // The most entries a list may claim, at every place of the section.
    for (size_t at = 0; at + 4 <= saved.size(); ++at) {
        std::vector<unsigned char> bytes = saved;
        const uint32_t count = 1u << 20;
        // The offset is often unaligned, so the count is copied in bytewise and not stored through
        // a pointer.
        std::memcpy(bytes.data() + at, &count, sizeof count);
        VHComputerPlayer loaded;
        FSMemoryFile file(0, true, 4096);
        Fill(file, bytes, bytes.size());
        // At many offsets the bytes are not a count and the section may load with odd values, so
        // success is allowed. Only a refusal has something to prove: that nothing was left half
        // loaded.
        if (loaded.GetCivilizationManager()->LoadState(file) != keseOK) {
            EXPECT_EQ(section(loaded), made) << at;
        }
    }
}
