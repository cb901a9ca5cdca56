/*
 * Hides the editor form's minimap and shows it again only if Hide was what hid it, with mHid
 * carrying that from one call to the other.
 */
#include "VHSETSEffectMiniMap.h"

#include "VHSEPlayerControls.h"
#include "VHSETSEffect.h"
#include "VHSETriggerScreen.h"
#include "VHUIFScenarioEditor.h"

namespace {

UIControl* MiniMap(const VHSETSEffect& editor)
{
    const VHUIFScenarioEditor* const form = editor.GetScreen().GetForm();
    return form != nullptr ? form->GetMiniMap() : nullptr;
}

} // namespace

void VHSETSEffectMiniMap::Hide()
{
    UIControl* const miniMap = MiniMap(mEditor);
    // A minimap that is already hidden leaves mHid alone, so Restore will not show it uninvited.
    if (miniMap != nullptr && miniMap->GetDisplayMode() != 0) {
        mHid = true;
        VHSEShow(miniMap, false);
    }
}

void VHSETSEffectMiniMap::Restore()
{
    if (mHid)
        VHSEShow(MiniMap(mEditor), true);
    mHid = false;
}
