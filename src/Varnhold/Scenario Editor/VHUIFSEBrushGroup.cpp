/*
 * Builds the brush size controls and computes the rectangle of tiles the brush covers. A checked
 * button stores its radius in the group, the next SetHighlight turns radius and pointer position
 * into a rectangle, and GetHighlight hands it out while the group is active. A new radius
 * therefore shows only after another SetHighlight.
 */
#include "VHUIFSEBrushGroup.h"

#include "UIForm.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"

namespace {

constexpr float kButtonWidth = 100.0f;
constexpr float kButtonHeight = 20.0f;
constexpr float kLabelHeight = 16.0f;
constexpr long kBrushTexts = 20501;
constexpr long kBrushSizeText = 20500;

} // namespace

// The radius also picks the caption: radius 0 takes text 20501, radius 4 takes 20505.
VHUIFSERBBrush::VHUIFSERBBrush(VHUIFSEBrushGroup* group, const long radius, const unsigned long id,
                               const GERectangle& rectangle, UIForm* form,
                               const unsigned long formIndex, const bool checked)
    : UIRadioButton(id, VHSEText(kBrushTexts + radius), nullptr, rectangle, form, formIndex, 1,
                    false, checked, false),
      mGroup(group), mRadius(radius)
{}

void VHUIFSERBBrush::Check()
{
    mGroup->SetRadius(static_cast<unsigned long>(mRadius));
    UIRadioButton::Check();
}

VHUIFSEBrushGroup::VHUIFSEBrushGroup(unsigned long& order, const GE2DPoint& origin, UIForm* editor)
    : mForm(editor), mHighlight(GERectangle::FromEdges(0.0f, 0.0f, 0.0f, 0.0f))
{
    // Every control joins both page groups of the form but enters mControls once, so the
    // destructor deletes it once.
    const auto add = [this](UIControl* control) {
        control->SetBgOpacity(kVHSEOpacity);
        mControls.push_back(control);
        if (mForm != nullptr) {
            mForm->AddControl(control, kVHSEElevationGroup);
            mForm->AddControl(control, kVHSETerrainGroup);
        }
    };
    mLabel = new UITextLabel(VHSEText(kBrushSizeText), nullptr, kVHSEBrushSizeLabelID,
                             VHSEBox(origin.x, origin.y, kButtonWidth, kLabelHeight), mForm, 0,
                             order++, 0);
    mLabel->SetTextColor(kVHSEYellow);
    add(mLabel);
    // The index is the radius, so the button checked at the start, index 0, agrees with the
    // initial mRadius of 0. Button 2 lies 16 + 2 x 20 = 56 below the origin.
    for (unsigned long i = 0; i < kVHSEBrushCount; ++i) {
        const float top = origin.y + kLabelHeight + kButtonHeight * static_cast<float>(i);
        mButtons[i] = new VHUIFSERBBrush(this, static_cast<long>(i), kVHSEFirstBrushID + i,
                                         VHSEBox(origin.x, top, kButtonWidth, kButtonHeight), mForm,
                                         order++, i == 0);
        add(mButtons[i]);
    }
}

VHUIFSEBrushGroup::~VHUIFSEBrushGroup()
{
    // The controls leave the form before they are deleted, so that it keeps no pointers to them.
    VHSEDetachControls(mForm, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

void VHUIFSEBrushGroup::SetHighlight(const float x, const float y, const bool tileMode)
{
    const float r = static_cast<float>(mRadius);
    const auto whole = [](float v) { return static_cast<float>(static_cast<long>(v)); };
    // With x = 10 and r = 2, tile mode runs from trunc(7.5) = 7 to trunc(12.5) = 12, the other
    // mode from 8 to 12. With r = 0, tile mode still covers 9 to 10, while the other mode gives an
    // empty rectangle. Truncation goes toward zero, so an edge at -2.5 becomes -2.
    if (tileMode) {
        mHighlight = GERectangle::FromEdges(whole(x + 0.5f - r - 1.0f), whole(y + 0.5f - r - 1.0f),
                                            whole(x + 0.5f + r), whole(y + 0.5f + r));
    } else {
        mHighlight = GERectangle::FromEdges(whole(x - r), whole(y - r), whole(x + r), whole(y + r));
    }
    mTileMode = tileMode;
}

// Leaves radius and tile mode alone; the next SetHighlight replaces the area.
void VHUIFSEBrushGroup::SetPaintArea(const GERectangle& area)
{
    mHighlight = area;
}

bool VHUIFSEBrushGroup::GetHighlight(float (&rectangle)[4]) const
{
    // While inactive the caller's array is left untouched, so its values count only when the
    // result is true.
    if (!mActive.load())
        return false;
    const GERectangle shown = mHighlight;
    rectangle[0] = shown.top;
    rectangle[1] = shown.left;
    rectangle[2] = shown.right;
    rectangle[3] = shown.bottom;
    return true;
}
