// Area effects: the kinds' modifiers, keeping the strongest effect of a kind group, the recount of
// morale from buildings, cloaking, and the checksum and dump lines of an effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VHAreaEffectTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// The fixture's places are given from this corner of the map's playable diamond.
constexpr long kOrigin = 40;
// The float form of kOrigin, for unit positions: kAt + 10.5f is 50.5, the centre of tile 50.
constexpr float kAt = static_cast<float>(kOrigin);

// The members depend on each other in their order of declaration: the tables load their rows
// through mClasses, so mClasses must come before mTables. Effects are made through Effect(), which
// records each one for release at the end.
class VHAreaEffectTest : public ::testing::Test
{
protected:
    VHAreaEffectTest() : mClasses(false, false, true), mWorld(64), mTables(mClasses) {}

    // A new effect of a row for a unit (the test's reference, released at the end).
    VHAreaEffect* Effect(long row, VHComplexUnit* unit)
    {
        VHAreaEffect* const effect =
            gAEManager.CreateAreaEffect(static_cast<unsigned long>(row), unit);
        EXPECT_NE(effect, nullptr) << row;
        mEffects.push_back(effect);
        return effect;
    }
    // This body runs before any member is destroyed, so the effects are released while their units
    // exist and before mTables clears gAEManager.
    ~VHAreaEffectTest() override
    {
        for (VHAreaEffect* const effect : mEffects)
            effect->Dereference();
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    RecordingMiniMap mMiniMap;
    VHAETest::AreaEffectTables mTables;
    std::vector<VHAreaEffect*> mEffects;
};

TEST_F(VHAreaEffectTest, MoraleTakesATenthOfTheDamagePerLevel)
{
    struct Case
    {
        int64_t level;
        long damage;
        long taken;
    };
    // Level 3 takes 3 from a damage of 10 and leaves 7. Level 10 takes all 25, and level 12, which
    // would take 30, stops at 0 instead of going negative.
    const Case cases[] = {
        {-2, 25, 25},              // a negative level changes nothing
        {0, 25, 25},  {3, 25, 17}, // 7.5 rounds to 8
        {3, 10, 7},   {10, 25, 0}, {12, 25, 0},
    };
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    for (const Case& c : cases) {
        VHAreaEffect* const effect = Effect(kAreaEffectMorale, unit);
        // The level is written to the template, which belongs to the row and not to this effect,
        // so it stays changed after this pass.
        effect->mTemplate->mLevel = c.level;
        // No case gives -1, so finding it again after the refused call shows that an effect leaves
        // the output alone when it does not answer a modifier.
        long out = -1;
        EXPECT_FALSE(effect->Modify(kVHAreaEffectEconomyRate, c.damage, out));
        EXPECT_EQ(out, -1);
        EXPECT_TRUE(effect->Modify(kVHAreaEffectDamageTaken, c.damage, out)) << c.level;
        EXPECT_EQ(out, c.taken) << c.level;
    }
    // Level 3 is what the other tests count on for this row, where a damage of 10 becomes 7.
    gAEManager.GetTemplate(kAreaEffectMorale)->mLevel = 3;
}

TEST_F(VHAreaEffectTest, EconomyScalesByTheGarrisonBonusUpToTen)
{
    struct Case
    {
        float bonus;
        long value;
        long out;
        int64_t strength;
    };
    // A bonus of 12 is cut to 10, so 7 becomes 70. 2.5 times 3 is 7.5, which rounds to 8. A
    // negative bonus counts as 0 and wipes out the value. The strength is ten times the bonus
    // after the cut: 100, 25 and 0.
    const Case cases[] = {{12.0f, 7, 70, 100}, {2.5f, 3, 8, 25}, {-1.0f, 9, 0, 0}};
    for (const Case& c : cases) {
        FixtureClasses::Get(kFixtureSwordsman)->mGarrisonBonus = c.bonus;
        VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
        VHAreaEffect* const effect = Effect(kAreaEffectEconomy, unit);
        long out = -1;
        EXPECT_FALSE(effect->Modify(kVHAreaEffectDamageTaken, c.value, out));
        EXPECT_TRUE(effect->Modify(kVHAreaEffectEconomyRate, c.value, out));
        EXPECT_EQ(out, c.out) << c.bonus;
        EXPECT_EQ(effect->GetStrength(), c.strength) << c.bonus;
    }
}

TEST_F(VHAreaEffectTest, ANegativeMoraleNeverDisplacesARealOne)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    VHAreaEffect* const gloom = Effect(kAreaEffectNegativeMorale, unit);
    VHAreaEffect* const morale = Effect(kAreaEffectMorale, unit);
    // Both orders are tried because, between equals, the first effect met is kept: a negative
    // morale ranked level with the real one would win whenever it came first.
    for (const bool gloomFirst : {true, false}) {
        VHUnitAreaEffectList list;
        list.Add(gloomFirst ? gloom : morale);
        list.Add(gloomFirst ? morale : gloom);
        list.KeepStrongest();
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(list.mEffects[0], morale);
        long taken = 0;
        list.ApplyModifiers(kVHAreaEffectDamageTaken, 10, taken, unit);
        // Damage 10 less three tenths is 7, so the kept morale alone has acted on it.
        EXPECT_EQ(taken, 7);
    }
}

TEST_F(VHAreaEffectTest, KeepStrongestLeavesOneEffectPerKindGroup)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    VHAreaEffect* const morale = Effect(kAreaEffectMorale, unit);
    VHAreaEffect* const citizenMorale = Effect(kAreaEffectCitizenMorale, unit);
    // The cast is needed to reach mCount, which belongs to the derived type.
    auto* const temples =
        static_cast<VHAEMoraleFromBuildings*>(Effect(kAreaEffectBuildingMorale, unit));
    VHAreaEffect* const cloak = Effect(kAreaEffectCloaking, unit);
    VHAreaEffect* const healing = Effect(kAreaEffectHealing, unit);
    // The count is set by hand, so no buildings have to be made. Nothing here calls MoveAndUpdate,
    // which would recount a dirty effect and replace the 5.
    temples->mCount = 5;
    struct Case
    {
        std::vector<VHAreaEffect*> in;
        std::vector<VHAreaEffect*> out;
    };
    // The cloak and the healing are in groups of their own and never compete with morale. The
    // lists are compared in order: a survivor keeps its own place, so in the first case temples
    // stays behind the cloak and does not move up to where morale was.
    const Case cases[] = {
        // Morale 3 and buildings 5 are one group: the stronger stays.
        {{morale, cloak, temples}, {cloak, temples}},
        {{temples, morale}, {temples}},
        // Equal strengths: the first one met stays.
        {{citizenMorale, healing, morale}, {citizenMorale, healing}},
        {{morale, citizenMorale}, {morale}},
    };
    for (const Case& c : cases) {
        VHUnitAreaEffectList list;
        for (VHAreaEffect* const effect : c.in)
            list.Add(effect);
        list.KeepStrongest();
        EXPECT_EQ(list.mEffects, c.out);
    }
    // Only the answering effect shows its graphic; the cloak answers the detection radius.
    long radius = 0;
    VHUnitAreaEffectList list;
    list.Add(cloak);
    list.Add(morale);
    // Morale does not answer this modifier, so its place after the cloak in the list must not
    // disturb the cloak's 6.
    list.ApplyModifiers(kVHAreaEffectCloakDetection, 1, radius, unit);
    EXPECT_EQ(radius, 6);
}

// KeepStrongest works in place; it must give what adding the entries one by one gives, and leave
// every effect with the references the kept list holds.
TEST_F(VHAreaEffectTest, KeepStrongestEqualsAddingEachEntryInTurn)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    std::vector<VHAreaEffect*> pool = {
        Effect(kAreaEffectMorale, unit), Effect(kAreaEffectCitizenMorale, unit),
        Effect(kAreaEffectNegativeMorale, unit), Effect(kAreaEffectCloaking, unit),
        Effect(kAreaEffectHealing, unit)};
    // The counts lie on both sides of morale's 3, so buildings both lose and win against it, and
    // they also compete with each other.
    for (const long count : {1L, 4L, 5L, 9L}) {
        auto* const temples =
            static_cast<VHAEMoraleFromBuildings*>(Effect(kAreaEffectBuildingMorale, unit));
        temples->mCount = count;
        pool.push_back(temples);
    }
    // A fixed seed gives the same 300 lists on every run, so the round printed by a failure can be
    // repeated.
    uint32_t state = 77;
    for (int round = 0; round < 300; ++round) {
        state = state * 1664525u + 1013904223u;
        // The lengths run from 2 to 21. The upper bits are used because the low bits of such a
        // generator repeat after a short cycle; the unsigned overflow in the step above simply
        // wraps.
        const size_t length = 2 + (state >> 24) % 20;
        VHUnitAreaEffectList list;
        VHUnitAreaEffectList expected;
        for (size_t i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // The pool holds nine effects, so longer lists are sure to contain the same effect
            // more than once, which puts duplicates to the test too.
            VHAreaEffect* const effect = pool[(state >> 16) % pool.size()];
            list.Add(effect);
            // AddAreaEffect settles the group at each entry, while Add only appends and leaves
            // that to the single KeepStrongest below.
            expected.AddAreaEffect(effect);
        }
        list.KeepStrongest();
        ASSERT_EQ(list.mEffects, expected.mEffects) << round;
        // Each effect is held by the test and by its entries in the two (equal) lists only.
        for (VHAreaEffect* const effect : pool) {
            int64_t held = 0;
            for (VHAreaEffect* const kept : expected.mEffects)
                held += kept == effect ? 1 : 0;
            // The 1 is the fixture's own reference; the pool holds bare pointers and counts for
            // nothing. An effect kept once in both lists has 3 references, and a dropped one is
            // back at 1.
            EXPECT_EQ(effect->GetReferenceCount(), 1 + 2 * held) << round;
        }
    }
}

TEST_F(VHAreaEffectTest, MoraleFromBuildingsCountsTheOwnersTemplesOfTheSquare)
{
    VHComplexUnit* const generator = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    generator->mPlayerUnitClass->mAreaEffect = 1.0f;
    struct Temple
    {
        long x, y, player;
    };
    // Tiles 8 and 12 bound the square of a tile centre, 8 and 11 that of a tile corner.
    const Temple temples[] = {{8, 8, 1}, {12, 12, 1}, {7, 10, 1}, {12, 10, 1}, {11, 8, 2}};
    for (const Temple& t : temples) {
        VHComplexUnit* const temple =
            mWorld.Make(kFixtureMoraleBuilding, t.player, kAt + static_cast<float>(t.x) + 0.5f,
                        kAt + static_cast<float>(t.y) + 0.5f);
        // The expected counts rest on exact tiles, so a temple that landed on another tile or off
        // the map must stop the test here.
        ASSERT_EQ(temple->mTileX, kOrigin + t.x);
        ASSERT_NE(temple->mTile, nullptr);
    }
    struct Case
    {
        long row;
        GE2DPoint position;
        int64_t level;
    };
    // Around the centre, tiles 8 to 12 take in (8, 8), (12, 12) and (12, 10), which makes 3.
    // Around the corner, tiles 8 to 11 leave only (8, 8). (7, 10) is outside both squares, and
    // (11, 8) is inside but belongs to player 2.
    const Case cases[] = {
        {kAreaEffectBuildingMorale, GE2DPoint(kAt + 10.5f, kAt + 10.5f), 3},
        {kAreaEffectBuildingMorale, GE2DPoint(kAt + 10.0f, kAt + 10.0f), 1},
        // In a circle of radius 2 around tile (10, 10): (12, 10) but not (12, 12) or (8, 8).
        {kAreaEffectRoundBuildingMorale, GE2DPoint(kAt + 10.5f, kAt + 10.5f), 1},
    };
    for (const Case& c : cases) {
        auto* const effect = static_cast<VHAEMoraleFromBuildings*>(Effect(c.row, generator));
        // A new effect is dirty and has level 0 until its first MoveAndUpdate, which does the
        // count and clears the flag.
        EXPECT_TRUE(effect->mDirty);
        EXPECT_EQ(effect->mMaxCount, 5);
        EXPECT_EQ(effect->GetLevel(), 0);
        VHUnitAreaEffectList list;
        list.Add(effect);
        list.MoveAndUpdate(c.position, 2000.0f);
        EXPECT_EQ(effect->GetLevel(), c.level) << c.position.x;
        EXPECT_FALSE(effect->mDirty);
    }
    // More temples than the maximum count as the maximum; they are counted again only when the
    // effect is marked dirty.
    auto* const effect =
        static_cast<VHAEMoraleFromBuildings*>(Effect(kAreaEffectBuildingMorale, generator));
    VHUnitAreaEffectList list;
    list.Add(effect);
    list.MoveAndUpdate(GE2DPoint(kAt + 10.5f, kAt + 10.5f), 2000.0f);
    // Three more temples in row 11 bring the square from 3 to 6, one above the maximum of 5.
    for (long x = 9; x <= 11; ++x)
        mWorld.Make(kFixtureMoraleBuilding, 1, kAt + static_cast<float>(x) + 0.5f, kAt + 11.5f);
    list.MoveAndUpdate(GE2DPoint(kAt + 10.5f, kAt + 10.5f), 2000.0f);
    // The effect is no longer dirty and has not moved, so the new temples go unnoticed and the old
    // count stands.
    EXPECT_EQ(effect->GetLevel(), 3);
    list.MarkDirty();
    list.MoveAndUpdate(GE2DPoint(kAt + 10.5f, kAt + 10.5f), 2000.0f);
    EXPECT_EQ(effect->GetLevel(), 5);
}

TEST_F(VHAreaEffectTest, AHerosMoraleIsItsLeadershipWhileItLives)
{
    VHComplexUnit* const hero = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    hero->mPlayerUnitClass->mLeadership = 3.6f;
    VHAreaEffect* const effect = Effect(kAreaEffectHeroMorale, hero);
    // The leadership of 3.6 is rounded to 4.
    EXPECT_EQ(effect->GetStrength(), 4);
    // The same effect answers differently once the hero is dead, so the strength has to be worked
    // out at each call and not stored when the effect is made.
    hero->mHitPoints = 0;
    EXPECT_EQ(effect->GetStrength(), 0);
}

TEST_F(VHAreaEffectTest, RemovingACloakHidesNothingAndShowsACloakedEnemyAgain)
{
    VHComplexUnit* const friendUnit = mWorld.Make(kFixtureSwordsman, 1, kAt + 10.5f, kAt + 10.5f);
    VHComplexUnit* const enemy = mWorld.Make(kFixtureSwordsman, 2, kAt + 20.5f, kAt + 20.5f);
    VHComplexUnit* const cloaker = mWorld.Make(kFixtureCloaker, 2, kAt + 30.5f, kAt + 30.5f);
    VHAreaEffect* const effect = Effect(kAreaEffectCloaking, enemy);
    for (VHComplexUnit* const unit : {friendUnit, enemy, cloaker}) {
        effect->AppliedTo(unit);
        EXPECT_TRUE(unit->mIsCloakable);
        // The cloaked state is set by hand, since AppliedTo is only expected to make the unit
        // cloakable.
        unit->mIsCloaked = true;
    }
    // Moves recorded while the units were made and the effect applied are dropped, so that only
    // those of RemovedFrom are counted below.
    mMiniMap.mMoves.clear();
    for (VHComplexUnit* const unit : {friendUnit, enemy, cloaker})
        effect->RemovedFrom(unit);
    // The classes' own flag comes back; only a class that cloaks stays cloaked.
    EXPECT_FALSE(friendUnit->mIsCloakable);
    EXPECT_FALSE(friendUnit->mIsCloaked);
    EXPECT_FALSE(enemy->mIsCloaked);
    EXPECT_TRUE(cloaker->mIsCloakable);
    EXPECT_TRUE(cloaker->mIsCloaked);
    // The local player's (1) cloaked enemies show on the minimap again.
    ASSERT_EQ(mMiniMap.mMoves.size(), 2u);
    EXPECT_EQ(mMiniMap.mMoves[0].unit, enemy);
    // Coming from off the map marks the unit as newly shown. It stands at 40 + 20.5, so it arrives
    // on tile 60.
    EXPECT_EQ(mMiniMap.mMoves[0].fromX, kRTSOffMap);
    EXPECT_EQ(mMiniMap.mMoves[0].toX, kOrigin + 20);
    EXPECT_EQ(mMiniMap.mMoves[0].toY, kOrigin + 20);
    EXPECT_EQ(mMiniMap.mMoves[1].unit, cloaker);
}

TEST_F(VHAreaEffectTest, ChecksumAndDumpTakeThePositionByBitPattern)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 2, kAt + 10.5f, kAt + 10.5f);
    VHAreaEffect* const effect = Effect(kAreaEffectMorale, unit);
    effect->mPosition = GE2DPoint(1.5f, -2.0f);
    // The checksum is a plain sum. The two position words give 1069547520 - 1073741824 = -4194304,
    // to which the player number 2 and this ID are added.
    const int64_t id = static_cast<int64_t>(unit->mUnitID);
    // 1.5 is 0x3FC00000; -2 is 0xC0000000, read as a signed 32-bit value.
    EXPECT_EQ(effect->Checksum(), 0x3FC00000LL - 0x40000000LL + 2 + id);
    // An effect without a unit has position 0, player 0 and scale 1. Its dump shows the ID as -1,
    // yet the checksum is 0, so that -1 is not added in. It is not made through Effect(), so the
    // test must release it itself.
    VHAreaEffect* const loose = new VHAreaEffect(gAEManager.GetTemplate(kAreaEffectMorale));
    EXPECT_EQ(loose->Checksum(), 0);
    EXPECT_EQ(loose->GetScale(), 1.0f);

    std::FILE* const file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    effect->Dump(file);
    loose->Dump(file);
    loose->Dereference();
    // A stream open for both writing and reading must be repositioned between the two, and the
    // text has to be read from its start.
    std::rewind(file);
    std::string text;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr)
        text += line;
    std::fclose(file);
    char idText[32];
    // The width of 8 is only a minimum: small IDs are padded with zeros, while the -1 of the loose
    // effect takes sixteen digits.
    std::snprintf(idText, sizeof idText, "%08lx", static_cast<unsigned long>(id));
    EXPECT_EQ(text, std::string("OUT OF SYNCH DUMP:  Area Effect Position Location X: 1.500000\n"
                                "OUT OF SYNCH DUMP:  Area Effect Position Location Y: -2.000000\n"
                                "OUT OF SYNCH DUMP:  Area Effect Owning Unit ID #") +
                        idText +
                        "\nOUT OF SYNCH DUMP:  Area Effect Player Number 2\n"
                        "OUT OF SYNCH DUMP:  Area Effect Position Location X: 0.000000\n"
                        "OUT OF SYNCH DUMP:  Area Effect Position Location Y: 0.000000\n"
                        "OUT OF SYNCH DUMP:  Area Effect Owning Unit ID #ffffffffffffffff\n"
                        "OUT OF SYNCH DUMP:  Area Effect Player Number 0\n");
}

} // namespace
