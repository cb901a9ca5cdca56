/*
 * Lets the player buy or take back levels of one improvement category for the first selected unit,
 * in a game or in the editor. Two tests steer it: GetDisabled says whether the button is dead, and
 * GetCanUpgrade whether a purchase would go through now. In a game a button can be enabled and
 * still refuse, and ButtonUp answers that case with a sound and a reason. In editor mode the two
 * tests are exact opposites for a shown unit, so no such case arises. The cost label belongs to
 * the button's drawing: dirty marks, copying and text drawing are passed on to it.
 */
#include "VHUIBUpgrade.h"

#include <cmath>

#include "TMTime.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHAUpgradeImprovement.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHSmallTables.h"
#include "VHInterfaceHelpers.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitClassImprovement.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kRefusedSound = 520;
// The improvement category that is never bought through a button.
constexpr int64_t kUnbuyableCategory = 12;
// The world-table row whose whole value is the least time between two refusal lines, in ms.
constexpr unsigned long kRefusalIntervalRow = 75;
// The constructor sets the same opacity, which matches mDisabledShown starting at 0; UpdateCost
// touches the background just on a change from there.
constexpr float kEnabledOpacity = 0.15f;

// Without a world there is no rule to forbid improvements, so they count as allowed.
bool ImprovementsAllowed()
{
    return gWorld == nullptr || gWorld->mUnitImprovementsAllowed;
}

long UnitType(const VHUnit* unit)
{
    return static_cast<long>(unit->GetUnitClass()->mUnitType);
}

// Whole-pixel width and height kept from `rectangle`'s top-left corner, edges inclusive.
GERectangle WholePixels(const float left, const float top, const float width, const float height)
{
    // A width of 40.7 from left edge 10 is cut to 40 and gives a right edge of 49. The left and
    // top edges keep any fraction they have.
    const float w = std::trunc(width);
    const float h = std::trunc(height);
    return GERectangle::FromEdges(left, top, left + w - 1.0f, top + h - 1.0f);
}

} // namespace

VHUIBUpgrade::VHUIBUpgrade(const unsigned long id, const GE2DPoint& topLeft,
                           const unsigned long width, const unsigned long height,
                           UIForm* const form, const unsigned long formIndex, const bool editorMode,
                           const unsigned long borderThickness)
    : UIButton(
          id, nullptr, nullptr, nullptr,
          WholePixels(topLeft.x, topLeft.y, static_cast<float>(width), static_cast<float>(height)),
          form, formIndex, borderThickness),
      mEditorMode(editorMode ? 1 : 0)
{
    SetBgOpacity(0.15f);
    SetDirty(true);
}

void VHUIBUpgrade::SetRectangle(const GERectangle& rectangle)
{
    // Adding 1 turns inclusive edges back into a size: edges 10 and 49 give 40, which WholePixels
    // turns into 10 and 49 again, so setting the same rectangle twice does not shrink it.
    UIButton::SetRectangle(WholePixels(rectangle.left, rectangle.top,
                                       rectangle.right - rectangle.left + 1.0f,
                                       rectangle.bottom - rectangle.top + 1.0f));
}

GE2DPoint VHUIBUpgrade::PlaceCount() const
{
    const GERectangle& rectangle = GetRectangle();
    return GE2DPoint(rectangle.left + 2.0f, rectangle.top + 2.0f);
}

VHUnit* VHUIBUpgrade::GetShownUnit()
{
    VHUnit* const unit = VHFirstSelectedUnit();
    // A unit without a class counts as no unit, so callers can use the class of a non-null result
    // unchecked.
    return unit != nullptr && unit->GetUnitClass() != nullptr ? unit : nullptr;
}

bool VHUIBUpgrade::GetCanUpgrade(VHUnit*& unit, UWideString* const reason)
{
    unit = GetShownUnit();
    if (unit == nullptr)
        return false;
    // The editor asks the unit class alone: the owner and the world's rule play no part, and no
    // reason is written.
    if (mEditorMode != 0)
        return VHUnitClassImprovement::CanUpgrade(unit->GetUnitClass(),
                                                  static_cast<long>(mCategory));
    if (!ImprovementsAllowed() || unit->mPlayer == nullptr)
        return false;
    return unit->mPlayer->CanBuy(UnitType(unit), static_cast<long>(mCategory), reason);
}

bool VHUIBUpgrade::GetDisabled()
{
    VHUnit* const unit = GetShownUnit();
    if (unit == nullptr)
        return true;
    if (mEditorMode != 0)
        return !VHUnitClassImprovement::CanUpgrade(unit->GetUnitClass(),
                                                   static_cast<long>(mCategory));
    // Asks whether the category is at its maximum, not whether CanBuy would agree. A purchase
    // refused for another reason therefore leaves the button enabled and able to explain itself.
    return !ImprovementsAllowed() || unit->mPlayer == nullptr || mCategory == kUnbuyableCategory ||
           unit->mPlayer->IsImprovementMaxed(static_cast<unsigned long>(UnitType(unit)),
                                             static_cast<long>(mCategory));
}

void VHUIBUpgrade::UpdateCost(const UWideString& text)
{
    if (mCostLabel != nullptr && !(mCostLabel->GetText() == text)) {
        mCostLabel->SetText(text, true);
        SetDirty(true);
    }
    // Checked on each call, even with unchanged text, because the selection or the improvement
    // level can change while the cost reads the same.
    const uint8_t disabled = GetDisabled() ? 1 : 0;
    if (disabled == mDisabledShown)
        return;
    mDisabledShown = disabled;
    SetBgOpacity(disabled != 0 ? 0.0f : kEnabledOpacity);
    SetDirty(true);
}

void VHUIBUpgrade::Post(VHUnit* const unit, const bool raise) const
{
    // The action posts itself, with a reference of the interface loop's.
    (new VHAUpgradeImprovement(unit, static_cast<long>(mCategory), raise, mEditorMode == 0))
        ->Dereference();
}

void VHUIBUpgrade::RefreshHelp()
{
    if (mForm != nullptr)
        mForm->UpdateHelpString();
}

void VHUIBUpgrade::ButtonDown()
{
    // A disabled button does not go down, so the mButtonState test in ButtonUp then skips the base
    // release.
    if (!GetDisabled())
        UIButton::ButtonDown();
    RefreshHelp();
}

void VHUIBUpgrade::ButtonUp()
{
    VHUnit* unit = nullptr;
    UWideString reason;
    // Asked at the release, not the press, so the answer fits the state at the moment of buying.
    if (GetCanUpgrade(unit, &reason)) {
        VHPlayInterfaceSound(kVHSoundAccepted);
        Post(unit, true);
    } else if (!GetDisabled()) {
        // The sound comes with each refusal; the interval below limits just the chat line.
        VHPlayInterfaceSound(kRefusedSound);
        const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(kRefusalIntervalRow);
        const uint32_t interval = row != nullptr ? static_cast<uint32_t>(row->mLongValue) : 0;
        const uint32_t now = TMGetTime();
        // The unsigned difference stays right when the clock wraps: from 4294967290 to 10 it is
        // 16. The flag lets the first refusal through whatever the clock says, and a missing table
        // row gives an interval of 0.
        if (reason.GetLength() > 0 && (!mRefusedBefore || now - mLastRefusalTime > interval)) {
            VHUIServices().AddChatLogEntry(reason);
            mLastRefusalTime = now;
            mRefusedBefore = true;
        }
    }
    RefreshHelp();
    if (mButtonState == kUIButtonDown)
        UIButton::ButtonUp();
}

void VHUIBUpgrade::MouseOver()
{
    VHUnit* unit = nullptr;
    // Stricter than GetDisabled: a button that would refuse the purchase gets no highlight, though
    // it can still be pressed.
    if (GetCanUpgrade(unit, nullptr))
        UIButton::MouseOver();
}

void VHUIBUpgrade::MouseRButtonDown()
{
    // With the mouse captured, the release arrives here even when the pointer has left the button,
    // and the rectangle test there then drops the click.
    CaptureMouse();
    ButtonDown();
}

void VHUIBUpgrade::MouseRButtonUp()
{
    if (mRectangle.Contains(GetMouseLocation())) {
        // Neither purchase test is applied, since a category at its maximum must still be able to
        // give a level back.
        if (VHUnit* const unit = GetShownUnit())
            Post(unit, false);
        RefreshHelp();
    }
    // The pressed look goes whether or not another level could be bought, so that a refused
    // right click leaves no button held down.
    if (mButtonState == kUIButtonDown)
        UIButton::ButtonUp();
    ReleaseCapturedMouse();
}

void VHUIBUpgrade::SetDirty(const bool dirty)
{
    UIButton::SetDirty(dirty);
    // Just a true mark is passed on; clearing the button's mark leaves the label's alone. The
    // constructor's call finds no label yet.
    if (dirty && mCostLabel != nullptr)
        mCostLabel->SetDirty(true);
}

void VHUIBUpgrade::CopyData()
{
    UIButton::CopyData();
    if (mCostLabel != nullptr)
        mCostLabel->CopyData();
}

ESResult VHUIBUpgrade::DrawTextA()
{
    const ESResult result = UIButton::DrawTextA();
    if (mCostLabel != nullptr)
        mCostLabel->DrawTextA();
    // The button's own result is returned, and the label's is dropped.
    return result;
}
