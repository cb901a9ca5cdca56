// The game's controls made from controls-table rows of types 1000 and up, and its framed
// panel backgrounds of background-table rows of type 101.
#include <cmath>

#include "GEBitmap.h"
#include "GEFont.h"
#include "UIBackgroundTable.h"
#include "UIControlsTable.h"
#include "VHModOverridables.h"
#include "VHUIBGenericBackground.h"
#include "VHUIBSavedGroup.h"
#include "VHCBView.h"
#include "VHUICBListBox.h"
#include "VHUICCommandUnits.h"
#include "VHUICChatLine.h"
#include "VHUICPing.h"
#include "VHUICPortrait.h"
#include "VHUIFMGAttribute.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUICQorNetStatBox.h"
#include "VHUICSelectUnits.h"
#include "VHUICUnitIconBar.h"
#include "VHUIFMGErrorLog.h"
#include "VHUIFMGStatusBar.h"
#include "VHUIFMGStatusButton.h"
#include "VHUIMiniMap.h"
#include "VHUIPGSLineGraph.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"

namespace {

// The making of the game's own controls is overridable: the member forwards through its slot.
VHModOverridable* const sCreateUserDefinedControlSlot =
    VHModMemberSlot<&VHUIManager::CreateUserDefinedControlBase>::Add(
        "VHUIManager::CreateUserDefinedControl", kVHOverridablePresentation);

// A row's mControlType is compared with these values when its control is made. No constant has the
// value 1002, 1004 or 1012, so rows of those types reach the default case and give null.
constexpr uint64_t kStatusButtonType = 1000;
constexpr uint64_t kMiniMapType = 1001;
constexpr uint64_t kErrorLogType = 1003;
constexpr uint64_t kAttributeType = 1005;
constexpr uint64_t kStatusBarType = 1006;
constexpr uint64_t kSelectUnitsType = 1007;
constexpr uint64_t kCommandUnitsType = 1008;
constexpr uint64_t kPortraitType = 1009;
constexpr uint64_t kChatLineType = 1010;
constexpr uint64_t kUpgradeListType = 1011;
constexpr uint64_t kStatBoxType = 1013;
constexpr uint64_t kIconBarType = 1014;
constexpr uint64_t kSavedGroupType = 1015;
constexpr uint64_t kLineGraphType = 1016;
constexpr uint64_t kPingType = 1017;
constexpr uint64_t kRoomsBoxType = 1018;
constexpr uint64_t kGamesBoxType = 1019;

// Rounds to the nearest whole number, so 99.6 gives 100 and 0.4 gives 0. Zero and negative values
// give 0, because a negative float converted straight to an unsigned type has no defined result. A
// rectangle with its right edge far left of its left edge therefore gives a size of 0.
unsigned long Whole(float value)
{
    return value > 0.0f ? static_cast<unsigned long>(std::lround(value)) : 0;
}

// The row's normal and pressed faces for a button, which holds its own references to them.
struct RowFaces
{
    RowFaces(UIManager* manager, const UIControlsTable& row, const GERectangle& rectangle)
        : mNormal(row.CreateBitmap(manager, rectangle, row.mNormalFileName, row.mNormalHasAlpha,
                                   row.mNormalRect)),
          mPressed(row.CreateBitmap(manager, rectangle, row.mPressedFileName, row.mPressedHasAlpha,
                                    row.mPressedRect))
    {}
    // Gives up the references that CreateBitmap returned. Each face is tested on its own, as a row
    // may yield one bitmap and not the other.
    ~RowFaces()
    {
        if (mNormal != nullptr)
            mNormal->Dereference();
        if (mPressed != nullptr)
            mPressed->Dereference();
    }
    // A copy would hold the same two pointers and dereference them a second time, so copying is
    // ruled out.
    RowFaces(const RowFaces&) = delete;
    RowFaces& operator=(const RowFaces&) = delete;

    GEBitmap* const mNormal;
    GEBitmap* const mPressed;
};

} // namespace

UIControl* VHUIManager::CreateUserDefinedControl(const UIControlsTable& row, UIForm* form)
{
    // Calls from the toolkit arrive here and go on through the slot. Calling
    // CreateUserDefinedControlBase directly bypasses the slot and runs the body below.
    return VHModMemberSlot<&VHUIManager::CreateUserDefinedControlBase>::Call(
        sCreateUserDefinedControlSlot, this, row, form);
}

UIControl* VHUIManager::CreateUserDefinedControlBase(const UIControlsTable& row, UIForm* form)
{
    GERectangle rectangle, fontRectangle;
    // Fills both rectangles from the row and the form. The sizes, the corner and the faces below
    // are derived from the result, so this has to come first.
    row.CalculateControlRectangle(this, form, rectangle, fontRectangle);
    const unsigned long id = static_cast<unsigned long>(row.mID);
    const unsigned long slot = static_cast<unsigned long>(row.mFormIndex);
    const unsigned long border = static_cast<unsigned long>(row.mBorderThickness);
    GEFont* const font = row.GetFont();
    // The list-like boxes (types 1013, 1018 and 1019) take a line height. Without a font, or with
    // one whose height is zero or less, they get 12 instead of a height of 0.
    const unsigned long lineHeight =
        font != nullptr && font->mHeight > 0 ? static_cast<unsigned long>(font->mHeight) : 12;
    const GE2DPoint corner(rectangle.left, rectangle.top);
    // The right and bottom edges belong to the rectangle, hence the added 1: left 10 and right 109
    // give a width of 100. Only the boxes that take a corner and a size use these two values; the
    // other controls take the rectangle itself.
    const unsigned long width = Whole(rectangle.right - rectangle.left + 1.0f);
    const unsigned long height = Whole(rectangle.bottom - rectangle.top + 1.0f);
    // The map view's controls post the main game form's own actions; on any other form they
    // have none and their gestures send nothing.
    VHUIFMainGame* const mainGame = dynamic_cast<VHUIFMainGame*>(form);
    switch (row.mControlType) {
    case kStatusButtonType: {
        // The faces live until the end of this block, which is after the button has been
        // constructed. The button must have taken its own references by then, since the destructor
        // drops these.
        const RowFaces faces(this, row, rectangle);
        return new VHUIFMGStatusButton(id, rectangle, form, slot, faces.mNormal, faces.mPressed,
                                       font, GetTextureManager());
    }
    // The inset of 0 puts the pictures' origin exactly at the rectangle's top left corner.
    case kMiniMapType: return new VHUIMiniMap(id, rectangle, form, slot, 0.0f);
    case kErrorLogType: return new VHUIFMGErrorLog(id, font, rectangle, form, slot, border);
    case kAttributeType:
        return new VHUIFMGAttribute(id, rectangle, form, slot, border, font, row.mTextColor);
    // The bar takes the row's form id as its id, and acts as an improvement button.
    case kStatusBarType:
        return new VHUIFMGStatusBar(static_cast<unsigned long>(row.mFormID), slot, rectangle, form,
                                    false, true, false);
    case kSelectUnitsType:
        return new VHUICSelectUnits(id, slot, form,
                                    mainGame != nullptr ? mainGame->GetMouseClickAction() : nullptr,
                                    mainGame != nullptr ? mainGame->GetLassoAction() : nullptr);
    case kCommandUnitsType:
        return new VHUICCommandUnits(
            id, slot, form, mainGame != nullptr ? mainGame->GetMouseClickAction() : nullptr);
    case kPortraitType: return new VHUICPortrait(id, rectangle, form, slot);
    case kChatLineType: {
        // The chat line needs its dirty setting from the row after construction, so it is held in
        // a local before it is returned.
        VHUICChatLine* const line =
            new VHUICChatLine(id, rectangle, font, form, slot, border, row.mBackgroundOpacity);
        line->SetAlwaysDirty(row.mAlwaysDirty);
        return line;
    }
    // The civilization builder's upgrade lists report their changes to the builder's view.
    case kUpgradeListType:
        return new VHUICBListBox(id, font, rectangle, form, slot, border, VHCBGetView());
    case kStatBoxType:
        return new VHUICQorNetStatBox(id, lineHeight, corner, width, height, form, slot, border,
                                      font);
    case kIconBarType: {
        // The slot frame is made the size of one icon.
        const GERectangle icon = VHUICUnitIconBar::IconRectangleOf(
            rectangle.right - rectangle.left, rectangle.bottom - rectangle.top);
        // Only the right edge changes against the bar's own rectangle: with left 100 and
        // icon.right 40 the frame runs from 100 to 140 over the bar's full height. The bar
        // receives the normal face alone; the pressed one is released with the block.
        const RowFaces faces(this, row,
                             GERectangle::FromEdges(rectangle.left, rectangle.top,
                                                    rectangle.left + icon.right, rectangle.bottom));
        return new VHUICUnitIconBar(id, rectangle, form, slot, faces.mNormal);
    }
    case kSavedGroupType: {
        const RowFaces faces(this, row, rectangle);
        return new VHUIBSavedGroup(id, faces.mNormal, faces.mPressed, rectangle, form, slot);
    }
    case kLineGraphType: return new VHUIPGSLineGraph(id, rectangle, form, slot, border);
    // The ping gets only the corner; the row's width and height are not passed on.
    case kPingType: return new VHUICPing(id, corner, form, slot);
    case kRoomsBoxType:
        return new VHUICQorNetRoomsBox(id, lineHeight, corner, width, height, form, slot, border,
                                       font);
    case kGamesBoxType:
        return new VHUICQorNetGamesBox(id, lineHeight, corner, width, height, form, slot, border,
                                       font);
    // Null tells the caller that no control was made for this row, so the result has to be tested
    // before use.
    default: return nullptr;
    }
}

UIBackground* VHUIManager::CreateUserDefinedBackground(const UIBackgroundTable& row, UIForm* form)
{
    // The form is tested before anything is built, so a refused row allocates nothing.
    if (row.mBackgroundType != kUIBackgroundUserDefined || form == nullptr)
        return nullptr;
    const GETextureDescription description =
        VHGenericBackgroundDescription(this, row.mHasAlpha != 0);
    // Each attribute counts as a switch: any value other than 0 adds its bit. Attributes 1, 0 and
    // 5 give kEdges and kSides together, without kFrameCorners.
    const uint64_t flags = (row.mAttribute1 != 0 ? VHUIBGenericBackground::kEdges : 0) |
                           (row.mAttribute2 != 0 ? VHUIBGenericBackground::kFrameCorners : 0) |
                           (row.mAttribute3 != 0 ? VHUIBGenericBackground::kSides : 0);
    // The texture is handed over as the row's file name with the description made above; no bitmap
    // is created here, unlike for the controls with faces.
    return new VHUIBGenericBackground(static_cast<uint64_t>(row.mBackgroundID), row.mTextureFile,
                                      description, row.mLayout, form, row.mDrawPriority, row.mColor,
                                      row.mOpacity, 1.0f, 1.0f, row.mVisible != 0, flags);
}
