// The unit page: its class list by layer, kind and sort; choosing a class asks the load thread
// for its ghost with the pointer and the angle; placing, picking up, putting down and ending with
// a right release; the rotation's eight states by mouse and keys; Delete and Shift+Delete; all
// handed to the page's tools (the recording stand-in), never done to the world by the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "UIButton.h"
#include "UITestInput.h"
#include "VHComplexUnit.h"
#include "VHWorld.h"
#include "VHOrderTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHSELoadThread.h"
#include "VHSEUIBuildGate.h"
#include "VHSEUIBuildWall.h"
#include "VHSEAMouseClick.h"
#include "VHSEUICCommandUnits.h"
#include "VHSETestServices.h"
#include "VHTechTreePreLoading.h"
#include "VHSEUnit.h"
#include "VHSEUnitList.h"
#include "VHSEUnitTools.h"
#include "UITextLabel.h"
#include "VHUICPortrait.h"
#include "VHUICSelectUnits.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIFSEUpgradePanel.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

class TestBuilding : public VHUnitClass
{
public:
    bool IsLandBuilding() override { return true; }
};

struct ClassRow
{
    long mType;
    const char* mName;
    uint8_t mPath;
    long mEpoch;
    long mFamily;
    bool mSelectable;
    bool mWorld;
    bool mPlayers;
    bool mBuilding;
    long mAIKind;
};

// Class ids from 900 on, above every class another test registers.
constexpr ClassRow kClasses[] = {
    {910, "Spearman", kVHPathLand, 1, 3, true, false, true, false, 0},
    {911, "Archer", kVHPathLand, 0, 3, true, true, true, false, 0},
    {912, "Bomber", kVHPathAir, 4, 9, true, false, true, false, 0},
    {913, "Galley", kVHPathWater, 2, 7, true, false, true, false, 0},
    {914, "Temple", kVHPathLand, 1, 30, true, false, true, true, 0},
    {915, "Warlord", kVHPathLand, 3, 40, true, false, true, false, 27},
    {916, "Oak", 0, 0, 50, true, true, false, false, 0},
    {917, "Hidden", kVHPathLand, 0, 3, false, true, true, false, 0},
    {918, "Archer", kVHPathLand, 0, 3, true, false, true, false, 0},
    {919, "Axeman", kVHPathLand, 1, 2, true, false, true, false, 0},
};

class VHSEUnitTest : public testing::Test
{
protected:
    VHSEUnitTest()
    {
        for (const ClassRow& row : kClasses) {
            VHUnitClass* const c = row.mBuilding ? new TestBuilding() : new VHUnitClass();
            c->mUnitType = row.mType;
            c->mNameStringID = 50000 + row.mType;
            c->mPathFlags = row.mPath;
            c->mEpoch = row.mEpoch;
            c->mFamily = row.mFamily;
            c->mIsScenarioSelectable = row.mSelectable;
            c->mIsGaiaPlaceable = row.mWorld;
            c->mIsPlayerPlaceable = row.mPlayers;
            c->mAIKind = row.mAIKind;
            c->mAngularAcceleration = 1.0f;
            VHUnitClass::RegisterUnitClass(c);
            c->Dereference();
            mServices.mTexts[50000 + row.mType] = row.mName;
            mServices.mClassNames[row.mType] = row.mName;
        }
        mServices.mPlayers = {0, 1, 2};
        VHSEUnit::SetUnitTypeMode(kVHSEKindLand);
    }
    ~VHSEUnitTest() override
    {
        for (const ClassRow& row : kClasses)
            VHUnitClass::ReleaseUnitClass(static_cast<unsigned long>(row.mType));
        VHSEUnit::SetUnitTypeMode(kVHSEKindLand);
    }
    // The listed lines, each with its class id.
    static std::vector<std::string> Lines(const std::vector<VHSEUnitListEntry>& entries)
    {
        std::vector<std::string> lines;
        for (const VHSEUnitListEntry& entry : entries)
            lines.push_back(std::string(entry.mText.GetText()) + " #" +
                            std::to_string(entry.mUnitType));
        return lines;
    }

    VHSETest::RecordingServices mServices;
};

TEST_F(VHSEUnitTest, TheListHoldsTheLayersClassesOfAKindInTheSortsOrder)
{
    struct Case
    {
        long mLayer;
        long mKind;
        long mSort;
        std::vector<std::string> mLines;
    };
    const Case cases[] = {
        {kVHSELayerPlayers,
         kVHSEKindLand,
         kVHSESortName,
         {"Archer #911", "Archer #918", "Axeman #919", "Spearman #910"}},
        {kVHSELayerPlayers,
         kVHSEKindLand,
         kVHSESortEpoch,
         {"1: Archer #911", "1: Archer #918", "2: Axeman #919", "2: Spearman #910"}},
        {kVHSELayerPlayers,
         kVHSEKindLand,
         kVHSESortFamily,
         {"2: Axeman #919", "3: Archer #911", "3: Archer #918", "3: Spearman #910"}},
        {kVHSELayerWorld, kVHSEKindLand, kVHSESortName, {"Archer #911"}},
        {kVHSELayerWorld, kVHSEKindResource, kVHSESortName, {"Oak #916"}},
        {kVHSELayerPlayers, kVHSEKindResource, kVHSESortName, {}},
        {kVHSELayerPlayers, kVHSEKindAir, kVHSESortName, {"Bomber #912"}},
        {kVHSELayerPlayers, kVHSEKindNaval, kVHSESortName, {"Galley #913"}},
        {kVHSELayerPlayers, kVHSEKindStructure, kVHSESortName, {"Temple #914"}},
        {kVHSELayerPlayers, kVHSEKindHero, kVHSESortEpoch, {"4: Warlord #915"}},
        {kVHSELayerNone, kVHSEKindLand, kVHSESortName, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(VHSEBuildUnitList(c.mLayer, c.mKind, c.mSort)), c.mLines)
            << "layer " << c.mLayer << " kind " << c.mKind << " sort " << c.mSort;
    }
}

TEST_F(VHSEUnitTest, AClassAddedLaterTakesItsPlaceInTheOrder)
{
    VHUnitClass* const c = new VHUnitClass();
    c->mUnitType = 921;
    c->mNameStringID = 50921;
    c->mPathFlags = kVHPathLand;
    c->mIsScenarioSelectable = true;
    c->mIsPlayerPlaceable = true;
    VHUnitClass::RegisterUnitClass(c);
    c->Dereference();
    mServices.mTexts[50921] = "Archer";
    EXPECT_EQ(Lines(VHSEBuildUnitList(kVHSELayerPlayers, kVHSEKindLand, kVHSESortName)),
              (std::vector<std::string>{"Archer #911", "Archer #918", "Archer #921", "Axeman #919",
                                        "Spearman #910"}));
    VHUnitClass::ReleaseUnitClass(921);
}

TEST_F(VHSEUnitTest, AClassWithoutANameTextIsListedUnderItsOwnName)
{
    // Text 0 is the font list ("FONTS"), which no class is named by; a text the table lacks
    // gives the class's own name too.
    mServices.mTexts[0] = "FONTS";
    for (const auto& [type, text, name] :
         {std::tuple<long, int64_t, const char*>{921, 0, "Bowman"}, {922, 50922, "Clubman"}}) {
        VHUnitClass* const c = new VHUnitClass();
        c->mUnitType = type;
        c->mNameStringID = text;
        c->mName = UString(name);
        c->mPathFlags = kVHPathLand;
        c->mIsScenarioSelectable = true;
        c->mIsPlayerPlaceable = true;
        VHUnitClass::RegisterUnitClass(c);
        c->Dereference();
    }
    EXPECT_EQ(Lines(VHSEBuildUnitList(kVHSELayerPlayers, kVHSEKindLand, kVHSESortName)),
              (std::vector<std::string>{"Archer #911", "Archer #918", "Axeman #919", "Bowman #921",
                                        "Clubman #922", "Spearman #910"}));
    VHUnitClass::ReleaseUnitClass(921);
    VHUnitClass::ReleaseUnitClass(922);
}

class VHSEUnitPageTest : public VHSEUnitTest
{
protected:
    explicit VHSEUnitPageTest(bool withWorld = false)
        : mWorld(withWorld ? std::make_unique<VHOrderTest::OrderWorld>() : nullptr)
    {
        mPage = dynamic_cast<VHSEUnit*>(mEditor.GetPage(3));
        mEditor.Open();
        mEditor.SelectTab(kVHSETabs[3].mTabID, 3);
        // The page's decisions are read from the recording tools; the world tools have tests
        // of their own.
        mPage->SetTools(std::make_unique<VHSEUnitToolStandIn>());
        mTools = dynamic_cast<VHSEUnitToolStandIn*>(&mPage->GetTools());
    }
    ~VHSEUnitPageTest() override { mEditor.Close(); }
    std::vector<std::string> ListLines() const
    {
        std::vector<std::string> lines;
        const VHUIFSELBUnitList* const list = mPage->GetUnitList();
        for (uint64_t i = 0; i < list->GetLineCount(); ++i)
            lines.push_back(list->GetData(i).GetText());
        return lines;
    }
    // Clicks a radio button: checked, then its checked and clicked events, as the trigger queue
    // runs them.
    void Choose(unsigned long id)
    {
        auto* const button = dynamic_cast<UIRadioButton*>(mEditor.GetControlById(id));
        ASSERT_NE(button, nullptr) << id;
        button->Check();
        for (const uint64_t trigger : {kUITriggerChecked, kUITriggerClicked}) {
            if (UIEvent* const event = button->GetTriggerEvent(trigger))
                event->ProcessEvent(&mEditor, button);
        }
    }
    // The pointer moves over the view to a window point; one pass of the page.
    void Pass(const GE2DPoint& point)
    {
        mInput.Refresh();
        mPage->MouseMove(point);
    }

    // Made before the editor and gone after it: the selection's units are the world's.
    std::unique_ptr<VHOrderTest::OrderWorld> mWorld;
    UITestInput mInput;
    VHUIFScenarioEditor mEditor{nullptr};
    VHSEUnit* mPage = nullptr;
    VHSEUnitToolStandIn* mTools = nullptr;
};

TEST_F(VHSEUnitPageTest, TheFirstEntryBuildsTheListAndTheButtonsChangeIt)
{
    ASSERT_NE(mPage, nullptr);
    ASSERT_NE(mTools, nullptr);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"Archer", "Archer", "Axeman", "Spearman"}));
    // The family sort, then the world layer, then the resources kind: each rebuilds the list.
    Choose(kVHSESortNameID + 2);
    EXPECT_EQ(ListLines(),
              (std::vector<std::string>{"2: Axeman", "3: Archer", "3: Archer", "3: Spearman"}));
    Choose(kVHSEWorldLayerID);
    EXPECT_EQ(mPage->GetLayer(), kVHSELayerWorld);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"3: Archer"}));
    Choose(kVHSEFirstKindID + kVHSEKindResource);
    EXPECT_EQ(VHSEUnit::GetUnitTypeMode(), kVHSEKindResource);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"50: Oak"}));
}

TEST_F(VHSEUnitPageTest, AChosenClassAsksForItsGhostAtThePointerAndPlacesOnALeftPress)
{
    mPage->GetUnitList()->ChangeSelectionIndex(3, false, false);
    mPage->SelectUnitType();
    mEditor.GetLoadThread()->WaitUntilIdle();
    EXPECT_TRUE(mPage->IsPlacing());
    const std::vector<std::string> log = mServices.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "preview 910 1 at 0,0 turned 78"), log.end());
    mInput.Button(0, true);
    Pass(GE2DPoint(300.0f, 200.0f));
    mInput.Button(0, false);
    Pass(GE2DPoint(300.0f, 200.0f));
    // Over the panel a press places nothing.
    mInput.Button(0, true);
    Pass(GE2DPoint(-1.0f, -1.0f));
    mInput.Button(0, false);
    Pass(GE2DPoint(-1.0f, -1.0f));
    // A right release ends placing.
    mInput.Button(1, true);
    Pass(GE2DPoint(320.0f, 210.0f));
    mInput.Button(1, false);
    Pass(GE2DPoint(320.0f, 210.0f));
    EXPECT_FALSE(mPage->IsPlacing());
    mInput.Button(0, true);
    Pass(GE2DPoint(300.0f, 200.0f));
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"place 910 by 1 at 300,200 turned 78"}));
}

TEST_F(VHSEUnitPageTest, AClassTheLayerMayNotPlaceIsNotTaken)
{
    // The world layer lists only what it may place; a class of the other layer stays refused.
    Choose(kVHSEWorldLayerID);
    ASSERT_EQ(ListLines(), (std::vector<std::string>{"Archer"}));
    mPage->GetUnitList()->ChangeSelectionIndex(0, false, false);
    mPage->SelectUnitType();
    EXPECT_TRUE(mPage->IsPlacing());
    EXPECT_EQ(mPage->GetCurrentPlayer(), 0);
    mPage->Leave();
    EXPECT_FALSE(mPage->IsPlacing());
    mPage->GetUnitList()->ClearSelection();
    mPage->SelectUnitType();
    EXPECT_FALSE(mPage->IsPlacing());
}

TEST_F(VHSEUnitPageTest, TheRotationStepsThroughItsEightStatesBothWays)
{
    VHUIFSEBRotation* const rotation = mPage->GetRotationButton();
    const float degrees[8] = {45, 0, -45, -90, -135, 180, 135, 90};
    for (long state = 0; state < 8; ++state)
        EXPECT_NEAR(VHSERotationAngle(state) * 57.29578f, degrees[state], 0.001f) << state;
    EXPECT_EQ(VHSERotationAngle(8), 0.0f);
    struct Step
    {
        unsigned long mKey;
        long mFrom;
        long mTo;
    };
    // Period turns one way, Comma the other; both wrap.
    for (const Step& step : {Step{52, 7, 0}, Step{51, 0, 7}, Step{52, 3, 4}, Step{51, 3, 2}}) {
        rotation->SetState(step.mFrom);
        mInput.Press(step.mKey);
        mInput.Refresh();
        mPage->UpdateKeys();
        EXPECT_EQ(rotation->GetState(), step.mFrom) << step.mKey;
        mInput.Release(step.mKey);
        mInput.Refresh();
        rotation->UpdateKeyboard();
        EXPECT_EQ(rotation->GetState(), step.mTo) << step.mKey << " from " << step.mFrom;
    }
    // The mouse: left one way, right the other.
    rotation->SetState(0);
    rotation->MouseLButtonDown();
    rotation->ButtonUp();
    EXPECT_EQ(rotation->GetState(), 1);
    rotation->MouseRButtonDown();
    rotation->ButtonUp();
    EXPECT_EQ(rotation->GetState(), 0);
}

class VHSEUnitWorldTest : public VHSEUnitPageTest
{
protected:
    VHSEUnitWorldTest() : VHSEUnitPageTest(true)
    {
        for (long i = 0; i < 3; ++i)
            mUnits.push_back(mWorld->Unit(VHDbDataRoot::kFixtureSoldier, 1, i * 2, 0));
    }
    ~VHSEUnitWorldTest() override { mEditor.ClearSelection(); }
    std::string ID(size_t index) const { return std::to_string(mUnits[index]->mUnitID); }
    void Click(unsigned long button)
    {
        mInput.Button(button, true);
        Pass(GE2DPoint(300.0f, 200.0f));
        mInput.Button(button, false);
        Pass(GE2DPoint(300.0f, 200.0f));
    }

    std::vector<VHUnit*> mUnits;
};

TEST_F(VHSEUnitWorldTest, ADoubleClickPicksUpTheNextPressPutsDownAndLeavingDeletesTheCarried)
{
    mServices.mUnderPointer = mUnits[1];
    Click(0);
    EXPECT_TRUE(mTools->mLog.empty());
    Click(0);
    ASSERT_EQ(mTools->mLog, (std::vector<std::string>{"pick up " + ID(1)}));
    Click(0);
    EXPECT_EQ(mTools->mLog.back(), "put down " + ID(1) + " at 300,200");
    EXPECT_FALSE(mTools->IsCarrying());
    // Picked up again, then the page is left: the carried unit goes to the delete tool.
    mInput.mClock.AdvanceMilliseconds(5000);
    Click(0);
    Click(0);
    ASSERT_TRUE(mTools->IsCarrying());
    mPage->Leave();
    EXPECT_EQ(mTools->mLog.back(), "delete carried " + ID(1));
    // A right release while carrying deletes as well.
    mPage->Enter();
    mInput.mClock.AdvanceMilliseconds(5000);
    Click(0);
    Click(0);
    Click(1);
    EXPECT_EQ(mTools->mLog.back(), "delete carried " + ID(1));
    mServices.mUnderPointer = nullptr;
}

TEST_F(VHSEUnitWorldTest, DeleteTakesTheFirstSelectedUnitAndShiftDeleteThemAll)
{
    struct Case
    {
        bool mSelect;
        bool mShift;
        unsigned long mKey;
        std::vector<std::string> mLog;
    };
    const Case cases[] = {
        {false, false, 211, {}},
        {true, false, 211, {"delete " + ID(2)}},
        {true, true, 211, {"delete " + ID(2) + " " + ID(0) + " " + ID(1)}},
        {true, false, 14, {"delete " + ID(2)}},
    };
    for (const Case& c : cases) {
        mTools->mLog.clear();
        mEditor.ClearSelection();
        if (c.mSelect) {
            for (const size_t i : {2, 0, 1})
                mEditor.SelectUnit(mUnits[i]);
        }
        if (c.mShift)
            mInput.Press(42);
        mInput.Press(c.mKey);
        mInput.Refresh();
        mPage->UpdateKeys();
        mInput.Release(c.mKey);
        mInput.Release(42);
        mInput.Refresh();
        EXPECT_EQ(mTools->mLog, c.mLog) << c.mKey << (c.mShift ? " with shift" : "");
    }
}

TEST_F(VHSEUnitWorldTest, WithoutGhostsTheRotationTurnsTheSelectedUnitsThroughTheTools)
{
    VHUnitClass* const soldier = mUnits[0]->mUnitClass;
    const float turning = soldier->mAngularAcceleration;
    soldier->mAngularAcceleration = 1.0f;
    mEditor.SelectUnit(mUnits[0]);
    mEditor.SelectUnit(mUnits[2]);
    VHUIFSEBRotation* const rotation = mPage->GetRotationButton();
    rotation->MouseLButtonDown();
    rotation->ButtonUp();
    // State 1 is a yaw of 0; the units are turned by an action, never by the page.
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"turn " + ID(0) + " " + ID(2) + " to 0"}));
    soldier->mAngularAcceleration = 0.0f;
    rotation->ButtonUp();
    rotation->MouseLButtonDown();
    rotation->ButtonUp();
    EXPECT_EQ(mTools->mLog.size(), 1u);
    soldier->mAngularAcceleration = turning;
}

// Every change the page asks for goes to its tools: passes with turns, deletes, a pick-up, a
// put-down and a right release leave every unit of the world as it was (place, facing, hit
// points) and add or remove none.
TEST_F(VHSEUnitWorldTest, NoPassChangesAUnitOfTheWorldItself)
{
    VHUnitClass* const soldier = mUnits[0]->mUnitClass;
    const float turning = soldier->mAngularAcceleration;
    soldier->mAngularAcceleration = 1.0f;
    const auto snapshot = [this] {
        std::vector<std::string> units;
        for (const VHUnit* const unit : mUnits) {
            const VHComplexUnit* const body = unit->mComplexUnit;
            const GETransformation& place = body->mPhysicalModel.mTransformation;
            const GE3DPoint at = place.GetPosition();
            units.push_back(std::to_string(unit->mUnitID) + " " + std::to_string(at.x) + " " +
                            std::to_string(at.y) + " " + std::to_string(place.GetYaw()) + " " +
                            std::to_string(unit->mHitPoints));
        }
        long count = 0;
        for (RTSUnit* unit = gWorld->GetFirstSortedUnit(); unit != nullptr;
             unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr)
            ++count;
        units.push_back(std::to_string(count));
        return units;
    };
    const std::vector<std::string> before = snapshot();
    for (const size_t i : {0, 2})
        mEditor.SelectUnit(mUnits[i]);
    for (const bool shift : {false, true}) {
        if (shift)
            mInput.Press(42);
        for (const unsigned long key : {52UL, 51UL, 211UL}) {
            mInput.Press(key);
            mInput.Refresh();
            mPage->UpdateKeys();
            mInput.Release(key);
            mInput.Refresh();
            mPage->UpdateKeys();
        }
        mInput.Release(42);
    }
    mServices.mUnderPointer = mUnits[1];
    mInput.mClock.AdvanceMilliseconds(5000);
    Click(0);
    Click(0);
    Click(0);
    mInput.mClock.AdvanceMilliseconds(5000);
    Click(0);
    Click(0);
    Click(1);
    mServices.mUnderPointer = nullptr;
    EXPECT_GE(mTools->mLog.size(), 6u);
    EXPECT_EQ(snapshot(), before);
    soldier->mAngularAcceleration = turning;
}

// The walls lit as able to take a gate are plain again when setting gates stops, also when the
// page is left.
TEST_F(VHSEUnitWorldTest, StoppingTheGateClearsTheHighlightsOfItsWalls)
{
    VHComplexUnit* const wall = mUnits[0]->mComplexUnit;
    ASSERT_NE(wall, nullptr);
    const long wallType = static_cast<long>(mUnits[0]->mUnitClass->mUnitType);
    for (const bool leave : {false, true}) {
        mPage->StartGate(mUnits[1]->mUnitClass, 0, wallType, false);
        wall->mHighlighted = true;
        if (leave)
            mPage->Leave();
        else
            mPage->GetGateTool()->Cancel();
        EXPECT_FALSE(mPage->IsPlacingGate());
        EXPECT_FALSE(wall->mHighlighted) << (leave ? "left" : "cancelled");
    }
}

// A left press over the view starts the game's click gesture on the page's select control; its
// release builds the click's selection message, which the click action applies in the action pass
// to the editor's own selection: the unit under the pointer replaces the selected one and the unit
// panel shows it.
TEST_F(VHSEUnitWorldTest, AClickOnAUnitSelectsItInTheEditorAndThePanelShowsIt)
{
    VHMapViewTest::FakeMapView view;
    view.mPointer = GE2DPoint(300.0f, 200.0f);
    view.mPicked = mUnits[2];
    mEditor.SelectUnit(mUnits[0]);
    VHUICSelectUnits* const select = mPage->GetSelectControl();
    ASSERT_NE(select, nullptr);
    mInput.Button(0, true);
    Pass(GE2DPoint(300.0f, 200.0f));
    EXPECT_EQ(select->GetDisplayMode(), 1u) << "the press starts the gesture";
    EXPECT_EQ(mEditor.GetMouseCaptured(), select);
    mInput.Button(0, false);
    select->MouseLButtonUp();
    EXPECT_EQ(select->GetDisplayMode(), 0u);
    EXPECT_EQ(mEditor.GetSelection().GetUnits(), std::vector<VHUnit*>{mUnits[0]})
        << "not before the action pass";
    mPage->GetClickAction()->Virtual4();
    EXPECT_EQ(mEditor.GetSelection().GetUnits(), std::vector<VHUnit*>{mUnits[2]});
    EXPECT_EQ(mPage->GetUpgradePanel()->GetPortrait()->GetDisplayMode(), 1u);
    EXPECT_TRUE(mTools->mLog.empty()) << "a click hands nothing to the tools";
    view.mPicked = nullptr;
}

// The right button over the view: a click (a drag shorter than 2 % of the window's width) deletes
// the unit under the pointer and over empty ground nothing; a longer drag turns the selected units
// towards the pointer, once for each new angle, and deletes nothing.
TEST_F(VHSEUnitWorldTest, ARightDragTurnsTheSelectionAndARightClickDeletesTheUnitUnderIt)
{
    VHMapViewTest::FakeMapView view;
    VHUnitClass* const soldier = mUnits[0]->mUnitClass;
    const float turning = soldier->mAngularAcceleration;
    soldier->mAngularAcceleration = 1.0f;
    mEditor.SelectUnit(mUnits[0]);
    VHSEUICCommandUnits* const command = mPage->GetCommandControl();
    ASSERT_NE(command, nullptr);
    struct Case
    {
        std::vector<GE2DPoint> mMoves;
        VHUnit* mUnder;
        std::vector<std::string> mLog;
    };
    const Case cases[] = {
        {{GE2DPoint(303.0f, 200.0f)}, mUnits[1], {"delete " + ID(1)}},
        {{GE2DPoint(303.0f, 200.0f)}, nullptr, {}},
        // The ground point is (0, 0), a tile per 10 pixels from the window point (100, 100).
        {{GE2DPoint(400.0f, 200.0f), GE2DPoint(400.0f, 200.0f), GE2DPoint(300.0f, 300.0f)},
         mUnits[1],
         {"turn " + ID(0) + " to -189", "turn " + ID(0) + " to -235"}},
    };
    for (const Case& c : cases) {
        mTools->mLog.clear();
        mServices.mUnderPointer = c.mUnder;
        mInput.Button(1, true);
        Pass(GE2DPoint(300.0f, 200.0f));
        EXPECT_EQ(command->GetDisplayMode(), 1);
        for (const GE2DPoint& point : c.mMoves)
            command->MouseMove(point);
        command->MouseRButtonUp();
        EXPECT_EQ(command->GetDisplayMode(), 0);
        mInput.Button(1, false);
        mInput.Refresh();
        EXPECT_EQ(mTools->mLog, c.mLog) << c.mMoves.size() << " moves";
    }
    mServices.mUnderPointer = nullptr;
    soldier->mAngularAcceleration = turning;
}

TEST_F(VHSEUnitWorldTest, TheCargoListShowsTheSelectedUnitsCargoAndRemovesTheChosenOne)
{
    auto* const carrier = dynamic_cast<VHComplexUnit*>(mUnits[0]);
    ASSERT_NE(carrier, nullptr);
    carrier->mCargo = {dynamic_cast<VHComplexUnit*>(mUnits[2]),
                       dynamic_cast<VHComplexUnit*>(mUnits[1])};
    mServices.mCargo.insert(carrier);
    // The label, the list and the remove button show only while a selected unit carries cargo.
    const auto shown = [this] {
        std::vector<uint64_t> modes;
        for (const unsigned long id : {1011UL, kVHSECargoListID, kVHSERemoveCargoID})
            modes.push_back(mEditor.GetControlById(id)->GetDisplayMode());
        return modes;
    };
    EXPECT_EQ(shown(), (std::vector<uint64_t>{0, 0, 0}));
    mEditor.SelectUnit(mUnits[1]);
    EXPECT_FALSE(mPage->IsCargoShown());
    mEditor.SelectUnit(carrier);
    ASSERT_TRUE(mPage->IsCargoShown());
    EXPECT_EQ(shown(), (std::vector<uint64_t>{1, 1, 1}));
    // Equal names keep the carrier's order.
    VHUIFSELBCargoList* const cargo = mPage->GetCargoList();
    EXPECT_EQ(cargo->GetUnitIDs(), (std::vector<long>{static_cast<long>(mUnits[2]->mUnitID),
                                                      static_cast<long>(mUnits[1]->mUnitID)}));
    cargo->ChangeSelectionIndex(1, false, false);
    dynamic_cast<UIButton*>(mEditor.GetControlById(kVHSERemoveCargoID))->ButtonUp();
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"delete " + ID(1)}));
    // The list is rebuilt after a tool changed the cargo; the selection stays in range.
    carrier->mCargo.pop_back();
    mPage->UpdateSelection();
    EXPECT_EQ(cargo->GetLineCount(), 1u);
    uint64_t selected = 9;
    EXPECT_EQ(cargo->GetCurrentSelection(selected), keseOK);
    EXPECT_EQ(selected, 0u);
    mEditor.DeselectUnit(carrier);
    EXPECT_FALSE(mPage->IsCargoShown());
    EXPECT_EQ(shown(), (std::vector<uint64_t>{0, 0, 0}));
    EXPECT_EQ(cargo->GetLineCount(), 0u);
    carrier->mCargo.clear();
}

TEST_F(VHSEUnitPageTest, AWallIsDrawnSegmentBySegmentUntilARightRelease)
{
    mPage->StartWall(77);
    ASSERT_TRUE(mPage->IsDrawingWall());
    VHSEUIBuildWall* const wall = mPage->GetWallTool();
    VHUIMouseButtons release;
    release.mLeftJustReleased = true;
    wall->Step(3, 4, true, release);
    wall->Step(8, 4, true, release);
    // A release outside the game view is no click.
    wall->Step(9, 9, false, release);
    wall->Step(8, 9, true, release);
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"wall 77 by 1 from 3,4 to 3,4",
                                                      "wall 77 by 1 from 3,4 to 8,4",
                                                      "wall 77 by 1 from 8,4 to 8,9"}));
    VHUIMouseButtons right;
    right.mRightJustReleased = true;
    wall->Step(8, 9, true, right);
    EXPECT_FALSE(mPage->IsDrawingWall());
    EXPECT_FALSE(mPage->IsPlacing());
    // Choosing a class while a wall is drawn ends the wall first.
    mPage->StartWall(77);
    mPage->GetUnitList()->ChangeSelectionIndex(0, false, false);
    mPage->SelectUnitType();
    EXPECT_FALSE(mPage->IsDrawingWall());
    EXPECT_TRUE(mPage->IsPlacing());
}

TEST_F(VHSEUnitWorldTest, ADoubleClickedGateGoesByTheDeleteToolAndIsSetAgain)
{
    VHUnitClass* const soldier = mUnits[1]->mUnitClass;
    const int64_t category = soldier->mCategory;
    const int64_t technology = soldier->mTechnology;
    soldier->mCategory = 25;
    // The gate's technology makes the gate and is offered first by the wall whose pieces take it.
    VHTechTreePreLoadingHost host;
    VHDataPreLoadingSetHost(&host);
    VHOrderTest::NodeTree tree(static_cast<VHPlayer*>(mUnits[1]->mPlayer));
    soldier->mTechnology = 5555;
    tree.Add(5555, 0, static_cast<long>(soldier->mUnitType),
             {VHDbDataRoot::kFixtureWall, VHDbDataRoot::kFixtureGate});
    mServices.mUnderPointer = mUnits[1];
    Click(0);
    mInput.Button(0, true);
    Pass(GE2DPoint(300.0f, 200.0f));
    // Taken up: the gate itself is deleted by the tool, never by the page.
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"delete " + ID(1)}));
    EXPECT_TRUE(mPage->IsPlacingGate());
    EXPECT_TRUE(mPage->IsPlacing());
    // It is set into the walls its technology names first, never into walls of its own class.
    EXPECT_EQ(mPage->GetGateTool()->mWallType, VHDbDataRoot::kFixtureWall);
    mInput.Button(0, false);
    Pass(GE2DPoint(-1.0f, -1.0f));
    Pass(GE2DPoint(-1.0f, -1.0f));
    EXPECT_TRUE(mPage->IsPlacingGate());
    mPage->Leave();
    EXPECT_FALSE(mPage->IsPlacingGate());
    EXPECT_FALSE(mPage->IsPlacing());
    soldier->mCategory = category;
    soldier->mTechnology = technology;
    VHDataPreLoadingSetHost(nullptr);
    mServices.mUnderPointer = nullptr;
}

TEST_F(VHSEUnitPageTest, AGateIsHandedToTheGateToolWithItsTileAndOrientation)
{
    mPage->StartGate(nullptr, 88, 47, false);
    ASSERT_TRUE(mPage->IsPlacingGate());
    mPage->PlaceGate(6, 7, 3);
    EXPECT_EQ(mTools->mLog, (std::vector<std::string>{"gate 88 by 1 at 6,7 facing 3"}));
    // A right release ends it.
    VHUIMouseButtons right;
    right.mRightJustReleased = true;
    mPage->GetGateTool()->Step(6, 7, GE2DPoint(1.0f, 1.0f), right);
    EXPECT_FALSE(mPage->IsPlacingGate());
    EXPECT_FALSE(mPage->IsPlacing());
}

TEST_F(VHSEUnitPageTest, EnterOnTheListChoosesItsClassOncePerPress)
{
    mPage->GetUnitList()->ChangeSelectionIndex(2, false, false);
    mInput.Press(28);
    for (int pass = 0; pass < 3; ++pass) {
        mInput.Refresh();
        mPage->GetUnitList()->UpdateKeyboard();
    }
    mEditor.GetLoadThread()->WaitUntilIdle();
    EXPECT_TRUE(mPage->IsPlacing());
    EXPECT_EQ(mPage->GetPlacingType(), 919);
    const std::vector<std::string> log = mServices.Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("preview", 0) == 0; }),
              1);
    mInput.Release(28);
}

} // namespace

TEST_F(VHSEUnitWorldTest, TheUpgradePanelShowsTheFirstSelectedUnitAndHidesWithoutOne)
{
    VHUIFSEUpgradePanel* const panel = mPage->GetUpgradePanel();
    ASSERT_NE(panel, nullptr);
    // Every control is the editor's, under ids from 1050, in the units page's group, and hidden.
    const std::vector<UIControl*>& controls = panel->GetControls();
    ASSERT_EQ(controls.size(), 1u + 1u + 2u + 2u * kVHStatusBoxSlots + 1u);
    UIEntityGroup* const group = mEditor.GetEntityGroup(kVHSEUnitGroup);
    ASSERT_NE(group, nullptr);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->GetID(), kVHSEFirstUpgradePanelID + i);
        EXPECT_EQ(mEditor.GetControl(static_cast<unsigned long>(controls[i]->GetFormIndex())),
                  controls[i]);
        EXPECT_EQ(controls[i]->GetDisplayMode(), 0u) << i;
    }
    const auto shown = [&] {
        size_t count = 0;
        for (UIControl* const control : controls)
            count += control->GetDisplayMode() != 0 ? 1 : 0;
        return count;
    };
    mEditor.SelectUnit(mUnits[1]);
    mEditor.SelectUnit(mUnits[2]);
    EXPECT_EQ(panel->GetPortrait()->GetUnit(), mUnits[1]);
    EXPECT_NE(panel->GetNameLabel()->GetText(), UWideString());
    EXPECT_EQ(panel->GetNameLabel()->GetDisplayMode(), 1u);
    EXPECT_EQ(panel->GetArmorTitle()->GetDisplayMode(), 1u);
    // The portrait, name and title, the hit-point bar, and a box and label for each slot.
    const size_t slots = panel->GetStatusBox().GetSlots().size();
    EXPECT_EQ(shown(), 3u + (panel->GetStatusBox().IsHitPointBarShown() ? 1u : 0u) + 2u * slots);
    // The first unit leaves: the next one is shown; the last leaves: everything hides.
    mEditor.DeselectUnit(mUnits[1]);
    EXPECT_EQ(panel->GetPortrait()->GetUnit(), mUnits[2]);
    mEditor.DeselectUnit(mUnits[2]);
    EXPECT_EQ(panel->GetPortrait()->GetUnit(), nullptr);
    EXPECT_EQ(shown(), 0u);
}
