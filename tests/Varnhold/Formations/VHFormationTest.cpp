/*
 * Checks how formations turn a list of units into slots, each with a unit, a position and a
 * heading. VHFormation::Create makes a line, wedge or circle from a number; Place lays the units
 * out around the origin, and Arrange takes them from a group, then turns the layout and moves it
 * to the formation's centre. Spacing follows the collision radius, which the fixture writes into
 * the unit class before any placing. In the layout forward is +y and left is -x, so rows further
 * back have smaller y values.
 */
#include "VHFormation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GEConstants.h"
#include "VHActiveGroup.h"
#include "VHFCircle.h"
#include "VHFLine.h"
#include "VHFWedge.h"
#include "VHUUHeadings.h"
#include "VHUnitTestSupport.h"

namespace {

// Formations are reference counted, so the pointer gives back its reference instead of deleting.
// unique_ptr does not call the deleter for null, which covers numbers that Create turns down.
struct FormationDeleter
{
    void operator()(VHFormation* formation) const { formation->Dereference(); }
};
using FormationReference = std::unique_ptr<VHFormation, FormationDeleter>;

// Units of one class whose collision radius the test chooses.
class FormationUnits : public ::testing::Test
{
protected:
    // The radius belongs to the class and not to a unit, so a later call also changes it for units
    // made earlier. A test that uses two radii has to place the first units before it makes the
    // next.
    std::vector<VHComplexUnit*> Units(long count, float radius)
    {
        VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureGiant)->mInnerCollisionSphere =
            radius;
        std::vector<VHComplexUnit*> units;
        for (long i = 0; i < count; ++i)
            units.push_back(mWorld.Make(VHDbDataRoot::kFixtureGiant, 1, 2.5f, 2.5f, false));
        return units;
    }
    static std::vector<VHFormationSlot> Place(long type, const std::vector<VHComplexUnit*>& units)
    {
        FormationReference formation(VHFormation::Create(type));
        // Starts with three stale slots, so the size checks prove that Place replaces the vector's
        // contents, even for an empty list of units.
        std::vector<VHFormationSlot> slots(3);
        formation->Place(units, slots);
        return slots;
    }

    // Members are destroyed in reverse order: the world goes first, then the classes, then the
    // simulation.
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses{true};
    VHUnitTest::UnitWorld mWorld;
};

TEST(VHFormationCreateTest, NumbersZeroToSevenMakeTheirShapesAndOthersNone)
{
    // Runs one below and two above the valid numbers, so both ends of the range are checked.
    for (long type = -1; type <= 9; ++type) {
        FormationReference formation(VHFormation::Create(type));
        if (type < 0 || type > 7) {
            EXPECT_EQ(formation, nullptr) << type;
            continue;
        }
        ASSERT_NE(formation, nullptr) << type;
        EXPECT_EQ(formation->mType, type);
        EXPECT_TRUE(formation->mFlag);
        const bool line = dynamic_cast<VHFLine*>(formation.get()) != nullptr;
        const bool wedge = dynamic_cast<VHFWedge*>(formation.get()) != nullptr;
        const bool circle = dynamic_cast<VHFCircle*>(formation.get()) != nullptr;
        EXPECT_EQ(line, type <= 3) << type;
        EXPECT_EQ(wedge, type == 4 || type == 5) << type;
        EXPECT_EQ(circle, type >= 6) << type;
    }
}

TEST(VHFLineTest, OffsetsGoFromTheMiddleOutwardLeftFirst)
{
    struct Case
    {
        long mPerRow;
        float mSpacing;
        std::vector<float> mOffsets;
    };
    // An odd row has a unit in the middle, and the others go outward in pairs, left before right.
    // An even row has nobody in the middle and starts half a spacing to each side, so four units
    // stand at -0.5, 0.5, -1.5 and 1.5.
    const Case cases[] = {
        {5, 1.0f, {0.0f, -1.0f, 1.0f, -2.0f, 2.0f}},
        {4, 1.0f, {-0.5f, 0.5f, -1.5f, 1.5f}},
        {5, 2.0f, {0.0f, -2.0f, 2.0f, -4.0f, 4.0f}},
        {1, 1.5f, {0.0f}},
    };
    for (const Case& c : cases) {
        const VHFLine line(0, c.mSpacing, 0.0f, c.mPerRow, 5);
        EXPECT_EQ(line.mOffsets, c.mOffsets) << c.mPerRow;
        // One more than the five rows passed as the last argument; the extra step is the empty row
        // seen in the long line below.
        EXPECT_EQ(line.mRowStep, 6);
    }
    // Without a row length every unit stands in one row, laid out the odd way.
    const VHFLine endless(0, 1.0f, 0.0f, 0, 5);
    // Index 3 is the second unit on the left: 0, -1, 1, -2.
    EXPECT_EQ(endless.GetOffset(3), -2.0f);
}

TEST_F(FormationUnits, AShortLineOfTwelveFillsRowsOfFiveOneRadiusApart)
{
    const std::vector<VHComplexUnit*> units = Units(12, 1.0f);
    const std::vector<VHFormationSlot> slots = Place(kVHFormationShortLine, units);
    ASSERT_EQ(slots.size(), 12u);
    const float x[] = {0.0f, -1.0f, 1.0f, -2.0f, 2.0f};
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].mUnit, units[i]);
        EXPECT_FLOAT_EQ(slots[i].mPosition.x, x[i % 5]) << i;
        // The integer division gives the row. Unit 11 is in row 2 at y = -2, and the last row
        // holds only two units.
        EXPECT_FLOAT_EQ(slots[i].mPosition.y, -static_cast<float>(i / 5)) << i;
    }
}

TEST_F(FormationUnits, LinesLeaveARowEmptyAfterFiveAndShiftTheirEvenRows)
{
    // A long line of 70: rows at depths 0 to 4, none at 5, the sixth row at 6.
    const std::vector<VHFormationSlot> slots = Place(kVHFormationLongLine, Units(70, 1.0f));
    std::vector<float> depths;
    // A long line has ten units to a row, so every tenth slot starts a row and 70 units make seven
    // depths.
    for (size_t i = 0; i < slots.size(); i += 10)
        depths.push_back(-slots[i].mPosition.y);
    EXPECT_EQ(depths, (std::vector<float>{0, 1, 2, 3, 4, 6, 7}));
    // A staggered line shifts its second and fourth rows by 0.75, not scaled by the radius.
    const std::vector<VHFormationSlot> staggered =
        Place(kVHFormationStaggeredLine, Units(20, 2.0f));
    const float firsts[] = {0.0f, 0.75f, 0.0f, 0.75f};
    for (size_t row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(staggered[row * 5].mPosition.x, firsts[row]) << row;
        // At radius 2 neighbours stand 3 apart, so the second unit of a shifted row is at 0.75 - 3
        // = -2.25.
        EXPECT_FLOAT_EQ(staggered[row * 5 + 1].mPosition.x, firsts[row] - 3.0f) << row;
        EXPECT_FLOAT_EQ(staggered[row * 5].mPosition.y, -3.0f * static_cast<float>(row)) << row;
    }
}

TEST_F(FormationUnits, ADeepWedgeOfThreeHasItsApexAtTheCentreAndAUnitOnEachArm)
{
    const std::vector<VHFormationSlot> slots = Place(kVHFormationDeepWedge, Units(3, 1.0f));
    ASSERT_EQ(slots.size(), 3u);
    // The angle is an eighth of pi, 22.5 degrees, measured from straight back. Each arm's first
    // unit is about 0.38 to the side and 0.92 behind the apex.
    const float sine = GESin(0.3926991f);
    const float cosine = UMCos(0.3926991f);
    EXPECT_EQ(slots[0].mPosition, GE3DPoint(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(slots[1].mPosition.x, -sine);
    EXPECT_FLOAT_EQ(slots[1].mPosition.y, -cosine);
    EXPECT_FLOAT_EQ(slots[2].mPosition.x, sine);
    EXPECT_FLOAT_EQ(slots[2].mPosition.y, -cosine);
    EXPECT_TRUE(Place(kVHFormationDeepWedge, {}).empty());
}

TEST_F(FormationUnits, TheTwentySecondUnitOfAWedgeStartsTheNextWedgeBehindTheApex)
{
    for (const long type : {kVHFormationDeepWedge, kVHFormationShallowWedge}) {
        FormationReference formation(VHFormation::Create(type));
        const VHFWedge& wedge = static_cast<const VHFWedge&>(*formation);
        const std::vector<VHFormationSlot> slots = Place(type, Units(23, 1.0f));
        ASSERT_EQ(slots.size(), 23u);
        // A full wedge is the apex and ten units on each arm, 21 in all, so index 21 is the first
        // unit of the next one.
        EXPECT_FLOAT_EQ(slots[21].mPosition.x, 0.0f) << type;
        EXPECT_FLOAT_EQ(slots[21].mPosition.y, -wedge.mWedgeDistance) << type;
        EXPECT_LE(wedge.mWedgeDistance, 21.0f * 0.5f) << type;
        // The arms restart at the new apex.
        EXPECT_FLOAT_EQ(slots[22].mPosition.y, -wedge.mWedgeDistance + wedge.mLeftStep.y) << type;
    }
}

TEST_F(FormationUnits, CirclesSpreadTheUnitsEvenlyFacingInOrOut)
{
    // Two units of radius 0.5: the minimum radius, opposite each other.
    const std::vector<VHComplexUnit*> pair = Units(2, 0.5f);
    const std::vector<VHFormationSlot> two = Place(kVHFormationInwardCircle, pair);
    ASSERT_EQ(two.size(), 2u);
    // The slots run through the list backwards, so the last unit comes first.
    EXPECT_EQ(two[0].mUnit, pair[1]);
    // Positions that add up to zero lie opposite each other, whatever angle the circle starts at.
    EXPECT_NEAR(two[0].mPosition.x + two[1].mPosition.x, 0.0f, 1e-5f);
    EXPECT_NEAR(two[0].mPosition.y + two[1].mPosition.y, 0.0f, 1e-5f);
    // The squared distance: 0.25 is a radius of 0.5.
    EXPECT_NEAR(two[0].mPosition.x * two[0].mPosition.x + two[0].mPosition.y * two[0].mPosition.y,
                0.25f, 1e-5f);
    // The first unit of the list ends at a full turn: straight ahead of the centre.
    const std::vector<VHComplexUnit*> ring = Units(40, 1.0f);
    // Forty units one apart make a circumference of 40, which gives a radius of about 6.37.
    const float radius = 40.0f / (2.0f * 3.1415927f);
    for (const long type : {kVHFormationInwardCircle, kVHFormationOutwardCircle}) {
        const std::vector<VHFormationSlot> slots = Place(type, ring);
        ASSERT_EQ(slots.size(), 40u);
        EXPECT_EQ(slots.back().mUnit, ring.front());
        EXPECT_NEAR(slots.back().mPosition.x, 0.0f, 1e-4f);
        EXPECT_NEAR(slots.back().mPosition.y, radius, 1e-4f);
        const GE3DPoint centre;
        for (const VHFormationSlot& slot : slots) {
            // Exact equality is possible because the expected heading comes from the same function
            // with the same points; only their order decides between facing in and facing out.
            const float expected = type == kVHFormationInwardCircle
                                       ? VHGetHeadingBetween(&slot.mPosition, &centre)
                                       : VHGetHeadingBetween(&centre, &slot.mPosition);
            EXPECT_EQ(slot.mHeading, expected);
        }
    }
    // One unit stands at the centre with heading 0.
    const std::vector<VHFormationSlot> one = Place(kVHFormationOutwardCircle, Units(1, 1.0f));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].mPosition, GE3DPoint());
    EXPECT_EQ(one[0].mHeading, 0.0f);
}

TEST_F(FormationUnits, ArrangeTurnsTheLayoutByTheOrientationAroundTheCentre)
{
    VHActiveGroup group;
    for (VHComplexUnit* const unit : Units(2, 1.0f))
        group.Add(unit);
    FormationReference formation(VHFormation::Create(kVHFormationShortLine));
    formation->mCenter = GE3DPoint(10.0f, 20.0f, 1.0f);
    formation->mHeading = 0.5f;
    // A quarter turn: sideways becomes +y, back becomes +x.
    formation->mOrientation.SetOrientationYPR(kGEHalfPi, 0.0f, 0.0f);
    std::vector<VHFormationSlot> slots;
    formation->Arrange(&group, slots);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].mUnit, group.GetUnit(1));
    EXPECT_NEAR(slots[1].mPosition.x, 10.0f, 1e-5f);
    // The second unit starts one to the side of the centre, so after the quarter turn its x is the
    // centre's and its y is one away from 20. The side is left open by the absolute value.
    EXPECT_NEAR(std::abs(slots[1].mPosition.y - 20.0f), 1.0f, 1e-5f);
    EXPECT_EQ(slots[1].mPosition.z, 1.0f);
    EXPECT_EQ(slots[0].mHeading, 0.5f);
    // Empties the group while its units still exist in the fixture's world.
    group.Clear();
}

} // namespace
