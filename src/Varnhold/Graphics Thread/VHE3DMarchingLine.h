// Marching lines: a thin screen-space line between two points, bright at the start and faint at
// the end (the line along a unit's queued goals). Its ends can be moved at any time, and because
// it can be long it files itself in every cell of the map's effect region table that it crosses,
// so that the renderer queues it whenever any stretch of it is in view. Drawn in pass 4.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHEffect.h"

class VHGraphicObject;

class VHE3DMarchingLine : public VHEffect3D
{
public:
    static constexpr long kEffectType = 45;

    VHE3DMarchingLine(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* graphicEffect);
    VHE3DMarchingLine();
    ~VHE3DMarchingLine() override;

    ESResult DrawPass4() override;
    ESResult DrawPass6() override { return keseOK; }
    ESResult ReplaceUnit(VHUnit* oldUnit, VHUnit* newUnit) override;
    // Only the player test: a long line is queued wherever it is.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult ReleaseResources() override;
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult MoveToTransformation(const GETransformation& transformation) override;
    ESResult MoveToPoint(const GE3DPoint& point) override;
    // Ends after the duration (never with a duration of 0).
    ESResult Step() override;
    // Store the end unless it follows a unit (whether it was stored); the cells move with the
    // next move of the effect.
    virtual bool SetFrom(const GE3DPoint& point);
    virtual bool SetTo(const GE3DPoint& point);

    void Reset();
    // Leaves every extra cell, last first.
    void RemoveRegions();
    // Enters the cells between the two points' cells, besides theirs and its own.
    void AddRegions(const GE3DPoint& a, const GE3DPoint& b);

    std::vector<U2DPoint<long>> mRegionCells;
    GE3DPoint mFrom;
    GE3DPoint mTo;
    GE3DPoint mDrawnFrom;
    GE3DPoint mDrawnTo;
    VHGraphicObject* mGraphicObject = nullptr;
    VHUnit* mFromUnit = nullptr;
    VHUnit* mToUnit = nullptr;
    float mSpareTime = 0.0f;
    float mAge = 0.0f;

private:
    uint32_t mSavedFromUnit = 0;
    uint32_t mSavedToUnit = 0;
};

void VHRegisterMarchingLineClasses();
