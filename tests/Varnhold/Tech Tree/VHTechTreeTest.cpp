#include "VHTechTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ESChecksum.h"
#include "FSMemoryFile.h"
#include "VHDataText.h"
#include "VHDbDataRoot.h"
#include "VHEpochNumber.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHScenarioHost.h"
#include "VHSmallTables.h"
#include "VHTechTreePreLoading.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitClassUpgrade.h"

namespace {

// A compiled dbtechtree image in a closed memory file, as the start-up hands it over.
class TreeImage
{
public:
    explicit TreeImage(const std::string& text)
    {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(VHDataText::Compile("dbtechtree", text.c_str(), text.size(), image, error))
            << error;
        unsigned char* const bytes = new unsigned char[image.size() + 1];
        std::memcpy(bytes, image.data(), image.size());
        mFile = new FSMemoryFile(bytes, static_cast<unsigned long>(image.size()), 1, false);
        mFile->Close();
        mBytes = image;
    }
    ~TreeImage() { delete mFile; }

    FSMemoryFile* mFile;
    std::vector<uint8_t> mBytes;
};

// A mod seam that logs and may start the chain elsewhere.
class ChainMod : public VHModHost
{
public:
    void Log(const char* line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

class VHTechTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
    }
    void TearDown() override
    {
        mMaster.UnloadAll();
        VHSetModHost(nullptr);
        gEpochCount = 14;
        gEpochChoiceCount = 14;
    }
    ESResult LoadMaster(const std::string& text)
    {
        TreeImage image(text);
        return mMaster.Load(*image.mFile);
    }

    VHTechTree mMaster;
};

TEST_F(VHTechTreeTest, LoadsFourteenEpochsWithTheirTechnologies)
{
    ASSERT_EQ(LoadMaster(VHDbDataRoot::TechTreeText(false)), keseOK);
    EXPECT_EQ(gEpochCount, 14);
    EXPECT_EQ(mMaster.mReachedEpochCount, 14);
    EXPECT_EQ(mMaster.GetEndEpoch(), 13);
    for (long e = 0; e < 14; ++e) {
        ASSERT_NE(mMaster.Get(e), nullptr) << e;
        EXPECT_EQ(mMaster.GetEpoch(e)->mTechnologies.size(),
                  static_cast<size_t>(VHDbDataRoot::TechTreeNodeCount(e)));
        EXPECT_EQ(mMaster.Get((e + 1) * 1000)->GetID(), (e + 1) * 1000);
        EXPECT_EQ(mMaster.GetEpochOf((e + 1) * 1000 + 1), e);
    }
    EXPECT_EQ(mMaster.Get(9500)->mEpoch, 4);
    EXPECT_EQ(mMaster.GetEpochOf(9500), 4);
    EXPECT_EQ(mMaster.mPlacedNodes.size(), 1u);
    EXPECT_EQ(mMaster.Get(1003), nullptr);
    EXPECT_EQ(mMaster.Get(99999), nullptr);
    EXPECT_EQ(mMaster.GetEpoch(0)->mLabelKey, "0_age");
}

TEST_F(VHTechTreeTest, AFollowingBlockGrowsTheTree)
{
    ASSERT_EQ(LoadMaster(VHDbDataRoot::TechTreeText(true)), keseOK);
    EXPECT_EQ(gEpochCount, 15);
    EXPECT_EQ(mMaster.Get(15000)->GetID(), 15000);
    EXPECT_EQ(gEpochChoiceCount, 15);
}

TEST_F(VHTechTreeTest, AModEpochInTheChainReordersTheEpochs)
{
    ChainMod mod;
    VHSetModHost(&mod);
    ASSERT_EQ(LoadMaster(VHDbDataRoot::TechTreeText(true, true)), keseOK);
    ASSERT_EQ(mMaster.mEpochOrder.size(), 15u);
    const std::vector<long> expected = {0, 1, 2, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(mMaster.mEpochOrder, expected);
    for (long j = 0; j < 15; ++j)
        EXPECT_EQ(mMaster.GetEpoch(j)->GetID(), j);
    // The moved epochs' technologies keep their ids and are found as placed nodes.
    EXPECT_EQ(mMaster.Get(15000)->mEpoch, 3);
    EXPECT_EQ(mMaster.Get(4000)->mEpoch, 4);
    ASSERT_EQ(mod.mLines.size(), 1u);
    EXPECT_EQ(mod.mLines[0], "the epochs' chain (stable ids in the game's order; after | the ones "
                             "it does not reach): 0 1 2 14 3 4 5 6 7 8 9 10 11 12 13");
}

TEST_F(VHTechTreeTest, ACountTheBytesCannotHoldIsRefused)
{
    TreeImage image(VHDbDataRoot::TechTreeText(false));
    // The first block's technology count becomes huge.
    image.mFile->SetPosition(0, 0, false);
    image.mFile->Open(kfsaRead);
    const unsigned int huge = 0x7FFFFFFF;
    unsigned long written = 0;
    image.mFile->Write(reinterpret_cast<const unsigned char*>(&huge), 4, written);
    image.mFile->Close();
    EXPECT_NE(mMaster.Load(*image.mFile), keseOK);
}

// A tree whose epochs or technologies are not found by their own ids would stop the checksum and
// the saved chunk later: it is refused at load, and the tree is left empty with the earlier count.
TEST_F(VHTechTreeTest, AnEpochOrTechnologyItsIdDoesNotFindIsRefused)
{
    struct Case
    {
        const char* mWhat;
        const char* mFind;
        const char* mReplace;
    };
    const Case cases[] = {
        {"the last epoch's id outside the epochs", "    mID: 13\n    mEpoch: 13",
         "    mID: 33\n    mEpoch: 13"},
        {"the first epoch's id outside the epochs", "    mID: 0\n    mEpoch: 0",
         "    mID: 40\n    mEpoch: 0"},
        {"two blocks of one epoch", "    mID: 5\n    mEpoch: 5", "    mID: 6\n    mEpoch: 5"},
        // The epoch at index 2 would not be found by its id: the checksum and the save look up
        // every epoch index.
        {"a block of the first epoch in the place of the third", "    mID: 2\n    mEpoch: 2",
         "    mID: 0\n    mEpoch: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        std::string text = VHDbDataRoot::TechTreeText(false);
        const size_t at = text.find(c.mFind);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(c.mFind), c.mReplace);
        EXPECT_EQ(LoadMaster(text), keseBadData);
        EXPECT_EQ(gEpochCount, 14);
        EXPECT_EQ(gEpochChoiceCount, 14);
        EXPECT_EQ(mMaster.GetEpochCount(), 14);
        EXPECT_EQ(mMaster.Get(0), nullptr) << "nothing of the damaged tree stays";
        EXPECT_EQ(mMaster.Get(1000), nullptr);
        EXPECT_TRUE(mMaster.mPlacedNodes.empty());
    }
    // The tree loads again from a sound file afterwards.
    EXPECT_EQ(LoadMaster(VHDbDataRoot::TechTreeText(false)), keseOK);
    EXPECT_NE(mMaster.Get(13), nullptr);
}

class VHTechTreePlayerTest : public VHTechTreeTest
{
protected:
    void SetUp() override
    {
        VHTechTreeTest::SetUp();
        ASSERT_EQ(LoadMaster(VHDbDataRoot::TechTreeText(false)), keseOK);
    }
    // A player's copy in a game of the epoch range, started as a new game is.
    void Start(VHTechTree& tree, VHPlayer& player, long start, long end)
    {
        tree = mMaster;
        tree.SetPlayer(&player);
        tree.ResetEpochRange(start, end);
        tree.ApplySavedState(false, false);
    }
};

TEST_F(VHTechTreePlayerTest, ResearchToEpochThreeResearchesTheEarlierEpochsInFull)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 3, 13);
    for (long e = 0; e < 3; ++e) {
        EXPECT_TRUE(tree.Get(e)->mResearched) << e;
        EXPECT_TRUE(tree.Get((e + 1) * 1000)->mResearched) << e;
    }
    EXPECT_TRUE(tree.Get(3)->mResearched);
    EXPECT_FALSE(tree.Get(4000)->mResearched);
    EXPECT_FALSE(tree.Get(3003)->mResearched); // kind 3 never
    EXPECT_EQ(tree.GetCurrentEpoch(), 3);
    // Epoch 4 opens after one counting technology toward it.
    EXPECT_FALSE(tree.Get(4)->GetIsAvailable());
    tree.Research(3000, nullptr); // already researched: counts again
    EXPECT_TRUE(tree.Get(4)->GetIsAvailable());
    const long epochs = static_cast<long>(player.mStatistics.GetLastValue(kVHStatEpoch));
    tree.Research(4, nullptr);
    EXPECT_EQ(tree.GetCurrentEpoch(), 4);
    EXPECT_EQ(player.mStatistics.GetLastValue(kVHStatEpoch), epochs + 1);
    EXPECT_EQ(tree.Get(4)->ResearchNode(), 2);
    EXPECT_TRUE(tree.Get(4000)->GetIsAvailable());
}

TEST_F(VHTechTreePlayerTest, TheStartEpochResearchesItsKindSevenOnly)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 2, 13);
    EXPECT_TRUE(tree.Get(3002)->mResearched);
    EXPECT_FALSE(tree.Get(3000)->mResearched);
    EXPECT_TRUE(tree.Get(3000)->GetIsAvailable()); // its prerequisites were researched at start
    EXPECT_TRUE(tree.Get(2001)->mResearched);
    // Epoch 0's technology 1000 is obsolete after epoch 5.
    EXPECT_FALSE(tree.Get(1000)->GetIsObsolete());
    tree.SetEpoch(6);
    EXPECT_TRUE(tree.Get(1000)->GetIsObsolete());
    tree.SetEpoch(5); // below the current epoch: nothing
    EXPECT_EQ(tree.GetCurrentEpoch(), 6);
}

TEST_F(VHTechTreePlayerTest, KindFourWaitsOneEpochPastTheStart)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 2, 5);
    VHTechTreeNode* const later = tree.Get(3001);
    EXPECT_TRUE(later->mAvailable);
    EXPECT_FALSE(later->GetIsAvailable());
    tree.AdvanceEpoch();
    EXPECT_EQ(tree.GetCurrentEpoch(), 3);
    EXPECT_TRUE(later->GetIsAvailable()); // researched, but it makes a unit
    tree.SetEpoch(5);
    EXPECT_EQ(tree.GetCurrentEpoch(), 5);
    tree.AdvanceEpoch(); // at the end epoch: nothing
    EXPECT_EQ(tree.GetCurrentEpoch(), 5);
}

// A player whose upgrade of unit type 5 scales unit costs.
class UpgradePlayer : public VHPlayer
{
public:
    explicit UpgradePlayer(VHUnitClassUpgrade* upgrade) : mUpgrade(upgrade) {}
    VHUnitClassUpgrade* GetUnitClassUpgrade(long unitType) const override
    {
        return unitType == 5 ? mUpgrade : nullptr;
    }
    VHUnitClassUpgrade* mUpgrade;
};

TEST_F(VHTechTreePlayerTest, UnitCostsGrowWithTheEpochsPastTheirOwn)
{
    VHUnitClassTest::ClassRef unitClass = VHUnitClassTest::Make(VHUnitClassTest::Record(5, 5));
    VHUnitClassUpgrade upgrade(unitClass.mClass);
    upgrade.mUpgradeCostFactor = 1.0f;
    gWorldTable.mEntries.assign(81, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[80].mFloatValue = 0.1f;
    UpgradePlayer player(&upgrade);
    VHTechTree tree;
    Start(tree, player, 1, 13);
    tree.SetEpoch(4);
    VHTechTreeNode* const later = tree.Get(2001);
    EXPECT_EQ(later->GetCost(2, 0, 1.0f), 130); // 1.3 times its base
    EXPECT_EQ(later->GetCost(3, 7, 1.0f), 65);  // the producer's class cost, grown alike
    upgrade.mUpgradeCostFactor = 0.5f;
    EXPECT_EQ(later->GetCost(2, 0, 2.0f), 130);
    // A technology that makes no unit: its multiplier only.
    EXPECT_EQ(tree.Get(5000)->GetCost(2, 0, 1.5f), 75);
    // The cost text lists food, gold, iron, stone, wood in that order, each named by its text.
    UWideString text;
    later->GetCostString(text, 7, 1.0f);
    EXPECT_EQ(std::string(text.GetText()), ": 65 : 32 ");
    gWorldTable.mEntries.clear();
}

TEST_F(VHTechTreePlayerTest, TwoPrerequisitesAndTheEpoch)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 0, 13);
    VHTechTreeNode* const both = tree.Get(3000);
    both->SetPrerequisite(2000);
    EXPECT_FALSE(both->mAvailable);
    both->SetPrerequisite(2);
    const long before = static_cast<long>(player.mStatistics.GetLastValue(kVHStatMadeAvailable));
    both->SetPrerequisite(2001);
    EXPECT_TRUE(both->mAvailable);
    EXPECT_EQ(player.mStatistics.GetLastValue(kVHStatMadeAvailable), before + 1);
    EXPECT_TRUE(both->DependsOn(2000));
    EXPECT_TRUE(both->DependsOn(0));
}

TEST_F(VHTechTreePlayerTest, CyclicPrerequisitesEndTheWalks)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 2, 13);
    // A mod makes 3000 and 3003 need each other (the records are the master's: undone below).
    tree.Get(3000)->mData->mPrerequisites.push_back(3003);
    tree.Get(3003)->mData->mPrerequisites.push_back(3000);
    tree.Get(3000)->MakeAvailable();
    tree.Get(3003)->MakeAvailable();
    EXPECT_FALSE(tree.Get(3003)->DependsOn(4000));
    EXPECT_TRUE(tree.Get(3003)->DependsOn(2000));
    long costs[7] = {};
    tree.SumCosts(3000, 0, costs);
    EXPECT_EQ(costs[2], 30);
    tree.Get(3000)->SetScenEditorObsoleted(true, true);
    EXPECT_TRUE(tree.Get(3003)->mScenEditorObsoleted);
    EXPECT_TRUE(tree.Get(3000)->mScenEditorObsoleted);
    tree.Get(3000)->mData->mPrerequisites.pop_back();
    tree.Get(3003)->mData->mPrerequisites.pop_back();
}

TEST_F(VHTechTreePlayerTest, TheChecksumIgnoresTheResearchOrder)
{
    VHPlayer a;
    VHPlayer b;
    VHTechTree first;
    VHTechTree second;
    Start(first, a, 1, 13);
    Start(second, b, 1, 13);
    first.Get(2001)->mAvailable = 1;
    first.Get(2000)->ResearchNode();
    first.Get(2001)->ResearchNode();
    second.Get(2001)->mAvailable = 1;
    second.Get(2001)->ResearchNode();
    second.Get(2000)->ResearchNode();
    ESChecksum one(true);
    ESChecksum two(true);
    first.GetChecksum(one);
    second.GetChecksum(two);
    EXPECT_EQ(one.GetTotalChecksum(), two.GetTotalChecksum());
}

TEST_F(VHTechTreePlayerTest, TheChunkRoundTripsWithStartEpochTwo)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 2, 13);
    tree.Get(3000)->MakeAvailable();
    tree.Get(3000)->ResearchNode();
    FSMemoryFile saved(256, true, 1);
    ASSERT_EQ(tree.Save(0, 250, saved), keseOK);
    // Epoch count, delay, then the entries: epoch 2, 3000 and 3002 (kind 7), none of epochs 0, 1.
    const std::vector<unsigned char> bytes = VHPlayerTest::FileBytes(saved);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), 3);

    VHPlayer other;
    VHTechTree copy;
    copy = mMaster;
    saved.SetPosition(0, 0, false);
    ASSERT_EQ(copy.Load(0, 250, saved), keseOK);
    copy.SetPlayer(&other);
    copy.ApplySavedState(true, true);
    std::vector<long> ids;
    tree.GetNodeIDs(ids);
    for (const long id : ids)
        EXPECT_EQ(copy.Get(id)->mResearched, tree.Get(id)->mResearched) << id;
    EXPECT_EQ(copy.GetStartEpoch(), 2);
    EXPECT_EQ(copy.GetCurrentEpoch(), 2);

    FSMemoryFile again(256, true, 1);
    ASSERT_EQ(copy.Save(0, 250, again), keseOK);
    EXPECT_EQ(VHPlayerTest::FileBytes(again), VHPlayerTest::FileBytes(saved));
}

TEST_F(VHTechTreePlayerTest, ARecordEndingInsideItsNodeListFailsAtOnce)
{
    VHPlayer player;
    VHTechTree tree;
    Start(tree, player, 2, 13);
    FSMemoryFile saved(256, true, 1);
    ASSERT_EQ(tree.Save(0, 250, saved), keseOK);
    std::vector<unsigned char> bytes = VHPlayerTest::FileBytes(saved);
    // The saved-epoch count and the delay (the game's own epochs carry no labels), then the node
    // count: four thousand million nodes in a record that ends right after it.
    ASSERT_GE(bytes.size(), 12u);
    bytes.resize(12);
    for (size_t i = 8; i < 12; ++i)
        bytes[i] = 0xFF;
    FSMemoryFile damaged(256, true, 1);
    damaged.Open(kfsaWrite);
    unsigned long written = 0;
    ASSERT_EQ(damaged.Write(bytes.data(), bytes.size(), written), keseOK);
    damaged.SetPosition(0, 0, false);
    VHTechTree copy;
    copy = mMaster;
    EXPECT_NE(copy.Load(0, 250, damaged), keseOK);
}

TEST(VHEpochNumberTest, LabelKeys)
{
    EXPECT_EQ(VHEpochNameFromLabel("Epoch Stone  Age!"), "stone_age");
    EXPECT_EQ(VHEpochNameFromLabel("Epoch "), "epoch");
    EXPECT_EQ(VHEpochNameFromLabel(" -Nano- "), "nano");
    EXPECT_EQ(VHEpochNameFromLabel(nullptr), "");
}

TEST(VHEpochNumberTest, ChoicesAndSavedValuesWithoutMods)
{
    EXPECT_EQ(VHEpochToSaved(3, 14), 3);
    EXPECT_EQ(VHEpochToSaved(gEpochChoiceCount, 14), 14);
    EXPECT_EQ(VHEpochFromSaved(14, 14), gEpochChoiceCount);
    EXPECT_EQ(VHEpochFromSaved(5, 14), 5);
}

} // namespace

namespace {

// A player that records the class media it is asked to load and release.
class MediaPlayer : public VHPlayer
{
public:
    void SetUnitClassMedia(long unitType, long flags) override
    {
        mCalls.push_back("media " + std::to_string(unitType) + " " + std::to_string(flags));
    }
    void UnloadUnitClassMedia(long unitType) override
    {
        mCalls.push_back("unload " + std::to_string(unitType));
    }
    void LoadUnitClassButtons(long unitType) override
    {
        mCalls.push_back("buttons " + std::to_string(unitType));
    }
    void UnloadUnitClassButtons(long unitType) override
    {
        mCalls.push_back("unload buttons " + std::to_string(unitType));
    }
    void EpochMediaLoaded(long id) override { mCalls.push_back("loaded " + std::to_string(id)); }
    void EpochMediaUnloaded(long id) override
    {
        mCalls.push_back("unloaded " + std::to_string(id));
    }
    std::vector<std::string> mCalls;
};

TEST_F(VHTechTreePlayerTest, ATechnologyLoadsItsUnitMediaAndTellsThePlayer)
{
    MediaPlayer player;
    VHTechTree tree;
    Start(tree, player, 0, 13);
    tree.Get(1001)->LoadMedia(&player);
    tree.Get(1001)->UnloadMedia(&player);
    tree.Get(1000)->LoadMedia(&player);
    EXPECT_EQ(player.mCalls,
              (std::vector<std::string>{"media 5 127", "buttons 5", "loaded 1001", "unload 5",
                                        "unload buttons 5", "unloaded 1001", "loaded 1000"}));
}

} // namespace

namespace {

// The pre-loading thread finds a player's technologies by epoch and placed-node map and loads
// their media through the game's host.
TEST_F(VHTechTreePlayerTest, ThePreLoadingHostReachesThePlayersTree)
{
    MediaPlayer player;
    player.GetTechTree()->operator=(mMaster);
    player.GetTechTree()->SetPlayer(&player);
    VHTechTreePreLoadingHost host;
    VHTechTreeNode* const node = host.GetEpochNode(&player, 0, 1001);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(host.GetTechnologyID(node), 1001);
    EXPECT_FALSE(host.IsTechnologyMapEmpty(&player));
    ASSERT_NE(host.FindTechnology(&player, 9500), nullptr);
    EXPECT_EQ(host.FindTechnology(&player, 1001), nullptr);
    host.LoadTechnologyMedia(&player, node, true);
    host.LoadTechnologyMedia(&player, node, false);
    EXPECT_EQ(player.mCalls.size(), 6u);
    EXPECT_EQ(host.GetPlayer(1), nullptr); // no world
}

} // namespace

namespace {

// The numberings read the master tree: gTechTree holds a mod's epoch after stable id 2.
class VHEpochNumberModTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        TreeImage image(VHDbDataRoot::TechTreeText(true, true));
        ASSERT_EQ(gTechTree.Load(*image.mFile), keseOK);
    }
    void TearDown() override
    {
        gTechTree.UnloadAll();
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        const VHTechTree fresh;
        gTechTree = fresh;
        VHTechTree::sSavedEpochs.clear();
    }
    // A saved game of 16 epochs: stable 14 is this game's, 15 is unknown.
    static void ReadSixteenSavedEpochs()
    {
        FSMemoryFile file(64, true, 1);
        const std::string keys[2] = {gTechTree.GetEpoch(3)->mLabelKey, "unknown_age"};
        for (const std::string& key : keys) {
            file.Write(static_cast<unsigned int>(key.size()));
            unsigned long written = 0;
            file.Write(key.data(), static_cast<unsigned long>(key.size()), written);
        }
        file.SetPosition(0, 0, false);
        ASSERT_EQ(VHTechTree::ReadSavedEpochs(file, 16, 250), keseOK);
    }
};

TEST_F(VHEpochNumberModTest, AnInsertedEpochShiftsTheGameIndexes)
{
    EXPECT_EQ(VHEpochNumber(14), 3);
    EXPECT_EQ(VHEpochStableID(3), 14);
    EXPECT_EQ(VHEpochNumber(3), 4);
    EXPECT_EQ(VHEpochToSaved(3, 14), 15);
    EXPECT_EQ(VHEpochFromSaved(15, 14), 3);
    EXPECT_EQ(VHEpochFromSaved(14, 14), gEpochChoiceCount);
    EXPECT_EQ(VHTechTree::GetEpochNameID(3), 0); // a mod epoch the mods do not name
    EXPECT_EQ(VHTechTree::GetEpochNameID(4), 30148);
}

TEST_F(VHEpochNumberModTest, AnEpochOutsideAShortChainMapsToTheNextReachedOne)
{
    gTechTree.mReachedEpochCount = 5; // the chain 0, 1, 2, 14, 3 ends early
    EXPECT_EQ(VHEpochFrom(14), 3);
    EXPECT_EQ(VHEpochFrom(3), 4);
    EXPECT_EQ(VHEpochFrom(4), 3);  // the first reached epoch of a higher stable id: 14
    EXPECT_EQ(VHEpochFrom(20), 5); // none comes after it: the chain's length
    gTechTree.mReachedEpochCount = 15;
}

// The numbers of many ids at once are each id's own: with the mod's epoch in the chain, with an
// id the chain names twice (its first place counts) and one it lacks, and for the positions of a
// saved game's epochs.
TEST_F(VHEpochNumberModTest, TheNumbersOfManyIdsAtOnceAreEachIdsOwn)
{
    auto expectEach = [](long count, void (*many)(long, long*), long (*one)(long)) {
        std::vector<long> numbers(static_cast<size_t>(count), -7);
        many(count, numbers.data());
        for (long id = 0; id < count; ++id)
            EXPECT_EQ(numbers[static_cast<size_t>(id)], one(id)) << id;
    };
    expectEach(20, VHEpochNumbers, VHEpochNumber);
    std::vector<long>& order = gTechTree.mEpochOrder;
    order.erase(order.begin() + 5);
    order.push_back(1);
    order.push_back(-3);
    expectEach(20, VHEpochNumbers, VHEpochNumber);
    expectEach(14, VHTechTree::GetSavedEpochNumbers, VHTechTree::GetSavedEpochNumber);
    ASSERT_NO_FATAL_FAILURE(ReadSixteenSavedEpochs());
    expectEach(16, VHTechTree::GetSavedEpochNumbers, VHTechTree::GetSavedEpochNumber);
}

TEST_F(VHEpochNumberModTest, ASavedModEpochThisGameLacksFallsBackToTheEpochBefore)
{
    ASSERT_NO_FATAL_FAILURE(ReadSixteenSavedEpochs());
    EXPECT_EQ(VHTechTree::GetSavedEpochCount(), 16);
    EXPECT_EQ(VHTechTree::GetSavedEpochNumber(14), 3);
    EXPECT_EQ(VHTechTree::GetSavedEpochNumber(15), 3);
    EXPECT_EQ(VHTechTree::GetSavedEpochNumber(3), 4);
}

} // namespace

namespace {

// Event rows 101 to 103: the researched events of 1001 and 2001 change unit type 5's model (2001
// also its creation sound); 3000's makes technology 1001 obsolete.
class EffectRows : public VHScenarioHost
{
public:
    EffectRows() { VHSetScenarioHost(this); }
    ~EffectRows() override { VHSetScenarioHost(nullptr); }
    bool HasEvent(long row) override { return row >= 101 && row <= 103; }
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override
    {
        effects.clear();
        VHScenarioEffect effect;
        effect.mUnitClass = 5;
        if (row == 101 || row == 102) {
            effect.mType = 6;
            effects.push_back(effect);
        }
        if (row == 102) {
            effect.mType = 16;
            effects.push_back(effect);
        }
        if (row == 103) {
            effect.mType = 9;
            effect.mTechnology = 1001;
            effects.push_back(effect);
        }
    }
};

TEST_F(VHEpochNumberModTest, UnitClassEffectsAreIndexedAndOnlyTheLatestApplies)
{
    // The fixture's tree has the mod epoch; the technologies keep their ids all the same.
    EffectRows rows;
    const VHUnitClassTest::ClassRef unitClass =
        VHUnitClassTest::Make(VHUnitClassTest::Record(5, 5));
    VHUnitClass::RegisterUnitClass(unitClass.mClass);
    gTechTree.Get(1001)->mData->mResearchedEvent = 101;
    gTechTree.Get(2001)->mData->mResearchedEvent = 102;
    gTechTree.Get(3000)->mData->mResearchedEvent = 103;
    VHTechTree::BuildUnitClassInfo();
    const VHTechTreeUnitClassInfo& info = VHTechTree::sUnitClassInfo[5];
    EXPECT_EQ(info.mLists[0], (std::vector<long>{1001, 2001}));
    EXPECT_EQ(info.mLists[3], (std::vector<long>{2001}));
    EXPECT_EQ(info.mObsoletedBy, 3000);

    VHPlayer player;
    VHTechTree tree;
    tree = gTechTree;
    tree.SetPlayer(&player);
    tree.ResetEpochRange(2, 13);
    EXPECT_FALSE(VHTechTree::IsLatestEffect(&tree, 1001, 5, 6)); // 2001 comes later and before
    EXPECT_TRUE(VHTechTree::IsLatestEffect(&tree, 2001, 5, 6));
    EXPECT_TRUE(VHTechTree::IsLatestEffect(&tree, 3000, 5, 6)); // not in the list
    tree.ResetEpochRange(0, 13);
    EXPECT_TRUE(VHTechTree::IsLatestEffect(&tree, 1001, 5, 6));
    VHTechTree::sUnitClassInfo.clear();
    VHUnitClassTest::ResetUnitClassTable();
}

} // namespace
