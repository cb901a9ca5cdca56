// The damaged-unit effect: it draws nothing itself but keeps other effects on its unit, for
// example fires and smoke at a damaged building's tag points, in proportion to the damage taken.
// Every simulation tick it compares the number of children its unit's health asks for with the
// number it holds and makes or gives up children (newest first) through the effect manager. The
// children come from the graphic effect's first linked effect and, when there is one, its second,
// made in pairs. Step, Load and Save go through their overridable slots.
#pragma once

#include <cstdint>
#include <vector>

#include "VHEffect.h"
#include "VHEffectManager.h"

class VHEDamagedEffect : public VHEffect2D
{
public:
    static constexpr long kEffectType = 62;

    VHEDamagedEffect(VHUnit* unit, VHGraphicEffect* graphicEffect);
    // The bare effect of a saved game.
    VHEDamagedEffect();
    // The lists go; the children stay until they end by themselves or the game is cleared.
    ~VHEDamagedEffect() override = default;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override { return keseOK; }
    // Never queued: the children draw.
    ESResult Queue(VHEffectQueue*) override { return kVHEffectNotQueued; }
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Always keseOK: the effect lasts until its creator gives up its handle.
    ESResult Step() override;

    // The number of children the unit's health asks for now (0 without a unit).
    unsigned long WantedChildren() const;

    // The bodies behind the slots.
    static ESResult StepBody(VHEDamagedEffect* effect);
    static ESResult LoadBody(VHEDamagedEffect* effect, unsigned long major, unsigned long minor,
                             FSFile& file);
    static ESResult SaveBody(VHEDamagedEffect* effect, unsigned long major, unsigned long minor,
                             FSFile& file);

    // The children of the first and of the second linked effect, in creation order; a child the
    // manager did not make is 0.
    std::vector<VHEffectID> mLinkedEffects1;
    std::vector<VHEffectID> mLinkedEffects2;

private:
    VHGraphicEffect* FirstLink() const;
    VHGraphicEffect* SecondLink() const;
};

void VHRegisterDamagedEffectClasses();
