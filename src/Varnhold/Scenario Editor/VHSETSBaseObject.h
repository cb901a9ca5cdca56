// The base of the trigger screen's five sub-editors (triggers, conditions, effects, objects and
// areas). The screen sets the selected index (the row of its entry list) and the loaded flag
// (the controls hold the entry of that row); the sub-editor maps the row to its record of the
// scenario manager (row r is trigger r, condition, effect or object r + 1, area r + 2, so that
// the fixed leading records are never listed) and touches the lists only through the manager's
// operations.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "UWideString.h"

// The tab buttons' ids (tab t is 2000 + t) and the form's entity groups of the screen.
constexpr unsigned long kVHSETSFirstTabID = 2000;
constexpr unsigned long kVHSETSTabs = 5;
constexpr unsigned char kVHSETSCommonGroup = 14;
constexpr unsigned char kVHSETSTriggerGroup = 9;
constexpr unsigned char kVHSETSObjectGroup = 10;
constexpr unsigned char kVHSETSAreaGroup = 11;
constexpr unsigned char kVHSETSConditionGroup = 12;
constexpr unsigned char kVHSETSEffectGroup = 13;
// The tabs in order: triggers, conditions, effects, objects, areas.
constexpr unsigned long kVHSETSTriggerTab = 0;
constexpr unsigned long kVHSETSConditionTab = 1;
constexpr unsigned long kVHSETSEffectTab = 2;
constexpr unsigned long kVHSETSObjectTab = 3;
constexpr unsigned long kVHSETSAreaTab = 4;
// The screen's name and description boxes.
constexpr unsigned long kVHSETSNameBoxID = 2011;
constexpr unsigned long kVHSETSDescriptionBoxID = 2403;

class VHSETSBaseObject
{
public:
    virtual ~VHSETSBaseObject() = default;

    virtual void Sort() = 0;
    virtual void Update() {}
    virtual void MoveDown() = 0;
    virtual void Delete() = 0;
    virtual void Deactivate() = 0;
    virtual void Duplicate() = 0;
    // One display name per listed record, in list order.
    virtual void GetNames(std::vector<UWideString>& names) = 0;
    virtual void Activate() = 0;
    virtual void Store() = 0;
    virtual void Hide() = 0;
    virtual void Load() = 0;
    virtual void MoveUp() = 0;
    virtual void New() = 0;
    virtual void Show() = 0;
    virtual void UpdateKeys() {}
    virtual void MouseMove(const GE2DPoint&) {}
    virtual void RefreshControls() {}

    uint64_t mSelectedIndex = 0;
    bool mLoaded = false;
};
