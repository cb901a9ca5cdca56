// The object editor (map mode from the editor's selection, description mode by owner, family,
// class and parent, the six three-state filters, the count and limit ranges) and the area editor
// (a dragged rectangle, a picked tile, the highlight and the centre).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "UITriStateCheckBox.h"
#include "VHALasso.h"
#include "VHOrderTestSupport.h"
#include "VHSEPlayerControls.h"
#include "VHSETSArea.h"
#include "VHSETSCondition.h"
#include "VHSETSObject.h"
#include "VHSETSUICBPlayer.h"
#include "VHSEUICTriggerSelectUnits.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMObject.h"
#include "VHUnitClass.h"

namespace {

using VHSETest::Str;

class ObjectEditorTest : public VHSETest::TriggerScreenTest
{
protected:
    ObjectEditorTest()
    {
        mManager->NewObject()->SetName(UWideString("Camp"));
        Open(kVHSETSObjectTab);
        mEditorOf = dynamic_cast<VHSETSObject*>(mScreen->GetSubEditor(kVHSETSObjectTab));
    }
    VHSMObject& Make()
    {
        mScreen->NewEntry();
        Drain();
        return *mManager->mObjects.back();
    }
    void Specify()
    {
        mEditorOf->mSpec->Check();
        Drain();
    }
    bool Shown(const UIControl* control) const { return control->GetDisplayMode() != 0; }

    VHSETSObject* mEditorOf = nullptr;
};

TEST_F(ObjectEditorTest, ANewObjectIsNamedAfterItsSettingsAndItsConditionFollows)
{
    ASSERT_NE(mEditorOf, nullptr);
    VHSMObject& object = Make();
    // Map mode, nothing selected.
    EXPECT_EQ(Str(object.mName), "<<NONE>>");
    Specify();
    EXPECT_FALSE(mEditorOf->GetMapMode());
    EXPECT_FALSE(Shown(mEditorOf->mUnits));
    EXPECT_TRUE(Shown(mEditorOf->mOwner));
    // A new object is dynamic; without the flag the name has no "*".
    mEditorOf->mOwner->SetSelectedPlayer(8);
    mEditorOf->mDynamic->SetChecked(false);
    Drain();
    EXPECT_EQ(Str(object.mName), "<Player 2 Units>");
    mEditorOf->mDynamic->SetChecked(true);
    Drain();
    EXPECT_EQ(Str(object.mName), "<Player 2 Units*>");
    // Its existence condition takes every new name at once.
    EXPECT_EQ(Str(mManager->mConditions.back()->mName), "<Player 2 Units*> Exists");
    mEditorOf->mFamily->SetCurrentSelection(3);
    Drain();
    EXPECT_EQ(Str(object.mName), "<" + Str(VHSEText(32004)) + "*>");
    mEditorOf->mFamily->SetCurrentSelection(0);
    Drain();
    EXPECT_EQ(Str(object.mName), "<Player 2 Units*>");
    // A parent object names it "#:" and the parent's name.
    mEditorOf->mParent->SetCurrentSelection(1);
    Drain();
    EXPECT_EQ(Str(object.mName), "<#:Camp*>");
    // A typed name stays.
    Name("Guards");
    mEditorOf->mParent->SetCurrentSelection(0);
    Drain();
    EXPECT_EQ(Str(object.mName), "Guards");
    EXPECT_EQ(Str(mManager->mConditions.back()->mName), "Guards Exists");
}

TEST_F(ObjectEditorTest, TheDescriptionAndFiltersAreStoredAndLoaded)
{
    VHSMObject& object = Make();
    Specify();
    mEditorOf->mOwner->SetSelectedPlayer(9);
    mEditorOf->mFamily->SetCurrentSelection(20);
    mEditorOf->mCounts[0]->SetText(UWideString("5"));
    mEditorOf->mCounts[1]->SetText(UWideString("2"));
    mEditorOf->mLimits[0]->SetText(UWideString("40"));
    mEditorOf->mLimits[1]->SetText(UWideString("10"));
    mEditorOf->mPercent->SetChecked(true);
    const unsigned long states[6] = {1, 2, 1, 2, 0, 1};
    for (unsigned long k = 0; k < 6; ++k)
        mEditorOf->mTests[k]->SetCheckState(states[k]);
    mEditorOf->mArea->SetCurrentSelection(1);
    mEditorOf->mProximity->SetCurrentSelection(2);
    mEditorOf->mNear->SetCurrentSelection(1);
    mEditorOf->mAttribute->SetCurrentSelection(33);
    mEditorOf->mVisibleBy->SetSelectedPlayer(2);
    mEditorOf->mSelectedBy->SetSelectedPlayer(10);
    Drain();
    mScreen->StoreEntry();
    EXPECT_FALSE(object.mIsFixed);
    EXPECT_EQ(object.mOwner, 9u);
    EXPECT_EQ(object.mClassFilter, 20u);
    // A maximum below the minimum is raised to it, and the box shows it.
    EXPECT_EQ(object.mMinCount, 5u);
    EXPECT_EQ(object.mMaxCount, 5u);
    EXPECT_EQ(Str(mEditorOf->mCounts[1]->GetText()), "5");
    EXPECT_EQ(object.mAttributeMin, 40);
    EXPECT_EQ(object.mAttributeMax, 40);
    EXPECT_TRUE(object.mAttributeIsPercent);
    const uint64_t tests[6] = {object.mAreaMode,    object.mNearMode,  object.mAttributeMode,
                               object.mVisibleMode, object.mStateMode, object.mSelectedMode};
    for (unsigned long k = 0; k < 6; ++k)
        EXPECT_EQ(tests[k], states[k]) << k;
    EXPECT_EQ(object.mArea, 1u);
    EXPECT_EQ(object.mNearDistance, 2u);
    EXPECT_EQ(object.mNearObject, 1u);
    EXPECT_EQ(object.mTestAttribute, 33u);
    EXPECT_EQ(object.mVisibleByPlayer, 2u);
    EXPECT_EQ(object.mSelectedByPlayer, 10u);
    // Back on the record: the boxes show it, and each filter's companions follow its box.
    Select(0);
    Select(1);
    EXPECT_TRUE(mEditorOf->mSpec->GetChecked());
    EXPECT_EQ(mEditorOf->mOwner->GetSelectedPlayer(), 9);
    EXPECT_EQ(mEditorOf->mFamily->GetCurrentSelection(), 20);
    EXPECT_EQ(mEditorOf->mTests[1]->GetCheckState(), 2u);
    EXPECT_TRUE(Shown(mEditorOf->mNear));
    EXPECT_FALSE(Shown(mEditorOf->mState));
    // Clearing "Has Attribute" hides the attribute, both limits, their labels and the "%" controls.
    mEditorOf->mTests[2]->SetCheckState(0);
    Drain();
    for (const UIControl* const control :
         {static_cast<const UIControl*>(mEditorOf->mAttribute),
          static_cast<const UIControl*>(mEditorOf->mLimits[0]),
          static_cast<const UIControl*>(mEditorOf->mLimits[1]),
          static_cast<const UIControl*>(mEditorOf->mLimitLabels[0]),
          static_cast<const UIControl*>(mEditorOf->mLimitLabels[1]),
          static_cast<const UIControl*>(mEditorOf->mPercentLabel),
          static_cast<const UIControl*>(mEditorOf->mPercent)})
        EXPECT_FALSE(Shown(control));
}

// Stored filters that no list holds: no area or near object means no such test.
TEST_F(ObjectEditorTest, AnAreaOrNearObjectPastTheListsDropsItsTest)
{
    VHSMObject& object = Make();
    mScreen->GetTabButton(0)->Check();
    Drain();
    object.mAreaMode = 1;
    object.mArea = 30;
    object.mState = 12345;
    mScreen->GetTabButton(kVHSETSObjectTab)->Check();
    Drain();
    Select(1);
    // The area box falls back to its first line, so the test keeps an existing area.
    mScreen->StoreEntry();
    EXPECT_EQ(object.mArea, 0u);
    EXPECT_EQ(object.mState, 12345u);
}

// The map mode over a world of units: the editor's selection becomes the object's units.
class UnitsFirst
{
protected:
    VHOrderTest::OrderWorld mUnits;
};

class ObjectMapTest : public UnitsFirst, public ObjectEditorTest
{};

TEST_F(ObjectMapTest, TheSelectionOnTheMapBecomesTheObjectsUnitsAndName)
{
    VHComplexUnit* const first = mUnits.Unit(VHDbDataRoot::kFixtureSoldier, 1, 1, 1);
    VHComplexUnit* const second = mUnits.Unit(VHDbDataRoot::kFixtureSoldier, 1, 3, 1);
    // The fixture's soldier names no text (text 0 is the font list): the object takes the class's
    // own name.
    ASSERT_EQ(first->GetUnitClass()->mNameStringID, 0);
    mServices.mTexts[0] = "FONTS";
    const std::string name = first->GetUnitClass()->mName.GetText();
    VHSMObject& object = Make();
    mEditorOf->PickUnit(first);
    const std::string number = std::to_string(first->mUnitID % 1000);
    EXPECT_EQ(Str(object.mName), "<" + name + number + ">");
    mEditorOf->PickUnit(second);
    EXPECT_EQ(Str(object.mName), "<" + name + number + "+>");
    EXPECT_EQ(mEditorOf->mUnits->GetLineCount(), 2u);
    EXPECT_EQ(Str(mManager->mConditions.back()->mName), "<" + name + number + "+> Exists");
    mScreen->StoreEntry();
    EXPECT_EQ(object.mUnits, std::vector<uint64_t>({first->mUnitID, second->mUnitID}));
    // Another object clears the selection; coming back selects the object's units again.
    Select(0);
    EXPECT_TRUE(mEditor->GetSelection().GetUnits().empty());
    Select(1);
    EXPECT_EQ(mEditor->GetSelection().GetUnits().size(), 2u);
    // The description mode lets the map's units go.
    Specify();
    EXPECT_TRUE(mEditor->GetSelection().GetUnits().empty());
    EXPECT_EQ(mEditorOf->mUnits->GetLineCount(), 0u);
    mEditor->ClearSelection();
}

// The map selection control (id 2133) hands its gestures to the editor's actions: a right band
// deselects what lies in it, and the chosen units follow once the action has run.
TEST_F(ObjectMapTest, TheMapSelectionControlsBandUpdatesTheChosenUnits)
{
    VHComplexUnit* const first = mUnits.Unit(VHDbDataRoot::kFixtureSoldier, 1, 1, 1);
    VHComplexUnit* const second = mUnits.Unit(VHDbDataRoot::kFixtureSoldier, 1, 3, 1);
    Make();
    mEditorOf->PickUnit(first);
    mEditorOf->PickUnit(second);
    ASSERT_EQ(mEditorOf->mUnits->GetLineCount(), 2u);
    VHSEUICTriggerSelectUnits* const select = mEditorOf->GetSelectControl();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetID(), 2133u);
    ASSERT_NE(select->GetClickAction(), nullptr);
    ASSERT_NE(select->GetBandAction(), nullptr);
    mServices.mPicked = {second->mUnitID};
    const size_t posted = mServices.mActions.size();
    select->GetBandAction()->SelectInRectangle(GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 9.0f), 2);
    ASSERT_GT(mServices.mActions.size(), posted);
    for (size_t i = posted; i < mServices.mActions.size(); ++i)
        mServices.mActions[i]->Virtual4();
    EXPECT_EQ(mEditor->GetSelection().GetUnits().size(), 1u);
    EXPECT_EQ(mEditorOf->mUnits->GetLineCount(), 1u);
    mEditor->ClearSelection();
}

class AreaEditorTest : public VHSETest::TriggerScreenTest
{
protected:
    AreaEditorTest()
    {
        mManager->NewArea();
        Open(kVHSETSAreaTab);
        mEditorOf = dynamic_cast<VHSETSArea*>(mScreen->GetSubEditor(kVHSETSAreaTab));
    }
    VHSMArea& Area() const { return *mManager->mAreas[2]; }
    void Press(long x, long y)
    {
        mEditorOf->HandlePointer(true, x, y, VHSETest::Button(true, true, false));
    }
    void Drag(long x, long y)
    {
        mEditorOf->HandlePointer(true, x, y, VHSETest::Button(true, false, false));
    }
    void Release() { mEditorOf->HandlePointer(true, 0, 0, VHSETest::Button(false, false, true)); }
    bool Highlight(GERectangle& rectangle)
    {
        Drain();
        // The paint actions ran on the interface loop: the recording services hold them.
        for (VHAction* const action : mServices.mActions)
            action->Virtual4();
        return VHSETSGetAreaHighlight(rectangle);
    }

    VHSETSArea* mEditorOf = nullptr;
};

TEST_F(AreaEditorTest, ADraggedRectangleIsTheAreaInEitherDirection)
{
    ASSERT_NE(mEditorOf, nullptr);
    EXPECT_TRUE(mEditorOf->GetNoAreaLabel()->GetDisplayMode() != 0);
    EXPECT_EQ(mEditorOf->GetCenterButton()->GetDisplayMode(), 0u);
    GE2DPoint center;
    EXPECT_FALSE(mEditorOf->GetCenter(center));
    Press(9, 8);
    EXPECT_TRUE(mEditorOf->IsDragging());
    Drag(6, 5);
    Drag(3, 2);
    Release();
    EXPECT_FALSE(mEditorOf->IsDragging());
    EXPECT_EQ(mEditorOf->GetAreaRectangle(), GERectangle::FromEdges(3, 2, 9, 8));
    EXPECT_EQ(mEditorOf->GetNoAreaLabel()->GetDisplayMode(), 0u);
    EXPECT_NE(mEditorOf->GetCenterButton()->GetDisplayMode(), 0u);
    ASSERT_TRUE(mEditorOf->GetCenter(center));
    EXPECT_EQ(center.x, 6.0f);
    EXPECT_EQ(center.y, 5.0f);
    GERectangle shown;
    EXPECT_TRUE(Highlight(shown));
    EXPECT_EQ(shown, GERectangle::FromEdges(3, 2, 9, 8));
    // The terrain takes it as it takes the brush: top, left, right, bottom.
    float terrain[4] = {};
    ASSERT_TRUE(VHSETSGetAreaHighlight(terrain));
    EXPECT_EQ(std::vector<float>(terrain, terrain + 4), (std::vector<float>{2, 3, 9, 8}));
    // Nothing reaches the record before the store.
    EXPECT_FALSE(Area().mRectangleSet);
    mScreen->StoreEntry();
    EXPECT_TRUE(Area().mRectangleSet);
    EXPECT_EQ(Area().mRectangle, GERectangle::FromEdges(3, 2, 9, 8));
    EXPECT_EQ(Area().mCenter.mX, kVHSMAreaUnset);
    // The opposite drag gives the same rectangle.
    Press(3, 2);
    Drag(9, 8);
    Release();
    EXPECT_EQ(mEditorOf->GetAreaRectangle(), GERectangle::FromEdges(3, 2, 9, 8));
    // Leaving the tab puts the highlight out.
    mScreen->GetTabButton(0)->Check();
    Drain();
    EXPECT_FALSE(VHSETSGetAreaHighlight(shown));
}

TEST_F(AreaEditorTest, ATileTypePicksOneTileAndTheTypeSwitchesTheHighlight)
{
    // A rectangle first, then the town type: without a tile the highlight goes out.
    Press(1, 1);
    Drag(4, 4);
    Release();
    mEditorOf->GetTypeBox()->SetCurrentSelection(2);
    Drain();
    EXPECT_FALSE(mEditorOf->IsRectangleMode());
    GERectangle shown;
    EXPECT_FALSE(VHSETSGetAreaHighlight(shown));
    EXPECT_NE(mEditorOf->GetNoAreaLabel()->GetDisplayMode(), 0u);
    // A click picks the tile.
    Press(7, 3);
    EXPECT_FALSE(mEditorOf->IsDragging());
    EXPECT_TRUE(VHSETSGetAreaHighlight(shown));
    EXPECT_EQ(shown, GERectangle::FromEdges(7, 3, 7, 3));
    GE2DPoint center;
    ASSERT_TRUE(mEditorOf->GetCenter(center));
    EXPECT_EQ(center.x, 7.0f);
    // Back to the rectangle type: the rectangle shows again.
    mEditorOf->GetTypeBox()->SetCurrentSelection(0);
    Drain();
    EXPECT_TRUE(VHSETSGetAreaHighlight(shown));
    EXPECT_EQ(shown, GERectangle::FromEdges(1, 1, 4, 4));
    mEditorOf->GetTypeBox()->SetCurrentSelection(2);
    Drain();
    mScreen->StoreEntry();
    // A record keeps its rectangle and its tile side by side.
    EXPECT_EQ(Area().mKind, kVHSMAreaTown);
    EXPECT_TRUE(Area().mAnchorSet);
    EXPECT_EQ(Area().mAnchor, U2DPoint<long>(7, 3));
    EXPECT_TRUE(Area().mRectangleSet);
    // Loading a town area after painting a rectangle turns to tile mode once its event ran.
    mManager->NewArea();
    mScreen->NewEntry();
    Drain();
    EXPECT_TRUE(mEditorOf->IsRectangleMode());
    Select(0);
    EXPECT_FALSE(mEditorOf->IsRectangleMode());
    // Deleting the area puts the highlight out.
    mScreen->DeleteEntry();
    Drain();
    Select(0);
    mScreen->DeleteEntry();
    EXPECT_FALSE(VHSETSGetAreaHighlight(shown));
}

} // namespace
