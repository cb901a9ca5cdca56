// The editor's own selection: its order and the status the unit page shows, the cargo controls,
// the click and rubber-band messages applied to it (never sent), and the references it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHMSelectionMessages.h"
#include "VHOrderTestSupport.h"
#include "VHSEALasso.h"
#include "VHSEAMouseClick.h"
#include "VHSESelection.h"
#include "VHSETestServices.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

// What the unit page was told, in order.
class RecordingDisplay : public VHSESelectionDisplay
{
public:
    void ShowCargo(bool shown) override { mLog.push_back(shown ? "cargo on" : "cargo off"); }
    // Only the latest unit is kept and the call stays out of mLog, so the log comparisons do not
    // depend on how often the status is refreshed.
    void ShowUnitStatus(VHUnit* unit) override { mStatus = unit; }
    void UpdateSelection() override { mLog.push_back("update"); }

    std::vector<std::string> mLog;
    VHUnit* mStatus = nullptr;
};

// Joins a world of four units to a selection that reports to a recording display. The tests drive
// the selection by direct calls, messages or actions, then compare Order() and the display's
// records with what they expect.
class VHSESelectionTest : public testing::Test
{
protected:
    VHSESelectionTest()
    {
        // The owner alternates with i % 2 + 1: units 0 and 2 go to player 1, units 1 and 3 to
        // player 2. The selections below can therefore mix owners.
        for (long i = 0; i < 4; ++i)
            mUnits.push_back(mWorld.Unit(kFixtureSoldier, i % 2 + 1, i * 2, 0));
        mSelection.SetDisplay(&mDisplay);
    }
    // Runs before any member is destroyed, so the selection gives up its unit references while the
    // display and the world still exist.
    ~VHSESelectionTest() override { mSelection.ClearSelection(); }

    uint32_t ID(size_t index) const { return static_cast<uint32_t>(mUnits[index]->mUnitID); }
    // The selection as indices of mUnits.
    std::vector<size_t> Order() const
    {
        std::vector<size_t> order;
        // A unit selected twice would appear twice here, so a comparison with the expected order
        // also catches duplicates. A unit outside mUnits would be left out without notice.
        for (VHUnit* const unit : mSelection.GetUnits()) {
            for (size_t i = 0; i < mUnits.size(); ++i) {
                if (mUnits[i] == unit)
                    order.push_back(i);
            }
        }
        return order;
    }
    // Takes over the reference that came with new, so a caller must not touch the message after
    // this call.
    void Apply(VHMessage* message)
    {
        mSelection.ApplyMessage(*message);
        message->Dereference();
    }

    // Members are destroyed in reverse order. The selection holds a pointer to the display and
    // references to units of the world, so both must stay declared above it.
    VHOrderTest::OrderWorld mWorld;
    VHSETest::RecordingServices mServices;
    RecordingDisplay mDisplay;
    VHSESelection mSelection;
    std::vector<VHComplexUnit*> mUnits;
};

TEST_F(VHSESelectionTest, TheStatusShowsTheFirstUnitThatRemains)
{
    struct Step
    {
        bool mSelect;
        size_t mUnit;
    };
    const struct
    {
        const char* mName;
        std::vector<Step> mSteps;
        std::vector<size_t> mOrder;
        long mStatus; // index of mUnits, -1 for none
    } cases[] = {
        {"select three", {{true, 0}, {true, 1}, {true, 2}}, {0, 1, 2}, 0},
        {"deselect the middle", {{true, 0}, {true, 1}, {true, 2}, {false, 1}}, {0, 2}, 0},
        {"then the first", {{true, 0}, {true, 1}, {true, 2}, {false, 1}, {false, 0}}, {2}, 2},
        {"deselect the last one", {{true, 3}, {false, 3}}, {}, -1},
        {"a second select keeps its place", {{true, 1}, {true, 0}, {true, 1}}, {1, 0}, 1},
        {"deselect one never selected", {{true, 2}, {false, 0}}, {2}, 2},
    };
    for (const auto& c : cases) {
        for (const Step& step : c.mSteps) {
            if (step.mSelect)
                mSelection.SelectUnit(mUnits[step.mUnit]);
            else
                mSelection.DeselectUnit(mUnits[step.mUnit]);
        }
        EXPECT_EQ(Order(), c.mOrder) << c.mName;
        // In "then the first", units 0, 1 and 2 are selected, then 1 and 0 leave. Unit 2 is the
        // first one left, so the status moves from unit 0 to unit 2.
        EXPECT_EQ(mDisplay.mStatus,
                  c.mStatus < 0 ? nullptr : mUnits[static_cast<size_t>(c.mStatus)])
            << c.mName;
        // Empties the shared selection so that the next case starts from nothing, and checks on
        // the way that clearing also takes the unit off the status.
        mSelection.ClearSelection();
        EXPECT_EQ(mDisplay.mStatus, nullptr) << c.mName;
    }
}

TEST_F(VHSESelectionTest, EachSelectedUnitIsHeldByOneReferenceUntilItLeaves)
{
    // Others may hold the unit too, so the test compares with this starting count instead of a
    // fixed number.
    const int64_t before = mUnits[0]->GetReferenceCount();
    mSelection.SelectUnit(mUnits[0]);
    mSelection.SelectUnit(mUnits[0]);
    EXPECT_EQ(mUnits[0]->GetReferenceCount(), before + 1);
    mSelection.DeselectFirstUnit();
    EXPECT_EQ(mUnits[0]->GetReferenceCount(), before);
    // The selection is already empty here, and the call must cope with that.
    mSelection.DeselectFirstUnit();
    EXPECT_TRUE(mSelection.GetUnits().empty());
}

TEST_F(VHSESelectionTest, TheCargoControlsStayWhileAnySelectedUnitCarriesCargo)
{
    mServices.mCargo = {mUnits[0], mUnits[1]};
    mSelection.SelectUnit(mUnits[0]);
    mSelection.SelectUnit(mUnits[2]);
    mSelection.SelectUnit(mUnits[1]);
    EXPECT_EQ(mSelection.GetCargoCount(), 2u);
    mSelection.DeselectUnit(mUnits[0]);
    EXPECT_EQ(mSelection.GetCargoCount(), 1u);
    // Units 0 and 1 each report "cargo on", while unit 2, which carries nothing, reports nothing.
    // Dropping unit 0 takes the count from 2 to 1 and stays silent; "cargo off" comes when unit 1
    // takes it to 0.
    EXPECT_EQ(mDisplay.mLog, (std::vector<std::string>{"cargo on", "cargo on"}));
    mSelection.DeselectUnit(mUnits[1]);
    EXPECT_EQ(mDisplay.mLog, (std::vector<std::string>{"cargo on", "cargo on", "cargo off"}));
}

TEST_F(VHSESelectionTest, ClickMessagesChangeOnlyTheEditorsSelection)
{
    const uint32_t gone = 99999;
    const struct
    {
        const char* mName;
        std::vector<size_t> mBefore;
        uint8_t mType;
        long mUnit; // index of mUnits, -1 for a unit that is gone
        std::vector<size_t> mAfter;
    } cases[] = {
        {"select replaces", {0, 1}, kVHMSelectUnit, 2, {2}},
        {"select a gone unit empties", {0, 1}, kVHMSelectUnit, -1, {}},
        {"toggle adds", {0}, kVHMAddUnitToSelectedGroup, 1, {0, 1}},
        {"toggle removes", {0, 1}, kVHMAddUnitToSelectedGroup, 0, {1}},
        {"toggle of a gone unit changes nothing", {0}, kVHMAddUnitToSelectedGroup, -1, {0}},
        {"always add adds", {1}, kVHMAlwaysAddUnitToSelectedGroup, 0, {1, 0}},
        {"always add never removes", {1}, kVHMAlwaysAddUnitToSelectedGroup, 1, {1}},
    };
    for (const auto& c : cases) {
        for (const size_t index : c.mBefore)
            mSelection.SelectUnit(mUnits[index]);
        const uint32_t id = c.mUnit < 0 ? gone : ID(static_cast<size_t>(c.mUnit));
        VHMessage* message = nullptr;
        // Each click type has its own message class. The last branch takes every remaining type,
        // so a case with a new type needs a branch of its own.
        if (c.mType == kVHMSelectUnit)
            message = new VHMSelectUnit(id);
        else if (c.mType == kVHMAddUnitToSelectedGroup)
            message = new VHMAddUnitToSelectedGroup(id);
        else
            message = new VHMAlwaysAddUnitToSelectedGroup(id);
        Apply(message);
        EXPECT_EQ(Order(), c.mAfter) << c.mName;
        mSelection.ClearSelection();
    }
    mSelection.SelectUnit(mUnits[3]);
    Apply(new VHMUnselectAllUnits());
    EXPECT_TRUE(mSelection.GetUnits().empty());
    // The players' own selections never saw any of it.
    EXPECT_EQ(mWorld.Player(1)->mSelectedGroup->GetNumUnits(), 0);
}

TEST_F(VHSESelectionTest, RubberBandsAddToggleOrReplaceTheUnitsOfEveryPlayer)
{
    // Units 0 and 2 belong to player 1, unit 1 to player 2; a pick returns them all.
    mServices.mPicked = {ID(0), ID(1), 99999, ID(2)};
    const GERectangle band = GERectangle::FromEdges(0.0f, 0.0f, 50.0f, 50.0f);
    // The pick yields units 0, 1 and 2, and its ID without a unit is skipped. For "toggle", {3, 1}
    // loses 1, which was picked, keeps 3, which was not, and gains 0 and 2 at the end: {3, 0, 2}.
    const struct
    {
        const char* mName;
        uint8_t mType;
        std::vector<size_t> mBefore;
        std::vector<size_t> mAfter;
    } cases[] = {
        {"replace", kVHMSelectUnits, {3}, {0, 1, 2}},
        {"add", kVHMAddUnitsToSelectedGroup, {3, 1}, {3, 1, 0, 2}},
        {"toggle", kVHMAddAndRemoveUnitsFromSelectedGroup, {3, 1}, {3, 0, 2}},
    };
    for (const auto& c : cases) {
        for (const size_t index : c.mBefore)
            mSelection.SelectUnit(mUnits[index]);
        // Unlike the clicks, the three band types share one message class and differ in the type
        // given to the constructor.
        auto* const message = new VHMSelectUnits(c.mType);
        message->mRectangle = band;
        message->mPickMode = 12;
        Apply(message);
        EXPECT_EQ(Order(), c.mAfter) << c.mName;
        // The message's pick mode must reach the pick unchanged.
        EXPECT_EQ(mServices.mPickedClasses.back(), 12) << c.mName;
        mSelection.ClearSelection();
    }
}

TEST_F(VHSESelectionTest, TheEditorsActionsApplyTheirMessageLocallyAndForgetIt)
{
    auto* const click = new VHSEAMouseClick(mSelection);
    // A right click on a selected acting unit deselects only that one; the action pass runs the
    // click.
    mSelection.SelectUnit(mUnits[0]);
    mSelection.SelectUnit(mUnits[1]);
    mServices.mUnderPointer = mUnits[1];
    // Execute prepares the message and Virtual4 applies it, so the selection is checked after the
    // second call.
    click->Execute(0.0f, 0.0f, true, 0, false, 0.0f, false);
    click->Virtual4();
    EXPECT_EQ(Order(), (std::vector<size_t>{0}));
    // On an unselected unit it leaves no message.
    mServices.mUnderPointer = mUnits[2];
    click->Execute(0.0f, 0.0f, true, 0, false, 0.0f, false);
    EXPECT_EQ(click->GetMessage(), nullptr);
    // With the facing in use (a drag) it does nothing at all.
    mServices.mUnderPointer = nullptr;
    // The fifth argument is the facing flag; the same call with false, further down, does leave a
    // message to apply.
    click->Execute(0.0f, 0.0f, true, 0, true, 0.0f, false);
    EXPECT_EQ(click->GetMessage(), nullptr);
    // On empty ground it clears.
    click->Execute(0.0f, 0.0f, true, 0, false, 0.0f, false);
    click->Virtual4();
    EXPECT_TRUE(mSelection.GetUnits().empty());
    // Run again with its message taken, it changes nothing.
    mSelection.SelectUnit(mUnits[3]);
    click->Virtual4();
    EXPECT_EQ(Order(), (std::vector<size_t>{3}));
    // Two messages were applied, the deselect and the clear, and each accounts for one "update".
    // Selecting units directly adds none.
    EXPECT_EQ(mDisplay.mLog, (std::vector<std::string>{"update", "cargo off", "update"}));
    // Nothing was sent to the game.
    EXPECT_EQ(mWorld.Player(1)->mSelectedGroup->GetNumUnits(), 0);
    click->Dereference();

    // The lasso's own rectangle pick deselects at once whatever selected unit lies inside.
    auto* const lasso = new VHSEALasso(mSelection);
    // Unit 2 is picked but not selected. It must stay out, where a toggle would have added it.
    mServices.mPicked = {ID(3), ID(2)};
    lasso->SelectInRectangle(GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 9.0f), 0);
    EXPECT_TRUE(mSelection.GetUnits().empty());
    lasso->Dereference();
}

} // namespace
