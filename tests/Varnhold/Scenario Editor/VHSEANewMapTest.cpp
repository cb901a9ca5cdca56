// The new-map actions: a blank map of the page's size and terrain, or of the height an elevation
// pair gives (a refused pair gives the flat map and tells the designer); a terrain with ambient
// units posts their planting; the graphics pause is waited for with both locks let go, and a
// thread that never pauses leaves the world as it was; a random map from a fixed seed is the same
// map twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "VHDbDataRoot.h"
#include "VHElevationMapRoot.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHOrderTestSupport.h"
#include "VHRandomMap.h"
#include "VHSEANewMap.h"
#include "VHSEAPaint.h"
#include "VHSETestServices.h"
#include "VHTerrainTable.h"
#include "VHUserInterfaceServices.h"

namespace {

using VHOrderTest::OrderWorld;

// The interface's locks recorded into the editor's log and a clock that each sleep drives on.
class LockClock : public VHUserInterfaceServices
{
public:
    // The object registers itself as the global interface services, so the tests create it before
    // running an action. A second one alive at the same time would replace the first.
    explicit LockClock(VHSETest::RecordingServices& log) : mLog(log)
    {
        VHSetUserInterfaceServices(this);
    }
    // Clearing the global pointer keeps later tests from calling into a destroyed object.
    ~LockClock() override { VHSetUserInterfaceServices(nullptr); }
    // Copying is forbidden because the copy's destructor would clear the registration while the
    // registered object still lives.
    LockClock(const LockClock&) = delete;
    LockClock& operator=(const LockClock&) = delete;

    // The lock calls go into the same log as the editor services' own entries, so a test can check
    // their order relative to the pause and the message boxes. A leading minus marks a release.
    void LockInterface() override { mLog.Note("ui"); }
    void UnlockInterface() override { mLog.Note("-ui"); }
    void WriteLockWorld() override { mLog.Note("write"); }
    void WriteUnlockWorld() override { mLog.Note("-write"); }
    // No real time passes. A loop that sleeps until a time limit therefore reaches it at once,
    // which lets the test of a thread that never pauses finish.
    void Sleep(unsigned long milliseconds) override { mTime += milliseconds; }
    uint64_t GetTime() override { return mTime; }

    uint64_t mTime = 1000;

private:
    // Held by reference, so the recording services must outlive this object; each test declares
    // them first.
    VHSETest::RecordingServices& mLog;
};

// Matches a whole entry, so "write" is not found in "-write".
bool Has(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

bool HasBox(const std::vector<std::string>& log)
{
    // Only the prefix is compared, since the rest of a box entry is its message; rfind from
    // position 0 can match only at the start of the line.
    return std::any_of(log.begin(), log.end(),
                       [](const std::string& line) { return line.rfind("box:", 0) == 0; });
}

} // namespace

TEST(VHSEANewMapTest, ABlankMapHasThePagesSizeOrThePairsHeightAndARefusedPairIsTold)
{
    VHDbDataRoot::Folder folder;
    VHElevationMapRoot::WriteElevationMaps(folder);
    const UString place = folder.GameFolder(VHElevationMapRoot::kFolder);
    const VHSEElevationScale scale = {10.0f, 100.0f, 5.0f, 300.0f};
    const struct
    {
        // An empty name means no pair, so the page's height of 30 stands. "Coast" replaces it with
        // 20, and "Nowhere" names no pair, so the map falls back to 30 and a box is shown.
        const char* mPair;
        long mHeight;
        bool mTold;
    } cases[] = {
        {"", 30, false},
        {"Coast", 20, false},
        {"Nowhere", 30, true},
    };
    for (const auto& c : cases) {
        OrderWorld world;
        VHSETest::RecordingServices services;
        LockClock clock(services);
        VHSEACreateBlankMap* const action = new VHSEACreateBlankMap(
            VHElevationMapRoot::kWidth, 30, VHMapTest::kSand, UString(c.mPair), scale, place);
        // Gives up the creator's reference. The action is still run after this, because the
        // services' list it was posted to keeps it.
        action->Dereference();
        services.RunActions();
        const VHMap* const map = gWorld->GetMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->mMapWidth, VHElevationMapRoot::kWidth) << c.mPair;
        EXPECT_EQ(map->mMapHeight, c.mHeight) << c.mPair;
        // The grid is a square whose side is width plus height, so the Coast pair's 20 rows give
        // kWidth + 20.
        EXPECT_EQ(map->mGridSize,
                  static_cast<unsigned long>(VHElevationMapRoot::kWidth + c.mHeight));
        const long sand = VHTerrainTable::Get(VHMapTest::kSand)->mTextureSetIndex;
        EXPECT_EQ(map->GetMeshTile(c.mHeight, c.mHeight)->mTextureSet, sand) << c.mPair;
        const std::vector<std::string> log = services.Log();
        EXPECT_EQ(HasBox(log), c.mTold) << c.mPair;
        // The pause is waited for with both locks let go and taken back, the form manager's
        // first; the scene is made again for the new map.
        const std::vector<std::string> start(log.begin(), log.begin() + 5);
        // The world lock is released before the interface lock and taken again after it. Keeping
        // the interface lock outermost matters, because two threads taking the locks in opposite
        // orders could deadlock.
        EXPECT_EQ(start, (std::vector<std::string>{"action", "pause", "-write", "-ui", "ui"}));
        EXPECT_EQ(log[5], "write");
        // The scene renewal is the last entry even when the pair was refused, so the designer's
        // box comes before it.
        EXPECT_EQ(log.back(), "renew scene");
        EXPECT_NE(gWorld->GetScenarioManager(), nullptr);
    }
    // The coast's land rises above its sea.
    OrderWorld world;
    VHSETest::RecordingServices services;
    LockClock clock(services);
    VHSEACreateBlankMap* const action = new VHSEACreateBlankMap(
        VHElevationMapRoot::kWidth, 30, VHMapTest::kMeadow, UString("Coast"), scale, place);
    action->Dereference();
    services.RunActions();
    VHMap* const map = gWorld->GetMap();
    // Both extremes start at 0, so the strict comparisons below pass only if some vertex really
    // lies under 0 and another above it.
    float low = 0.0f;
    float high = 0.0f;
    // The loops stop before the last vertex row and column, which shaping leaves at 0, so no
    // extreme is missed. Grid positions outside the map have no vertex and return null.
    for (long x = 0; x < static_cast<long>(map->mGridSize); ++x)
        for (long y = 0; y < static_cast<long>(map->mGridSize); ++y)
            if (const float* const h = map->GetVertexHeight(x, y)) {
                low = std::min(low, *h);
                high = std::max(high, *h);
            }
    EXPECT_LT(low, 0.0f);
    EXPECT_GT(high, 0.0f);
}

TEST(VHSEANewMapTest, AGraphicsThreadThatNeverPausesLeavesTheWorldAsItWas)
{
    OrderWorld world;
    VHSETest::RecordingServices services;
    LockClock clock(services);
    // The pause request is never answered, so only the clock's time limit can end the wait.
    services.mGraphicsAnswers = false;
    const VHMap* const before = gWorld->GetMap();
    VHSEACreateBlankMap* const action =
        new VHSEACreateBlankMap(50, 50, VHMapTest::kSand, UString(), VHSEElevationScale());
    action->Dereference();
    services.RunActions();
    EXPECT_EQ(gWorld->GetMap(), before);
    // The clock starts at 1000, so this shows that the full wait passed before the action gave up.
    EXPECT_GE(clock.mTime, 1000 + kVHSEGraphicsPauseWait);
    const std::vector<std::string> log = services.Log();
    EXPECT_TRUE(HasBox(log));
    EXPECT_TRUE(Has(log, "resume"));
    EXPECT_FALSE(Has(log, "renew scene"));
    // Both locks are held again before the designer is told.
    ASSERT_GE(log.size(), 3u);
    // The index arithmetic is unsigned and would wrap on a log of fewer than three entries, hence
    // the assertion before it.
    EXPECT_EQ(log[log.size() - 3], "ui");
    EXPECT_EQ(log[log.size() - 2], "write");
}

TEST(VHSEANewMapTest, ASideOutsideOneTo400TilesKeepsTheMap)
{
    // The cases are a zero width, a negative height and a width one above the limit.
    for (const auto& [width, height] :
         {std::pair{0l, 50l}, std::pair{50l, -3l}, std::pair{401l, 50l}}) {
        OrderWorld world;
        VHSETest::RecordingServices services;
        LockClock clock(services);
        const VHMap* const before = gWorld->GetMap();
        VHSEACreateBlankMap* const action = new VHSEACreateBlankMap(
            width, height, VHMapTest::kSand, UString(), VHSEElevationScale());
        action->Dereference();
        action->Virtual4();
        EXPECT_EQ(gWorld->GetMap(), before) << width << " x " << height;
        const std::vector<std::string> log = services.Log();
        EXPECT_TRUE(HasBox(log));
        // The sides are checked before the graphics thread is asked to pause, so a refusal has
        // nothing to resume.
        EXPECT_FALSE(Has(log, "pause"));
    }
}

TEST(VHSEANewMapTest, OnlyATerrainWithAmbientUnitsPostsTheirPlantingOverTheWholeMap)
{
    for (const int64_t chance : {int64_t{0}, int64_t{40}}) {
        OrderWorld world;
        VHTerrainTable* const sand = VHTerrainTable::Get(VHMapTest::kSand);
        ASSERT_NE(sand, nullptr);
        // The terrain row is a shared table entry that outlives this world, so its chance is saved
        // here and put back at the end of the pass.
        const int64_t kept = sand->mAmbientUnitChance;
        sand->mAmbientUnitChance = chance;
        VHSETest::RecordingServices services;
        LockClock clock(services);
        VHSEACreateBlankMap* const action =
            new VHSEACreateBlankMap(20, 20, VHMapTest::kSand, UString(), VHSEElevationScale());
        action->Dereference();
        action->Virtual4();
        // The first entry is the blank-map action itself, posted on construction. Calling Virtual4
        // directly leaves the planting action waiting as the second, so a chance of 40 gives two
        // entries and 0 gives one.
        ASSERT_EQ(services.mActions.size(), chance >= 1 ? 2u : 1u) << chance;
        if (chance >= 1) {
            EXPECT_NE(dynamic_cast<VHSEAPaintTerrain*>(services.mActions[1]), nullptr);
        }
        sand->mAmbientUnitChance = kept;
    }
}

namespace {

// The heights and textures of a random map of the seed.
std::vector<float> RandomMap(unsigned long seed, unsigned long& side)
{
    // A fresh world for each call keeps one run's map and units from influencing the next.
    OrderWorld world;
    VHSETest::RecordingServices services;
    LockClock clock(services);
    VHSEACreateRandomMap* const action = new VHSEACreateRandomMap(0, 0, seed);
    action->Dereference();
    action->Virtual4();
    std::vector<float> values;
    VHMap* const map = gWorld->GetMap();
    side = map->mGridSize;
    EXPECT_EQ(map->mMapWidth, map->mMapHeight);
    // The fixed scan order, height before texture at each position, lets two maps be compared as
    // plain vectors.
    for (long x = 0; x < static_cast<long>(side); ++x)
        for (long y = 0; y < static_cast<long>(side); ++y) {
            if (const float* const h = map->GetVertexHeight(x, y))
                values.push_back(*h);
            if (map->GetMeshTile(x, y) != nullptr)
                values.push_back(static_cast<float>(map->GetMeshTile(x, y)->mTextureSet));
        }
    EXPECT_FALSE(HasBox(services.Log()));
    return values;
}

} // namespace

TEST(VHSEANewMapTest, ARandomMapFromAFixedSeedIsTheSameMapTwice)
{
    // The generator list is global. Emptying it first makes the one added next index 0, the style
    // that RandomMap asks for.
    VHClearRandomMapGenerators();
    VHRMAddGenerator(UWideString(VHRandomMap::kStandInMapName));
    VHRandomMap::SetMapMaker(&VHRandomMap::MakeStandInMap);
    unsigned long side = 0;
    const std::vector<float> first = RandomMap(41, side);
    // The map is square and the grid side is width plus height, so 84 means 42 tiles a side.
    EXPECT_EQ(side, 84u);
    unsigned long again = 0;
    EXPECT_EQ(RandomMap(41, again), first);
    // A different seed must change the result; otherwise a generator that ignored its seed would
    // pass the check above.
    EXPECT_NE(RandomMap(42, again), first);
    // An observer gets no place on the map: the generator starts only the other players.
    for (const bool observer : {false, true}) {
        OrderWorld world;
        VHSETest::RecordingServices services;
        LockClock clock(services);
        world.Player(2)->mObserverMode = observer;
        VHSEACreateRandomMap* const action = new VHSEACreateRandomMap(0, 0, 41);
        action->Dereference();
        action->Virtual4();
        EXPECT_NE(world.Player(1)->GetFirstUnit(), nullptr);
        EXPECT_EQ(world.Player(2)->GetFirstUnit() == nullptr, observer);
        world.Player(2)->mObserverMode = false;
    }
    // A style beyond the list keeps the world's map.
    {
        OrderWorld world;
        VHSETest::RecordingServices services;
        LockClock clock(services);
        const VHMap* const before = gWorld->GetMap();
        // Only one generator is registered, so style 1 is the first index past the end.
        VHSEACreateRandomMap* const action = new VHSEACreateRandomMap(0, 1, 41);
        action->Dereference();
        action->Virtual4();
        EXPECT_EQ(gWorld->GetMap(), before);
        EXPECT_TRUE(HasBox(services.Log()));
        EXPECT_FALSE(Has(services.Log(), "pause"));
    }
    // The map maker and the generator list are global, so both are reset for the tests that
    // follow.
    VHRandomMap::SetMapMaker(nullptr);
    VHClearRandomMapGenerators();
}
