// A set of controls and hot keys of one form that are switched together: enabling marks the
// controls for redrawing and enables the hot keys; disabling hides the controls of the top form
// from the screen, disables the hot keys and moves the focus on. The form's pointer search, tab
// walk and copy pass skip the members of a disabled group. New groups are disabled.
#pragma once

#include <vector>

#include "ESResult.h"

class UIEntity;

class UIEntityGroup
{
public:
    UIEntityGroup() = default;
    UIEntityGroup(const UIEntityGroup&) = delete;
    UIEntityGroup& operator=(const UIEntityGroup&) = delete;

    void AddEntity(UIEntity* entity) { mEntities.push_back(entity); }
    // keseOK with the first occurrence removed, keseNotFound when the entity is not a member.
    ESResult RemoveEntity(UIEntity* entity);
    void Enable();
    void Disable();

    bool GetDisabled() const { return mDisabled; }
    const std::vector<UIEntity*>& GetEntities() const { return mEntities; }

private:
    std::vector<UIEntity*> mEntities;
    bool mDisabled = true;
};
