/*
 * Holds a player's memory of a unit, in a plain kind that asks the unit itself for its looks and a
 * complex kind that keeps a snapshot taken when the memory was made. Initialize takes a reference
 * to the unit and loads a model, and Clear gives both back, so the two must stay in balance.
 * Loading a game takes two steps: Load reads ids and numbers only, and RepairPointers later looks
 * up the unit, player and model, then puts the memory on its tiles or hands it back to the
 * manager.
 */
#include "VHDoppelganger.h"

#include "FSFile.h"
#include "GETerrainMesh.h"
#include "RTSTileChanges.h"
#include "VHComplexUnit.h"
#include "VHDoppelgangerManager.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHMedia.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUUConversion.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// Accepts null, so callers can pass on a model lookup that found nothing.
void LoadModel(VHGraphicObject* model)
{
    if (model != nullptr)
        model->LoadMedia();
}

void UnloadModel(VHGraphicObject* model)
{
    if (model != nullptr)
        model->UnloadMedia();
}

// The position of a graphic object in the media table (its saved id), -1 when it is not listed.
int32_t MediaID(const VHGraphicObject* model)
{
    // A linear search through the table, made for each complex record saved.
    if (model == nullptr)
        return -1;
    for (size_t i = 0; i < gMediaTable.size(); ++i) {
        if (gMediaTable[i] == model)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The last frame a record of the model may show in an animation slot.
uint64_t ClampFrame(const VHGraphicObject* model, int64_t animation, uint64_t frame)
{
    // With 10 frames in the slot, frame 12 becomes 9; a slot without frames gives 0. For a missing
    // model or a slot out of range there is no count to go by, and the frame comes back unchanged.
    if (model == nullptr || animation < 0 || animation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return frame;
    const int64_t count = model->mFrameCount[animation];
    if (count < 1)
        return 0;
    return frame > static_cast<uint64_t>(count - 1) ? static_cast<uint64_t>(count - 1) : frame;
}

} // namespace

bool VHIsLandTerrain(long terrainType)
{
    return terrainType != kRTSTerrainDeepWater && terrainType != 9 &&
           terrainType != kRTSTerrainShallowWater && terrainType != kRTSTerrainSpace;
}

// ---- the plain kind ----

VHDoppelganger::~VHDoppelganger()
{
    // For a complex memory this is a second pass after its own destructor has cleared it; the unit
    // pointer is null by then, so nothing is released twice.
    VHDoppelganger::Clear();
}

// The graphic depends on the player who owns the unit, through that player's version of the class,
// and not on mPlayer, the player given to Initialize.
VHGraphicObject* VHDoppelganger::GetModel() const
{
    if (mUnit == nullptr)
        return nullptr;
    const VHUnitClassUpgrade* const upgrade =
        VHGetPlayerUnitClass(mUnit->mPlayer, mUnit->GetUnitClass());
    return upgrade != nullptr ? upgrade->mGraphic : nullptr;
}

void VHDoppelganger::GetTransformation(GETransformation& transformation) const
{
    // A complex unit has a full transformation of its own; for other units one is made from the
    // position alone, without rotation.
    const VHComplexUnit* const complex = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr;
    if (complex != nullptr) {
        transformation = complex->mPhysicalModel.mTransformation;
        return;
    }
    transformation.MakeIdentity();
    if (mUnit != nullptr) {
        GE3DPoint position;
        mUnit->GetPosition(position);
        transformation.SetPosition(position);
    }
}

float VHDoppelganger::GetScale() const
{
    const VHUnitClass* const unitClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    return unitClass != nullptr ? unitClass->mScale : 0.0f;
}

int64_t VHDoppelganger::GetHitPoints() const
{
    return mUnit != nullptr ? mUnit->mHitPoints : 0;
}

VHPlayer* VHDoppelganger::GetPlayer() const
{
    return mUnit != nullptr ? mUnit->mPlayer : nullptr;
}

bool VHDoppelganger::GetIsValid() const
{
    return mUnit != nullptr && mUnit->mIsValid;
}

uint32_t VHDoppelganger::GetUnitID() const
{
    // The value for no unit is the same one Clear puts into mSavedUnitID.
    return mUnit != nullptr ? static_cast<uint32_t>(mUnit->mUnitID) : 0xFFFFFFFFu;
}

// Shared by the Initialize and repair paths. It overwrites mUnit without releasing it, so the
// memory must not hold a unit when this is called. The reference taken here is the one Clear
// releases.
void VHDoppelganger::TakeUnit(VHUnit* unit, VHPlayer* player, RTSTile* tile)
{
    // A memory's look changes: kept frames drawn from the tiles are made again.
    RTSNoteTileChange();
    mUnit = unit;
    mPlayer = player;
    if (unit != nullptr)
        unit->Reference();
    mTile = tile;
}

void VHDoppelganger::Initialize(VHUnit* unit, VHPlayer* player, RTSTile* tile)
{
    TakeUnit(unit, player, tile);
    LoadModel(GetModel());
}

void VHDoppelganger::Initialize(VHDoppelganger* other, VHPlayer* player, RTSTile* tile)
{
    (void)tile;
    // The tile is the one of the memory being copied; the argument is not used. The copy takes its
    // own unit reference and model load, so either memory can be cleared first.
    TakeUnit(other->mUnit, player, other->mTile);
    LoadModel(GetModel());
}

void VHDoppelganger::Clear()
{
    RTSNoteTileChange();
    if (mUnit != nullptr) {
        // The plain kind finds its model through the unit, so it must be unloaded before mUnit is
        // emptied. The complex kind loaded the model in its snapshot instead and unloads that
        // itself.
        if (!IsComplex())
            UnloadModel(GetModel());
        VHUnit* const unit = mUnit;
        // Emptied before the release, so that nothing set off by Release can reach the unit
        // through this memory.
        mUnit = nullptr;
        unit->Release();
    }
    mTile = nullptr;
    mPlayer = nullptr;
    mSavedUnitID = 0xFFFFFFFFu;
    mSavedPlayerIndex = 0;
}

// The kind flag is written first, but Load begins with the unit id: whoever reads the record must
// take the flag first, to know which kind to create. A missing player is written as 0.
ESResult VHDoppelganger::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    (void)major;
    (void)minor;
    ESResult result = file.Write(IsComplex());
    const unsigned int id = GetUnitID();
    const unsigned int player =
        mPlayer != nullptr ? static_cast<unsigned int>(mPlayer->mPlayerNumber) : 0u;
    if (result == keseOK)
        result = file.Write(id);
    if (result == keseOK)
        result = file.Write(player);
    return result;
}

ESResult VHDoppelganger::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    (void)major;
    (void)minor;
    unsigned int id = 0;
    unsigned int player = 0;
    ESResult result = file.Read(id);
    if (result == keseOK)
        result = file.Read(player);
    // Only the ids are kept here. The unit and player pointers stay as they are until
    // RepairPointers runs, which needs the world's units to be in place.
    mSavedUnitID = id;
    mSavedPlayerIndex = player;
    return result;
}

bool VHDoppelganger::RepairUnitAndPlayer()
{
    VHUnit* unit = nullptr;
    VHPlayer* player = nullptr;
    if (gWorld != nullptr) {
        unit = static_cast<VHUnit*>(gWorld->GetUnit(mSavedUnitID));
        // A player index outside the world's slots comes from a damaged file: no player.
        if (mSavedPlayerIndex < static_cast<uint32_t>(kRTSWorldPlayerSlots))
            player = gWorld->GetPlayer(static_cast<long>(mSavedPlayerIndex));
    }
    // Taken even if just one of the two was found, so that a unit that exists is referenced and
    // Clear can release it.
    TakeUnit(unit, player, mTile);
    return unit != nullptr && player != nullptr;
}

ESResult VHDoppelganger::RepairPointers(unsigned long major, unsigned long minor)
{
    (void)major;
    (void)minor;
    const bool found = RepairUnitAndPlayer();
    // The model is loaded whenever the unit exists, so that Clear balances it.
    LoadModel(GetModel());
    if (!found || gDoppelgangerManager == nullptr) {
        // A memory without its unit or player is dropped, and the load still counts as a success.
        // Nothing may touch this object after Free.
        if (gDoppelgangerManager != nullptr)
            gDoppelgangerManager->Free(this);
        return keseOK;
    }
    if (mTile != nullptr)
        static_cast<VHTile*>(mTile)->AddDoppelganger(this);
    return keseOK;
}

// ---- the complex kind ----

VHComplexDoppelganger::~VHComplexDoppelganger()
{
    VHComplexDoppelganger::Clear();
}

// Puts the snapshot back to its empty state, except for mTransformation, which keeps its last
// value. It does not unload the model, so that must happen beforehand.
void VHComplexDoppelganger::ClearSnapshot()
{
    RTSNoteTileChange();
    mModel = nullptr;
    mAnimation = 0;
    mScale = 0.0f;
    mHitPoints = 0;
    mTileX = kVHDoppelgangerNoTile;
    mTileY = kVHDoppelgangerNoTile;
    mFrame = 0;
    mIsFoundation = false;
    mSavedMediaID = -1;
}

// The model is held by pointer in the snapshot and so can still be unloaded after the unit is
// gone. ClearSnapshot then empties the pointer, which makes a repeated Clear harmless.
void VHComplexDoppelganger::Clear()
{
    VHDoppelganger::Clear();
    UnloadModel(mModel);
    ClearSnapshot();
}

void VHComplexDoppelganger::GetTransformation(GETransformation& transformation) const
{
    transformation = mTransformation;
}

int64_t VHComplexDoppelganger::GetHitPoints() const
{
    // The stored number also carries the built flag in one of its bits, which has to be masked
    // out: a finished unit remembered with 100 hit points gives 100.
    return static_cast<int64_t>(mHitPoints & ~kVHDoppelgangerBuiltBit);
}

// Copies the unit's looks as they are now, so that later changes to the unit don't show in the
// memory. Unlike the plain kind, this one needs a unit that is not null.
void VHComplexDoppelganger::Initialize(VHUnit* unit, VHPlayer* player, RTSTile* tile)
{
    RTSNoteTileChange();
    TakeUnit(unit, player, tile);
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    const bool resource = unitClass != nullptr && unitClass->mCategory == kVHCategoryResource;
    // For a resource the amount left stands in for the hit points, and it counts as built from the
    // start.
    mHitPoints = resource ? static_cast<uint32_t>(unit->mResourceAmount) | kVHDoppelgangerBuiltBit
                          : static_cast<uint32_t>(unit->mHitPoints);
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex != nullptr) {
        // A foundation is remembered with the graphic of its class for the owning player, and
        // mIsFoundation tells the two cases apart later.
        mModel = complex->IsFoundation()
                     ? VHGetPlayerClassGraphic(unit->mPlayer, unit->GetUnitClass())
                     : complex->GetGraphicObject();
        mFrame = complex->mPhysicalModel.mFrame;
        mScale = complex->mPhysicalModel.mScale;
        mTransformation = complex->mPhysicalModel.mTransformation;
        mAnimation = complex->mAnimation;
        if (complex->mIsComplete)
            mHitPoints |= kVHDoppelgangerBuiltBit;
        mIsFoundation = complex->IsFoundation();
    } else {
        const VHUnitClassUpgrade* const upgrade =
            VHGetPlayerUnitClass(unit->mPlayer, unit->GetUnitClass());
        mModel = upgrade != nullptr ? upgrade->mGraphic : nullptr;
        mFrame = 0;
        mAnimation = 0;
        mScale = unitClass != nullptr ? unitClass->mScale : 0.0f;
        mHitPoints |= kVHDoppelgangerBuiltBit;
        mIsFoundation = false;
        // The centre of the footprint, on the ground.
        const float half =
            unitClass != nullptr ? static_cast<float>(unitClass->mTileSize) / 2.0f : 0.0f;
        // With its corner on tile 10 and a size of 3 tiles, the centre lies at 10 + 1.5 = 11.5.
        const float x = static_cast<float>(unit->mTileX) + half;
        const float y = static_cast<float>(unit->mTileY) + half;
        const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        const float z = map != nullptr ? map->mTerrainMesh.GetMeshZ(x, y) : 0.0f;
        mTransformation.MakeIdentity();
        mTransformation.SetPosition(GE3DPoint(x, y, z));
    }
    mTileX = unit->mTileX;
    mTileY = unit->mTileY;
    // Loads the very model kept in mModel, which is also the one Clear unloads, even if the unit
    // has changed its graphic in the meantime.
    LoadModel(mModel);
}

void VHComplexDoppelganger::Initialize(VHDoppelganger* other, VHPlayer* player, RTSTile* tile)
{
    RTSNoteTileChange();
    (void)tile;
    TakeUnit(other->mUnit, player, other->mTile);
    VHComplexDoppelganger* const source = other->GetComplexDoppelganger();
    // A plain memory has no snapshot to copy, so only its unit, the player and its tile are taken
    // over.
    if (source == nullptr)
        return;
    mModel = source->mModel;
    mFrame = source->mFrame;
    mAnimation = source->mAnimation;
    mHitPoints = source->mHitPoints;
    mScale = source->mScale;
    mTransformation = source->mTransformation;
    mTileX = source->mTileX;
    mTileY = source->mTileY;
    mIsFoundation = source->mIsFoundation;
    LoadModel(mModel);
}

ESResult VHComplexDoppelganger::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHDoppelganger::Save(major, minor, file);
    if (result == keseOK)
        result = mTransformation.Save(file);
    // The model is saved as its place in the media table, so the table must have the same order
    // when the game is loaded. A memory without a model saves -1.
    const int media = MediaID(mModel);
    const int hitPoints = static_cast<int>(mHitPoints);
    const unsigned int frame = static_cast<unsigned int>(mFrame);
    const unsigned int animation = static_cast<unsigned int>(mAnimation);
    const int tileX = static_cast<int>(mTileX);
    const int tileY = static_cast<int>(mTileY);
    if (result == keseOK)
        result = file.Write(media);
    if (result == keseOK)
        result = file.Write(hitPoints);
    if (result == keseOK)
        result = file.Write(frame);
    if (result == keseOK)
        result = file.Write(animation);
    if (result == keseOK)
        result = file.Write(mScale);
    if (result == keseOK)
        result = file.Write(tileX);
    if (result == keseOK)
        result = file.Write(tileY);
    if (result == keseOK)
        result = file.Write(mIsFoundation);
    return result;
}

// The reads follow the order of the writes in Save, and a change to one needs the same change in
// the other. The locals start with defaults, so after a failed read the fields still get defined
// values.
ESResult VHComplexDoppelganger::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHDoppelganger::Load(major, minor, file);
    if (result == keseOK)
        result = mTransformation.Load(file);
    int media = -1;
    int hitPoints = 0;
    unsigned int frame = 0;
    unsigned int animation = 0;
    int tileX = 0;
    int tileY = 0;
    bool foundation = false;
    if (result == keseOK)
        result = file.Read(media);
    if (result == keseOK)
        result = file.Read(hitPoints);
    if (result == keseOK)
        result = file.Read(frame);
    if (result == keseOK)
        result = file.Read(animation);
    if (result == keseOK)
        result = file.Read(mScale);
    if (result == keseOK)
        result = file.Read(tileX);
    if (result == keseOK)
        result = file.Read(tileY);
    // Records before minor version 230 of major 0 have no foundation flag.
    if (result == keseOK && (major != 0 || minor > 229))
        result = file.Read(foundation);
    // Just the table position is kept; mModel is not set until RepairPointers has found and loaded
    // the model.
    mSavedMediaID = media;
    // The built flag was saved within this number and comes back with it.
    mHitPoints = static_cast<uint32_t>(hitPoints);
    mFrame = frame;
    mAnimation = animation;
    mTileX = tileX;
    mTileY = tileY;
    mIsFoundation = foundation;
    return result;
}

ESResult VHComplexDoppelganger::RepairPointers(unsigned long major, unsigned long minor)
{
    (void)major;
    (void)minor;
    const int32_t media = mSavedMediaID;
    mSavedMediaID = -1;
    const bool found = RepairUnitAndPlayer();
    VHGraphicObject* model =
        media >= 0 ? dynamic_cast<VHGraphicObject*>(VHMedia::Get(static_cast<unsigned long>(media)))
                   : nullptr;
    // A model that loads only in part still counts its user, which is given back at once.
    if (found && model != nullptr && model->LoadMedia() != 0) {
        model->UnloadMedia();
        model = nullptr;
    }
    // A memory saved without a model (its unit had none to draw) stays without one, as it stood
    // in the saving game; only a saved model that is gone drops it.
    if (!found || (media >= 0 && model == nullptr) || gDoppelgangerManager == nullptr) {
        UnloadModel(model);
        if (gDoppelgangerManager != nullptr)
            gDoppelgangerManager->Free(this);
        return keseOK;
    }
    mModel = model;
    // The saved frame may lie past the end if the model now has fewer frames in this slot.
    mFrame = ClampFrame(model, mAnimation, mFrame);
    const VHUnitClass* const unitClass = mUnit->GetUnitClass();
    const bool airport = unitClass != nullptr && unitClass->mUnitType == kVHUnitTypeAirport;
    // The tiles are found from the saved tile position, whereas the plain kind joins the single
    // tile in mTile.
    gDoppelgangerManager->AddToTiles(this, static_cast<long>(mTileX), static_cast<long>(mTileY),
                                     airport);
    return keseOK;
}
