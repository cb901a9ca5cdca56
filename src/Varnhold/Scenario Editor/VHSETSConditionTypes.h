// The condition type editors: one per condition kind, each placing, filling, loading and storing
// the shared controls of the condition editor for its kind's operands. Show binds the events the
// kind needs and Hide hides exactly what Show showed and unbinds them again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UWideString.h"

class UIEvent;
class VHSETSCondition;
struct VHSETSConditionControls;
class VHSMCondition;

class VHSETSConditionType
{
public:
    explicit VHSETSConditionType(VHSETSCondition& editor) : mEditor(editor) {}
    virtual ~VHSETSConditionType() = default;
    VHSETSConditionType(const VHSETSConditionType&) = delete;
    VHSETSConditionType& operator=(const VHSETSConditionType&) = delete;

    virtual void Store(VHSMCondition* condition, VHSETSConditionControls* controls) = 0;
    virtual void Hide(VHSETSConditionControls* controls) = 0;
    virtual void Load(VHSMCondition* condition, VHSETSConditionControls* controls) = 0;
    virtual void Show(VHSETSConditionControls* controls) = 0;

protected:
    VHSETSCondition& mEditor;
};

// The kind 0, 2 to 7 editors (kind 1, object conditions, has none).
std::unique_ptr<VHSETSConditionType> VHSETSMakeConditionType(uint64_t kind,
                                                             VHSETSCondition& editor);

// The 67 player attributes of kind 2: resources and counts, the ten scenario variables, the
// tributes sent and received per resource, the player statistics and six further slots.
std::vector<UWideString> VHSETSPlayerAttributeNames();
// Kind 3's technologies: the tech tree's node ids and the epochs that the editor shows (nodes
// that make units left out unless asked for), ordered by their display names.
std::vector<long> VHSETSResearchList(bool withUnits = false);
UWideString VHSETSResearchName(long id);
