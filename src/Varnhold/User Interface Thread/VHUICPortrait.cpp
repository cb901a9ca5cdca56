/*
 * Follows one unit and turns its production, its improvement queue and its improvement count into
 * bars and a number over its picture. SetUnit takes the references and resets the state, and
 * Update recomputes everything from the unit and its player. The unit's data is read through
 * Shown, which yields null once the world has been cleared, since the players behind it are then
 * gone. A click changes nothing directly: it sends a removal message as local input, and the bars
 * follow at a later Update. The number is drawn from copies made in CopyData.
 */
#include "VHUICPortrait.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "GEBitmap.h"
#include "GEFont.h"
#include "GERasterizer.h"
#include "GEVertexArray.h"
#include "UIForm.h"
#include "UResourceFile.h"
#include "VHALocalInput.h"
#include "VHButtonObject.h"
#include "VHComplexUnit.h"
#include "VHInterfaceHelpers.h"
#include "VHMResearchOrders.h"
#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUIRhombusHelpers.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr long kNoImprovement = 16;
constexpr long kCancelImprovementText = 11004;
constexpr long kCancelResearchText = 11005;
// The first of a run of rows, one for each improvement category: category 3 has its total time in
// row 60.
constexpr unsigned long kImprovementTimeRow = 57;
// The world-table row of the most improvement points a class may have, and the font-table row
// of the count's face.
constexpr unsigned long kImprovementLimitRow = 47;
constexpr unsigned long kLevelFontRow = 54;

// Gives the complex unit only if the local player owns it. The owner is tested for null first, so
// a unit without an owner does not match a missing local player.
VHComplexUnit* OwnComplex(VHUnit* unit)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    return complex != nullptr && complex->mPlayer != nullptr && complex->mPlayer == VHLocalPlayer()
               ? complex
               : nullptr;
}

// The resource text serves as the format and the name as its one argument. A missing resource or
// text gives an empty string, and a null name is written as an empty one.
UWideString Formatted(long textID, const UWideString& name)
{
    UWideString format;
    if (gResource == nullptr || gResource->GetString(textID, format) != keseOK)
        return UWideString();
    // snprintf cuts the result at 511 characters and always ends it.
    char text[512];
    std::snprintf(text, sizeof text, format.GetText(),
                  name.GetText() != nullptr ? name.GetText() : "");
    return UWideString(text);
}

} // namespace

// The unit must not be null. The class's picture is also used when the player's version exists but
// has none. The pointer is only lent; SetUnit acquires it before keeping it.
VHButtonObject* VHClassVersionPicture(const VHUnit* unit)
{
    if (unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mButton != nullptr)
        return unit->mPlayerUnitClass->mButton;
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mButton : nullptr;
}

VHUICPortrait::VHUICPortrait(const unsigned long id, const GERectangle& rectangle, UIForm* form,
                             const unsigned long formSlot)
    : UIControl(0, id, rectangle, form, formSlot, 0), mFaceBitmap(new GEBitmap())
{
    VHColourRhombus(mProductionBar, GEColor{0.15f, 1.0f, 0.15f}, 0.5f);
    VHColourRhombus(mRemainderBar, GEColor{1.0f, 0.15f, 0.15f}, 0.5f);
    VHColourRhombus(mImprovementBar, GEColor{1.0f, 1.0f, 0.15f}, 0.5f);
    VHPlaceRhombus(mRemainderBar, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    mLevelText.mColor = GEColor{1.0f, 1.0f, 1.0f};
    mLevelText.mAlignment = kGETextRight;
    mLevelText.mTransparentBackground = 1;
    PlaceLevelText();
    // Gives the drawn copy its font, colour and place at once, before the first CopyData.
    mDrawnLevelText = mLevelText;
}

void VHUICPortrait::PlaceLevelText()
{
    // The wanted text height is half the control's, so the font has to be chosen again whenever
    // the rectangle changes.
    GEFont* const font =
        VHCreateClosestDrawFont(mForm, kLevelFontRow, (mRectangle.bottom - mRectangle.top) * 0.5f);
    mLevelText.SetFont(font);
    // The local reference is given back only after the text has received the font.
    if (font != nullptr)
        font->Dereference();
    mLevelText.mLocation = GE2DPoint(mRectangle.right, mRectangle.top);
    // The extent depends on the font, so it is computed after the font is set.
    mLevelText.ComputeTextExtent();
}

VHUICPortrait::~VHUICPortrait()
{
    if (mButton != nullptr)
        mButton->Release();
    if (mUnit != nullptr)
        mUnit->Release();
    mFaceBitmap->Dereference();
}

void VHUICPortrait::FitFace()
{
    if (mButton == nullptr)
        return;
    // The bitmap's corner is set separately from the fitting, so both are repeated whenever the
    // control moves.
    mFaceBitmap->mLocation = GE2DPoint(mRectangle.left, mRectangle.top);
    mButton->SetFaceBitmap(mFaceBitmap, mRectangle, GetScreenIndex());
}

void VHUICPortrait::SetRectangle(const GERectangle& rectangle)
{
    // The base call comes first because PlaceLevelText and FitFace read mRectangle and would
    // otherwise work with the old place and size.
    UIControl::SetRectangle(rectangle);
    VHPlaceRhombus(mRemainderBar, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    PlaceLevelText();
    FitFace();
}

void VHUICPortrait::SetUnit(VHUnit* unit)
{
    if (mButton != nullptr)
        mButton->Release();
    mButton = nullptr;
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = unit;
    // Marks the unit as belonging to the present world. It must be set before the first use of
    // Shown below, which compares it with the running count and would otherwise report no unit.
    mWorldClears = gWorldClearCount;
    if (mUnit != nullptr)
        mUnit->Reference();
    const VHComplexUnit* const complex = Shown() != nullptr ? Shown()->GetComplexUnit() : nullptr;
    if (complex != nullptr) {
        mButton = VHClassVersionPicture(complex);
        if (mButton != nullptr)
            mButton->Acquire();
        FitFace();
    }
    // Both flags start at 0, so Update sees a production or improvement already running as a
    // change and refreshes the help text. For another player's unit Update returns before setting
    // them, which leaves the bars hidden.
    mProducing = 0;
    mImproving = 0;
    SetDirty(true);
    Update();
}

// The queue is kept by the player under the unit type, so units of one type share it. Its front
// entry is the running improvement; a missing or empty queue gives 16. The unit must have a player
// and a class.
long VHUICPortrait::CurrentImprovement(const VHComplexUnit* unit) const
{
    const auto entry =
        unit->mPlayer->mQueuedImprovements.find(static_cast<long>(unit->mUnitClass->mUnitType));
    if (entry == unit->mPlayer->mQueuedImprovements.end() || entry->second.mImprovements.empty())
        return kNoImprovement;
    return static_cast<long>(entry->second.mImprovements.front());
}

VHUnit* VHUICPortrait::Shown() const
{
    return mWorldClears == gWorldClearCount ? mUnit : nullptr;
}

void VHUICPortrait::DropUnitOfClearedWorld()
{
    // Nothing to do without a unit or while its world still stands.
    if (mUnit == nullptr || Shown() != nullptr)
        return;
    // The unit's player is gone: only the counted references are given back.
    if (mButton != nullptr)
        mButton->Release();
    mButton = nullptr;
    mUnit->Release();
    mUnit = nullptr;
    mProducing = 0;
    mImproving = 0;
    SetDirty(true);
}

void VHUICPortrait::Update()
{
    DropUnitOfClearedWorld();
    // The count of any complex unit, capped unsigned by the limit of improvement points.
    const VHComplexUnit* const complex = Shown() != nullptr ? Shown()->GetComplexUnit() : nullptr;
    uint64_t level = 0;
    if (complex != nullptr && complex->mPlayerUnitClass != nullptr) {
        level = static_cast<uint64_t>(complex->mPlayerUnitClass->mImprovement.GetTotalPoints());
        if (const VHDTRecords::VHWorldTableEntry* const limit =
                gWorldTable.GetEntry(kImprovementLimitRow))
            level = std::min(level, static_cast<uint64_t>(limit->mLongValue));
    }
    // The text is rebuilt only when the count changes. A count of 0 leaves it empty, and DrawTextA
    // then skips it.
    if (level != mLevel) {
        mLevel = level;
        mLevelText.mText =
            level != 0 ? UWideString(std::to_string(level).c_str()) : UWideString();
        mLevelText.ComputeTextExtent();
        SetDirty(true);
    }
    // The count above is shown for any owner's unit; the bars are only for the local player's own.
    VHComplexUnit* const unit = OwnComplex(Shown());
    if (unit == nullptr)
        return;
    const uint8_t producing = unit->mTimeLeft > 0 ? 1 : 0;
    const long improvement = CurrentImprovement(unit);
    const uint8_t improving = improvement != kNoImprovement ? 1 : 0;
    // Compared before the flags are overwritten below, as the help text at the end depends on the
    // result.
    const bool changed = producing != mProducing || improving != mImproving;
    mProducing = producing;
    mImproving = improving;
    if (changed)
        SetDirty(true);

    const float left = mRectangle.left;
    const float width = mRectangle.right - mRectangle.left;
    const float top = mRectangle.top;
    const float bottom = mRectangle.bottom;
    const float middle = top + (bottom - top) * 0.5f;
    const VHTechTree* const tree = unit->mPlayer->GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unit->mProductionItem)) : nullptr;
    // Without a tech tree node the total is 0, and the production bar keeps zero width instead of
    // dividing by it.
    const double total =
        node != nullptr ? std::round(static_cast<double>(node->GetBuildTime())) : 0.0;
    float productionRight = left;
    // The bar covers the share already done: with a total of 40, 10 left and a width of 80 it ends
    // 60 to the right of the left edge.
    if (total > 0.0)
        productionRight =
            left +
            static_cast<float>((total - static_cast<double>(unit->mTimeLeft)) / total) * width;
    // With no improvement running the offset is 0, so the lookup stays at the first row. The bar
    // computed from it is not drawn, as mImproving is then 0.
    const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(
        kImprovementTimeRow +
        static_cast<unsigned long>(improvement < kNoImprovement ? improvement : 0));
    const double improvementTotal = row != nullptr ? static_cast<double>(row->mLongValue) : 0.0;
    const auto entry =
        unit->mPlayer->mQueuedImprovements.find(static_cast<long>(unit->mUnitClass->mUnitType));
    const double improvementLeft =
        entry != unit->mPlayer->mQueuedImprovements.end() ? entry->second.mSecondsLeft : 0.0;
    float improvementRight = left;
    // With a total of 60, 45 seconds left and a width of 100, a quarter is done and the bar ends
    // at 26, the last unit being the extra one added here.
    if (improvementTotal > 0.0)
        improvementRight =
            left +
            static_cast<float>((improvementTotal - improvementLeft) / improvementTotal) * width +
            1.0f;
    // With both running, production takes the upper half and the improvement the lower, the same
    // split that InProductionArea uses for clicks. Otherwise each is given the full height, and
    // the flags decide in DrawPolygons which one appears.
    if (mProducing != 0 && mImproving != 0) {
        VHPlaceRhombus(mProductionBar, left, top, productionRight, middle + 1.0f);
        VHPlaceRhombus(mImprovementBar, left, middle, improvementRight, bottom + 1.0f);
    } else {
        VHPlaceRhombus(mProductionBar, left, top, productionRight, bottom);
        VHPlaceRhombus(mImprovementBar, left, top, improvementRight, bottom + 1.0f);
    }
    if (changed && mForm != nullptr)
        mForm->UpdateHelpText(true);
}

// True whenever fewer than two bars show, even with no production at all, so callers test for a
// production themselves. With both showing, a pointer exactly on the middle line belongs to the
// improvement.
bool VHUICPortrait::InProductionArea()
{
    if (mProducing == 0 || mImproving == 0)
        return true;
    return GetMouseLocation().y < mRectangle.top + (mRectangle.bottom - mRectangle.top) * 0.5f;
}

void VHUICPortrait::MouseLButtonDown()
{
    VHComplexUnit* const unit = Shown() != nullptr ? Shown()->GetComplexUnit() : nullptr;
    // Clicks on a unit that is dead, off the map or without an owner are ignored.
    if (unit == nullptr || unit->GetHitPoints() <= 0 || unit->mTileX == kRTSOffMap ||
        unit->mPlayer == nullptr)
        return;
    const int64_t production = unit->mProductionItem;
    const long improvement = CurrentImprovement(unit);
    const bool producing = production != kVHNoProductionItem;
    const bool improving = improvement != kNoImprovement;
    const bool building = unit->mUnitClass->IsBuilding();
    const uint32_t id = static_cast<uint32_t>(unit->mUnitID);
    NEMessage* message = nullptr;
    // Only a building's production can be cancelled here. With both running, a pointer in the
    // lower half falls through to the improvement; a unit that is no building goes straight to its
    // improvement, if it has one.
    if (producing && building && (!improving || InProductionArea()))
        message = new VHMRemoveTechnology(id, static_cast<int32_t>(production));
    else if (improving)
        message = new VHMRemoveImprovement(id, static_cast<int32_t>(improvement));
    // Nothing to cancel, so neither the sound nor a message.
    if (message == nullptr)
        return;
    VHPlayInterfaceSound(kVHInterfaceDownSound);
    VHSendLocalInput(VHLocalInput(message));
}

void VHUICPortrait::MouseMove(const GE2DPoint&)
{
    // The text depends on the half under the pointer while both bars show.
    if (mProducing != 0 && mImproving != 0 && mForm != nullptr)
        mForm->UpdateHelpText(true);
}

// Makes the same choice in the same order as MouseLButtonDown, so that the text names what a click
// would cancel; change the two together. False means there is nothing to cancel.
bool VHUICPortrait::GetHelpString(UWideString& text) const
{
    VHComplexUnit* const unit = Shown() != nullptr ? Shown()->GetComplexUnit() : nullptr;
    if (unit == nullptr || unit->mPlayer == nullptr)
        return false;
    // InProductionArea is not const, while this override has to be.
    VHUICPortrait& self = const_cast<VHUICPortrait&>(*this);
    const long improvement = CurrentImprovement(unit);
    const VHTechTree* const tree = unit->mPlayer->GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unit->mProductionItem)) : nullptr;
    if (unit->mProductionItem != kVHNoProductionItem && unit->mUnitClass->IsBuilding() &&
        self.InProductionArea()) {
        UWideString name;
        // Without a node or its data the name stays empty and the text is formatted without one.
        if (node != nullptr && gResource != nullptr && node->mData != nullptr)
            gResource->GetString(static_cast<long>(node->mData->mNameID), name);
        text = Formatted(kCancelResearchText, name);
        return true;
    }
    if (improvement != kNoImprovement && unit->mPlayerUnitClass != nullptr) {
        UWideString name;
        unit->mPlayerUnitClass->GetImprovementName(name, improvement);
        text = Formatted(kCancelImprovementText, name);
        return true;
    }
    return false;
}

void VHUICPortrait::CopyData()
{
    // Text and number are copied together, so DrawTextA tests the count that belongs to the text
    // it draws.
    mDrawnLevelText = mLevelText;
    mDrawnLevel = mLevel;
    UIControl::CopyData();
}

ESResult VHUICPortrait::DrawTextA()
{
    const ESResult result = UIControl::DrawTextA();
    if (mDrawnLevel == 0 || mForm == nullptr)
        return result;
    return mForm->DrawClippedText(mDrawnRectangle, &mDrawnLevelText, this);
}

void VHUICPortrait::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = GetScreenIndex();
    if (mButton != nullptr)
        rasterizer->Draw(mFaceBitmap, screen);
    // One remainder rhombus serves both bars: it is placed anew beside each one and drawn before
    // the next bar needs it. In a control from 0 to 100 with a bar ending at 75 it covers 75 to
    // 101, at the height of that bar.
    const auto bar = [&](GERhombus& shown) {
        rasterizer->Draw(&shown, screen);
        VHPlaceRhombus(mRemainderBar, shown.mBounds.right, shown.mBounds.top,
                       mRectangle.right + 1.0f, shown.mBounds.bottom);
        rasterizer->Draw(&mRemainderBar, screen);
    };
    if (mProducing != 0)
        bar(mProductionBar);
    if (mImproving != 0)
        bar(mImprovementBar);
}
