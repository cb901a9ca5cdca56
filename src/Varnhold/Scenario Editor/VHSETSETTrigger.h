// The trigger family of the effect editor (family 3): an effect that switches another trigger
// of the scenario on or off or marks it as fired or not fired. The family has no kinds: its own
// controls are the heading (2412), the trigger caption and box (2410, 2461) and the state caption
// and box (2411, 2460). The record keeps the trigger's index in mTrigger and the state (0 on,
// 1 off, 2 fired, 3 not fired) in mTriggerAction. Picking a trigger stores the effect at once and
// renames it "<trigger state>"; a change of the state renames it through the editor's refresh.
#pragma once

#include "VHSETSEffectType.h"

class UIEvent;
class VHSETSEffect;

class VHSETSETTrigger : public VHSETSEffectType
{
public:
    explicit VHSETSETTrigger(VHSETSEffect& editor);
    ~VHSETSETTrigger() override;
    VHSETSETTrigger(const VHSETSETTrigger&) = delete;
    VHSETSETTrigger& operator=(const VHSETSETTrigger&) = delete;

    void ChangeAction(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;
    void UpdateName(VHSMEffect* effect, VHSETSEffectControls* controls) override;

private:
    VHSETSEffect& mEditor;
    UIEvent* mChangeEvent = nullptr;
    // The trigger box's own event while the family's change event stands in for it.
    UIEvent* mBoxEvent = nullptr;
};
