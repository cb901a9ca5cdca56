// The main panel group on the order tests' world: which unit it shows, the command and
// production buttons it offers and when it offers none, the queued counts, the group-2 hot keys
// and the form's per-frame panel step; the statistics lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "UIHotKey.h"
#include "UITestInput.h"
#include "UITextLabel.h"
#include "VHButtonObject.h"
#include "VHMResearchOrders.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSmallTables.h"
#include "VHUIFMGGStatistics.h"
#include "VHUIFMGMainGroup.h"
#include "VHUIFMGStatusButton.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureSoldier;

// Slot numbers run from 0 to 253, so the range covers the production grid, whose last slot is 205,
// as well as the text lines the tests read by number.
constexpr unsigned long kControls = 254;

// Records what the grid's buttons were told.
class RecordingMainGroup : public VHUIFMGMainGroup
{
public:
    using VHUIFMGMainGroup::VHUIFMGMainGroup;
    // Both lists grow with each call and are not emptied by a refresh, so comparing them with an
    // exact list fits a test that refreshes once. Each override records first and then forwards to
    // the base class, which keeps the real button behaviour under test.
    std::vector<long> mCommandsSet;
    std::vector<long> mTechsSet;
    unsigned long mFills = 0;

protected:
    void CommandButtonSet(UIControl* control, long command) override
    {
        mCommandsSet.push_back(command);
        VHUIFMGMainGroup::CommandButtonSet(control, command);
    }
    void TechButtonSet(UIControl* control, long technology, long type, int64_t id) override
    {
        mTechsSet.push_back(technology);
        VHUIFMGMainGroup::TechButtonSet(control, technology, type, id);
    }
    void StatusFill(VHUnit* unit) override
    {
        ++mFills;
        VHUIFMGMainGroup::StatusFill(unit);
    }
};

// The two ranges are the 9 command slots, 78 to 86, and the 96 production slots, 110 to 205. A
// command's index or a button's position is added to the first slot of its range, so position 3
// lands on slot 113.
bool IsGridSlot(unsigned long slot)
{
    return (slot >= 78 && slot <= 86) || (slot >= 110 && slot <= 205);
}

// Builds a form full of controls, a recording group opened on it and a world in which player 1 is
// the human whose selection the panel shows. The static button and hot-key tables are swapped for
// test ones and put back afterwards, so tests do not see each other's records.
class VHUIFMGMainGroupTest : public testing::Test
{
public:
    // Every control a text label, or with `grid` the command and production slots status buttons
    // as the control factory makes them.
    explicit VHUIFMGMainGroupTest(bool grid = false)
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(kControls);
        const GERectangle box = GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f);
        for (unsigned long slot = 0; slot < kControls; ++slot) {
            if (grid && IsGridSlot(slot)) {
                // The empty entry keeps the index in mLabels equal to the slot number, which lets
                // a test read mLabels[95] directly whether or not the grid is built.
                mLabels.push_back(nullptr);
                mGridButtons.push_back(
                    std::make_unique<VHUIFMGStatusButton>(slot, box, mForm.get(), slot));
                mForm->SetControl(slot, mGridButtons.back().get());
                continue;
            }
            mLabels.push_back(std::make_unique<UITextLabel>(slot, box, mForm.get(), slot, 0));
            mForm->SetControl(slot, mLabels.back().get());
        }
        mGroup = std::make_unique<RecordingMainGroup>(mForm.get());
        mGroup->Open(mForm.get());
        // A computer player is offered no commands, so without this the tests that expect buttons
        // would find none.
        mWorld.mWorld.mPlayers[1]->mHuman = true;
        // Button records of the commands 2 to 9, none of command 7.
        mSavedButtons = VHButtonObject::sTable;
        // With 50 entries, command 60 lies beyond the end of the table while command 7 is inside
        // it but null. Own uses both to cover the two ways a command can lack a record.
        VHButtonObject::sTable.assign(50, nullptr);
        for (unsigned long command = 2; command < 10; ++command) {
            if (command == 7)
                continue;
            mButtons.push_back(std::make_unique<VHButtonObject>());
            VHButtonObject::sTable[command] = mButtons.back().get();
        }
        mSavedHotKeys = UIHotKey::sHotKey;
    }
    ~VHUIFMGMainGroupTest() override
    {
        // The destructor body runs before the members are destroyed, so the static table stops
        // pointing at the test records before mButtons frees them.
        VHButtonObject::sTable = mSavedButtons;
        for (UIHotKey* const key : mTestHotKeys)
            delete key;
        // The saved vector holds plain pointers, so assigning it does not free the test's rows.
        // They are deleted separately through mTestHotKeys just before.
        UIHotKey::sHotKey = mSavedHotKeys;
        mForm->RemoveAllHotKeys();
    }

    // Gives a unit of player 1 a mix of command entries: 2 and 5 have button records, 0 is an
    // empty entry, 7 has no record and 60 is past the table. The index chooses the slot, so 2 at
    // index 0 shows on slot 78 and 5 at index 4 on slot 82, with the gap left between them.
    VHComplexUnit* Own(long type, long x = 0)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, 1, x, 0);
        unit->mUnitClass->mCommand[0] = 2;
        unit->mUnitClass->mCommand[1] = 0;
        unit->mUnitClass->mCommand[2] = 7;
        unit->mUnitClass->mCommand[3] = 60;
        unit->mUnitClass->mCommand[4] = 5;
        return unit;
    }
    // Replaces the synced selection, which is the one the panel reads. An empty list therefore
    // deselects everything, and the order given is the order in which the group looks for a living
    // unit.
    void SelectShown(const std::vector<VHComplexUnit*>& units)
    {
        VHSelectedGroup* const selection = mWorld.Player(1)->mSyncedSelection;
        selection->Clear();
        for (VHComplexUnit* const unit : units)
            selection->AddUnit(unit, false);
    }
    // A button record at a production position with a hot-key row.
    VHButtonObject* PositionButton(int64_t position, int64_t hotKey = 0)
    {
        // The fixture owns the record. The returned pointer stays valid when the vector grows,
        // because only the owning pointers move and not the records themselves.
        mButtons.push_back(std::make_unique<VHButtonObject>());
        mButtons.back()->mPosition = position;
        mButtons.back()->mHotKey = hotKey;
        return mButtons.back().get();
    }
    // Returns slot numbers rather than positions, in rising order, and counts a control as shown
    // when its display mode is not 0.
    std::vector<unsigned long> Shown(unsigned long first, unsigned long count) const
    {
        std::vector<unsigned long> shown;
        for (unsigned long slot = first; slot < first + count; ++slot)
            if (mForm->GetControl(slot)->GetDisplayMode() != 0)
                shown.push_back(slot);
        return shown;
    }
    std::vector<unsigned long> ShownCommands() const { return Shown(78, 9); }
    std::vector<unsigned long> ShownProduction() const { return Shown(110, 96); }

    // Members are destroyed in reverse order of declaration, so the group goes before the form,
    // and the form before the controls it points at and the world. Keep that order when adding
    // fields.
    VHOrderTest::OrderWorld mWorld;
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    std::vector<std::unique_ptr<VHUIFMGStatusButton>> mGridButtons;
    std::unique_ptr<VHUIFMainGame> mForm;
    std::unique_ptr<RecordingMainGroup> mGroup;
    std::vector<std::unique_ptr<VHButtonObject>> mButtons;
    std::vector<VHButtonObject*> mSavedButtons;
    std::vector<UIHotKey*> mSavedHotKeys;
    std::vector<UIHotKey*> mTestHotKeys;
};

TEST_F(VHUIFMGMainGroupTest, AnOwnUnitShowsItsCommandsAndTheAvailableProduction)
{
    VHComplexUnit* const unit = Own(kFixtureSoldier);
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(1001, 1, -1, {}).mButton = PositionButton(3);
    // Positions of 95 and more share the last button.
    tree.Add(1002, 1, -1, {}).mButton = PositionButton(120);
    // Not available, placed off the grid, reserved by a research queued elsewhere, reserved by
    // one queued here.
    tree.Add(1003, 1, -1, {}).mButton = PositionButton(4);
    // Position 120 above is moved to the last button, 95, but 10000 is not: that node gets no
    // button at all.
    tree.Add(1004, 1, -1, {}).mButton = PositionButton(10000);
    VHTechTreeNode& elsewhere = tree.Add(1005, 1, -1, {});
    elsewhere.mButton = PositionButton(5);
    elsewhere.mQueueable = 0;
    VHTechTreeNode& here = tree.Add(1006, 1, -1, {});
    here.mButton = PositionButton(6);
    here.mQueueable = 0;
    // Being in this unit's own queue is what separates 1006 from 1005. Both have mQueueable at 0,
    // yet 1006 keeps its button on slot 116 so that its queued count can still be seen.
    unit->mProductionQueue.push_back({1006, 0});
    tree.Add(1007, 1, -1, {});
    mWorld.mWorld.mPlayers[1]->mTechTree->mPlacedNodes[1003]->mAvailable = 0;
    // The last two entries cover missing data: 1007 is a node given no button record, and 4242 has
    // no node in the tree. Both must be passed over without stopping the rest.
    unit->mUnitClass->mAttributes = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 4242};
    SelectShown({unit});

    mGroup->Refresh();

    EXPECT_EQ(mGroup->GetCommandMode(), kVHCommandModeFull);
    EXPECT_EQ(mGroup->GetShownUnitID(), static_cast<int64_t>(unit->mUnitID));
    // Commands 2 and 5 have records; 0 and 60 are out of range and 7 has no record.
    EXPECT_EQ(ShownCommands(), (std::vector<unsigned long>{78, 82}));
    EXPECT_EQ(mGroup->mCommandsSet, (std::vector<long>{2, 5}));
    EXPECT_EQ(ShownProduction(), (std::vector<unsigned long>{113, 116, 205}));
    EXPECT_EQ(mGroup->GetProductionButton(95).mTechnology, 1002);
    EXPECT_EQ(mGroup->GetProductionButton(95).mUnitID, static_cast<int64_t>(unit->mUnitID));
    // The calls do not come in slot order: 1002 on slot 205 is set before 1006 on slot 116. The
    // technologies that were turned down never reach TechButtonSet.
    EXPECT_EQ(mGroup->mTechsSet, (std::vector<long>{1001, 1002, 1006}));
}

// Separate runs of one technology add up on its button. In the second row 1001 appears as a run of
// two and a later run of one, giving 3, while the 1002 between them gives 1.
TEST_F(VHUIFMGMainGroupTest, RunsOfTheQueueCountOntoTheirButtons)
{
    const struct
    {
        std::vector<int64_t> mQueue;
        long mFirst;
        long mSecond;
    } rows[] = {
        {{1001, 1001, 1001, 1001, 1001, 1002, 1002}, 5, 2},
        {{1001, 1001, 1002, 1001}, 3, 1},
        // A run without a button is not counted.
        {{1009, 1002}, 0, 1},
        {{}, 0, 0},
    };
    VHComplexUnit* const unit = Own(kFixtureSoldier);
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(1001, 1, -1, {}).mButton = PositionButton(0);
    tree.Add(1002, 1, -1, {}).mButton = PositionButton(1);
    unit->mUnitClass->mAttributes = {1001, 1002};
    SelectShown({unit});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mQueue.size());
        unit->mProductionQueue.clear();
        for (const int64_t id : row.mQueue)
            unit->mProductionQueue.push_back({id, 0});
        // The second refresh shows that counts are worked out afresh each time. If they were added
        // to the old values, the first row would give 10 and 4 instead of 5 and 2.
        mGroup->Refresh();
        mGroup->Refresh();
        EXPECT_EQ(mGroup->GetProductionButton(0).mQueuedCount, row.mFirst);
        EXPECT_EQ(mGroup->GetProductionButton(1).mQueuedCount, row.mSecond);
    }
}

// The command mode and the buttons are checked separately. Only the viewed enemy brings the mode
// down to none; in the other rows the unit is still player 1's own selection, so the mode stays
// full while the command slots stay empty.
TEST_F(VHUIFMGMainGroupTest, NoButtonsWhereTheUnitTakesNoCommandsFromThisPlayer)
{
    const struct
    {
        const char* mName;
        std::function<void(VHUIFMGMainGroupTest&, VHComplexUnit*)> mSetUp;
        int64_t mMode;
    } rows[] = {
        {"viewed enemy",
         [](VHUIFMGMainGroupTest& t, VHComplexUnit*) {
             t.SelectShown({});
             t.mWorld.Player(1)->mSyncedViewedUnit = t.mWorld.Unit(kFixtureSoldier, 2, 4, 4);
             // This reference is paired with the Release at the end of the row's pass through the
             // loop, so the enemy unit's count is balanced when the pointer is cleared.
             t.mWorld.Player(1)->mSyncedViewedUnit->Reference();
         },
         kVHCommandModeNone},
        {"observer",
         [](VHUIFMGMainGroupTest& t, VHComplexUnit*) { t.mWorld.Player(1)->mObserver = true; },
         kVHCommandModeFull},
        {"computer player",
         [](VHUIFMGMainGroupTest& t, VHComplexUnit*) {
             t.mWorld.mWorld.mPlayers[1]->mHuman = false;
         },
         kVHCommandModeFull},
        {"not built", [](VHUIFMGMainGroupTest&, VHComplexUnit* u) { u->mIsComplete = false; },
         kVHCommandModeFull},
        {"takes no commands",
         [](VHUIFMGMainGroupTest&, VHComplexUnit* u) { u->mIsCommandable = false; },
         kVHCommandModeFull},
        {"placing", [](VHUIFMGMainGroupTest& t, VHComplexUnit*) { t.mForm->SetUIState(1); },
         kVHCommandModeFull},
    };
    long x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        VHComplexUnit* const unit = Own(kFixtureSoldier, x);
        // Each row makes a new unit two places further along, so it does not stand where an
        // earlier row's unit still is.
        x += 2;
        SelectShown({unit});
        // The rows change state on the shared player and form, so the defaults come back before
        // each set-up runs. Otherwise the observer row would hide the buttons for every later row,
        // whatever its own cause did.
        mWorld.mWorld.mPlayers[1]->mHuman = true;
        mWorld.Player(1)->mObserver = false;
        mForm->SetUIState(0);
        row.mSetUp(*this, unit);
        // Without the reset the group could keep what it worked out for an earlier state; this
        // makes the unit's set-up run again under the row's conditions.
        mGroup->Reset();
        mGroup->Refresh();
        EXPECT_EQ(mGroup->GetCommandMode(), row.mMode);
        EXPECT_TRUE(ShownCommands().empty());
        mWorld.Player(1)->SetSelectedViewedUnit(nullptr);
        if (mWorld.Player(1)->mSyncedViewedUnit != nullptr) {
            mWorld.Player(1)->mSyncedViewedUnit->Release();
            mWorld.Player(1)->mSyncedViewedUnit = nullptr;
        }
    }
    mWorld.Player(1)->mObserver = false;
}

// The choice goes by selection order and hit points. With the first soldier at 0 the second is
// taken; once all three are at 0 the group falls back to the last, so a selection of dead units
// still yields a unit.
TEST_F(VHUIFMGMainGroupTest, TheShownUnitIsTheFirstLivingOneAndADeathHidesItsButtons)
{
    VHComplexUnit* const first = Own(kFixtureSoldier, 0);
    VHComplexUnit* const second = Own(kFixtureSoldier, 2);
    VHComplexUnit* const third = Own(kFixtureArcher, 4);
    first->mHitPoints = 0;
    SelectShown({first, second, third});
    EXPECT_EQ(mGroup->GetSelectedUnit(), second);
    second->mHitPoints = 0;
    third->mHitPoints = 0;
    // All dead: the last one.
    EXPECT_EQ(mGroup->GetSelectedUnit(), third);

    third->mHitPoints = 10;
    EXPECT_TRUE(mGroup->WantsRefresh());
    mGroup->Refresh();
    EXPECT_FALSE(mGroup->WantsRefresh());
    EXPECT_FALSE(ShownCommands().empty());
    // The same unit stays selected and no reset is asked for, so this shows that an ordinary
    // refresh notices the death and takes the buttons away.
    third->mHitPoints = 0;
    mGroup->Refresh();
    EXPECT_TRUE(ShownCommands().empty());
}

TEST_F(VHUIFMGMainGroupTest, ProductionHotKeysGetAShiftCopyInGroupTwo)
{
    UITestInput input;
    // Hot-key row 1 is the key 30 alone.
    UIHotKey* const row = new UIHotKey();
    row->SetKey(30);
    mTestHotKeys.push_back(row);
    // Button records name a hot key by its index in this table. Both the command's and the
    // technology's record use 1, and index 0 is left null because a record with 0 has no key.
    UIHotKey::sHotKey = {nullptr, row};
    VHComplexUnit* const unit = Own(kFixtureSoldier);
    VHButtonObject::sTable[2]->mHotKey = 1;
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(1001, 1, -1, {}).mButton = PositionButton(0, 1);
    unit->mUnitClass->mAttributes = {1001};
    SelectShown({unit});
    const size_t before = mForm->GetHotKeys().size();

    for (int pass = 0; pass < 2; ++pass) {
        mGroup->Reset();
        mGroup->Refresh();
        // Command 2's key, and the technology's key with its Shift copy; a second pass replaces
        // them.
        const std::vector<UIHotKey*>& keys = mForm->GetHotKeys();
        ASSERT_EQ(keys.size(), before + 3) << pass;
        unsigned long shifted = 0;
        // All three added keys share one key code, so the modifier tells them apart. Exactly one
        // with the mask 1 means the technology got a Shift copy and the command did not.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->GetKey() == input.Key(30))
                shifted += keys[i]->GetModifierMask() == 1 ? 1 : 0;
        EXPECT_EQ(shifted, 1u);
    }
    VHButtonObject::sTable[2]->mHotKey = 0;
}

TEST_F(VHUIFMGMainGroupTest, TheFormRefreshesThePanelWhenAskedAndResetsItAfter200ms)
{
    // This is the group the form owns and drives itself, not the fixture's recording one. Both
    // work on the same form's controls, so ShownCommands reads the result either way.
    VHUIFMGMainGroup* const group = mForm->GetMainGroup();
    ASSERT_NE(group, nullptr);
    group->Open(mForm.get());
    VHComplexUnit* const unit = Own(kFixtureSoldier);
    SelectShown({unit});
    mForm->RefreshPanels(false, 1000);
    EXPECT_TRUE(group->HasUnit());
    EXPECT_EQ(ShownCommands(), (std::vector<unsigned long>{78, 82}));

    // A reset re-runs the unit's set-up once 200 ms have passed.
    unit->mUnitClass->mCommand[4] = 0;
    mForm->RequestPanelReset();
    mForm->RefreshPanels(false, 2000);
    // The wait is measured from the first panel step after the request, at 2000: 199 ms is too
    // early and exactly 200 ms is enough. Until then slot 82 stays shown, because a plain refresh
    // of the same unit does not read the changed command list again.
    mForm->RefreshPanels(false, 2199);
    EXPECT_EQ(ShownCommands(), (std::vector<unsigned long>{78, 82}));
    mForm->RefreshPanels(false, 2200);
    EXPECT_FALSE(mForm->IsPanelResetPending());
    EXPECT_EQ(ShownCommands(), (std::vector<unsigned long>{78}));

    SelectShown({});
    mForm->RefreshPanels(false, 3000);
    EXPECT_FALSE(group->HasUnit());
    EXPECT_TRUE(ShownCommands().empty());
}

// The width is a count of characters, not bytes. The three-character text of five bytes gets one
// blank at width 4, and at width 2 it is cut after its second character, which leaves three bytes
// and no broken sequence.
TEST(VHFitColumnTest, TextsAreCutOrPaddedByCharacters)
{
    const struct
    {
        const char* mText;
        unsigned long mWidth;
        const char* mExpected;
    } rows[] = {
        {"Conversions", 14, "Conversions   "},
        {"Wonders Available In", 18, "Wonders Available "},
        {"", 3, "   "},
        // Two-byte characters count once.
        {"\xc3\xa9t\xc3\xa9", 4, "\xc3\xa9t\xc3\xa9 "},
        {"\xc3\xa9t\xc3\xa9", 2, "\xc3\xa9t"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(VHFitColumn(UWideString(row.mText), row.mWidth).GetText(), row.mExpected)
            << row.mText;
}

class VHUIFMGMainGroupGridTest : public VHUIFMGMainGroupTest
{
public:
    VHUIFMGMainGroupGridTest() : VHUIFMGMainGroupTest(true) {}
    ~VHUIFMGMainGroupGridTest() override { mComms.Clear(); }

    // The cast holds only for slots that IsGridSlot accepts; the other slots hold text labels.
    VHUIFMGStatusButton& Grid(unsigned long slot)
    {
        return *static_cast<VHUIFMGStatusButton*>(mForm->GetControl(slot));
    }
    // For slots outside the grid only, since the entries of grid slots in mLabels are null.
    std::string Text(unsigned long slot) const { return mLabels[slot]->GetText().GetText(); }

    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHMainGameTest::PlacementSounds mSounds;
};

TEST_F(VHUIFMGMainGroupGridTest, TheShownUnitSetsTheGridAndTheBoxAndAPressOrders)
{
    constexpr long kTrain = 7001;
    VHComplexUnit* const barracks = mWorld.Unit(kFixtureBarracks, 1, 0, 0);
    VHUnitClass& barracksClass = *barracks->mUnitClass;
    std::fill(std::begin(barracksClass.mCommand), std::end(barracksClass.mCommand), 0);
    barracksClass.mCommand[1] = 3;
    // The box shows the class's base value and the player's improvement apart: 6 here against 8 in
    // the player's class reads "6+2", and raising the latter to 9 later reads "6+3".
    barracksClass.mAttack = 6;
    barracks->mPlayerUnitClass->mAttack = 8.0f;
    barracks->mPlayerUnitClass->mName = UWideString("North Keep");
    VHOrderTest::NodeTree tree(mWorld.Player(1));
    tree.Add(kTrain, 0, kFixtureSoldier, {kFixtureBarracks}).mButton = PositionButton(4);
    barracksClass.mAttributes = {kTrain};
    const long barracksID = static_cast<long>(barracks->mUnitID);
    SelectShown({barracks});
    mGroup->Refresh();

    EXPECT_TRUE(Grid(79).IsCommand());
    EXPECT_EQ(Grid(79).GetCommand(), 3);
    EXPECT_EQ(Grid(78).GetCommand(), -1);
    EXPECT_FALSE(Grid(114).IsCommand());
    EXPECT_EQ(Grid(114).GetNode(), kTrain);
    EXPECT_EQ(Grid(114).GetProducerType(), kFixtureBarracks);
    EXPECT_EQ(Grid(114).GetProducerID(), barracksID);
    ASSERT_NE(mGroup->GetStatusBox(), nullptr);
    EXPECT_EQ(Text(43), "North Keep");
    EXPECT_EQ(Text(100), std::string(mWorld.Player(1)->GetName().GetText()));
    EXPECT_EQ(Text(32), "6+2");
    EXPECT_NE(mLabels[32]->GetDisplayMode(), 0u);

    // Queued orders count onto the button; an improvement shows on the next refresh.
    barracks->mProductionQueue.push_back({kTrain, 0});
    barracks->mProductionQueue.push_back({kTrain, 0});
    barracks->mPlayerUnitClass->mAttack = 9.0f;
    // No reset comes before this refresh, so the queued count and the attack line must follow
    // changes on a unit that is already shown.
    mGroup->Refresh();
    EXPECT_EQ(Grid(114).GetQueuedCount(), 2);
    EXPECT_EQ(Text(32), "6+3");

    // Releasing the button sends an order through the recording communications. It carries the
    // technology and the producer's ID that the refresh stored on the button.
    Grid(114).ButtonUp();
    auto* const order = mComms.Only<VHMResearchTechnology>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->mTechnology, kTrain);
    EXPECT_EQ(order->mTargetID, static_cast<uint32_t>(barracksID));
    EXPECT_EQ(order->mRepeat, 0);

    // Nothing shown: the grid's buttons hold nothing and the box is empty.
    SelectShown({});
    // With an empty selection the panel falls back to the viewed unit, so both must be cleared
    // before it shows nothing.
    mWorld.Player(1)->mSyncedViewedUnit = nullptr;
    mGroup->Refresh();
    EXPECT_TRUE(ShownProduction().empty());
    // An empty button is marked differently for each kind: node 0 for a technology, but -1 for a
    // command.
    EXPECT_EQ(Grid(114).GetNode(), 0);
    EXPECT_EQ(Grid(114).GetQueuedCount(), 0);
    EXPECT_EQ(Grid(79).GetCommand(), -1);
    EXPECT_EQ(mLabels[32]->GetDisplayMode(), 0u);
    EXPECT_EQ(mLabels[43]->GetDisplayMode(), 0u);
}

// The line joins two sources: the count 3 from the player's statistic 5 and the limit 10 from
// world table entry 21. The title is padded to 20 characters and each number to four digits.
TEST_F(VHUIFMGMainGroupTest, TheConversionsLineShowsTheCountAndTheLimit)
{
    const std::vector<VHDTRecords::VHWorldTableEntry> saved = gWorldTable.mEntries;
    // Entry 21 is the last of 22, so a shorter table would not hold the limit. The assignment
    // replaces the whole global table, which is why a full copy is kept and put back at the end.
    gWorldTable.mEntries.assign(22, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[21].mLongValue = 10;
    mWorld.Player(1)->mStatistics.Set(5, 3);
    VHUIFMGGStatistics statistics(mForm.get());
    statistics.Refresh();
    EXPECT_STREQ(mLabels[95]->GetText().GetText(), "Conversions         0003/0010");
    gWorldTable.mEntries = saved;
}

TEST_F(VHUIFMGMainGroupTest, SelectingTheStatisticsShowsTheWonderRules)
{
    mWorld.mWorld.mWorld.mNumberOfWondersToWin = 3;
    VHUIFMGGStatistics statistics(mForm.get());
    // The wonder lines are filled by Select, so the number of wonders has to be set in the world
    // before this call.
    statistics.Select();
    EXPECT_STREQ(mLabels[96]->GetText().GetText(), "Wonders To Win      0003");
    // The epoch column starts after the 18 characters of its title and one blank.
    const std::string epoch = mLabels[97]->GetText().GetText();
    EXPECT_EQ(epoch.substr(0, 19), "Wonders Available  ");
    // The 19 characters of title and blank are followed by an epoch column of 18, which makes 37
    // in total.
    EXPECT_EQ(epoch.size(), 37u);
}

} // namespace
