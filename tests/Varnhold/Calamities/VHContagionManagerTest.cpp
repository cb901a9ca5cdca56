/*
 * Tests the manager that keeps the contagion helpers: their ids, destruction, unit swaps, saved
 * form and text dump. Loading takes two steps: Load reads calamity indices and unit ids, then
 * RestorePointers turns them into live calamities and units, and helpers cannot be destroyed in
 * between. Most of the tests start from BurningScene, whose single fire helper with two units
 * gives a saved form of 32 bytes, which the damage tests edit at fixed offsets. Loads go into a
 * second manager beside the scene's, so the two can be compared.
 */
#include "VHContagionManager.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHCalamityManager.h"
#include "VHContagionHelper.h"
#include "VHContagionTestSupport.h"
#include "VHDbMediaFakes.h"
#include "VHUnitGoalTestSupport.h"

using namespace VHContagionTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureSwordsman;

namespace {

// A scene whose fire class (row 10) belongs to the calamity manager, with a fire burning on a
// swordsman that has already set a citizen alight.
class BurningScene : public Scene
{
public:
    BurningScene()
    {
        VHCCFire* const fire = new VHCCFire();
        const VHCalamityData row = FireRow();
        fire->Initialize(&row);
        // The class has to be registered before CreateUnitCalamity below, which is given only its
        // index.
        VHCalamityManager::Get().SetCalamityClass(kVHCalamityFire, fire);
        mSource = Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
        mNeighbour = Make(kFixtureCitizen, 1, 6.5f, 5.5f);
        // EXPECT and not ASSERT, because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(VHCalamityManager::Get().CreateUnitCalamity(kVHCalamityFire, 0xFFFFFFFFu,
                                                                mSource->mUnitID, 2));
        mCalamity = VHCalamityManager::Get().GetCalamities().at(0);
        // The calamity keeps its helper's id in mIntPlaceHolder1, and this is the way from one to
        // the other.
        mHelper = Contagion().GetContagionHelper(mCalamity->mIntPlaceHolder1);
        // Added directly instead of by spreading, so that the second unit does not depend on a
        // random draw.
        mHelper->AddUnit(mNeighbour, true);
        // One tick puts 100 ms on the time since the last spread, a value that the saved form and
        // the dump are checked for.
        mHelper->Update(100.0f);
    }
    // The fire class sits in the global manager and would outlast the scene, so it is removed
    // here, before the base scene is taken down.
    ~BurningScene() { VHCalamityManager::Get().DestroyCalamityClasses(false); }

    // Takes the manager as an argument so that the scene's own and a loaded one are written in the
    // same way and can be compared byte for byte.
    std::vector<uint8_t> Saved(VHContagionManager& manager)
    {
        FSMemoryFile file(64, false, 1);
        EXPECT_EQ(manager.Save(0, 231, file), keseOK);
        return VHUnitTest::FileBytes(file);
    }

    VHComplexUnit* mSource;
    VHComplexUnit* mNeighbour;
    VHCalamity* mCalamity;
    VHContagionHelper* mHelper;
};

} // namespace

TEST(VHContagionManagerTest, HelperIdsCountUpAndAnUnknownIdDestroysNothing)
{
    Scene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    VHComplexUnit* const unit = scene.Make(kFixtureSwordsman, 1, 5.5f, 5.5f);
    VHCalamity* const first = scene.Cast(plague, unit);
    VHCalamity* const second = scene.Cast(plague, unit);
    EXPECT_EQ(first->mIntPlaceHolder1, 1);
    EXPECT_EQ(second->mIntPlaceHolder1, 2);
    // An unknown id also returns true, so only the helper count shows that nothing was destroyed.
    EXPECT_TRUE(scene.Contagion().DestroyContagionHelper(99));
    EXPECT_EQ(scene.Contagion().GetHelpers().size(), 2u);
    EXPECT_TRUE(scene.Contagion().DestroyContagionHelper(1));
    EXPECT_EQ(scene.Contagion().GetContagionHelper(1), nullptr);
    // Ids are never handed out twice.
    EXPECT_EQ(
        scene.Contagion().CreateContagionHelper(plague->GetContagionFunctor(), first, nullptr), 3);
}

TEST(VHContagionManagerTest, ASavedManagerLoadsRestoresAndSavesAgainByteForByte)
{
    BurningScene scene;
    const std::vector<uint8_t> saved = scene.Saved(scene.Contagion());
    // Count, calamity index 0, two units, helper id 1, both timers.
    ASSERT_EQ(saved.size(), 4u + 4u + 4u + 8u + 4u + 4u + 4u);
    const int64_t checksum = scene.Contagion().GetOutOfSynchChecksum();

    VHContagionManager loaded;
    std::unique_ptr<FSMemoryFile> file = VHDbFake::File(saved);
    ASSERT_EQ(loaded.Load(0, 231, *file), keseOK);
    EXPECT_TRUE(loaded.IsRestorePending());
    // The calamity index in the saved form is a position in this list, so the list must have the
    // order it had when saving.
    std::vector<VHCalamity*> calamities = VHCalamityManager::Get().GetCalamities();
    ASSERT_EQ(loaded.RestorePointers(calamities), keseOK);
    EXPECT_FALSE(loaded.IsRestorePending());
    // The loaded manager takes its unique number from the helper ids, so the next helper would get
    // 2 and not clash with the restored one.
    EXPECT_EQ(loaded.GetUniqueNumber(), 1);
    ASSERT_EQ(loaded.GetHelpers().size(), 1u);
    const VHContagionHelper* const helper = loaded.GetHelpers()[0];
    EXPECT_EQ(helper->GetCalamity(), scene.mCalamity);
    EXPECT_EQ(helper->GetFunctor(), scene.mCalamity->GetClass()->GetContagionFunctor());
    EXPECT_EQ(helper->GetUnits(), (std::vector<VHUnit*>{scene.mSource, scene.mNeighbour}));
    // Equal bytes show that both timers and the order of the units survived the round trip.
    EXPECT_EQ(scene.Saved(loaded), saved);
    EXPECT_EQ(loaded.GetOutOfSynchChecksum(), checksum);
}

TEST(VHContagionManagerTest, OldSavedGamesLoadHelpersWithoutTheAccumulatedTime)
{
    BurningScene scene;
    std::vector<uint8_t> saved = scene.Saved(scene.Contagion());
    // Minor 230 and older end each helper after its time since the last spread.
    saved.resize(saved.size() - 4);
    VHContagionManager loaded;
    std::unique_ptr<FSMemoryFile> file = VHDbFake::File(saved);
    // The minor number tells Load not to expect the four bytes cut off above; read as 231, the
    // same bytes would be too short.
    ASSERT_EQ(loaded.Load(0, 230, *file), keseOK);
    ASSERT_EQ(loaded.GetHelpers().size(), 1u);
    // Without RestorePointers the units are still bare ids, so they are counted here and not in
    // GetUnits.
    EXPECT_EQ(loaded.GetHelpers()[0]->GetPendingUnitIDs().size(), 2u);
    EXPECT_EQ(loaded.GetHelpers()[0]->GetTimeAccumulated(), 0.0f);
    EXPECT_EQ(loaded.GetHelpers()[0]->GetTimeSinceLastSpread(), 100.0f);
    EXPECT_EQ(loaded.GetHelpers()[0]->GetHelperID(), 1);
}

TEST(VHContagionManagerTest, TruncatedAndOversizedFormsAreRefused)
{
    BurningScene scene;
    const std::vector<uint8_t> saved = scene.Saved(scene.Contagion());
    // Each shorter length is tried, from the empty file to one byte missing, so a cut inside any
    // field must be noticed. Which error comes back is left open.
    for (size_t length = 0; length < saved.size(); ++length) {
        VHContagionManager loaded;
        std::unique_ptr<FSMemoryFile> file =
            VHDbFake::File(std::vector<uint8_t>(saved.begin(), saved.begin() + length));
        EXPECT_NE(loaded.Load(0, 231, *file), keseOK) << length;
    }
    struct Case
    {
        size_t mAt;
        uint32_t mCount;
    };
    // A helper count, then a unit count, larger than the bytes after them can hold.
    for (const Case c : {Case{0, 2}, Case{0, 0x7FFFFFFFu}, Case{8, 6}, Case{8, 0xFFFFFFFFu}}) {
        std::vector<uint8_t> damaged = saved;
        // Offset 0 holds the helper count and offset 8 the first helper's unit count, after the
        // calamity index at 4. Six ids need 24 bytes while only 20 follow offset 12, so 6 is the
        // smallest count whose ids alone do not fit.
        VHDbFake::Put32(damaged, c.mAt, c.mCount);
        VHContagionManager loaded;
        std::unique_ptr<FSMemoryFile> file = VHDbFake::File(damaged);
        EXPECT_EQ(loaded.Load(0, 231, *file), keseBadData) << c.mAt << " " << c.mCount;
    }
}

TEST(VHContagionManagerTest, RestoringDropsVanishedUnitsAndHelpersOfLostCalamities)
{
    BurningScene scene;
    std::vector<uint8_t> saved = scene.Saved(scene.Contagion());
    // A second helper naming calamity 1, which the load does not have.
    const std::vector<uint8_t> helper(saved.begin() + 4, saved.end());
    // The copy was taken from offset 4, leaving out the helper count, and is 28 bytes long. Its
    // calamity index therefore lands at 4 + 28 = 32.
    saved.insert(saved.end(), helper.begin(), helper.end());
    VHDbFake::Put32(saved, 0, 2);
    VHDbFake::Put32(saved, 4 + helper.size(), 1);
    // The first helper's neighbour has vanished from the world.
    VHDbFake::Put32(saved, 16, 0x00FFFFFFu);

    VHContagionManager loaded;
    // Offset 16 is the second unit id of the first helper; the first id, at 12, still names the
    // source.
    std::unique_ptr<FSMemoryFile> file = VHDbFake::File(saved);
    ASSERT_EQ(loaded.Load(0, 231, *file), keseOK);
    ASSERT_EQ(loaded.GetHelpers().size(), 2u);
    // Until the pointers are repaired, no helper may be destroyed.
    EXPECT_TRUE(loaded.DestroyContagionHelper(1));
    // The call above returned true without removing anything, so the count has to be checked.
    EXPECT_EQ(loaded.GetHelpers().size(), 2u);
    std::vector<VHCalamity*> calamities = VHCalamityManager::Get().GetCalamities();
    ASSERT_EQ(loaded.RestorePointers(calamities), keseOK);
    // The copied helper had both units intact and is dropped for its missing calamity alone,
    // whereas the first loses a unit and stays.
    ASSERT_EQ(loaded.GetHelpers().size(), 1u);
    EXPECT_EQ(loaded.GetHelpers()[0]->GetUnits(), std::vector<VHUnit*>{scene.mSource});
}

TEST(VHContagionManagerTest, SavingAHelperOfAnInactiveCalamityFails)
{
    BurningScene scene;
    // It was never added to the calamity manager, so it has no index that Save could write.
    VHCalamity stray;
    scene.Contagion().CreateContagionHelper(nullptr, &stray, nullptr);
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(scene.Contagion().Save(0, 231, file), keseBadData);
    // The unique number is the last id handed out, here that of the helper just made. It must go
    // before stray leaves scope, or the manager would keep a pointer to a dead calamity.
    scene.Contagion().DestroyContagionHelper(scene.Contagion().GetUniqueNumber());
}

TEST(VHContagionManagerTest, TheDumpListsEveryHelperAndTheUniqueNumber)
{
    BurningScene scene;
    const std::string text = VHUnitTest::PrintedText(
        [&scene](std::FILE* file) { scene.Contagion().DumpOutOfSynch(file); });
    // Finding the text at position 0 makes this a test of how the dump begins. It is compared
    // letter for letter, spelling included.
    EXPECT_EQ(text.rfind("\nOUT OF SYNCH DUMP:  Contangion Manager Dump\n"
                         "\nOUT OF SYNCH DUMP:  Contangion Manager Help list size 1\n"
                         "\nOUT OF SYNCH DUMP:  Contangion Helper id is 1\n"
                         "OUT OF SYNCH DUMP:  Contangion Helper time since last spread: "
                         "100.000000\n"
                         "OUT OF SYNCH DUMP:  Contangion Helper unit list size is 2\n",
                         0),
              0u);
    char line[128];
    // Index 1 is the neighbour, which joined second; its id is printed as eight hex digits.
    std::snprintf(line, sizeof line,
                  "OUT OF SYNCH DUMP:  Contangion Helper Unit ID for index 1 is #%08lx\n",
                  static_cast<unsigned long>(scene.mNeighbour->mUnitID));
    EXPECT_NE(text.find(line), std::string::npos);
    EXPECT_NE(text.find("\nOUT OF SYNCH DUMP:  Calamity Class is 10\n"), std::string::npos);
    const std::string end = "OUT OF SYNCH DUMP:  VHContagionManager-Unique Number is 1\n";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(VHContagionManagerTest, TheSwapReachesEveryHelper)
{
    BurningScene scene;
    VHCCPlague* const plague = scene.MakeClass<VHCCPlague>(PlagueRow());
    // The source now sits in two helpers, fire and plague, and carries both flags.
    VHCalamity* const sickness = scene.Cast(plague, scene.mSource);
    VHComplexUnit* const replacement = scene.Make(kFixtureSwordsman, 1, 12.5f, 12.5f);
    scene.Contagion().SwapUnit(scene.mSource, replacement);
    // A swap that stopped at the first helper holding the unit would leave one flag here.
    EXPECT_EQ(scene.mSource->mCalamityFlags, 0u);
    EXPECT_EQ(replacement->mCalamityFlags, kVHCalamityFlagFire | kVHCalamityFlagPlague);
    EXPECT_EQ(scene.Contagion().GetContagionHelper(sickness->mIntPlaceHolder1)->GetUnits(),
              std::vector<VHUnit*>{replacement});
}
