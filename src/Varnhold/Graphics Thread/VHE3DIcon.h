// Icons and goal markers: the model of a graphic object floating above a unit or standing at a
// point, animated, pulsing between two sizes, its orbital parts turning and fading in. The goal
// marker is the placed icon the goal-marker manager puts on the map and moves with SetLocation.
// Both are drawn in the last pass from the fields Queue copied.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class VHGraphicObject;
class VHOrbital;

class VHE3DIcon : public VHEffect3D
{
public:
    static constexpr long kEffectType = 2;
    // The animation whose frames the icon plays.
    static constexpr unsigned long kIconAnimation = 13;
    // The unit role of classes whose icons wait until the unit is built.
    static constexpr long kHidesIconUntilBuilt = 27;

    // With a point the icon stays there; without one it follows its unit.
    VHE3DIcon(VHUnit* unit, VHGraphicEffect* graphicEffect, const GE3DPoint* point, long type);
    explicit VHE3DIcon(long type);
    ~VHE3DIcon() override;

    ESResult DrawPass2() override { return keseOK; }
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override;
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Step() override;
    // A placed icon moves there at its next step; an icon on a unit ignores it.
    virtual void SetLocation(const GE3DPoint& point);

    void UpdatePosition();
    // Back to the state before set-up: no size, age, orbitals or frames.
    void Clear();

    GE3DPoint mPlacedLocation;
    std::vector<VHOrbital*> mOrbitals;
    std::vector<float> mOrbitalAngles;
    VHGraphicObject* mGraphicObject = nullptr;
    GETransformation mDrawnTransformation;
    float mDrawnOpacity = 0.0f;
    float mFrameTimer = 0.0f;
    float mScale = 0.0f;
    float mAge = 0.0f;
    float mDrawnFrameFraction = 0.0f;
    uint64_t mFrame = 0;
    uint64_t mDrawnFrame = 0;
    uint64_t mFrameCount = 0;
    uint64_t mFrameTime = 0;
    int64_t mOrbitalCount = 0;
    float mScroll = 0.0f;
    float mDrawnScroll = 0.0f;
    // The pulse size copied by Queue: Step writes mScale while the graphics thread draws.
    float mDrawnScale = 0.0f;
    bool mFollowsUnit = false;
    bool mGrowing = false;

private:
    // The graphic object, its animation's frames and the orbital copies taken afresh.
    void TakeAnimation();
};

class VHE3DGoal : public VHE3DIcon
{
public:
    static constexpr long kEffectType = 60;

    VHE3DGoal(VHUnit* unit, VHGraphicEffect* graphicEffect, const GE3DPoint* point);
    VHE3DGoal();

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    int64_t mCountdown = 0;
};

void VHRegisterIconClasses();
