// Marching icons: the reach of a building's area effect shown to its owner as small icons that
// slowly march around it on the ground, a circle or the edges of a square, while units of its type
// are selected or a new unit is being placed. An icon is left out where another area effect of
// the same kind already covers the ground. The base times, lays out, filters and draws the icons
// in the last pass; the variants say where the icons stand.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHAreaEffect;
class VHGraphicObject;

class VHE2DMarchingIcons : public VHEffect2D
{
public:
    VHE2DMarchingIcons(VHUnit* unit, VHGraphicEffect* graphicEffect, long type);
    explicit VHE2DMarchingIcons(long type);
    ~VHE2DMarchingIcons() override;

    ESResult DrawPass6() override;
    // Nothing unless shown: the unit's place and the icons laid out by the last step.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;

    // Appends the offsets of the shown icons of the ring turned by the angle.
    virtual void ComputeOffsets(float angle, std::vector<GE3DPoint>& offsets) = 0;
    // Whether an icon at the offset from the unit is shown: not where another unit's area effect
    // of the kind acts for the owner.
    virtual bool IsIconShown(const GE3DPoint& offset);
    // The end test: the unit is dead, or its area effects were made anew since the icons began.
    virtual bool Virtual5C();
    // The owner's player id; false without a unit or an owner.
    virtual bool GetPlayerID(unsigned long& id);
    // The ring advances by the tick and the icons are laid out anew.
    virtual void LayOutIcons();

    int64_t GetIconCount() const { return mIconCount; }
    static float GetHeightOffset() { return 0.05f; }

    std::vector<GE3DPoint> mIconOffsets;
    std::vector<GE3DPoint> mDrawnIconOffsets;
    int64_t mAreaEffectType = 0;
    GE3DPoint mDrawnCenter;
    VHGraphicObject* mGraphicObject = nullptr;
    float mAngle = 0.0f;
    float mRotationSpeed = 0.0f;
    int64_t mIconCount = 0;
    uint8_t mShown = 0;

private:
    // The unit's area effects when the icons began (counted): made anew, they end the icons.
    void TakeAreaEffects();
    void DropAreaEffects();
    std::vector<VHAreaEffect*> mAreaEffects;
};

class VHE2DCircularMarchingIcons : public VHE2DMarchingIcons
{
public:
    static constexpr long kEffectType = 16;

    // The ring's radius is the graphic effect's first parameter.
    VHE2DCircularMarchingIcons(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DCircularMarchingIcons();

    void ComputeOffsets(float angle, std::vector<GE3DPoint>& offsets) override;
};

class VHE2DSquareMarchingIcons : public VHE2DMarchingIcons
{
public:
    static constexpr long kEffectType = 15;

    // The square's half side is the graphic effect's first parameter.
    VHE2DSquareMarchingIcons(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE2DSquareMarchingIcons();

    void ComputeOffsets(float angle, std::vector<GE3DPoint>& offsets) override;
    // One icon at the angle's place on the square's edges, one edge a quarter turn.
    void AddIcon(float angle, std::vector<GE3DPoint>& offsets);
};

void VHRegisterMarchingIconClasses();
