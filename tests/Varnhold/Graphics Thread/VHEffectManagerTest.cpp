// The effect manager: creation through the registries with the detail setting, refusals and
// missing makers, ids, the order of updates and destruction, the saved chunk and its damaged
// forms, and the effects' region bookkeeping and random numbers.
#include <gtest/gtest.h>

#include <thread>

#include "URandom.h"
#include "VHEffectTestSupport.h"

namespace {

using namespace VHEffectTest;

// Exercises the effect manager from creation to destruction and through its saved chunk, with a
// fresh EffectScene for each test of the fixture. An effect gets the next number of a counter
// shared by all managers, is found by that id, and is listed in a region cell of the map as well.
// Destruction is only queued by DestroyEffect and carried out by the next Update. The chunk tests
// save the scene's manager to bytes, patch single fields at computed offsets and load the result
// into a second manager over the same map. The last test stands apart and covers the random
// numbers that effects draw.
class VHEffectManagerTest : public ::testing::Test
{
protected:
    EffectScene mScene;
    VHEffectManager& Manager() { return *mScene.mManager; }
};

// Names the manager's five creation calls so that one table of cases can run through all of them.
enum class Registry
{
    Unit,
    BetweenUnits,
    Point,
    Placed,
    Transformation,
};

// Calls the creation function that the registry stands for, with null units and a fixed point, and
// passes its result on unchanged. The makers of the test types must therefore cope with null
// units.
ESResult Create(VHEffectManager& manager, Registry registry, VHGraphicEffect* effect,
                VHEffectID* handle)
{
    GE3DPoint point(1.0f, 2.0f, 0.0f);
    switch (registry) {
    case Registry::Unit: return manager.CreateUnitEffect(nullptr, effect, handle);
    case Registry::BetweenUnits:
        return manager.CreateEffectBetweenUnits(nullptr, nullptr, effect, handle);
    case Registry::Point: return manager.CreateEffect(nullptr, point, effect, handle);
    case Registry::Placed: return manager.CreatePlacedEffect(point, effect, handle);
    case Registry::Transformation:
        return manager.CreateTransformationEffect(GETransformation(), effect, handle);
    }
    // Reached only by a value outside the enumeration, because each case above returns.
    return keseOK;
}

TEST_F(VHEffectManagerTest, EachRegistryCreatesByTypeUnderTheDetailSettingAndReportsRefusals)
{
    struct Case
    {
        Registry registry;
        long type;
        long detail;
        ESResult result;
        bool made;
    };
    // The result and the made flag are separate because they do not follow from each other: an
    // effect held back by the detail setting gives keseOK with nothing made, while a failing SetUp
    // gives an error with the effect in place.
    const Case cases[] = {
        {Registry::Unit, kSpriteType, 2, keseOK, true},
        {Registry::BetweenUnits, kModelType, 2, keseOK, true},
        {Registry::Point, kSpriteType, 0, keseOK, true},
        {Registry::Placed, kModelType, 2, keseOK, true},
        {Registry::Transformation, kSpriteType, 2, keseOK, true},
        // Detail 2 effects are made at detail 2 and not at detail 1: nothing, and no error.
        {Registry::Unit, kDetailedType, 2, keseOK, true},
        {Registry::Unit, kDetailedType, 1, keseOK, false},
        {Registry::Placed, kDetailedType, 1, keseOK, false},
        // A type without a maker.
        {Registry::Unit, kNoMakerType, 2, kVHEffectNotQueued, false},
        {Registry::Placed, kNoMakerType, 2, kVHEffectNotQueued, false},
        {Registry::Transformation, kNoMakerType, 2, kVHEffectNotQueued, false},
        // Makers that refuse: with a result for the unit forms, a null effect for the others.
        {Registry::Unit, kRefusingType, 2, kVHEffectNotQueued, false},
        {Registry::BetweenUnits, kRefusingType, 2, kVHEffectNotQueued, false},
        {Registry::Point, kRefusingType, 2, kVHEffectNotQueued, false},
        {Registry::Placed, kRefusingType, 2, keseOK, false},
        // A failing SetUp is reported, and the effect is still added with its id.
        {Registry::Unit, kFailingSetUpType, 2, keseNotOpen, true},
        {Registry::Placed, kFailingSetUpType, 2, keseNotOpen, true},
    };
    for (const Case& c : cases) {
        *gEffectDetail = c.detail;
        // Effects made by earlier cases stay in the manager, so both the count and the id are
        // compared with their values just before the call.
        const unsigned long before = Manager().GetEffectCount();
        const uint64_t lastID = sEffectManagerHandle;
        // An arbitrary mark that shows whether the call wrote the handle; after a refusal it must
        // still be there.
        VHEffectID handle = 12345;
        const ESResult result = Create(Manager(), c.registry, mScene.OfType(c.type), &handle);
        const std::string name = "registry " + std::to_string(static_cast<int>(c.registry)) +
                                 " type " + std::to_string(c.type) + " detail " +
                                 std::to_string(c.detail);
        EXPECT_EQ(result, c.result) << name;
        EXPECT_EQ(Manager().GetEffectCount(), before + (c.made ? 1 : 0)) << name;
        if (c.made) {
            EXPECT_EQ(handle, lastID + 1) << name;
            ASSERT_NE(Manager().GetEffect(handle), nullptr) << name;
            EXPECT_EQ(Manager().GetEffect(handle)->mEffectID, handle) << name;
            // One reference belongs to the lookup by id and one to the ordered list, so a count
            // other than 2 would mean a leak or an early deletion later.
            EXPECT_EQ(Manager().GetEffect(handle)->GetReferenceCount(), 2) << "map and list";
        } else {
            EXPECT_EQ(handle, 12345u) << name << ": the handle stays untouched";
            // A refusal must not use up a number either, or the next effect's id would skip one.
            EXPECT_EQ(sEffectManagerHandle, lastID) << name;
        }
    }
    // Ids are taken by raising the counter first, so 0 is free to mean no effect.
    EXPECT_EQ(Manager().GetEffect(0), nullptr);
}

TEST_F(VHEffectManagerTest, NewestIsSteppedFirstFinishedAndDestroyedEffectsGoAndIdsAreNeverReused)
{
    VHEffectID first = 0;
    VHEffectID second = 0;
    TestSprite* const a = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0), &first);
    TestSprite* const b = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(2, 2, 0), &second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(second, first + 1);
    a->mName = "a";
    b->mName = "b";
    // Creation may have written to the log as well; clearing it leaves just the entries of the
    // update that follows.
    Log().clear();
    Manager().Update();
    EXPECT_EQ(Log(), (std::vector<std::string>{"step b", "step a"}));

    // a finishes by itself; its id stays dead and the next effect gets a new one.
    a->mBehaviour.mStep = kVHEffectFinished;
    // The step's result is what ends an effect: a is still stepped once in this update and is
    // deleted after that step.
    Log().clear();
    Manager().Update();
    EXPECT_EQ(Log(), (std::vector<std::string>{"step b", "step a", "deleted a"}));
    EXPECT_EQ(Manager().GetEffect(first), nullptr);
    VHEffectID third = 0;
    TestSprite* const c = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(3, 3, 0), &third);
    ASSERT_NE(c, nullptr);
    // The number continues from the counter, so the id that a gave up is not handed out again and
    // an old handle cannot reach a newer effect.
    EXPECT_EQ(third, second + 1);
    c->mName = "c";

    // A destroyed handle goes at the next update before any step; a dead id and 0 are dropped
    // from the queue then as well, instead of staying in it for ever.
    Manager().DestroyEffect(second);
    Manager().DestroyEffect(first);
    Manager().DestroyEffect(0);
    // Queuing does not check the ids, so the dead one and 0 wait in the queue beside the live one.
    EXPECT_EQ(Manager().GetDestroyQueue().size(), 3u);
    Log().clear();
    Manager().Update();
    // The queue is worked off ahead of the steps, so b is deleted without being stepped again.
    EXPECT_EQ(Log(), (std::vector<std::string>{"deleted b", "step c"}));
    EXPECT_TRUE(Manager().GetDestroyQueue().empty());
    EXPECT_EQ(Manager().GetEffectCount(), 1u);
}

TEST_F(VHEffectManagerTest, TheChunkRoundTripsByteForByteWithItsDestroyQueue)
{
    TestSprite* const sprite = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(3.5f, 4.5f, 1.0f));
    TestModel* const model = mScene.Place<TestModel>(kModelType, GE3DPoint(12.25f, 2.0f, 0.0f));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(model, nullptr);
    sprite->mPosition = GE3DPoint(3.5f, 4.5f, 1.0f);
    sprite->mRadius = 2.5f;
    // One part with a distinct value in each field, so that a field lost or swapped in the chunk
    // would show up in the comparison.
    VHEffect2DPart part;
    part.mPosition = GE3DPoint(1.0f, 2.0f, 3.0f);
    part.mTagPoint = 4;
    part.mFrame = 7;
    part.mFrameTime = 12.5f;
    part.mDone = true;
    sprite->mParts.push_back(part);
    model->mTransformation.SetPosition(GE3DPoint(12.25f, 2.0f, 0.0f));
    model->mRadius = 1.5f;
    model->mKeepUnitOnReplace = true;
    // An unsaved effect is left out.
    TestSprite* const marker = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0));
    ASSERT_NE(marker, nullptr);
    marker->mSaved = false;
    // No effect has this id; the queue is saved as it stands, which gives the chunk a queue entry
    // without touching the two effects.
    Manager().DestroyEffect(99);
    const std::vector<uint8_t> saved = SaveChunk(Manager());
    // Counter, count 2, two records (4 + 21 + 16 + 4 + 25 and 4 + 21 + 68), queue of one.
    EXPECT_EQ(saved.size(), 4u + 4u + (4 + 21 + 16 + 4 + 25) + (4 + 21 + 68) + 4u + 4u);

    // The counter is global, so loading overwrites the one in use. It has to come back unchanged,
    // which also shows that no loaded effect was given a fresh id.
    const uint64_t counter = sEffectManagerHandle;
    VHEffectManager loaded;
    EXPECT_EQ(LoadChunk(loaded, saved), keseOK);
    EXPECT_EQ(sEffectManagerHandle, counter);
    EXPECT_EQ(loaded.GetEffectCount(), 2u);
    EXPECT_EQ(loaded.GetDestroyQueue(), (std::vector<VHEffectID>{99}));
    // The cast succeeds only if the type stored in the record led to the same maker class again.
    auto* const back = dynamic_cast<TestSprite*>(loaded.GetEffect(sprite->mEffectID));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->mParts.size(), 1u);
    EXPECT_EQ(back->mParts[0].mFrame, 7);
    EXPECT_TRUE(back->mParts[0].mDone);
    // The region is worked out again from the loaded position: x = 3.5 lies in the first cell of
    // 10 units.
    EXPECT_EQ(back->mRegionX, 0);
    // Saving again compares all saved fields at once, the order of the records and the queue
    // included.
    EXPECT_EQ(SaveChunk(loaded), saved);
    loaded.ClearEffects();
}

TEST_F(VHEffectManagerTest, DamagedChunksAreRejectedAndDuplicateIdsGetFreshOnes)
{
    TestSprite* const first = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0));
    TestSprite* const second = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(2, 2, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::vector<uint8_t> good = SaveChunk(Manager());
    const size_t record = 4 + 21 + 16 + 4; // a sprite without parts
    // The records start behind the counter at 0 and the number of effects at 4. A sprite without
    // parts takes 45 bytes, so the second record starts at 53.
    const size_t firstRecord = 8;
    const size_t secondRecord = firstRecord + record;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        ESResult result;
    };
    // The chunk ends with the 4-byte count of an empty queue, so dropping 6 bytes removes that
    // count and the last 2 bytes of the second record.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 6);
    std::vector<uint8_t> unknownType = good;
    VHDbFake::Put32(unknownType, secondRecord, 4242);
    std::vector<uint8_t> badGraphicEffect = good;
    // A record opens with its type in 4 bytes; the index of the graphic effect follows at offset
    // 4.
    VHDbFake::Put32(badGraphicEffect, firstRecord + 4, 5000);
    std::vector<uint8_t> hugeCount = good;
    // The loader has to notice that the bytes cannot hold so many records instead of relying on
    // the count.
    VHDbFake::Put32(hugeCount, 4, 0x7FFFFFFF);
    const Case cases[] = {
        {"truncated", truncated, keseBadData},
        {"unknown type", unknownType, keseBadData},
        {"graphic effect outside the table", badGraphicEffect, keseBadData},
        {"count beyond the chunk", hugeCount, keseBadData},
        {"empty chunk of a game saved without effects", {}, keseOK},
    };
    for (const Case& c : cases) {
        // Each case gets its own manager, so whatever a rejected chunk left behind cannot affect
        // the next case.
        VHEffectManager loaded;
        EXPECT_EQ(LoadChunk(loaded, c.bytes), c.result) << c.name;
        loaded.ClearEffects();
    }

    // Both records under the first one's id: the second gets a fresh id above the counter.
    std::vector<uint8_t> duplicate = good;
    // The effect's id lies 16 bytes behind the type field, which is byte 53 + 4 + 16 = 73 for the
    // second record.
    VHDbFake::Put32(duplicate, secondRecord + 4 + 16, static_cast<uint32_t>(first->mEffectID));
    VHDbFake::Put32(duplicate, 0, 1); // a counter below the ids
    VHEffectManager loaded;
    EXPECT_EQ(LoadChunk(loaded, duplicate), keseOK);
    EXPECT_EQ(loaded.GetEffectCount(), 2u);
    ASSERT_NE(loaded.GetEffect(first->mEffectID), nullptr);
    EXPECT_GT(sEffectManagerHandle, first->mEffectID);
    // The fresh id was the last one given out, so the counter itself names the second effect.
    ASSERT_NE(loaded.GetEffect(sEffectManagerHandle), nullptr);
    // Both effects have their own entry in the map and in the list; neither took the other's place
    // under the shared id.
    EXPECT_EQ(loaded.GetEffect(first->mEffectID)->GetReferenceCount(), 2);
    EXPECT_EQ(loaded.GetEffect(sEffectManagerHandle)->GetReferenceCount(), 2);
    loaded.ClearEffects();
}

TEST_F(VHEffectManagerTest, AFreshIdPastTheLastSavedOneStartsAgainAtOneAndTheChunkRoundTrips)
{
    ASSERT_NE(mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0)), nullptr);
    ASSERT_NE(mScene.Place<TestSprite>(kSpriteType, GE3DPoint(2, 2, 0)), nullptr);
    std::vector<uint8_t> bytes = SaveChunk(Manager());
    const size_t record = 4 + 21 + 16 + 4; // a sprite without parts
    // The first effect holds the last id a 32-bit count can name; the second needs a fresh one.
    VHDbFake::Put32(bytes, 8 + 4 + 16, 0xFFFFFFFFu);
    // An id of 0 names no effect, so loading has to replace it with a fresh one.
    VHDbFake::Put32(bytes, 8 + record + 4 + 16, 0);
    // The counter stands at its highest 32-bit value as well, and one more would no longer fit the
    // 4 bytes that the chunk has for an id.
    VHDbFake::Put32(bytes, 0, 0xFFFFFFFFu);
    VHEffectManager loaded;
    ASSERT_EQ(LoadChunk(loaded, bytes), keseOK);
    ASSERT_EQ(loaded.GetEffectCount(), 2u);
    EXPECT_NE(loaded.GetEffect(0xFFFFFFFFu), nullptr);
    // The count goes to 1 and not to 0, since 0 stands for no effect.
    EXPECT_NE(loaded.GetEffect(1), nullptr) << "the count starts again at 1";
    const std::vector<uint8_t> saved = SaveChunk(loaded);
    VHEffectManager reloaded;
    ASSERT_EQ(LoadChunk(reloaded, saved), keseOK);
    // The ids after the restart must survive another save and load, with the counter now lower
    // than an id in use.
    EXPECT_EQ(SaveChunk(reloaded), saved);
    reloaded.ClearEffects();
    loaded.ClearEffects();
}

TEST_F(VHEffectManagerTest, LoadingDropsEffectsWhoseUnitIsGoneOrThatAreTooDetailed)
{
    TestSprite* const atPlace = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0));
    TestSprite* const onUnit = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(2, 2, 0));
    // This one has to be made and saved while the setting still admits it; the setting is lowered
    // only between saving and loading.
    TestSprite* const detailed = mScene.Place<TestSprite>(kDetailedType, GE3DPoint(3, 3, 0));
    ASSERT_NE(atPlace, nullptr);
    ASSERT_NE(onUnit, nullptr);
    ASSERT_NE(detailed, nullptr);
    std::vector<uint8_t> bytes = SaveChunk(Manager());
    // The second record names unit 77, which the world does not hold.
    const size_t record = 4 + 21 + 16 + 4;
    // The unit's id lies 12 bytes behind the type field, at byte 8 + 45 + 4 + 12 = 69 for the
    // second record.
    VHDbFake::Put32(bytes, 8 + record + 4 + 12, 77);
    *gEffectDetail = 1;
    VHEffectManager loaded;
    EXPECT_EQ(LoadChunk(loaded, bytes), keseOK);
    EXPECT_NE(loaded.GetEffect(atPlace->mEffectID), nullptr);
    // Dropping single effects is no error: the load still reports keseOK and keeps the rest.
    EXPECT_EQ(loaded.GetEffect(onUnit->mEffectID), nullptr) << "its unit is gone";
    EXPECT_EQ(loaded.GetEffect(detailed->mEffectID), nullptr) << "too detailed now";
    // The dropped effects left their region cells again.
    size_t listed = 0;
    // The loaded effects enter the same table as the scene's own, because both managers work on
    // one map.
    VHEffectsTable* const table = mScene.Map().mEffectsTable;
    for (unsigned long i = 0; i < table->mColumns * table->mRows; ++i)
        listed += table->mCells[i].size();
    // Had the two dropped effects stayed listed, the total would be 6 and the cells would point to
    // deleted effects.
    EXPECT_EQ(listed, 3u + 1u) << "the game's three and the one loaded";
    loaded.ClearEffects();
}

TEST_F(VHEffectManagerTest, EffectsKeepTheirRegionListsInOrderAndOutsideTheTableAreInNone)
{
    TestSprite* const a = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(1, 1, 0));
    TestSprite* const b = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(2, 2, 0));
    TestSprite* const c = mScene.Place<TestSprite>(kSpriteType, GE3DPoint(3, 3, 0));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    VHEffectsTable* const table = mScene.Map().mEffectsTable;
    // The coordinates below are chosen for cells of 10 units, so another size would make the
    // expected cells meaningless.
    ASSERT_EQ(table->mCellSize, 10u);
    auto cell = [table](unsigned long cx, unsigned long cy) -> std::vector<VHEffect*>& {
        // Cells are stored column by column: with cx = 1 and cy = 0 the index is the number of
        // rows, not 1. The caller must name a cell inside the table, as nothing is checked here.
        return table->mCells[cx * table->mRows + cy];
    };
    EXPECT_EQ(cell(0, 0), (std::vector<VHEffect*>{a, b, c}));
    b->MoveToPoint(GE3DPoint(9.5f, 0.5f, 0.0f));
    // 9.5 is still below 10, so the cell stays the same and b keeps its middle place; leaving and
    // entering again would have put it behind c.
    EXPECT_EQ(cell(0, 0), (std::vector<VHEffect*>{a, b, c})) << "within the cell";
    b->MoveToPoint(GE3DPoint(12.0f, 3.0f, 0.0f));
    EXPECT_EQ(cell(0, 0), (std::vector<VHEffect*>{a, c}));
    EXPECT_EQ(cell(1, 0), (std::vector<VHEffect*>{b})) << "x-major cells";
    b->MoveToPoint(GE3DPoint(45.0f, 3.0f, 0.0f));
    // 45 / 10 gives column 4. The recorded column is read here instead of a cell, since cell() may
    // be asked only for columns that the table has.
    EXPECT_EQ(b->mRegionX, 4);
    EXPECT_TRUE(cell(1, 0).empty());
    // Coming back from there lists the effect again, now by its y: 13 / 10 gives row 1.
    b->MoveToPoint(GE3DPoint(1.0f, 13.0f, 0.0f));
    EXPECT_EQ(cell(0, 1), (std::vector<VHEffect*>{b}));
    // Destruction leaves the cell.
    Manager().DestroyEffect(b->mEffectID);
    // DestroyEffect only queued the id, so b leaves its cell during this update.
    Manager().Update();
    EXPECT_TRUE(cell(0, 1).empty());
}

TEST(VHEffectRandomTest, RangesOfOneValueAndTheGraphicsThreadsOwnGenerator)
{
    // With equal bounds the range holds a single value, which must come back exactly, so the float
    // is compared without a tolerance.
    EXPECT_EQ(GetEffectRandomLong(3, 3), 3);
    EXPECT_EQ(GetEffectRandomFloat(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 200; ++i) {
        // Both bounds are included, which gives seven possible values from -2 to 4.
        const long value = GetEffectRandomLong(-2, 4);
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 4);
    }
    // The graphics thread draws from a generator of its own, so the other side's sequence is
    // the one it would be without it.
    URandom expected = VHEffectRandom();
    std::thread graphics([] {
        // The choice of generator holds for the calling thread, so it is made inside the new
        // thread before its first draw.
        VHUseGraphicsEffectRandom();
        for (int i = 0; i < 50; ++i)
            VHEffect::GetRandom();
    });
    // All 50 draws must be over before the comparison; otherwise they could still be to come and
    // the check would prove nothing.
    graphics.join();
    const double next = expected.Generate();
    // Generate yields a double and GetRandom a float, so the expected number is narrowed before
    // the exact comparison.
    EXPECT_EQ(static_cast<float>(next), VHEffect::GetRandom());
    const URandom rule = VHEffectRandom();
    // These three numbers fix the sequence that follows from a given state; changing one would
    // change all random effects. The modulus is 2 to the power of 31.
    EXPECT_EQ(rule.mMultiplier, 214013u);
    EXPECT_EQ(rule.mIncrement, 2531011u);
    EXPECT_EQ(rule.mModulus, 0x80000000u);
}

} // namespace
