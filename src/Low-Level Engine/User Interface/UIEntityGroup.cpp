/*
 * Switches a group's members on or off together and removes single ones. The group holds plain
 * pointers and deletes none of them. A member's kind tag decides whether it is cast to a control
 * or to a hot key, so the tag must match the object's real class.
 */
#include "UIEntityGroup.h"

#include <algorithm>

#include "UIControl.h"
#include "UIHotKey.h"
#include "UIManager.h"

ESResult UIEntityGroup::RemoveEntity(UIEntity* const entity)
{
    const auto found = std::find(mEntities.begin(), mEntities.end(), entity);
    if (found == mEntities.end())
        return keseNotFound;
    mEntities.erase(found);
    return keseOK;
}

void UIEntityGroup::Enable()
{
    mDisabled = false;
    for (auto entity = mEntities.rbegin(); entity != mEntities.rend(); ++entity) {
        if ((*entity)->mEntityKind == kUIEntityControl)
            static_cast<UIControl*>(*entity)->SetDirty(true);
        else
            static_cast<UIHotKey*>(*entity)->SetEnabled(true);
    }
}

void UIEntityGroup::Disable()
{
    // Set before the loop, so that the Tab call below already passes over this group's members.
    mDisabled = true;
    for (auto entity = mEntities.rbegin(); entity != mEntities.rend(); ++entity) {
        if ((*entity)->mEntityKind != kUIEntityControl) {
            static_cast<UIHotKey*>(*entity)->SetEnabled(false);
            continue;
        }
        UIControl* const control = static_cast<UIControl*>(*entity);
        UIForm* const form = control->GetForm();
        UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
        // A control outside display mode 1, or not on the top form, needs no hiding and cannot
        // pass the focus on.
        if (control->GetDisplayMode() != 1 || manager == nullptr || manager->GetTopForm() != form)
            continue;
        manager->AddDirtyRectangle(control->GetRectangle(), form);
        control->HideControl();
        control->SetDirty(true);
        if (form->GetTabbingOn() && form->GetTabIndex() == control->GetFormIndex())
            form->Tab();
    }
}
