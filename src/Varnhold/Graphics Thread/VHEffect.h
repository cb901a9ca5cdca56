// The base of every visual effect: a reference-counted object that belongs to a unit or a place,
// is made by the effect manager, stepped once per simulation tick, filed in the map's effect
// region table so that the renderer finds it near the camera, queued once per frame for one of the
// five draw passes and saved with the game. Sprite effects derive from VHEffect2D, model and
// particle effects from VHEffect3D.
//
// Threads: everything but PrepareQueue, Queue and the draw passes runs on the simulation side
// under the world's write lock; PrepareQueue and Queue run on the graphics thread under the read
// lock and copy what the passes read into drawn fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "GETransformation.h"
#include "UReferenceCounter.h"

class FSFile;
class GEModel;
class GETexture;
class VHGraphicEffect;
class VHGraphicObject;
class VHMedia;
class VHTile;
class VHUnit;
struct URandom;

// The five draw queues, index 0 to 4 for DrawPass2 to DrawPass6: per texture, the effects queued
// under it in the order they queued.
typedef std::map<GETexture*, std::deque<class VHEffect*>> VHEffectQueue;
constexpr unsigned long kVHEffectQueueCount = 5;

// A family of effects that queue a run of theirs in one pass (see VHEffectQueueBatch.h): queues
// the effects of the family at the head of effects[0..count) (the first is one), as their Queue
// would one by one and in the same order, referencing each queued effect when `reference` is
// set; adds how many queued to `queued` and returns how many effects it took, the family's run.
class VHEffect;
class VHEffectQueueBatch;
typedef size_t (*VHEffectRunQueue)(VHEffect* const* effects, size_t count,
                                   VHEffectQueueBatch& batch, bool reference, size_t& queued);

// Result codes of the effect operations.
constexpr ESResult kVHEffectFinished = 7;   // Step: the effect is done; RepairPointers: unit gone
constexpr ESResult kVHEffectNotQueued = 10; // Queue: not drawn this frame; creation: no maker
// The saved unit id of an effect at a place, and the tag point of a part made without tag points.
constexpr uint32_t kVHEffectNoUnit = 0xFFFFFFFFu;
constexpr int64_t kVHEffectNoTagPoint = 10000;

// The counter is a virtual base: the weather effects are the environment's storm cells as well,
// and both views count the same references.
class VHEffect : public virtual UReferenceCounter
{
public:
    // Reference count 1; counted references to the unit and the graphic effect (either may be
    // null), whose media is loaded (recorded unless a saved game is being loaded).
    VHEffect(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType, bool keepUnit);
    ~VHEffect() override;
    VHEffect(const VHEffect&) = delete;
    VHEffect& operator=(const VHEffect&) = delete;

    virtual ESResult LoadMedia(bool record);
    virtual ESResult DrawPass2() { return keseOK; }
    virtual ESResult DrawPass3() { return keseOK; }
    virtual ESResult DrawPass4() { return keseOK; }
    virtual ESResult DrawPass5() { return keseOK; }
    virtual ESResult DrawPass6() { return keseOK; }
    virtual ESResult UnloadMedia();
    // The effect moves from the old unit to the new one unless it keeps its unit.
    virtual ESResult ReplaceUnit(VHUnit* oldUnit, VHUnit* newUnit);
    // The player test of every queue: kVHEffectNotQueued for another player's player-only
    // effect, else keseOK; it appends nothing.
    virtual ESResult Queue(VHEffectQueue* queues);
    virtual ESResult ReleaseResources();
    virtual ESResult PrepareQueue() = 0;
    virtual ESResult SetUp() = 0;
    // The last reference went: the effect deletes itself (pooled classes recycle instead).
    virtual void LastDereference();
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The saved unit id becomes the unit again (kVHEffectFinished when it is gone) and the effect
    // enters its region cell.
    virtual ESResult RepairPointers();
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult MoveToTransformation(const GETransformation& transformation);
    virtual ESResult MoveToPoint(const GE3DPoint& point);
    virtual ESResult Step() = 0;
    virtual ESResult ElevationChanged(long x1, long y1, long x2, long y2);

    // Drops one reference by the engine's rule: below 2 the last release, else a decrement.
    void Release();

    // Resets a recycled effect to the state of a new one (see the pooled classes).
    void Init();
    void Reinit(bool keepUnit);
    void Reinit(VHUnit* unit, VHGraphicEffect* graphicEffect, bool keepUnit);

    // The unit's world point (one shared point, valid until the next call); the graphic object
    // the graphic effect shows (null without one).
    const GE3DPoint& GetUnitLocation() const;
    VHMedia* GetGraphicObject() const;
    // The next value of the effect random generator of the calling thread, in [0, 1).
    static float GetRandom();

    // The region cell's bookkeeping: the effect leaves its cell's list (when it has one).
    void LeaveRegion();
    // Enters the list of the current cell when it lies within the table.
    void EnterRegion();

    // Whether only the player mPlayer sees the effect (false for a new or recycled effect).
    bool IsPlayerOnly() const { return mPlayerOnly; }
    void SetPlayerOnly(bool playerOnly);

    // What the list walk of the queue reads of every effect comes first, in the object's first
    // 64 bytes: a family of thousands (the particles) reads nothing else of its objects there.
    VHUnit* mUnit = nullptr;
    VHGraphicEffect* mGraphicEffect = nullptr;
    // The family that queues runs of this effect at once (set by the family's constructor); null
    // for effects queued one by one. A field, not a virtual call: the list walk reads it for
    // every effect.
    VHEffectRunQueue mRunQueue = nullptr;
    int64_t mPlayer = 0;
    int64_t mEffectType = 0;
    bool mKeepUnitOnReplace = false;

protected:
    // Set through SetPlayerOnly, which tells the effect (PlayerOnlyChanged).
    bool mPlayerOnly = false;

public:
    bool mSaved = true;
    // The slot of the effect's state in its family's arrays (the particles'); unused by others.
    uint32_t mFlightSlot = 0;
    // Between Load and RepairPointers: the saved id of the unit.
    uint32_t mSavedUnitID = kVHEffectNoUnit;
    VHEffect* mNext = nullptr;
    VHEffect* mPrevious = nullptr;
    uint64_t mEffectID = 0;
    int64_t mRegionX = -1;
    int64_t mRegionY = -1;

protected:
    // The bare effect of a saved game, filled by Load and RepairPointers.
    explicit VHEffect(long effectType);
    // Moves the effect's region cell to the one holding (x, y).
    void MoveToRegion(float x, float y);
    // SetPlayerOnly changed mPlayerOnly (the particles keep a copy beside their pool).
    virtual void PlayerOnlyChanged() {}
    void ClearLinks();
};

// One sprite of a sprite effect.
struct VHEffect2DPart
{
    GE3DPoint mPosition;
    VHMedia* mGraphicObject = nullptr;
    int64_t mTagPoint = kVHEffectNoTagPoint;
    int64_t mFrame = 0;
    int64_t mDrawnFrame = 0;
    float mFrameTime = 0.0f;
    bool mDone = false;
};

class VHEffect2D : public VHEffect
{
public:
    // The plane model (counted; the standing plane when null).
    VHEffect2D(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType, bool keepUnit,
               GEModel* model = nullptr);
    ~VHEffect2D() override;

    // The player test, the tile (on the map and seen by the local player, unless the camera is
    // free) and the sphere around mPosition against the current view.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult ReleaseResources() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    void Reinit(GEModel* model, bool keepUnit);
    void Reinit(VHUnit* unit, VHGraphicEffect* graphicEffect, GEModel* model, bool keepUnit);
    // Empties the parts, zeroes position and radius and forgets the model, releasing nothing.
    void Clear();
    // The parts of a sprite effect that sits on its unit: one per tag point of the graphic
    // effect's tag-point kind on the unit's model (at the unit's frame), else one at the unit;
    // each part's graphic object is loaded once more. The position is the unit's location (lifted
    // to `lift` above the ground where it lies below it) and the radius reaches every part plus
    // the graphic effect's height. Without a unit: the origin, radius 1 and no parts.
    void CreateParts(GE3DPoint& position, float& radius, float lift);

    std::vector<VHEffect2DPart> mParts;
    GE3DPoint mPosition;
    GEModel* mModel = nullptr;
    float mRadius = 0.0f;

protected:
    // The bare sprite effect of a saved game on the plane model.
    VHEffect2D(long effectType, GEModel* model);
    void ReleaseParts();
    void TakeModel(GEModel* model);
};

class VHEffect3D : public VHEffect
{
public:
    VHEffect3D(VHUnit* unit, VHGraphicEffect* graphicEffect, long effectType, bool keepUnit);
    // The bare model effect of a saved game.
    explicit VHEffect3D(long effectType);

    // The player test, the tile (IsTileVisible, unless the camera is free) and the sphere around
    // the transformation's translation against the current view.
    ESResult Queue(VHEffectQueue* queues) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    // Whether the local player has seen the tile.
    virtual bool IsTileVisible(VHTile* tile);

    void Reinit();
    void Reinit(VHUnit* unit, VHGraphicEffect* graphicEffect);
    void InitTransformation();

    GETransformation mTransformation;
    float mRadius = 0.0f;
};

// The effect random generators: one for the simulation side and the user interface, one for the
// graphics thread, both x' = (214013 x + 2531011) mod 2^31 from seed 1 and never reseeded. They
// are not the simulation's seeded generator, so effects may differ between machines.
URandom& VHEffectRandom();
// The calling thread draws from the graphics thread's generator from now on.
void VHUseGraphicsEffectRandom();
// (hi - lo) x r + lo in double, rounded to float.
float GetEffectRandomFloat(float lo, float hi);
// An integer in [lo, hi] through its overridable slot (presentation).
long GetEffectRandomLong(long lo, long hi);
long GetEffectRandomLongBody(long lo, long hi);
// The fog weight of a sprite at a point for a fog mode (1 unless the mode is 1).
float GetEffectFogFactor(const GE3DPoint& point, unsigned long fogMode);
// Whether a sphere lies in the current view volume (gViewport, gOrthographicView).
bool VHEffectSphereVisible(const GE3DPoint& centre, float radius);
