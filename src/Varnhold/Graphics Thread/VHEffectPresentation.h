// The visual effects' part of the game model's presentation seam: the effects of the world's
// effect manager, the media of graphic effects and the unit picker's answers about the last
// frame's drawn units. The program's presentation derives from it.
#pragma once

#include "VHPresentationHost.h"

class VHEffectPresentation : public VHPresentationHost
{
public:
    void ClearEffects() override;
    VHEffectHandle CreateUnitEffect(VHUnit* unit, VHGraphicEffect* effect) override;
    void DestroyEffect(VHEffectHandle handle) override;
    VHEffectHandle CreateAttachedEffect(VHUnit* unit, VHGraphicEffect* effect,
                                        bool placed) override;
    VHEffectHandle CreatePlacedEffect(const GE3DPoint& point, VHGraphicEffect* effect) override;
    VHEffectHandle CreateEffectBetweenUnits(VHUnit* from, VHUnit* to,
                                            VHGraphicEffect* effect) override;
    VHEffectHandle CreateEffectAtPoint(VHUnit* unit, const GE3DPoint& point,
                                       VHGraphicEffect* effect) override;
    VHEffectHandle CreateEffectBetweenPoints(const GE3DPoint& from, const GE3DPoint& to,
                                             VHGraphicEffect* effect) override;
    VHEffectHandle CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                       VHGraphicEffect* effect) override;
    // The graphic effect of the newest live effect on the unit whose graphic effect is of the
    // kind; null when none.
    VHGraphicEffect* GetActiveUnitEffect(VHUnit* unit, long kind) override;
    long GetEffectDetail() override;
    // The marker effect at the point (with `attached` as its unit) or on `onUnit`, in the goal
    // queue, shown to the owner only and never saved.
    bool CreateOrderMarker(long effect, const GE3DPoint& point, VHUnit* attached, VHUnit* onUnit,
                           long queue, unsigned long owner) override;
    void LoadGraphicEffect(long id) override;
    void UnloadGraphicEffect(long id) override;
    // The unit picker (gUnitPicker; none: nothing is picked).
    void ResetPicker() override;
    void PickUnits(const GERectangle& rectangle, int64_t mode, std::vector<uint32_t>& ids) override;
    VHUnit* PickUnit(const GE2DPoint& screen) override;
    // The map location under a window point (the flag lets the pick stop at the water surface):
    // true with the exact point when the terrain was hit; otherwise false with the centre of the
    // nearest tile at the terrain height there (the origin without a map).
    bool PointUnitOrTile(const GE2DPoint& screen, bool water, GE3DPoint& location) override;
};
