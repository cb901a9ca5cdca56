// Create AI Military Group, kind 1 of the computer-player family: attack (check box 2485) and
// favourites (2486), a target area or object (options 2440/2441, prompt 2413, box 2462), and the
// group's members chosen from the scenario's objects in two lists: "Objects To Add" (2495) and
// "ObjectsAdded" (2496). A click on a row moves it to the other list; both lists stay in
// ascending object order, and each row stands for the object index at the same position of its
// list. Object 0, the fixed leading object, is never offered. The lists lie where the editor
// form's minimap stands, which hides while the kind is shown. The record keeps attack in
// mOptionA, favourites in mOptionB, the target in mUseArea with mAIArea or mAIObject and the
// members in mGroupObjects.
#pragma once

#include <cstdint>
#include <vector>

#include "UIEvent.h"
#include "VHSETSEffectMiniMap.h"
#include "VHSETSEffectType.h"

class UILBString;

class VHSETSETCreateAIMilitaryGroup : public VHSETSEffectType
{
public:
    explicit VHSETSETCreateAIMilitaryGroup(VHSETSEffect& editor) : mMiniMap(editor) {}

    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;

    // Row `row` of "Objects To Add" moves into "ObjectsAdded" at the place that keeps the object
    // order, and back; a row past the list's end moves nothing.
    void AddObject(uint64_t row, UILBString* from, UILBString* to);
    void RemoveObject(uint64_t row, UILBString* from, UILBString* to);

    const std::vector<uint64_t>& GetObjectsToAdd() const { return mObjectsToAdd; }
    const std::vector<uint64_t>& GetMembers() const { return mMembers; }

private:
    VHSETSEffectMiniMap mMiniMap;
    std::vector<uint64_t> mObjectsToAdd;
    std::vector<uint64_t> mMembers;
};

// The click of either list of the military group: the clicked list's selected row moves to the
// other list; nothing happens without a selected row.
class VHSETSETCAMGModifyObject : public UIEvent
{
public:
    VHSETSETCAMGModifyObject(VHSETSETCreateAIMilitaryGroup& editor, UILBString* toAdd,
                             UILBString* added)
        : mEditor(editor), mToAdd(toAdd), mAdded(added)
    {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    VHSETSETCreateAIMilitaryGroup& mEditor;
    UILBString* const mToAdd;
    UILBString* const mAdded;
};
