/*
 * Checks how event and effect records load from bytes into the shared tables of VHEvent, and what
 * triggering an event then does to players, their class upgrades and live units. Most tests build
 * a scenario world, load a table in which event e runs effect e, trigger events by index and
 * compare the state before and after. The tables, the mod host, the loading flag and the events
 * switch are global, so small scope objects or explicit resets put them back. A load replaces the
 * tables, so event 0 means another effect after the next load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHEvent.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHSMTestWorld.h"
#include "VHUnitClass.h"
#include "VHTechTree.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

// Appends the lowest byte first, so 0x01020304 goes in as 04 03 02 01.
void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// An event record: the label, the spare value, the count and the ids.
void PutEvent(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& ids, uint32_t count)
{
    // The label is filler of the full fixed width; a shorter one would shift the three fields
    // behind it.
    bytes.insert(bytes.end(), kVHEventLabelBytes, 'x');
    Put32(bytes, 0);
    // The count comes from the caller and not from ids.size(), so a test can write a record whose
    // count disagrees with the ids that follow.
    Put32(bytes, count);
    for (const uint32_t id : ids)
        Put32(bytes, id);
}

// An effect record of a kind on a class and an attribute.
std::vector<uint8_t> Effect(int32_t kind, int32_t unitClass, int32_t attribute, float value,
                            float offset, float factor)
{
    // Bytes that no copy below reaches stay zero, among them the first eight.
    std::vector<uint8_t> bytes(kVHEventEffectBytes, 0);
    std::memcpy(&bytes[8], &value, 4);
    std::memcpy(&bytes[12], &offset, 4);
    std::memcpy(&bytes[16], &factor, 4);
    // Eleven fields from byte 20 on: the class at 20, the kind at 32, the attribute at 44. The -1
    // at 24 and the zeros at 36, 48, 52, 56 and 60 are places that single tests overwrite.
    const int32_t fields[] = {unitClass, -1, -1, kind, 0, 0, attribute, 0, 0, 0, 0};
    // The copy ends at byte 64 (20 + 11 * 4), so the record size must be at least that.
    std::memcpy(&bytes[20], fields, sizeof fields);
    return bytes;
}

// Event e runs effect e of the table.
void LoadOneEventPerEffect(const std::vector<std::vector<uint8_t>>& effects)
{
    std::vector<uint8_t> events;
    std::vector<uint8_t> table;
    for (uint32_t k = 0; k < effects.size(); ++k) {
        // One id per event, equal to its own index, lets a test trigger effect k simply as event
        // k.
        PutEvent(events, {k}, 1);
        table.insert(table.end(), effects[k].begin(), effects[k].end());
    }
    // ASSERT_EQ needs a function returning void, and on failure it leaves this helper, not the
    // calling test.
    ASSERT_EQ(VHEvent::LoadEventBytes(events, table), keseOK);
}

// Empties the static event tables at scope end, also when an ASSERT leaves the test early. Tests
// declare it before the world, so it is destroyed after it.
class Cleared
{
public:
    ~Cleared() { VHEvent::Clear(); }
};

} // namespace

TEST(VHEventTest, TheTablesKeepTheFixedRowsTakeFurtherRecordsAndRefuseAnOverlongCount)
{
    Cleared cleared;
    std::vector<uint8_t> events;
    // More rows than the fixed count, to show that further records are kept and not cut off.
    for (uint32_t row = 0; row < 1503; ++row)
        PutEvent(events, {row % 7, 3}, 2);
    ASSERT_EQ(VHEvent::LoadEventBytes(events, {}), keseOK);
    ASSERT_EQ(VHEvent::sEvents.size(), 1503u);
    // The last row is 1502, and 1502 % 7 is 4, so its ids are {4, 3}, in the order written.
    EXPECT_EQ(VHEvent::sEvents[1502].mEffectIndices, (std::vector<uint32_t>{1502 % 7, 3}));
    // The effect bytes were empty, yet the effect table still has its fixed number of rows.
    EXPECT_EQ(gEventEffects.size(), kVHFixedEffects);
    // A short table leaves the fixed rows empty; 2001 and 2002 never name events.
    events.clear();
    PutEvent(events, {1}, 1);
    // This load starts afresh: row 1 had ids after the first load and is no event after this one.
    ASSERT_EQ(VHEvent::LoadEventBytes(events, {}), keseOK);
    EXPECT_EQ(VHEvent::sEvents.size(), kVHFixedEvents);
    EXPECT_TRUE(VHEvent::IsEvent(0));
    // Row 1 exists as padding but has no effects, and a row without effects does not count as an
    // event.
    EXPECT_FALSE(VHEvent::IsEvent(1));
    for (const long id : {-1L, 2001L, 2002L, 5000L})
        EXPECT_FALSE(VHEvent::IsEvent(id)) << id;
    // A count that the bytes left cannot hold.
    events.clear();
    PutEvent(events, {1}, 1);
    // The first record is whole. The second claims 1000000 ids with only 8 bytes left, so the
    // count must be checked against the remaining bytes before anything is sized by it.
    PutEvent(events, {1, 2}, 1000000);
    EXPECT_EQ(VHEvent::LoadEventBytes(events, {}), keseBadData);
    // A failed load leaves both tables empty: the good first record is dropped too, as are the
    // rows of the load before.
    EXPECT_TRUE(VHEvent::sEvents.empty());
    EXPECT_TRUE(gEventEffects.empty());
}

TEST(VHEventTest, TheValueRuleTakesTheOffsetElseTheFactorElseTheValue)
{
    struct Case
    {
        float mValue;
        float mOffset;
        float mFactor;
        long mWhole;
        double mReal;
    };
    // With a base of 30 and a current value of 10: the offset gives 10 + 2.5 = 12.5 and the factor
    // is ignored; the factor gives 10 + 30 * 0.1 = 13, a share of the base and not of the current
    // value; with both zero the value 5.9 replaces the 10.
    for (const Case& c : std::vector<Case>{{5.0f, 2.5f, 0.5f, 12, 12.5},
                                           {5.0f, 0.0f, 0.1f, 13, 13.0},
                                           {5.9f, 0.0f, 0.0f, 5, 5.9}}) {
        VHEventEffect effect;
        effect.mValue = c.mValue;
        effect.mOffset = c.mOffset;
        effect.mFactor = c.mFactor;
        // The long arguments choose the whole-number overload, which cuts the result: 12.5 becomes
        // 12 and 5.9 becomes 5.
        EXPECT_EQ(VHApplyEventEffect(30L, 10L, effect), c.mWhole);
        // A tolerance is needed because 0.1f and 5.9f have no exact binary form.
        EXPECT_NEAR(VHApplyEventEffect(30.0f, 10.0f, effect), c.mReal, 1e-5);
    }
}

TEST(VHEventTest, AttributeEffectsChangeThePlayersUpgradeAndRescaleLiveUnits)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    VHPlayer* const player = world.Player(1);
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    VHUnitClassUpgrade* const upgrade = player->GetUnitClassUpgrade(spearman);
    ASSERT_NE(upgrade, nullptr);
    // The class holds the base values; the upgrade holds this player's current ones.
    const VHUnitClass* const unitClass = world.mSpearmen[0]->mUnitClass;
    // The position in this list is the event id used below: 0 attack offset, 1 attack factor, 2
    // unknown attribute, 3 hit points, 4 another kind.
    LoadOneEventPerEffect({Effect(2, spearman, 1, 0.0f, 2.0f, 0.0f),
                           Effect(2, spearman, 1, 0.0f, 0.0f, 0.5f),
                           Effect(2, spearman, 30, 0.0f, 1.0f, 0.0f),
                           Effect(2, spearman, 6, 0.0f, 0.0f, 0.0f),
                           Effect(3, spearman, 0, 0.0f, 0.0f, 0.0f)});
    const float attack = upgrade->mAttack;
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_FLOAT_EQ(upgrade->mAttack, attack + 2.0f);
    // Here the player number is 0 and the player is handed over as a pointer; the effect still
    // reaches player 1's upgrade, so the pointer decides.
    EXPECT_EQ(VHEvent::Trigger(1, 0, 0, player, nullptr), kVHEventDone);
    // The factor takes half of the class's attack, not of the raised one. With a class attack of
    // 10 and an upgrade at 12, the result is 17 and not 18.
    EXPECT_FLOAT_EQ(upgrade->mAttack,
                    attack + 2.0f + static_cast<float>(unitClass->mAttack) * 0.5f);
    // An attribute outside the table is bad data; kind 3 is not handled here.
    EXPECT_EQ(VHEvent::Trigger(2, 1, 0, nullptr, nullptr), kVHEventBad);
    EXPECT_EQ(VHEvent::Trigger(4, 1, 0, nullptr, nullptr), kVHEventNothing);
    // Hit points of 0 become the least, 1, and live built units follow.
    ASSERT_GT(upgrade->mHitPoints, 0);
    // The unit is marked as built because the new hit points are passed on to finished units.
    world.mSpearmen[0]->mIsComplete = true;
    EXPECT_EQ(VHEvent::Trigger(3, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(upgrade->mHitPoints, 1);
    EXPECT_EQ(world.mSpearmen[0]->mHitPoints, 1);
    // Player 2 has its own upgrade, untouched.
    EXPECT_FLOAT_EQ(world.Player(2)->GetUnitClassUpgrade(spearman)->mAttack, attack);
    // A sound effect whose sound object the table lacks.
    for (const int32_t kind : {11, 16}) {
        // The sound id lies at byte 48 of the record, which Effect() leaves at 0.
        std::vector<uint8_t> record = Effect(kind, spearman, 0, 0.0f, 0.0f, 0.0f);
        const int32_t missingSound = 99999;
        std::memcpy(&record[48], &missingSound, 4);
        LoadOneEventPerEffect({record});
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventBad) << kind;
    }
    // An effect id past the table.
    EXPECT_EQ(VHEvent::RunEffect(100000, 1, 0, nullptr, nullptr), kVHEventBad);
}

// Attributes 23, 38 and 39 change the player itself and no class: 23 adds the offset cut to a
// whole number to the player's count, 39 sets its flag, 38 sets its tribute factor; a new tech
// tree clears what they gave.
TEST(VHEventTest, PlayerAttributesChangeThePlayerAndNoClass)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    VHPlayer* const player = world.Player(1);
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    const float attack = player->GetUnitClassUpgrade(spearman)->mAttack;
    // Event 0 names a class and fills value, offset and factor together, to show that attribute 23
    // heeds the offset alone and leaves the class as it was.
    LoadOneEventPerEffect({Effect(2, spearman, 23, 5.0f, 2.7f, 3.0f),
                           Effect(2, -1, 23, 0.0f, -1.5f, 0.0f), Effect(2, -1, 39, 0.0f, 0.0f, 0.0f),
                           Effect(2, -1, 38, 0.0f, 0.0f, 0.75f)});
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    // 2.7 is cut to 2; the value 5 and the factor 3 play no part.
    EXPECT_EQ(player->mEventCount, 2);
    EXPECT_EQ(VHEvent::Trigger(1, 1, 0, nullptr, nullptr), kVHEventDone);
    // -1.5 is cut toward zero to -1, so 2 becomes 1. Rounding down would have given 0.
    EXPECT_EQ(player->mEventCount, 1);
    EXPECT_FALSE(player->mEventFlag);
    // All three numbers of this effect are zero, so the flag is set by the attribute itself and
    // not by a value.
    EXPECT_EQ(VHEvent::Trigger(2, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_TRUE(player->mEventFlag);
    EXPECT_EQ(VHEvent::Trigger(3, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_FLOAT_EQ(player->mTributeRate, 0.75f);
    EXPECT_FLOAT_EQ(player->GetUnitClassUpgrade(spearman)->mAttack, attack);
    EXPECT_EQ(world.Player(2)->mEventCount, 0);
    EXPECT_FALSE(world.Player(2)->mEventFlag);
    player->ResetTechTree();
    EXPECT_EQ(player->mEventCount, 0);
    EXPECT_FALSE(player->mEventFlag);
}

namespace {

// An effect record with its fields set through a small editor of the record's bytes.
std::vector<uint8_t> EffectWith(int32_t kind, int32_t unitClass, int32_t attribute, float value,
                                float offset, float factor,
                                const std::vector<std::pair<size_t, int32_t>>& fields)
{
    // The fields are patched in after Effect() has written its defaults, so they win. Each offset
    // needs four bytes left in the record.
    std::vector<uint8_t> record = Effect(kind, unitClass, attribute, value, offset, factor);
    for (const auto& [at, field] : fields)
        std::memcpy(&record[at], &field, 4);
    return record;
}

// The mods: they veto every effect on a saved game's load, or replace units.
class EventMods : public VHModHost
{
public:
    // The object is the installed host for as long as it lives. Its destructor installs none
    // rather than an earlier host, so two must not overlap.
    EventMods() { VHSetModHost(this); }
    ~EventMods() override { VHSetModHost(nullptr); }
    double GetOwnNumber(const char* table, long row, const char* name, double fallback) override
    {
        // Questions are logged as "table row name", so a test can check which effect was asked
        // about and how often.
        mAsked.push_back(std::string(table) + " " + std::to_string(row) + " " + name);
        // A veto answers 0; otherwise the caller's own default comes back, as if the mods had
        // nothing to say.
        return mVeto ? 0.0 : fallback;
    }
    bool HasUnitReplacements() override { return mReplaces; }
    ESResult ConvertEventUnits(VHPlayer*, long fromType, long toType) override
    {
        // Only notes the pair and changes no unit, which is why the test's unit counts stay the
        // same after it.
        mConverted.push_back({fromType, toType});
        return 0;
    }
    void ApplyEventAttributeToo(VHPlayer*, unsigned long effect, long) override
    {
        mAttributesToo.push_back(effect);
    }
    bool mVeto = false;
    bool mReplaces = false;
    std::vector<std::string> mAsked;
    std::vector<std::pair<long, long>> mConverted;
    std::vector<unsigned long> mAttributesToo;
};

// A saved game's load for as long as this lives.
class Loading
{
public:
    Loading() { gLoadingSavedGame = true; }
    ~Loading() { gLoadingSavedGame = false; }
    // A copy's destructor would clear the global flag while the first object is still alive, hence
    // no copies.
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

// Byte offsets into an effect record, for use with EffectWith(). Offset 24 overwrites a -1 from
// Effect(), the other three a zero.
constexpr size_t kAreaEffectField = 56;
constexpr size_t kTerrainField = 60;
constexpr size_t kNewClassField = 24;
constexpr size_t kMediaField = 36;

} // namespace

TEST(VHEventTest, GatherRatesAreWholeAndAnAllZeroEffectKeepsThem)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    VHUnitClassUpgrade* const upgrade = world.Player(1)->GetUnitClassUpgrade(spearman);
    ASSERT_NE(upgrade, nullptr);
    const VHUnitClass* const unitClass = world.mSpearmen[0]->mUnitClass;
    struct Case
    {
        int32_t mAttribute;
        size_t mSlot;
        float mValue;
        float mOffset;
        float mFactor;
    };
    // The slot is not simply the attribute less 26: attribute 29 goes to slot 3, but 31 to slot 4
    // and 33 to slot 6.
    for (const Case& c : std::vector<Case>{{26, 0, 0.0f, 2.7f, 0.0f},
                                           {29, 3, 0.0f, 0.0f, 0.5f},
                                           {31, 4, 7.9f, 0.0f, 0.0f},
                                           {33, 6, 0.0f, 0.0f, 0.0f}}) {
        // Every case starts from 10, so the expected numbers do not depend on the fixture's own
        // rate.
        upgrade->mGatherTime[c.mSlot] = 10;
        LoadOneEventPerEffect({Effect(2, spearman, c.mAttribute, c.mValue, c.mOffset, c.mFactor)});
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone) << c.mAttribute;
        int64_t expected = 10;
        // Follows the order of the value rule: 10 + 2.7 is cut to 12, 7.9 is cut to 7. The factor
        // case is the one with slot 3, so the class's slot 3 is read. With all zero, the 10 stays
        // instead of becoming 0.
        if (c.mOffset != 0.0f)
            expected = 12;
        else if (c.mFactor != 0.0f)
            expected =
                10 + static_cast<int64_t>(static_cast<double>(unitClass->mGatherTime[3]) * 0.5);
        else if (c.mValue != 0.0f)
            expected = 7;
        EXPECT_EQ(upgrade->mGatherTime[c.mSlot], expected) << c.mAttribute;
    }
}

TEST(VHEventTest, TerrainBitsAndAreaEffectTemplatesChangeTheClassesUpgrade)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    VHUnitClassUpgrade* const upgrade = world.Player(1)->GetUnitClassUpgrade(spearman);
    ASSERT_NE(upgrade, nullptr);
    const uint64_t mask = upgrade->mMovementMask;
    const uint64_t bit = uint64_t{1} << 5;
    // For attribute 42 the value is a switch: 1 sets the bit of the terrain at byte 60, 0 clears
    // it.
    LoadOneEventPerEffect(
        {EffectWith(2, spearman, 42, 1.0f, 0.0f, 0.0f, {{kTerrainField, 5}}),
         EffectWith(2, spearman, 42, 0.0f, 0.0f, 0.0f, {{kTerrainField, 5}}),
         EffectWith(2, spearman, 42, 1.0f, 0.0f, 0.0f, {{kTerrainField, 17}}),
         EffectWith(2, spearman, 40, 0.0f, 0.0f, 0.0f, {{kAreaEffectField, 12}})});
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(upgrade->mMovementMask, mask | bit);
    EXPECT_EQ(VHEvent::Trigger(1, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(upgrade->mMovementMask, mask & ~bit);
    // A terrain past the mask's kinds changes nothing.
    const uint64_t cleared17 = upgrade->mMovementMask;
    // The result is still kVHEventDone, so a caller cannot tell from it that the mask stayed the
    // same.
    EXPECT_EQ(VHEvent::Trigger(2, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(upgrade->mMovementMask, cleared17);
    EXPECT_EQ(VHEvent::Trigger(3, 1, 0, nullptr, nullptr), kVHEventDone);
    // Attribute 40 takes its number from byte 56 of the record, not from value, offset or factor,
    // which are zero here.
    EXPECT_EQ(upgrade->mAreaEffectTemplate[0], 12);
    EXPECT_EQ(world.Player(2)->GetUnitClassUpgrade(spearman)->mMovementMask, mask);
}

TEST(VHEventTest, ConversionReplacesThePlayersUnitsUnlessEventsAreOffOrAGameLoads)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    const long giant = VHDbDataRoot::kFixtureGiant;
    // The class at byte 20 is the one replaced, the one at byte 24 its replacement.
    LoadOneEventPerEffect({EffectWith(19, spearman, 0, 0.0f, 0.0f, 0.0f,
                                      {{kNewClassField, static_cast<int32_t>(giant)}})});
    // Each call uses a fresh list, so units found by an earlier count are not added in.
    auto count = [](long type, long slot) {
        VHUnitList units;
        return VHGetPlayerUnitsOfType(type, slot, units);
    };
    ASSERT_EQ(count(spearman, 1), 3);
    const long giants = count(giant, 1);
    // Off while the tech tree researches up to a starting epoch, and while a saved game loads.
    gEventsEnabled = false;
    // A suppressed conversion reports done, not nothing; the unit count further down is what shows
    // that it did not happen.
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    // This switch has no scope object, so it is put back by hand; left off, the conversions below
    // would not run.
    gEventsEnabled = true;
    {
        Loading loading;
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    }
    EXPECT_EQ(count(spearman, 1), 3);
    // The mods do the work when they replace units.
    {
        EventMods mods;
        mods.mReplaces = true;
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
        EXPECT_EQ(mods.mConverted, (std::vector<std::pair<long, long>>{{spearman, giant}}));
    }
    EXPECT_EQ(count(spearman, 1), 3);
    // Player 2 has no spearmen: nothing to convert.
    EXPECT_EQ(VHEvent::Trigger(0, 2, 0, nullptr, nullptr), kVHEventNothing);
    // With no mod host the conversion is real. The old units drop to 0 hit points at once, while
    // the new ones wait in the pending list.
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    for (const VHComplexUnit* const old : world.mSpearmen)
        EXPECT_EQ(old->mHitPoints, 0);
    // The new units are counted after this call has moved them from the pending list into play.
    world.Player(1)->AddPendingUnits(false, true);
    EXPECT_EQ(count(giant, 1), giants + 3);
}

TEST(VHEventTest, ALoadRunsOnlyTheEffectsTheModsLetRunAndLooksNeedTheirObjects)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    const long spearman = VHDbDataRoot::kFixtureSpearman;
    VHUnitClassUpgrade* const upgrade = world.Player(1)->GetUnitClassUpgrade(spearman);
    // Byte 36 names the model for kind 6 and byte 52 the button for kind 1; 99999 is in neither
    // table.
    LoadOneEventPerEffect({Effect(2, spearman, 1, 0.0f, 2.0f, 0.0f),
                           EffectWith(6, spearman, 0, 0.0f, 0.0f, 0.0f, {{kMediaField, 99999}}),
                           EffectWith(1, spearman, 0, 0.0f, 0.0f, 0.0f, {{52, 99999}})});
    EventMods mods;
    const float attack = upgrade->mAttack;
    {
        Loading loading;
        mods.mVeto = true;
        // A vetoed effect comes back as bad, and the attack shows that it did not run.
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventBad);
        EXPECT_FLOAT_EQ(upgrade->mAttack, attack);
        mods.mVeto = false;
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
        EXPECT_FLOAT_EQ(upgrade->mAttack, attack + 2.0f);
    }
    // One question for each trigger during the load, both about effect row 0: the first was
    // vetoed, the second let through.
    EXPECT_EQ(mods.mAsked,
              (std::vector<std::string>{"dbeffects 0 run_on_load", "dbeffects 0 run_on_load"}));
    // Outside a load the mods are not asked; attributes reach replacing classes through them.
    mods.mReplaces = true;
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(mods.mAsked.size(), 2u);
    // The host is called once, with effect id 0, for the trigger made while it replaces units.
    EXPECT_EQ(mods.mAttributesToo, (std::vector<unsigned long>{0}));
    // A model or a button that the tables lack is bad data.
    EXPECT_EQ(VHEvent::Trigger(1, 1, 0, nullptr, nullptr), kVHEventBad);
    EXPECT_EQ(VHEvent::Trigger(2, 1, 0, nullptr, nullptr), kVHEventBad);
}

TEST(VHEventTest, BackgroundMediaEffectsSetThePlayersTechTreeMedia)
{
    Cleared cleared;
    VHSMTest::ScenarioWorld world;
    // The media is stored in the player's tech tree, so the player needs one installed before the
    // trigger.
    VHUnitTest::InstalledFixtureTree tree(*world.Player(1));
    for (const int32_t kind : {12, 13, 14}) {
        // The media id differs for each kind (42, 43, 44), so a value left from the round before
        // cannot pass.
        LoadOneEventPerEffect(
            {EffectWith(kind, -1, 0, 0.0f, 0.0f, 0.0f, {{kMediaField, kind + 30}})});
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone) << kind;
        EXPECT_EQ(tree.mTree.mBackgroundMedia, kind + 30);
    }
}
