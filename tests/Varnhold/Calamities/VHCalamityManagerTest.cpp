/*
 * Drives the calamity manager through its whole range of duties: loading classes from a binary
 * table, creating calamities, ticking them, taking over a saved list, answering cast checks, and
 * dumping and summing its state. A class is addressed by its table row, such as kQuake, while
 * mClassEnum holds the kind, so the two numbers must not be mixed up. ScriptedClass objects placed
 * in chosen slots record the calls the manager makes, which turns its update order into something
 * a test can compare. The fixture gives each test a new scene; the immunity test builds its own
 * because it also needs area effect tables.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VHCCEarthquake.h"
#include "VHCCHurricane.h"
#include "VHCCVolcano.h"
#include "VHAreaEffectTestSupport.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"

using namespace VHCalamityTest;

namespace {

// A global kind whose calamities last the class's life time; it records what the manager did.
class ScriptedClass : public VHGlobalCalamityClass
{
public:
    // The default kind 50 is what the dump test searches for as "Class is 50"; a test that needs a
    // real kind passes its number.
    explicit ScriptedClass(float lifeTime, int64_t kind = 50)
    {
        mLifeTime = lifeTime;
        mClassEnum = kind;
    }
    // The call is recorded before the answer is given, so a refused start shows up in mStarted
    // too. The tests only compare the recorded pointers and never follow them.
    bool Start(VHCalamity* calamity) override
    {
        mStarted.push_back(calamity);
        return mStarts;
    }
    void Stop(VHCalamity* calamity) override { mStopped.push_back(calamity); }
    void Initialize(const VHCalamityData* data) override { VHCalamityClass::Initialize(data); }
    void Reset(VHCalamity*) override {}
    // The calamity is recorded before its time advances, so the update that ends it is listed as
    // well.
    long Update(VHCalamity* calamity, float elapsedMs) override
    {
        mUpdated.push_back(calamity);
        return UpdateTimeAlive(calamity, elapsedMs, -1);
    }

    // Read at each start, so a test can flip it after some calamities are already running.
    bool mStarts = true;
    std::vector<VHCalamity*> mStarted;
    std::vector<VHCalamity*> mStopped;
    std::vector<VHCalamity*> mUpdated;
};

// Factory for the kind registry. It carries kind 3, the same number as the built-in earthquake, so
// only the C++ type tells the two apart.
VHCalamityClass* MakeModQuake()
{
    return new ScriptedClass(1.0f, 3);
}

class VHCalamityManagerTest : public ::testing::Test
{
protected:
    CalamityScene mScene;
    VHCalamityManager& Manager() { return mScene.Manager(); }
};

} // namespace

TEST_F(VHCalamityManagerTest, TheTableMakesOneClassPerRowOfAKnownKind)
{
    VHCalamityManager& manager = Manager();
    // Rows that make no class still keep their slot in this count, so a class index stays equal to
    // its row number.
    ASSERT_EQ(manager.GetCalamityClassCount(),
              static_cast<unsigned long>(VHDbDataRoot::kCalamityRows));
    struct Case
    {
        long row;
        int64_t kind;
        long target;
    };
    const Case cases[] = {
        {kQuake, 3, kVHCalamityTargetLocation},     {kHurricane, 4, kVHCalamityTargetLocation},
        {kMorale, 13, kVHCalamityTargetUnit},       {kTimeWarp, 14, kVHCalamityTargetUnit},
        {kTeleport, 15, kVHCalamityTargetLocation}, {kAreaEffect, 16, kVHCalamityTargetLocation},
        {kVolcano, 9, kVHCalamityTargetLocation},   {kExtraDamage, 17, kVHCalamityTargetLocation},
    };
    for (const Case& c : cases) {
        VHCalamityClass* const found = manager.GetCalamityClass(static_cast<uint64_t>(c.row));
        // An assertion rather than an expectation, because the next lines read through the
        // pointer.
        ASSERT_NE(found, nullptr) << c.row;
        EXPECT_EQ(found->mClassEnum, c.kind);
        EXPECT_EQ(found->mID, static_cast<uint32_t>(c.row));
        int64_t kind = 0;
        EXPECT_TRUE(manager.GetCalamityType(static_cast<VHCalamityEnum>(c.row), kind));
        EXPECT_EQ(kind, c.target);
    }
    // A negative mID and an unknown kind make no class; lookups treat them as none.
    for (const long row : {static_cast<long>(kNoClass), static_cast<long>(kUnknownKind)}) {
        EXPECT_EQ(manager.GetCalamityClass(static_cast<uint64_t>(row)), nullptr);
        // 77 is an arbitrary marker: finding it unchanged shows that a failed lookup leaves the
        // output argument alone.
        int64_t kind = 77;
        EXPECT_FALSE(manager.GetCalamityType(static_cast<VHCalamityEnum>(row), kind));
        EXPECT_EQ(kind, 77);
    }
    // Indices start at zero, so the row count itself is the first index past the end.
    EXPECT_EQ(manager.GetCalamityClass(uint64_t(VHDbDataRoot::kCalamityRows)), nullptr);
    // The common fields: the range 2.5 rounds to even, the volcano's life time is its effect's.
    VHCalamityClass* const quake = manager.GetCalamityClass(uint64_t(kQuake));
    EXPECT_EQ(quake->mRange, 2);
    EXPECT_EQ(quake->GetCost(), 20);
    EXPECT_EQ(quake->GetUnitSet(), static_cast<uint64_t>(VHDbDataRoot::kEveryUnitSet));
    EXPECT_EQ(quake->mIsBlockedByImmunity, 1);
    EXPECT_EQ(manager.GetCalamityClass(uint64_t(kVolcano))->mLifeTime, 1400.0f);
    // The radius belongs to the earthquake's own type, so it is read through the typed lookup
    // instead of the base class pointer.
    EXPECT_EQ(mScene.mTables.Class<VHCCEarthquake>(kQuake)->mRadius, 4.0f);
    EXPECT_EQ(manager.GetCalamityClass(uint64_t(kExtraDamage))->mCalamityFlag, 64u);
}

TEST_F(VHCalamityManagerTest, AModsKindComesBeforeTheBuiltInOne)
{
    // The registration has to precede the load, since that is when the classes are made. The
    // registry is global, so the entry is removed right after the load; otherwise later tests
    // would get the scripted quake too.
    gCalamityClasses.Register(3, &MakeModQuake);
    auto table = VHDbFake::File(CalamityTable());
    EXPECT_EQ(Manager().LoadCalamityClasses(table.get()), keseOK);
    gCalamityClasses.Unregister(3);
    // Comparing mClassEnum would prove nothing here, as both earthquakes carry 3; the dynamic type
    // decides.
    EXPECT_NE(dynamic_cast<ScriptedClass*>(Manager().GetCalamityClass(uint64_t(kQuake))), nullptr);
    EXPECT_NE(mScene.mTables.Class<VHCCHurricane>(kHurricane), nullptr);
}

TEST_F(VHCalamityManagerTest, ACountBeyondTheRecordsPresentIsCappedByThem)
{
    std::vector<uint8_t> bytes = CalamityTable();
    // Three whole records and half of a fourth behind a count of a million.
    bytes.resize(4 + 3 * kVHCalamityRecordBytes + kVHCalamityRecordBytes / 2);
    VHDbFake::Put32(bytes, 0, 1000000u);
    auto table = VHDbFake::File(bytes);
    EXPECT_EQ(Manager().LoadCalamityClasses(table.get()), keseOK);
    // After the 4-byte count there are 3.5 records' worth of bytes. The three whole ones are
    // loaded, and the leftover half is not reported as an error.
    EXPECT_EQ(Manager().GetCalamityClassCount(), 3u);
    EXPECT_NE(Manager().GetCalamityClass(uint64_t(kQuake)), nullptr);
    // A table without even its count is refused with the read's result.
    auto empty = VHDbFake::File({});
    EXPECT_NE(Manager().LoadCalamityClasses(empty.get()), keseOK);
}

// A parameter no map or quake can use refuses its row: the row makes no class, the others do, and
// the load reports the damage. The largest usable values are taken.
TEST_F(VHCalamityManagerTest, AParameterBeyondWhatAnyMapCanUseRefusesItsRow)
{
    struct Case
    {
        const char* mWhat;
        long mRow;
        size_t mField; // offset in the record
        uint32_t mValue;
        bool mTaken;
    };
    // Both offsets count from the start of the record. The parameters are 4 bytes each, so the
    // sixth lies 5 * 4 = 20 bytes after the first: 180 + 20 = 200.
    constexpr size_t kIntParam1 = 180;
    constexpr size_t kIntParam6 = 200;
    // The pairs 64 and 65, and 1024 and 1025, sit on either side of the two limits. The huge
    // values cover the sign as well: 0xFFFFFFFF reads as -1 in a signed 32-bit field, and
    // 0x7FFFFFFF is the largest positive value there.
    const Case cases[] = {
        {"a quake of 2^31 cracks", kQuake, kIntParam6, 0x7FFFFFFFu, false},
        {"a quake of 65 cracks", kQuake, kIntParam6, 65, false},
        {"a quake of 64 cracks", kQuake, kIntParam6, 64, true},
        {"a leprosy radius beyond any map", kLeprosy, kIntParam1, 0x40000000u, false},
        {"a negative leprosy radius", kLeprosy, kIntParam1, 0xFFFFFFFFu, false},
        {"a leprosy radius of the largest map", kLeprosy, kIntParam1, 1024, true},
        {"a teleport search beyond any map", kTeleport, kIntParam1, 1025, false},
        {"a time warp search beyond any map", kTimeWarp, kIntParam1, 0x7FFFFFFFu, false},
        {"a teleport search across the largest map", kTeleport, kIntParam1, 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // Each case starts from an undamaged table, so exactly one field differs from the good
        // data.
        std::vector<uint8_t> bytes = CalamityTable();
        // The 4 skips the leading record count. For row 2 and field 180 the value lands at 4 + 2 *
        // kVHCalamityRecordBytes + 180.
        VHDbFake::Put32(bytes, 4 + static_cast<size_t>(c.mRow) * kVHCalamityRecordBytes + c.mField,
                        c.mValue);
        auto table = VHDbFake::File(bytes);
        EXPECT_EQ(Manager().LoadCalamityClasses(table.get()), c.mTaken ? keseOK : keseBadData);
        EXPECT_EQ(Manager().GetCalamityClass(static_cast<uint64_t>(c.mRow)) != nullptr, c.mTaken);
        // A refused row leaves an empty slot instead of closing the gap; otherwise each later row
        // would answer to the wrong index.
        EXPECT_EQ(Manager().GetCalamityClassCount(),
                  static_cast<unsigned long>(VHDbDataRoot::kCalamityRows));
        EXPECT_NE(Manager().GetCalamityClass(uint64_t(kHurricane)), nullptr) << "the other rows";
    }
}

TEST_F(VHCalamityManagerTest, CreationRefusesWrongClassesTilesCastersAndTargets)
{
    VHComplexUnit* const caster =
        mScene.mWorld.Make(VHDbDataRoot::kFixtureCitizen, 1, 25.5f, 25.5f);
    VHComplexUnit* const target =
        mScene.mWorld.Make(VHDbDataRoot::kFixtureCitizen, 2, 34.5f, 34.5f);
    const uint64_t id = caster->mUnitID;
    // All 32 bits set means no caster. The calamity keeps this as -1, as checked below.
    const uint64_t none = 0xFFFFFFFFu;
    VHCalamityManager& manager = Manager();
    struct Case
    {
        const char* what;
        bool made;
    };
    // The calls run while this array is being filled, in the order written, and the loop below
    // only reads their results. Where a row needs a valid caster, tile or target besides the
    // faulty argument, it gets one, so the refusal has a single cause.
    const Case cases[] = {
        {"index outside", manager.CreateLocationCalamity(99, id, 30, 30, 1)},
        {"unit kind at a tile", manager.CreateLocationCalamity(kMorale, id, 30, 30, 1)},
        {"no class", manager.CreateLocationCalamity(kNoClass, id, 30, 30, 1)},
        {"tile off the map", manager.CreateLocationCalamity(kTeleport, id, 500, 5, 1)},
        {"caster gone", manager.CreateLocationCalamity(kTeleport, 4000, 30, 30, 1)},
        {"global without caster", manager.CreateGlobalCalamity(kTeleport, none, 0)},
        {"target gone", manager.CreateUnitCalamity(kMorale, id, 4000, 1)},
        {"location kind on a unit", manager.CreateUnitCalamity(kTeleport, id, target->mUnitID, 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.made) << c.what;
    EXPECT_EQ(mScene.ActiveCount(), 0);

    // Without caster (a scenario's cast) a location calamity is made; the teleport refuses to
    // start without caster, which still counts as cast.
    EXPECT_TRUE(manager.CreateLocationCalamity(kQuake, none, 30, 30, 0));
    EXPECT_TRUE(manager.CreateLocationCalamity(kTeleport, none, 30, 30, 0));
    // Two casts reported success but only the quake is listed, because the teleport's refused
    // start kept it out.
    ASSERT_EQ(mScene.ActiveCount(), 1);
    VHCalamity* const quake = mScene.Active(0);
    EXPECT_EQ(quake->mCasterUnitID, -1);
    // A location cast aims at the middle of its tile: tile 30 becomes 30.5.
    EXPECT_EQ(quake->mTargetLocation.x, 30.5f);
    EXPECT_EQ(quake->mTargetLocation.y, 30.5f);
    EXPECT_TRUE(manager.CreateUnitCalamity(kMorale, id, target->mUnitID, 1));
    ASSERT_EQ(mScene.ActiveCount(), 2);
    VHCalamity* const morale = mScene.Active(1);
    EXPECT_EQ(morale->mTargetUnitID, static_cast<int64_t>(target->mUnitID));
    EXPECT_TRUE(morale->mHasTargetUnit);
    EXPECT_EQ(morale->mCasterUnitID, static_cast<int64_t>(id));
    EXPECT_EQ(morale->mPlayerNumber, 1);
    // The target stands at 34.5, and the cast on a unit stores 34.0.
    EXPECT_EQ(morale->mTargetLocation.x, 34.0f); // the tile, not its centre
    int64_t index = -1;
    EXPECT_TRUE(manager.GetCalamityIndex(morale, index));
    // The index is the position in the active list, counted from zero, so the second calamity has
    // 1.
    EXPECT_EQ(index, 1);
}

TEST_F(VHCalamityManagerTest, TwoNeighboursEndingInOneUpdateLeaveTheNextUpdatedOnce)
{
    // One tick of 100 ms uses up the first life time exactly, while the second has 900 ms left.
    ScriptedClass* const brief = new ScriptedClass(100.0f);
    ScriptedClass* const lasting = new ScriptedClass(1000.0f);
    Manager().SetCalamityClass(20, brief);
    Manager().SetCalamityClass(21, lasting);
    // The order of the list matters: the two that end lie side by side with the lasting one right
    // behind them. A loop that mishandles its position when removing an entry would skip the third
    // or update it twice.
    VHCalamity* const a = new VHCalamity(brief, nullptr);
    VHCalamity* const b = new VHCalamity(brief, nullptr);
    VHCalamity* const c = new VHCalamity(lasting, nullptr);
    for (VHCalamity* const calamity : {a, b, c})
        Manager().AddCalamity(calamity);
    ASSERT_EQ(mScene.ActiveCount(), 3);
    mScene.Tick(100.0f);
    // Comparing whole vectors checks who was updated, how often and in which order, all at once.
    EXPECT_EQ(brief->mUpdated, (std::vector<VHCalamity*>{a, b}));
    EXPECT_EQ(brief->mStopped, (std::vector<VHCalamity*>{a, b}));
    EXPECT_EQ(lasting->mUpdated, (std::vector<VHCalamity*>{c}));
    ASSERT_EQ(mScene.ActiveCount(), 1);
    EXPECT_EQ(mScene.Active(0), c);

    // A calamity whose start is refused leaves no trace.
    lasting->mStarts = false;
    Manager().AddCalamity(new VHCalamity(lasting, nullptr));
    EXPECT_EQ(mScene.ActiveCount(), 1);
}

TEST_F(VHCalamityManagerTest, OldSavedGamesDropTheirContagiousCalamities)
{
    struct Case
    {
        unsigned long major, minor;
        size_t kept;
    };
    // At 0.29 fire, plague and leprosy go, leaving 5 - 3 = 2. From 0.30 on all five stay. Version
    // 1.10 shows that the major number is weighed first: its minor 10 is below 30, yet nothing is
    // dropped.
    const Case cases[] = {{0, 29, 2}, {0, 30, 5}, {1, 10, 5}};
    const int64_t kinds[] = {kVHCalamityFire, kVHCalamityPlague, kVHCalamityLeprosy,
                             kVHCalamityEarthquake, kVHCalamityMorale};
    // Slot 30 + k gets kinds[k], so slot 33 holds the earthquake kind, which survives in each of
    // the three versions.
    for (size_t k = 0; k < 5; ++k)
        Manager().SetCalamityClass(30 + k, new ScriptedClass(1000.0f, kinds[k]));
    for (const Case& c : cases) {
        // The leading null entry must be skipped: six entries go in, and at most five calamities
        // come out.
        std::vector<VHCalamity*> loaded = {nullptr};
        for (size_t k = 0; k < 5; ++k)
            loaded.push_back(new VHCalamity(Manager().GetCalamityClass(uint64_t(30 + k)), nullptr));
        // The manager takes the calamities over and nulls the entries in the caller's vector. It
        // also replaces its previous list: the second case ends with 5, not with 2 + 5.
        Manager().Restore(c.major, c.minor, loaded);
        EXPECT_EQ(Manager().GetCalamities().size(), c.kept) << c.minor;
        for (VHCalamity* const entry : loaded)
            EXPECT_EQ(entry, nullptr);
        // The survivors are not started again.
        EXPECT_TRUE(static_cast<ScriptedClass*>(Manager().GetCalamityClass(uint64_t(33)))
                        ->mStarted.empty());
    }
}

TEST_F(VHCalamityManagerTest, CastChecksAnswerAllowedRefusedOrImmune)
{
    VHComplexUnit* const caster =
        mScene.mWorld.Make(VHDbDataRoot::kFixtureCitizen, 1, 25.5f, 25.5f);
    // Visibility is switched on first, so a refusal below comes from the condition under test and
    // not from an unseen tile.
    mScene.mWorld.mPlayers[1]->mWorldVisible = true;
    VHCalamityClass* const quake = Manager().GetCalamityClass(uint64_t(kQuake));
    GE3DPoint point;
    struct Case
    {
        const char* what;
        int64_t power;
        uint64_t x;
        bool allowed;
        long expected;
    };
    // The quake costs 20, so 20 is just enough and 19 is one short. The last two cases have 50 to
    // spare, which rules out power as the cause of their refusal.
    const Case cases[] = {
        {"power equals the cost", 20, 30, true, kVHCastAllowed},
        {"power below the cost", 19, 30, true, kVHCastRefused},
        {"not allowed", 50, 30, false, kVHCastRefused},
        {"off the map", 50, 400, true, kVHCastRefused},
    };
    for (const Case& c : cases) {
        caster->mPower = c.power;
        EXPECT_EQ(quake->CanCastAt(caster, point, c.x, 30, c.allowed, nullptr), c.expected)
            << c.what;
    }
    // A tile the caster's player has never seen is refused.
    caster->mPower = 50;
    mScene.mWorld.mPlayers[1]->mWorldVisible = false;
    EXPECT_EQ(quake->CanCastAt(caster, point, 30, 30, true, nullptr), kVHCastRefused);
    // Without caster only the tile counts.
    EXPECT_EQ(quake->CanCast(nullptr, 30, 30, true), kVHCastAllowed);
    // A global kind accepts any point.
    ScriptedClass global(1.0f);
    EXPECT_EQ(global.CanCastAt(caster, point, 9999, 9999, true, nullptr), kVHCastAllowed);
    // A unit kind needs a target that exists and suits it.
    VHCalamityClass* const morale = Manager().GetCalamityClass(uint64_t(kMorale));
    // Sight was turned off above and has to come back, or the missing target would not be the only
    // reason for the refusal.
    mScene.mWorld.mPlayers[1]->mWorldVisible = true;
    EXPECT_EQ(morale->CanCastAt(caster, point, 30, 30, true, nullptr), kVHCastRefused);
    EXPECT_EQ(morale->CanCastAt(caster, point, 30, 30, true, caster), kVHCastAllowed);
}

TEST_F(VHCalamityManagerTest, TheManagersDumpHeadsItsCalamitiesAndItsChecksumSumsThem)
{
    ScriptedClass* const lasting = new ScriptedClass(1000.0f);
    Manager().SetCalamityClass(20, lasting);
    VHCalamity* const a = new VHCalamity(lasting, nullptr);
    VHCalamity* const b = new VHCalamity(lasting, nullptr);
    // Different fields are changed on the two calamities, so their checksums differ and the value
    // 5 marks the first one in the dump.
    a->mIntPlaceHolder1 = 5;
    b->mHeight = 2.0f;
    Manager().AddCalamity(a);
    Manager().AddCalamity(b);
    EXPECT_EQ(Manager().GetOutOfSynchChecksum(),
              a->GetOutOfSynchChecksum() + b->GetOutOfSynchChecksum());
    char* text = nullptr;
    size_t size = 0;
    // The stream writes into a buffer it allocates itself. The pointer and size are reliable only
    // after the stream is closed, and the buffer must then be released with free.
    std::FILE* const stream = open_memstream(&text, &size);
    Manager().DumpOutOfSynch(stream);
    std::fclose(stream);
    const std::string dump(text, size);
    std::free(text);
    const std::string head = "OUT OF SYNCH DUMP:  ************************** CALAMITY MANAGER DUMP "
                             "**************************\n\n";
    // Pins the exact heading: 20 characters of prefix, 26 stars and a space, 22 of title, 26 stars
    // and 2 line breaks make 97.
    EXPECT_EQ(head.size(), 97u);
    EXPECT_EQ(dump.compare(0, head.size(), head), 0);
    // Each calamity's lines in list order: the first one's place holder before the second head.
    const size_t first = dump.find("Class is 50");
    // The search resumes one character further on; starting at the first hit would find the same
    // hit again.
    const size_t second = dump.find("Class is 50", first + 1);
    ASSERT_NE(second, std::string::npos);
    const size_t holder = dump.find("Integer PlaceHolder1 5\n");
    EXPECT_GT(holder, first);
    EXPECT_LT(holder, second);
}

TEST(VHCalamityImmunityTest, ACalamityImmunityOfAnotherPlayerMakesTheCastImmuneNotRefused)
{
    CalamityScene scene(32, 12345, true);
    VHAETest::AreaEffectTables areaEffects(scene.mTables.mClasses);
    VHUnitTest::UnitWorld& world = scene.mWorld;
    // Each player keeps a stance towards the other, so both directions are set.
    world.mPlayers[1]->mDiplomaticStance[2] = 1;
    world.mPlayers[2]->mDiplomaticStance[1] = 1;
    world.mPlayers[1]->mWorldVisible = true;
    VHComplexUnit* const tower = world.Make(VHDbDataRoot::kFixtureTower, 2, 32.5f, 32.5f);
    VHAETest::GiveEffects(tower, {VHDbDataRoot::kAreaEffectOwnersImmunity});
    // The area effect manager runs after the tower receives its effect and before the first cast
    // check, so the immunity is in force by then.
    gAEManager.Tick(2000.0f);
    VHComplexUnit* const caster = world.Make(VHDbDataRoot::kFixtureCitizen, 1, 25.5f, 25.5f);
    caster->mPower = 100;
    GE3DPoint point;
    // The quake is blocked by immunity; the teleport is not.
    VHCalamityClass* const quake = scene.Manager().GetCalamityClass(uint64_t(kQuake));
    VHCalamityClass* const teleport = scene.Manager().GetCalamityClass(uint64_t(kTeleport));
    // Tile 32 is the tower's own. Tile 40 lies outside the immunity, so the same cast with the
    // same caster succeeds there, which pins the first answer on the tower.
    EXPECT_EQ(quake->CanCastAt(caster, point, 32, 32, true, nullptr), kVHCastImmune);
    EXPECT_EQ(quake->CanCastAt(caster, point, 40, 40, true, nullptr), kVHCastAllowed);
    EXPECT_EQ(teleport->CanCastAt(caster, point, 32, 32, true, nullptr), kVHCastAllowed);
    // The effect is taken off while its tables still exist: locals are destroyed in reverse order,
    // so areaEffects goes before the scene that holds the tower.
    VHAETest::GiveEffects(tower, {});
}
