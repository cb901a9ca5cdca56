// A farm's field: a ground mesh laid over the terrain of the farm's square footprint under one
// texture, and rows of crop stalks standing on it whose tops sway in small circles. The source
// ground model (its child 0 the crops) belongs to the simulation thread: the step sways the crops
// and hands the ground model to the farm unit as its shape. The graphics thread copies the source
// positions into display models while queuing and draws only those, in pass 2.
#pragma once

#include <cstdint>
#include <vector>

#include "GERectangle.h"
#include "VHEffect.h"

class GEModel;
class VHGraphicObject;

class VHE3DFarm : public VHEffect3D
{
public:
    static constexpr long kEffectType = 41;
    // Places in the sway circle's table.
    static constexpr int64_t kSwayPlaces = 64;

    struct SwayOffset
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    VHE3DFarm(VHUnit* unit, VHGraphicEffect* graphicEffect);
    VHE3DFarm();
    // Gives back the graphic object's media and the three models.
    ~VHE3DFarm() override;

    // The field under the terrain's or the fog memory's light; the crops once shown. When the
    // unit was moved under the free camera, the move is only noted: the next step rebuilds.
    ESResult DrawPass2() override;
    ESResult DrawPass4() override { return keseOK; }
    ESResult DrawPass5() override { return keseOK; }
    ESResult DrawPass6() override { return keseOK; }
    // The field stays with its farm.
    ESResult ReplaceUnit(VHUnit*, VHUnit*) override { return keseOK; }
    // The view test; the fog memory's say on the crops; the source positions copied into the
    // display models; pass 2.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult PrepareQueue() override { return keseOK; }
    // The graphic object's media (its failure is the result) and, when they loaded, the ground.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers() override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // kVHEffectFinished once the farm has no hit points and no fog memory of it is left; else
    // the field laid again when the farm stands on the map away from the footprint, the crops
    // built once the farm is, the sway, and the ground model handed to the farm.
    ESResult Step() override;
    // A change of the terrain under the field rebuilds it.
    ESResult ElevationChanged(long x1, long y1, long x2, long y2) override;
    // Any footprint tile seen while the farm stands; afterwards a fog memory of it on the tile.
    bool IsTileVisible(VHTile* tile) override;

    // The footprint, its centre and the grid's side from the unit.
    void PlaceArea();
    // Whether the unit no longer stands where the footprint was placed.
    bool HasMoved() const;
    // The display models with stand-in geometry until the ground and the crops are written.
    void BuildGroundModels();
    // The source ground model with a stand-in crop child, and the display ground, from the
    // terrain.
    void BuildGroundModel();
    // The crop lines into the source crop model and the display crop model.
    void BuildCrops();
    // The sway circle's table of 65 offsets of the radius over the tile size (once a program).
    static void BuildCircle(long size, float radius);

    // The unit's class's tile size (at least 1), column and row.
    long TileSize() const;
    long Column() const;
    long Row() const;
    bool UnitBuilt() const;

    GERectangle mFarmRectangle;
    GE3DPoint mFarmCenter;
    VHGraphicObject* mGraphicObject = nullptr;
    GEModel* mGroundModel = nullptr;
    GEModel* mDisplayGroundModel = nullptr;
    GEModel* mDisplayCropModel = nullptr;
    float mSwayTime = 0.0f;
    int64_t mSwayPhaseDown = 0;
    int64_t mSwayPhaseUp = 0;
    int64_t mGridSize = 0;
    bool mSpareFlag = false;
    bool mCropsPending = true;
    bool mIsBuilt = false;
    bool mShowCrops = false;
    bool mShowFogMemory = false;
    // Set by the draw that finds the unit moved under the free camera; the next step rebuilds the
    // field at the unit's place on the simulation thread, where the source models live.
    bool mMovePending = false;

    static std::vector<SwayOffset> sCircle;
    static bool sCircleBuilt;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void BuildGroundModelBase();
    void BuildCropsBase();
    ESResult DrawPass2Base();
    ESResult StepBase();

private:
    // Rebuilds the field at the unit's current place.
    void Rebuild();
};

void VHRegisterFarmClasses();
