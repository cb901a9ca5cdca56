// The flare kind of the player family: a place on the players' minimap flares, an area or an
// object (the options 2440 and 2441, the prompt 2413 and the box 2462). The player box shows
// "All Human" and the players. While it is shown the editor form's minimap is hidden, so that
// the flare's controls are not drawn under it; leaving the kind gives the minimap back the
// state it had. The record keeps the choice in mUseSpotArea, mSpotArea and mSpotObject.
#pragma once

#include "VHSETSEffectMiniMap.h"
#include "VHSETSEffectType.h"

class VHSETSETMiniMapFlare : public VHSETSEffectType
{
public:
    explicit VHSETSETMiniMapFlare(VHSETSEffect& editor) : mMiniMap(editor) {}

    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;

private:
    VHSETSEffectMiniMap mMiniMap;
};
