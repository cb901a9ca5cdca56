// The contract of the effect editor's family and kind editors. None of them owns a control: each
// places, captions, fills, shows and hides the effect editor's shared controls as its family or
// kind needs, and moves values between them and the effect record. Show places and shows with
// default values, Load sets the shown controls from the record without firing their events,
// Store writes them back, and VirtualC hides what Show showed and undoes what Show and Load did
// to the shared controls (places, fonts, player masks and bound events), so that the next kind
// finds them as they were made.
#pragma once

class VHSMEffect;
struct VHSETSEffectControls;

class VHSETSEffectType
{
public:
    VHSETSEffectType() = default;
    virtual ~VHSETSEffectType() = default;
    VHSETSEffectType(const VHSETSEffectType&) = delete;
    VHSETSEffectType& operator=(const VHSETSEffectType&) = delete;

    // The kind box changed; a kind editor has nothing to do.
    virtual void ChangeAction(VHSMEffect* effect, VHSETSEffectControls* controls)
    {
        (void)effect;
        (void)controls;
    }
    virtual void Store(VHSMEffect* effect, VHSETSEffectControls* controls) = 0;
    virtual void VirtualC(VHSETSEffectControls* controls) = 0;
    virtual void Load(VHSMEffect* effect, VHSETSEffectControls* controls) = 0;
    virtual void Show(VHSETSEffectControls* controls) = 0;
    // Renews the effect's automatic name; a kind editor has none of its own.
    virtual void UpdateName(VHSMEffect* effect, VHSETSEffectControls* controls)
    {
        (void)effect;
        (void)controls;
    }
};

// A kind without operands of its own (create, kill, victory, fade and the like).
class VHSETSETNoOperands : public VHSETSEffectType
{
public:
    void Store(VHSMEffect*, VHSETSEffectControls*) override {}
    void VirtualC(VHSETSEffectControls*) override {}
    void Load(VHSMEffect*, VHSETSEffectControls*) override {}
    void Show(VHSETSEffectControls*) override {}
};
