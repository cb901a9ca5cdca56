/*
 * Carries the lifetime, map filing, visibility tests and save records that visual effects share,
 * with their random numbers and fog weight. An effect takes counted references to its unit and
 * graphic effect; ReleaseResources or the destructor gives them back, and Reinit then readies a
 * recycled object. The map's cell lists hold plain pointers, found again through mRegionX and
 * mRegionY, so an effect must leave its cell before those change or it dies. Queue tests the
 * player, then the tile, then the view sphere, and stops at the first failure. Loading takes two
 * steps: Load reads the record, then RepairPointers finds the unit and files the effect.
 */
#include "VHEffect.h"

#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GEViewport.h"
#include "URandom.h"
#include "VHComplexUnit.h"
#include "VHEffectQueueBatch.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHMedia.h"
#include "VHModOverridables.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHWorld.h"

extern GEModel* gEffect2DModel;

namespace {

// Both start as copies of the same generator, so they give the same sequence; they drift apart
// only in how many values have been drawn from each.
URandom sEffectRandom = kURandomStandard;
URandom sGraphicsEffectRandom = kURandomStandard;
// One flag per thread: a thread that has not called VHUseGraphicsEffectRandom draws from
// sEffectRandom.
thread_local bool tGraphicsThread = false;

typedef long (*VHEffectRandomLongFunction)(long, long);
// Filled during static initialization, so GetEffectRandomLong may be called only after that.
VHModOverridable* const sRandomLongSlot = gVHModOverridables.Add(
    "GetEffectRandomLong", kVHOverridablePresentation, &GetEffectRandomLongBody);

GE3DPoint sUnitLocation;

// Looked up afresh on each call and null without a world or map; CellList passes the null on,
// which turns entering and leaving a region into no-ops.
VHEffectsTable* EffectTable()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->mEffectsTable : nullptr;
}

// The list of a cell, null outside the table; the cells are stored x-major.
std::vector<VHEffect*>* CellList(const int64_t cx, const int64_t cy)
{
    VHEffectsTable* const table = EffectTable();
    // The cell (-1, -1) of an effect that is filed nowhere ends here.
    if (table == nullptr || cx < 0 || cy < 0 || static_cast<uint64_t>(cx) >= table->mColumns ||
        static_cast<uint64_t>(cy) >= table->mRows)
        return nullptr;
    // With 10 rows, cell (2, 3) is element 2 x 10 + 3 = 23.
    return &table->mCells[static_cast<uint64_t>(cx) * table->mRows + static_cast<uint64_t>(cy)];
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

// Without a world the local player counts as player 0, so a player-only effect of player 0 still
// passes the player test.
int64_t LocalPlayerIndex()
{
    return gWorld != nullptr ? static_cast<int64_t>(gWorld->mLocalPlayer) : 0;
}

// The tile under a point, null off the map.
VHTile* TileAt(const GE3DPoint& point)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return nullptr;
    // Rounded down rather than truncated: x = -0.3 becomes -1 and is rejected, where a plain cast
    // would give tile 0.
    const float tx = std::floor(point.x);
    const float ty = std::floor(point.y);
    const float side = static_cast<float>(map->mGridSize);
    // Written as a negated "inside" test so that a coordinate that is not a number, which fails
    // each comparison, also yields null.
    if (!(tx >= 0.0f && ty >= 0.0f && tx < side && ty < side))
        return nullptr;
    return static_cast<VHTile*>(map->GetTile(static_cast<long>(tx), static_cast<long>(ty)));
}

void ReferenceUnit(VHUnit* const unit)
{
    if (unit != nullptr)
        unit->Reference();
}

// Through the unit's own release: an effect may outlive its unit, whose pool takes it back.
void ReleaseUnit(VHUnit*& unit)
{
    if (unit != nullptr)
        unit->Release();
    // Cleared so that a second release does nothing: the destructor calls this again after
    // ReleaseResources.
    unit = nullptr;
}

ESResult NotOpen(FSFile& file, ESResult result)
{
    // An error already found wins; only a success is turned into keseNotOpen when the file is not
    // open.
    return result == keseOK && !file.GetIsOpen() ? keseNotOpen : result;
}

} // namespace

URandom& VHEffectRandom()
{
    return tGraphicsThread ? sGraphicsEffectRandom : sEffectRandom;
}

void VHUseGraphicsEffectRandom()
{
    tGraphicsThread = true;
}

float VHEffect::GetRandom()
{
    return static_cast<float>(VHEffectRandom().Generate());
}

float GetEffectRandomFloat(const float lo, const float hi)
{
    const double r = VHEffectRandom().Generate();
    // Computed in double because hi - lo could lose digits in float. The final rounding can still
    // land on hi itself although r stays below 1.
    return static_cast<float>((static_cast<double>(hi) - lo) * r + lo);
}

long GetEffectRandomLongBody(const long lo, const long hi)
{
    const double r = VHEffectRandom().Generate();
    // The span is one wider than hi - lo, and the result is rounded to the nearest integer. For lo
    // 0 and hi 3, r = 0.2 gives 0.8 and returns 1; r = 0.9 gives 3.6, which rounds to 4 and is
    // folded back to 3 below.
    const float x = static_cast<float>((static_cast<double>(hi) + 1.0 - lo) * r + lo);
    const float rounded = std::nearbyint(x);
    // Also catches a value that is not a number. Converting such a float to a 32-bit long is
    // undefined, so the lowest long is returned instead.
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
        return -2147483647L - 1;
    const long result = static_cast<long>(rounded);
    return result == hi + 1 ? hi : result;
}

long GetEffectRandomLong(const long lo, const long hi)
{
    // Goes through the slot so that a replacement body also serves the callers in this file, such
    // as GetGraphicObject.
    return sRandomLongSlot->Get<VHEffectRandomLongFunction>()(lo, hi);
}

float GetEffectFogFactor(const GE3DPoint& point, const unsigned long fogMode)
{
    if (fogMode != 1)
        return 1.0f;
    GERasterizer* const rasterizer = gRasterizer;
    GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(gScreenIndex) : nullptr;
    // Without a rasterizer or screen state there are no fog distances, and the sprite keeps its
    // full weight.
    if (state == nullptr)
        return 1.0f;
    const auto& m = gU4E8F08.mWorldToCamera.m;
    // The second row of the world-to-camera matrix alone: fog depends on the distance along that
    // camera axis, not on the straight-line distance to the point.
    const float e = m[1][0] * point.x + m[1][1] * point.y + m[1][2] * point.z + m[1][3];
    if (e <= state->mFogStart)
        return 1.0f;
    if (e > state->mFogEnd)
        return 0.0f;
    // Falls linearly from 1 at the fog start. With start 50 and scale 0.02, e = 75 gives 1 - 25 x
    // 0.02 = 0.5. The scale is stored apart from the fog end, so the product may pass 1 before the
    // end is reached; the clamp keeps the weight from going negative.
    const float factor = 1.0f - (e - state->mFogStart) * state->mFogScale;
    return factor < 0.0f ? 0.0f : factor;
}

bool VHEffectSphereVisible(const GE3DPoint& c, const float r)
{
    return VHEffectSphereCuller().Visible(c, r);
}

// VHEffect.

VHEffect::VHEffect(VHUnit* const unit, VHGraphicEffect* const graphicEffect, const long effectType,
                   const bool keepUnit)
    : mUnit(unit), mGraphicEffect(graphicEffect), mEffectType(effectType),
      mKeepUnitOnReplace(keepUnit)
{
    ReferenceUnit(mUnit);
    if (mGraphicEffect != nullptr) {
        mGraphicEffect->Reference();
        // Calls the graphic effect directly: LoadMedia is virtual, and from this constructor a
        // derived override would not run. The load and the reference are paid back by
        // ReleaseResources or the destructor, whichever comes first.
        mGraphicEffect->Load(!gLoadingSavedGame.load());
    }
}

VHEffect::VHEffect(const long effectType) : mEffectType(effectType) {}

VHEffect::~VHEffect()
{
    if (mGraphicEffect != nullptr) {
        // Unload comes before Dereference, which may drop the last reference to the graphic
        // effect.
        mGraphicEffect->Unload();
        mGraphicEffect->Dereference();
        mGraphicEffect = nullptr;
    }
    // The cell list holds a plain pointer to this effect, which would dangle if it stayed there.
    LeaveRegion();
    ReleaseUnit(mUnit);
}

void VHEffect::Release()
{
    // The last release does not decrement: LastDereference runs with the count still at 1. The
    // caller must not touch the effect afterwards, as it may be deleted.
    if (GetReferenceCount() < 2)
        LastDereference();
    else
        Dereference();
}

void VHEffect::LastDereference()
{
    delete this;
}

void VHEffect::ClearLinks()
{
    mNext = nullptr;
    mPrevious = nullptr;
}

void VHEffect::Init()
{
    Reinit(false);
}

// Overwrites the pointers and the region without releasing or leaving anything. Call it only on an
// effect whose ReleaseResources has run, or the references leak and the old cell keeps its
// pointer. mEffectType, mRunQueue and mFlightSlot keep their values.
void VHEffect::Reinit(const bool keepUnit)
{
    mEffectID = 0;
    mPlayer = 0;
    mUnit = nullptr;
    mGraphicEffect = nullptr;
    ClearLinks();
    mRegionX = mRegionY = -1;
    mPlayerOnly = false;
    mSaved = true;
    mKeepUnitOnReplace = keepUnit;
    mSavedUnitID = kVHEffectNoUnit;
}

void VHEffect::Reinit(VHUnit* const unit, VHGraphicEffect* const graphicEffect, const bool keepUnit)
{
    // Must come first, since it nulls the unit and graphic effect set below.
    Reinit(keepUnit);
    mUnit = unit;
    ReferenceUnit(mUnit);
    mGraphicEffect = graphicEffect;
    if (mGraphicEffect != nullptr)
        mGraphicEffect->Reference();
    // Unlike in the constructor, the virtual call reaches a derived class's own LoadMedia.
    LoadMedia(!gLoadingSavedGame.load());
}

ESResult VHEffect::LoadMedia(const bool record)
{
    if (mGraphicEffect != nullptr)
        mGraphicEffect->Load(record);
    return keseOK;
}

ESResult VHEffect::UnloadMedia()
{
    if (mGraphicEffect != nullptr)
        mGraphicEffect->Unload();
    return keseOK;
}

ESResult VHEffect::ReplaceUnit(VHUnit* const oldUnit, VHUnit* const newUnit)
{
    // A null new unit changes nothing: the effect stays with its old unit and keeps the reference.
    if (mUnit != oldUnit || mKeepUnitOnReplace || newUnit == nullptr)
        return keseOK;
    ReleaseUnit(mUnit);
    mUnit = newUnit;
    ReferenceUnit(mUnit);
    return keseOK;
}

ESResult VHEffect::Queue(VHEffectQueue*)
{
    return mPlayerOnly && mPlayer != LocalPlayerIndex() ? kVHEffectNotQueued : keseOK;
}

ESResult VHEffect::ReleaseResources()
{
    UnloadMedia();
    if (mGraphicEffect != nullptr) {
        mGraphicEffect->Dereference();
        mGraphicEffect = nullptr;
    }
    // Before the region is reset to -1 below, because the cell list is found through mRegionX and
    // mRegionY.
    LeaveRegion();
    ReleaseUnit(mUnit);
    mRegionX = mRegionY = -1;
    ClearLinks();
    return keseOK;
}

void VHEffect::SetPlayerOnly(const bool playerOnly)
{
    mPlayerOnly = playerOnly;
    PlayerOnlyChanged();
}

// Searches the cell's list from the front and removes one entry, keeping the order of the others.
// The region numbers stay as they are, so EnterRegion would file the effect in the same cell
// again.
void VHEffect::LeaveRegion()
{
    std::vector<VHEffect*>* const list = CellList(mRegionX, mRegionY);
    if (list == nullptr)
        return;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (*it == this) {
            list->erase(it);
            return;
        }
    }
}

// Does not check for an entry already there: two calls in a row file the effect twice, while
// LeaveRegion takes out one.
void VHEffect::EnterRegion()
{
    if (std::vector<VHEffect*>* const list = CellList(mRegionX, mRegionY))
        list->push_back(this);
}

void VHEffect::MoveToRegion(const float x, const float y)
{
    VHEffectsTable* const table = EffectTable();
    const int64_t size = table != nullptr ? static_cast<int64_t>(table->mCellSize) : 0;
    // A place that is not a number or lies far beyond any map (a damaged saved record) has no
    // cell: its coordinates could not be turned into cell numbers.
    constexpr float kFarOff = 1.0e9f;
    const bool placed = x >= -kFarOff && x <= kFarOff && y >= -kFarOff && y <= kFarOff;
    // Tile number divided by cell size: with cells of 16 tiles, x = 37.8 gives 37 / 16 = 2.
    // Without a table the size is 0 and the cell becomes 0, which CellList then answers with null.
    const int64_t cx = !placed ? -1 : size > 0 ? static_cast<int64_t>(std::floor(x)) / size : 0;
    const int64_t cy = !placed ? -1 : size > 0 ? static_cast<int64_t>(std::floor(y)) / size : 0;
    // Most useful for a slowly moving effect: while it stays in its cell, no list is searched.
    if (cx == mRegionX && cy == mRegionY)
        return;
    // Needs the old region numbers, so it runs before they are overwritten.
    LeaveRegion();
    mRegionX = cx;
    mRegionY = cy;
    EnterRegion();
}

ESResult VHEffect::MoveToPoint(const GE3DPoint& point)
{
    MoveToRegion(point.x, point.y);
    return keseOK;
}

ESResult VHEffect::MoveToTransformation(const GETransformation& transformation)
{
    // The translation sits in the last column of the matrix.
    MoveToRegion(transformation.m[0][3], transformation.m[1][3]);
    return keseOK;
}

ESResult VHEffect::ElevationChanged(long, long, long, long)
{
    return keseOK;
}

const GE3DPoint& VHEffect::GetUnitLocation() const
{
    // Reset first, so an effect without a unit gets the origin rather than the point of the
    // previous call.
    sUnitLocation = GE3DPoint();
    if (mUnit == nullptr)
        return sUnitLocation;
    if (VHComplexUnit* const complex = mUnit->GetComplexUnit()) {
        complex->GetPosition(sUnitLocation);
        return sUnitLocation;
    }
    // The middle of the tile: tile (12, 7) gives (12.5, 7.5), at the tile's elevation or at 0
    // without a tile.
    sUnitLocation.x = static_cast<float>(mUnit->mTileX) + 0.5f;
    sUnitLocation.y = static_cast<float>(mUnit->mTileY) + 0.5f;
    sUnitLocation.z = mUnit->mTile != nullptr ? mUnit->mTile->mElevation : 0.0f;
    return sUnitLocation;
}

VHMedia* VHEffect::GetGraphicObject() const
{
    // The effects' own generator: how many effects a machine makes depends on its detail setting.
    return mGraphicEffect != nullptr ? mGraphicEffect->GetMedia(&GetEffectRandomLong) : nullptr;
}

ESResult VHEffect::Save(unsigned long, unsigned long, FSFile& file)
{
    // Load reads these fields back in the same order, so a change here needs the same change
    // there. An effect without a graphic effect writes -1, which Load answers with keseBadData.
    VHRecordWriter out(file);
    out.I32(mGraphicEffect != nullptr ? mGraphicEffect->mID : -1);
    out.I32(mRegionX);
    out.I32(mRegionY);
    out.U32(mUnit != nullptr ? static_cast<uint32_t>(mUnit->mUnitID) : kVHEffectNoUnit);
    out.U32(mEffectID);
    out.Bool(mKeepUnitOnReplace);
    return NotOpen(file, out.Result());
}

ESResult VHEffect::Load(unsigned long, unsigned long, FSFile& file)
{
    VHRecordReader in(file);
    const int32_t id = in.I32();
    if (!in.Ok())
        return in.Result();
    // A graphic effect the table does not hold makes the record unreadable.
    VHGraphicEffect* const graphicEffect =
        id >= 0 ? VHGraphicEffect::Get(static_cast<unsigned long>(id)) : nullptr;
    if (graphicEffect == nullptr)
        return keseBadData;
    if (mGraphicEffect != nullptr) {
        mGraphicEffect->Unload();
        mGraphicEffect->Dereference();
    }
    mGraphicEffect = graphicEffect;
    mGraphicEffect->Reference();
    // Not recorded, as in the constructors while a saved game is being loaded.
    LoadMedia(false);
    mRegionX = in.I32();
    mRegionY = in.I32();
    // Kept as an id for now; mUnit is left alone until RepairPointers looks the unit up.
    mSavedUnitID = in.U32();
    mEffectID = in.U32();
    mKeepUnitOnReplace = in.Bool();
    // The fields after the graphic effect are read without checks in between, so they mean
    // something only when this result is keseOK.
    return in.Result();
}

// Call it once per Load: a second call finds no saved id but would file the effect in its cell
// again.
ESResult VHEffect::RepairPointers()
{
    ESResult result = keseOK;
    if (mSavedUnitID != kVHEffectNoUnit) {
        ReleaseUnit(mUnit);
        RTSUnit* const unit = gWorld != nullptr ? gWorld->GetUnit(mSavedUnitID) : nullptr;
        mUnit = static_cast<VHUnit*>(unit);
        if (mUnit != nullptr)
            mUnit->Reference();
        else
            result = kVHEffectFinished;
    }
    mSavedUnitID = kVHEffectNoUnit;
    // Done even when the unit is gone, so an effect that returns kVHEffectFinished is in its
    // cell's list until it is released.
    EnterRegion();
    return result;
}

// VHEffect2D.

VHEffect2D::VHEffect2D(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                       const long effectType, const bool keepUnit, GEModel* const model)
    : VHEffect(unit, graphicEffect, effectType, keepUnit)
{
    // The model is optional here, whereas Reinit takes it as given and a null leaves the effect
    // without one.
    TakeModel(model != nullptr ? model : gEffect2DModel);
}

VHEffect2D::VHEffect2D(const long effectType, GEModel* const model) : VHEffect(effectType)
{
    TakeModel(model != nullptr ? model : gEffect2DModel);
}

VHEffect2D::~VHEffect2D()
{
    // Runs before the base destructor lets the graphic effect go. After ReleaseResources it finds
    // no parts and no model and does nothing.
    ReleaseParts();
}

void VHEffect2D::TakeModel(GEModel* const model)
{
    mModel = model;
    if (mModel != nullptr)
        mModel->Reference();
}

void VHEffect2D::ReleaseParts()
{
    for (VHEffect2DPart& part : mParts) {
        // Pays back the LoadMedia made for the part, as in Load.
        if (part.mGraphicObject != nullptr)
            part.mGraphicObject->UnloadMedia();
    }
    mParts.clear();
    if (mModel != nullptr)
        mModel->Dereference();
    mModel = nullptr;
}

ESResult VHEffect2D::ReleaseResources()
{
    // Parts go first: their graphic objects come from the graphic effect, which the base call
    // releases.
    ReleaseParts();
    return VHEffect::ReleaseResources();
}

void VHEffect2D::Clear()
{
    mParts.clear();
    mPosition = GE3DPoint();
    mRadius = 0.0f;
    mModel = nullptr;
}

void VHEffect2D::Reinit(GEModel* const model, const bool keepUnit)
{
    VHEffect::Reinit(keepUnit);
    // Clear drops the model pointer without a Dereference, so it must come before TakeModel and
    // after the old model was released.
    Clear();
    TakeModel(model);
}

void VHEffect2D::Reinit(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                        GEModel* const model, const bool keepUnit)
{
    VHEffect::Reinit(unit, graphicEffect, keepUnit);
    Clear();
    TakeModel(model);
}

ESResult VHEffect2D::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect::Queue(queues);
    if (base != keseOK)
        return base;
    VHTile* const tile = TileAt(mPosition);
    // Applies to the free camera too, which lifts just the seen-by-player test below.
    if (tile == nullptr)
        return kVHEffectNotQueued;
    if (!gFreeCamera && !tile->IsSeenBy(LocalPlayer()))
        return kVHEffectNotQueued;
    return VHEffectSphereVisible(mPosition, mRadius) ? keseOK : kVHEffectNotQueued;
}

ESResult VHEffect2D::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    WritePoint(out, mPosition);
    out.Float(mRadius);
    // The count leads the parts so that Load knows how many to read. The drawn frame and the
    // graphic object are not written.
    out.I32(static_cast<int64_t>(mParts.size()));
    for (const VHEffect2DPart& part : mParts) {
        WritePoint(out, part.mPosition);
        out.U32(static_cast<uint64_t>(part.mTagPoint));
        out.U32(static_cast<uint64_t>(part.mFrame));
        out.Float(part.mFrameTime);
        out.Bool(part.mDone);
    }
    return out.Result();
}

ESResult VHEffect2D::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    mPosition = ReadPoint(in);
    mRadius = in.Float();
    // Six values of four bytes (three coordinates, tag point, frame, frame time) and one byte for
    // the flag: 6 x 4 + 1 = 25. It must follow the fields Save writes per part.
    constexpr uint64_t kPartBytes = 25;
    const uint32_t count = in.SignedCount(kPartBytes);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        VHEffect2DPart part;
        part.mPosition = ReadPoint(in);
        part.mTagPoint = in.U32();
        part.mFrame = in.U32();
        part.mFrameTime = in.Float();
        part.mDone = in.Bool();
        // A part cut short is dropped before any media is loaded for it.
        if (!in.Ok())
            break;
        // Picked anew through the random function, so a graphic effect with several objects may
        // show another one than when it was saved.
        part.mGraphicObject = GetGraphicObject();
        if (part.mGraphicObject != nullptr) {
            const long loaded = part.mGraphicObject->LoadMedia();
            // Leaves before the part is stored, so ReleaseParts will not unload media that failed
            // to load.
            if (loaded != keseOK)
                return static_cast<ESResult>(loaded);
        }
        // Appended to what is there, so Load expects an effect without parts. From here on
        // ReleaseParts owes the part's UnloadMedia.
        mParts.push_back(part);
    }
    return in.Result();
}

// VHEffect3D.

VHEffect3D::VHEffect3D(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                       const long effectType, const bool keepUnit)
    : VHEffect(unit, graphicEffect, effectType, keepUnit)
{}

VHEffect3D::VHEffect3D(const long effectType) : VHEffect(effectType) {}

void VHEffect3D::InitTransformation()
{
    mTransformation.MakeIdentity();
    mRadius = 0.0f;
}

void VHEffect3D::Reinit()
{
    VHEffect::Reinit(false);
    // The base reset does not know the transformation, so a recycled effect would otherwise start
    // where its last use ended.
    InitTransformation();
}

void VHEffect3D::Reinit(VHUnit* const unit, VHGraphicEffect* const graphicEffect)
{
    VHEffect::Reinit(unit, graphicEffect, false);
    InitTransformation();
}

// Virtual, so a derived effect can set its own rule for which tiles show it; Queue asks through
// it.
bool VHEffect3D::IsTileVisible(VHTile* const tile)
{
    return tile != nullptr && tile->IsSeenBy(LocalPlayer());
}

ESResult VHEffect3D::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect::Queue(queues);
    if (base != keseOK)
        return base;
    // The tile and the sphere are both tested at the translation, so mRadius must reach the whole
    // model from there.
    const GE3DPoint centre = mTransformation.GetPosition();
    VHTile* const tile = TileAt(centre);
    if (tile == nullptr)
        return kVHEffectNotQueued;
    if (!gFreeCamera && !IsTileVisible(tile))
        return kVHEffectNotQueued;
    return VHEffectSphereVisible(centre, mRadius) ? keseOK : kVHEffectNotQueued;
}

ESResult VHEffect3D::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect::Save(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordWriter out(file);
    // Sixteen floats row by row, then the radius; Load reads them in the same order.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.Float(mTransformation.m[row][column]);
    out.Float(mRadius);
    return NotOpen(file, out.Result());
}

ESResult VHEffect3D::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    const ESResult base = VHEffect::Load(major, minor, file);
    if (base != keseOK)
        return base;
    VHRecordReader in(file);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            mTransformation.m[row][column] = in.Float();
    // Read even if the matrix was cut short; the result returned below tells whether the values
    // can be used.
    mRadius = in.Float();
    return in.Result();
}
