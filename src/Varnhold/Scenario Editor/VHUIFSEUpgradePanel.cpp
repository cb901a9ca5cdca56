/*
 * Lays out the status controls on the editor form and hands them to a status box, which fills them
 * from a unit. Each control goes through Add, which records it for deletion and puts it hidden
 * into the units group. The order of creation fixes the ids and slots, so a control inserted early
 * shifts all later ones.
 */
#include "VHUIFSEUpgradePanel.h"

#include "GEFont.h"
#include "UIFontTable.h"
#include "UITextLabel.h"
#include "VHSEServices.h"
#include "VHSEUnit.h"
#include "VHUICPortrait.h"
#include "VHUIFMGAttribute.h"
#include "VHUIFMGStatusBar.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIFScenarioEditor.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr long kArmorText = 30423;

GERectangle At(const float x, const float y, const float width, const float height)
{
    // Width and height are distances between edges: At(40, 451, 199, 14) ends at 239 and 465.
    return GERectangle::FromEdges(x, y, x + width, y + height);
}

// The drawing font of the program's Tahoma at a point size, one reference for the caller; null
// where the program made no such size.
GEFont* Tahoma(const unsigned long points)
{
    UIFont* const font = VHUIServices().GetStandardFont(points);
    return font != nullptr ? UIFontTable::GetDrawFont(font) : nullptr;
}

void Release(GEFont* font)
{
    if (font != nullptr)
        font->Dereference();
}

} // namespace

template <typename Control>
Control* VHUIFSEUpgradePanel::Add(Control* control)
{
    // Recorded before the form is asked, because AddPageControl can refuse a control when its
    // slots run out; the destructor still deletes it then.
    mControls.push_back(control);
    control->SetDisplayMode(0);
    mEditor->AddPageControl(control, kVHSEUnitGroup);
    return control;
}

VHUIFSEUpgradePanel::VHUIFSEUpgradePanel(unsigned long& id, unsigned long& index,
                                         VHUIFScenarioEditor* editor)
    : mEditor(editor)
{
    GEFont* const small = Tahoma(10);
    GEFont* const large = Tahoma(12);
    const auto label = [&](const GERectangle& place, const uint64_t alignment) {
        auto* const text = Add(new UITextLabel(id++, place, mEditor, index++, 0));
        text->ChangeFont(large);
        text->SetTextAlignment(alignment);
        return text;
    };
    VHStatusBoxControls controls;
    mPortrait = Add(new VHUICPortrait(id++, GERectangle::FromEdges(6.0f, 451.0f, 36.0f, 481.0f),
                                      mEditor, index++));
    mName = label(At(40.0f, 451.0f, 199.0f, 14.0f), kUITextLeft);
    controls.mNameLabel = mName;
    // The two bars stand under the portrait, at the panel band's left, as wide as the portrait
    // and the gap to the first attribute.
    controls.mHitPointBar = Add(new VHUIFMGStatusBar(id++, index++, At(4.0f, 486.0f, 54.0f, 17.0f),
                                                     mEditor, false, false, true));
    controls.mSecondBar = Add(new VHUIFMGStatusBar(id++, index++, At(4.0f, 506.0f, 54.0f, 17.0f),
                                                   mEditor, false, false, true));
    // Slots 0 to 4 fill the left column from y 466 to 546. The others start at 486 in the right
    // column, because the armour title takes its row at 466.
    for (unsigned long n = 0; n < kVHStatusBoxSlots; ++n) {
        const bool first = n < 5;
        const float x = first ? 62.0f : 156.0f;
        const float y = first ? 466.0f + 20.0f * static_cast<float>(n)
                              : 486.0f + 20.0f * static_cast<float>(n - 5);
        const float width = first ? 57.0f + 19.0f : 48.0f + 19.0f;
        // The controls table's rectangles have inclusive edges.
        controls.mAttributes[n] = Add(new VHUIFMGAttribute(
            id++, GERectangle::FromEdges(x, y, x + width, y + 17.0f), mEditor, index++, 0, small));
        controls.mValueLabels[n] = label(At(x + 19.0f, y, width - 1.0f, 16.0f), kUITextRight);
    }
    mTitle = label(GERectangle::FromEdges(156.0f, 466.0f, 240.0f, 482.0f), kUITextCentred);
    mTitle->SetText(VHSEGame().GetText(kArmorText), false);
    mStatusBox = std::make_unique<VHUIFMGStatusBox>(controls);
    Release(small);
    Release(large);
}

VHUIFSEUpgradePanel::~VHUIFSEUpgradePanel()
{
    // The status box goes first, as it was built over these controls. Each control then leaves the
    // form's slot, group and pointer captures before it is deleted.
    mStatusBox.reset();
    if (mPortrait != nullptr)
        mPortrait->SetUnit(nullptr);
    for (UIControl* const control : mControls) {
        mEditor->RemovePageControl(control, kVHSEUnitGroup);
        delete control;
    }
}

void VHUIFSEUpgradePanel::ShowUnit(VHUnit* unit)
{
    // Fill also takes null, to clear the panel. The portrait and title are not among the controls
    // given to the status box, so their visibility is set here.
    mStatusBox->Fill(unit);
    mPortrait->SetUnit(unit);
    const unsigned long shown = unit != nullptr ? 1 : 0;
    mPortrait->SetDisplayMode(shown);
    mTitle->SetDisplayMode(shown);
}
