// The object family of the effect editor (family 1): the kind box of the thirteen object kinds,
// the acted-on object (caption 2412, box 2462), and one kind editor per kind: create, freeze,
// unfreeze, kill and remove have no operands; task to an object or an area with an action (the
// ordinary tasks, then a cast of each calamity class); stance; unit and class attributes changed
// up, down or exactly by an amount, optionally a percentage; new owner; new class name; face.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VHSETSEffectFamily.h"

constexpr uint64_t kVHSETSObjectKinds = 13;
constexpr long kVHSETSObjectKindText = 29350;
// The ordinary tasks' count: task action 6 + n casts calamity n.
constexpr int64_t kVHSETSOrdinaryTasks = 6;

class VHSETSETObject : public VHSETSEffectFamily
{
public:
    explicit VHSETSETObject(VHSETSEffect& editor);

protected:
    void ShowOwn(VHSETSEffectControls* controls) override;
    void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void StoreOwn(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void HideOwn(VHSETSEffectControls* controls) override;
    // "<" + the kind's first word + " " + the object's name (+ the stance or attribute) + ">".
    UWideString AutomaticName(VHSMEffect* effect, VHSETSEffectControls* controls) override;
};

// The task actions offered, in line order: the six ordinary tasks (values 0 to 5), then one
// cast per calamity class of the calamity manager in index order (6 + the class's number).
void VHSETSTaskActions(std::vector<UWideString>& lines, std::vector<int64_t>& values);
