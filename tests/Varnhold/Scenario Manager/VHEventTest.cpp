#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHEvent.h"
#include "VHPlayer.h"
#include "VHSMTestWorld.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// An event record: the label, the spare value, the count and the ids.
void PutEvent(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& ids, uint32_t count)
{
    bytes.insert(bytes.end(), kVHEventLabelBytes, 'x');
    Put32(bytes, 0);
    Put32(bytes, count);
    for (const uint32_t id : ids)
        Put32(bytes, id);
}

// An effect record of a kind on a class and an attribute.
std::vector<uint8_t> Effect(int32_t kind, int32_t unitClass, int32_t attribute, float value,
                            float offset, float factor)
{
    std::vector<uint8_t> bytes(kVHEventEffectBytes, 0);
    std::memcpy(&bytes[8], &value, 4);
    std::memcpy(&bytes[12], &offset, 4);
    std::memcpy(&bytes[16], &factor, 4);
    const int32_t fields[] = {unitClass, -1, -1, kind, 0, 0, attribute, 0, 0, 0, 0};
    std::memcpy(&bytes[20], fields, sizeof fields);
    return bytes;
}

// Event e runs effect e of the table.
void LoadOneEventPerEffect(const std::vector<std::vector<uint8_t>>& effects)
{
    std::vector<uint8_t> events;
    std::vector<uint8_t> table;
    for (uint32_t k = 0; k < effects.size(); ++k) {
        PutEvent(events, {k}, 1);
        table.insert(table.end(), effects[k].begin(), effects[k].end());
    }
    ASSERT_EQ(VHEvent::LoadEventBytes(events, table), keseOK);
}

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
    for (uint32_t row = 0; row < 1503; ++row)
        PutEvent(events, {row % 7, 3}, 2);
    ASSERT_EQ(VHEvent::LoadEventBytes(events, {}), keseOK);
    ASSERT_EQ(VHEvent::sEvents.size(), 1503u);
    EXPECT_EQ(VHEvent::sEvents[1502].mEffectIndices, (std::vector<uint32_t>{1502 % 7, 3}));
    EXPECT_EQ(gEventEffects.size(), kVHFixedEffects);
    // A short table leaves the fixed rows empty; 2001 and 2002 never name events.
    events.clear();
    PutEvent(events, {1}, 1);
    ASSERT_EQ(VHEvent::LoadEventBytes(events, {}), keseOK);
    EXPECT_EQ(VHEvent::sEvents.size(), kVHFixedEvents);
    EXPECT_TRUE(VHEvent::IsEvent(0));
    EXPECT_FALSE(VHEvent::IsEvent(1));
    for (const long id : {-1L, 2001L, 2002L, 5000L})
        EXPECT_FALSE(VHEvent::IsEvent(id)) << id;
    // A count that the bytes left cannot hold.
    events.clear();
    PutEvent(events, {1}, 1);
    PutEvent(events, {1, 2}, 1000000);
    EXPECT_EQ(VHEvent::LoadEventBytes(events, {}), keseBadData);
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
    for (const Case& c : std::vector<Case>{{5.0f, 2.5f, 0.5f, 12, 12.5},
                                           {5.0f, 0.0f, 0.1f, 13, 13.0},
                                           {5.9f, 0.0f, 0.0f, 5, 5.9}}) {
        VHEventEffect effect;
        effect.mValue = c.mValue;
        effect.mOffset = c.mOffset;
        effect.mFactor = c.mFactor;
        EXPECT_EQ(VHApplyEventEffect(30L, 10L, effect), c.mWhole);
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
    const VHUnitClass* const unitClass = world.mSpearmen[0]->mUnitClass;
    LoadOneEventPerEffect({Effect(2, spearman, 1, 0.0f, 2.0f, 0.0f),
                           Effect(2, spearman, 1, 0.0f, 0.0f, 0.5f),
                           Effect(2, spearman, 30, 0.0f, 1.0f, 0.0f),
                           Effect(2, spearman, 6, 0.0f, 0.0f, 0.0f),
                           Effect(3, spearman, 0, 0.0f, 0.0f, 0.0f)});
    const float attack = upgrade->mAttack;
    EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_FLOAT_EQ(upgrade->mAttack, attack + 2.0f);
    EXPECT_EQ(VHEvent::Trigger(1, 0, 0, player, nullptr), kVHEventDone);
    EXPECT_FLOAT_EQ(upgrade->mAttack,
                    attack + 2.0f + static_cast<float>(unitClass->mAttack) * 0.5f);
    // An attribute outside the table is bad data; kind 3 is not handled here.
    EXPECT_EQ(VHEvent::Trigger(2, 1, 0, nullptr, nullptr), kVHEventBad);
    EXPECT_EQ(VHEvent::Trigger(4, 1, 0, nullptr, nullptr), kVHEventNothing);
    // Hit points of 0 become the least, 1, and live built units follow.
    ASSERT_GT(upgrade->mHitPoints, 0);
    world.mSpearmen[0]->mIsComplete = true;
    EXPECT_EQ(VHEvent::Trigger(3, 1, 0, nullptr, nullptr), kVHEventDone);
    EXPECT_EQ(upgrade->mHitPoints, 1);
    EXPECT_EQ(world.mSpearmen[0]->mHitPoints, 1);
    // Player 2 has its own upgrade, untouched.
    EXPECT_FLOAT_EQ(world.Player(2)->GetUnitClassUpgrade(spearman)->mAttack, attack);
    // A sound effect whose sound object the table lacks.
    for (const int32_t kind : {11, 16}) {
        std::vector<uint8_t> record = Effect(kind, spearman, 0, 0.0f, 0.0f, 0.0f);
        const int32_t missingSound = 99999;
        std::memcpy(&record[48], &missingSound, 4);
        LoadOneEventPerEffect({record});
        EXPECT_EQ(VHEvent::Trigger(0, 1, 0, nullptr, nullptr), kVHEventBad) << kind;
    }
    // An effect id past the table.
    EXPECT_EQ(VHEvent::RunEffect(100000, 1, 0, nullptr, nullptr), kVHEventBad);
}
