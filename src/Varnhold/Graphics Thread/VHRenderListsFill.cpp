// The once-per-frame fill of the render lists: the visible tiles' units, trees, remembered units
// and placement previews become render records, sorted into the lists the units, ground-shadow and
// terrain layers draw from; every drawn unit is registered with the unit picker; range rings,
// the music intensity and the ambient counts come from the same walk. Everything here reads the
// world (under its read lock) and never changes it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETerrainMesh.h"
#include "GEWindow.h"
#include "RTSTile.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "UMFastMath.h"
#include "UPrefetch.h"
#include "VHAmbientSoundManager.h"
#include "VHComplexUnit.h"
#include "VHDoppelganger.h"
#include "VHGhostUnit.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHMouse.h"
#include "VHModOverridables.h"
#include "VHMusicManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHRenderChanges.h"
#include "VHRenderLists.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHRendererHost.h"
#include "VHSelectedGroup.h"
#include "VHTile.h"
#include "VHTreeCache.h"
#include "VHUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitPicker.h"
#include "VHUnitRenderState.h"
#include "VHWorld.h"

std::vector<VHRenderLine> gU529050;
VHRenderUnit* gU529044 = nullptr;
UWideString gU529030;
std::vector<unsigned long> gU4E9230;
uint32_t sSwayClock = 0;
uint64_t sL52908C = 0;
uint64_t sU529090 = 0;
float gSpaceStationHeight = 0.0f;
float gSpaceTurretHeight = 0.0f;

namespace {

typedef bool (*VHOpacityFunction)(VHUnit*, float&);

VHModOverridable* const sGetUnitOpacitySlot =
    gVHModOverridables.Add("VHRenderObject::GetUnitOpacity", kVHOverridablePresentation,
                           &VHRenderObject::GetUnitOpacityBody);

constexpr float kBillboardTurn = 0.7853981852531433f;
constexpr uint32_t kSwayInterval = 34;
constexpr int64_t kNeverDrawnType = 223;
constexpr int64_t kGateCategory = 25;
constexpr int64_t kDeadState = 6003;
constexpr int64_t kDecayingState = 6002;
constexpr long kSpaceTurretType = 770;
constexpr long kSpaceStationType = 799;
constexpr float kHiddenOpacity = 0.35f;
constexpr float kTintAmount = 0.6f;
constexpr float kGhostLift = 0.001f;
constexpr long kRangeRingKind = 2;
constexpr unsigned long kRingPoints = 50;
constexpr float kRingWidthAngle = 1.4451326f;
constexpr long kShadowReach = 24;
constexpr unsigned long kShadowCapability = 259;
// A cloaked unit is seen at this level of the way from invisible to solid.
constexpr float kCloakLevel = 0.6f;

// Assigning the empty text keeps a record's text buffer.
const UWideString sNoLabel;
uint32_t sSwayTime = 0;
bool sSwayTimeSet = false;

VHMap* Map()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

int64_t OwnerIndex(const VHUnit* unit)
{
    return unit->mPlayer != nullptr ? unit->mPlayer->mPlayerNumber : 0;
}

// What the renderer reads of a class.
bool IsTreeClass(const VHUnitClass* c)
{
    return c != nullptr && c->mIsComplex == 0 && c->mResourceType == 3;
}

bool MayHideUnits(VHUnitClass* c)
{
    return c != nullptr && c->IsLandBuilding();
}

bool ShowsRangeRing(const VHUnitClass* c)
{
    return c != nullptr && c->mRange > 0.0f && c->mMaxVelocity == 0.0f;
}

long Footprint(const VHUnitClass* c)
{
    return c != nullptr && c->mTileSize > 0 ? static_cast<long>(c->mTileSize) : 1;
}

// The render state the fill reads of a complex unit: the unit's own block while it is current
// (the world has not been written to since it was written), else one taken from the unit's fields,
// kept for the rest of the fill while the same unit asks again. Outside a fill every question is
// answered from the unit's fields.
class RenderStates
{
public:
    void Begin()
    {
        mStamp = gWorld != nullptr ? VHCurrentRenderStamp(*gWorld) : kVHRenderStateNever;
        mLiveUnit = nullptr;
        mLiveReads = 0;
        mActive = true;
    }
    void End()
    {
        mActive = false;
        mLiveUnit = nullptr;
    }
    // The reference is good until the next question about another unit.
    const VHUnitRenderState& Of(const VHComplexUnit* const unit)
    {
        if (mActive && mStamp != kVHRenderStateNever && unit->mRenderState.mStamp == mStamp)
            return unit->mRenderState;
        if (!mActive || unit != mLiveUnit) {
            VHCaptureRenderState(*unit, kVHRenderStateNever, mLive);
            mLiveUnit = mActive ? unit : nullptr;
            mLiveReads += mActive ? 1 : 0;
        }
        return mLive;
    }
    // How many units of this fill were read from their own fields.
    unsigned long LiveReads() const { return mLiveReads; }

private:
    unsigned long mLiveReads = 0;
    VHUnitRenderState mLive;
    const VHComplexUnit* mLiveUnit = nullptr;
    uint64_t mStamp = kVHRenderStateNever;
    bool mActive = false;
};
RenderStates sRenderStates;

int64_t StateKind(const VHUnit* unit)
{
    const VHComplexUnit* const complex = unit->GetComplexUnit();
    return complex != nullptr ? sRenderStates.Of(complex).mStateKind : 0;
}

bool IsLocal(const VHUnit* unit)
{
    return gWorld != nullptr && OwnerIndex(unit) == static_cast<int64_t>(gWorld->mLocalPlayer);
}

bool IsEnemyOfLocal(const VHPlayer* player)
{
    VHPlayer* const local = LocalPlayer();
    return player != nullptr && local != nullptr && player->IsEnemyOf(local);
}

float TerrainHeight(const float x, const float y)
{
    VHMap* const map = Map();
    if (map == nullptr)
        return 0.0f;
    GE3DPoint ground;
    map->GetGroundPoint(GE3DPoint(x, y, 0.0f), ground);
    return ground.z;
}

VHGraphicObject* ClassGraphic(const VHUnit* unit)
{
    if (unit->GetComplexUnit() != nullptr)
        return sRenderStates.Of(unit->GetComplexUnit()).mGraphic;
    if (unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mGraphic != nullptr)
        return unit->mPlayerUnitClass->mGraphic;
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mGraphic : nullptr;
}

long Variant(const VHUnit* unit)
{
    const VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr)
        return 0;
    const int64_t animation = sRenderStates.Of(complex).mAnimation;
    return animation >= 0 && animation < static_cast<int64_t>(kVHGraphicSlotCount)
               ? static_cast<long>(animation)
               : 0;
}

GEModel* ModelOf(const VHGraphicObject* graphic, const long variant)
{
    if (graphic == nullptr)
        return nullptr;
    GEModel* const model = graphic->mModels[variant];
    return model != nullptr ? model : graphic->mMainModel;
}

GETexture* TextureOf(const VHGraphicObject* graphic, const long variant)
{
    if (graphic == nullptr)
        return nullptr;
    GETexture* const texture = graphic->mTextures[variant];
    return texture != nullptr ? texture : graphic->mMainTexture;
}

// The media the frame's records use: each holds one use from its first record of the frame to
// the next frame's recycling, so that a forest of one graphic object takes one use, not one per
// tree.
std::vector<VHMedia*> sFrameMedia;

void LoadMedia(VHMedia* media)
{
    if (media == nullptr)
        return;
    if (!sFrameMedia.empty() && sFrameMedia.back() == media)
        return;
    if (std::find(sFrameMedia.begin(), sFrameMedia.end(), media) != sFrameMedia.end())
        return;
    sFrameMedia.push_back(media);
    media->LoadMedia();
}

// The frame's tree records that sway, with their units' ids: a kept frame brings their blends to
// the sway clock.
std::vector<std::pair<VHRenderShadow*, uint64_t>> sSwayingObjects;

void UnloadFrameMedia()
{
    for (VHMedia* const media : sFrameMedia)
        media->UnloadMedia();
    sFrameMedia.clear();
}

GETransformation YawAt(const float yaw, const GE3DPoint& position)
{
    GETransformation t;
    t.MakeIdentity();
    t.Revolve(yaw, 0.0f, 0.0f);
    t.SetPosition(position);
    return t;
}

// Whether a model placed so may be seen in the frame's view.
bool ModelInView(GEModel* model, const GETransformation& placement, const float scale)
{
    if (model == nullptr)
        return false;
    GEPhysicalModel physical(model, placement, scale);
    return physical.Intersects(gU4E8F08, gOrthographicView);
}

// The tree record of a tree-like unit (null off the map).
VHTreeRecord* TreeRecord(const VHUnit* unit, const long x, const long y)
{
    VHMap* const map = Map();
    if (map == nullptr)
        return nullptr;
    const float f = static_cast<float>(Footprint(unit->mUnitClass));
    return sTrees.GetRecord(&map->mTerrainMesh, map->mTerrainMesh.mChangeCount.load(),
                            static_cast<long>(map->mGridSize), unit, x, y, [x, y, f]() {
                                return TerrainHeight(static_cast<float>(x) + f / 2.0f,
                                                     static_cast<float>(y) + f / 2.0f);
                            });
}

// The jittered place of a tree-like unit on its tile, kept in the tile's tree record while the
// unit id and footprint it was worked out for stay (the record's height is the tile's for as long
// as the record lives).
GE3DPoint TreePoint(const VHUnit* unit, const long x, const long y, VHTreeRecord* record)
{
    const long footprint = Footprint(unit->mUnitClass);
    if (record != nullptr && record->mPointValid && record->mPointUnitID == unit->mUnitID &&
        record->mPointFootprint == footprint)
        return record->mPoint;
    float px = 0.0f;
    float py = 0.0f;
    VHTreePosition(x, y, footprint, unit->mUnitID, px, py);
    const float z = record != nullptr ? record->mHeight : TerrainHeight(px, py);
    const GE3DPoint point(px, py, z);
    if (record != nullptr) {
        record->mPointValid = true;
        record->mPointUnitID = unit->mUnitID;
        record->mPointFootprint = footprint;
        record->mPoint = point;
    }
    return point;
}

// The drawn scale of a tree-like unit, kept in the tile's tree record while the unit id and the
// class scale it was worked out for stay.
float TreeScale(const VHUnit* unit, const VHUnitClass* c, VHTreeRecord* record)
{
    if (record != nullptr && record->mScaleValid && record->mScaleUnitID == unit->mUnitID &&
        record->mClassScale == c->mScale)
        return record->mScale;
    const float scale = VHTreeScale(c->mScale, unit->mUnitID);
    if (record != nullptr) {
        record->mScaleValid = true;
        record->mScaleUnitID = unit->mUnitID;
        record->mClassScale = c->mScale;
        record->mScale = scale;
    }
    return scale;
}

// Whether the local player sees a tile now, asked once per tile however many units stand on it
// while a fill runs (nothing the fill reads changes during it); outside a fill every question is
// answered afresh.
class SeenTiles
{
public:
    void Begin()
    {
        mActive = true;
        mTile = nullptr;
    }
    // While a kept frame's records are made again: every tile asked about is one a drawn unit of
    // the frame stands on, which was seen then, and any change of sight since fills the frame
    // afresh instead.
    void BeginKnownSeen()
    {
        Begin();
        mKnownSeen = true;
    }
    void End()
    {
        mActive = false;
        mKnownSeen = false;
    }
    bool IsSeen(const VHTile* const tile)
    {
        if (mKnownSeen)
            return true;
        if (!mActive)
            return tile->IsSeenBy(LocalPlayer());
        if (tile != mTile) {
            mTile = tile;
            mSeen = tile->IsSeenBy(LocalPlayer());
        }
        return mSeen;
    }

private:
    const VHTile* mTile = nullptr;
    bool mSeen = false;
    bool mActive = false;
    bool mKnownSeen = false;
};
SeenTiles sSeenTiles;

// The tree record and place that the drawn test of a tree found, taken again by the fill of the
// same tree's record that follows it; every drawn test and every fill starts without one.
struct TreeLookup
{
    const VHUnit* mUnit = nullptr;
    long mX = 0;
    long mY = 0;
    VHTreeRecord* mRecord = nullptr;
    GE3DPoint mPoint;
};
TreeLookup sLastTree;

bool WalkTileForTree(const RTSTile* tile)
{
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && IsTreeClass(node->mUnit->mUnitClass))
            return true;
    }
    return false;
}

// While a fill runs, whether a tile holds a tree is found once per tile however many trees ask
// about it: a forest asks about every tile twice, as a diagonal neighbour of two trees, and each
// answer walks the tile's unit list through units scattered in memory. A tile's mark is the fill's
// number shifted by one with the answer in the low bit, so a new fill needs no clearing. Outside a
// fill every question walks the list.
class TreeTileMarks
{
public:
    void Begin(const long side)
    {
        const size_t tiles = side > 0 ? static_cast<size_t>(side) * static_cast<size_t>(side) : 0;
        if (mMarks.size() != tiles || mSide != side || ++mFill >= kFillLimit) {
            mMarks.assign(tiles, 0);
            mSide = side;
            mFill = 1;
        }
        mActive = true;
    }
    void End() { mActive = false; }
    // Records the answer for a tile whose list the fill has walked already.
    void Set(const long x, const long y, const bool tree)
    {
        if (!mActive || x < 0 || y < 0 || x >= mSide || y >= mSide)
            return;
        mMarks[static_cast<size_t>(y) * static_cast<size_t>(mSide) + static_cast<size_t>(x)] =
            (mFill << 1) | (tree ? 1u : 0u);
    }
    // The tile is looked up only when its answer is not known yet.
    template <class Tile>
    bool HasTree(const long x, const long y, Tile tileAt)
    {
        if (!mActive || x < 0 || y < 0 || x >= mSide || y >= mSide) {
            const RTSTile* const tile = tileAt();
            return tile != nullptr && WalkTileForTree(tile);
        }
        uint32_t& mark =
            mMarks[static_cast<size_t>(y) * static_cast<size_t>(mSide) + static_cast<size_t>(x)];
        if ((mark >> 1) != mFill) {
            const RTSTile* const tile = tileAt();
            mark = (mFill << 1) | (tile != nullptr && WalkTileForTree(tile) ? 1u : 0u);
        }
        return (mark & 1u) != 0;
    }

private:
    static constexpr uint32_t kFillLimit = 0x7FFFFFFFu;
    std::vector<uint32_t> mMarks;
    long mSide = 0;
    uint32_t mFill = 0;
    bool mActive = false;
};

TreeTileMarks sTreeTiles;

bool TileHasTree(const long x, const long y)
{
    return sTreeTiles.HasTree(x, y, [x, y]() -> const RTSTile* {
        VHMap* const map = Map();
        return map != nullptr ? map->GetTile(x, y) : nullptr;
    });
}

// A tree with trees on both diagonal neighbours casts no ground shadow.
void TreeShadow(const VHUnitClass* c, const long x, const long y, float& width, float& length)
{
    width = length = c != nullptr ? c->mShadowScale : 0.0f;
    if (TileHasTree(x - 1, y - 1) && TileHasTree(x + 1, y + 1))
        width = length = 0.0f;
}

VHComplexUnit* Outermost(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return nullptr;
    VHComplexUnit* holder = sRenderStates.Of(unit).mHolder;
    while (holder != nullptr) {
        unit = holder;
        holder = unit->mHolder;
    }
    return unit;
}

bool InDragRectangle(const VHUnit* unit)
{
    return std::find(gU4E9230.begin(), gU4E9230.end(), static_cast<unsigned long>(unit->mUnitID)) !=
           gU4E9230.end();
}

// With the free camera: the scenario editor has the unit selected.
bool IsSelectedInEditor(const VHUnit* unit)
{
    return gFreeCamera && VHRenderer().IsSelectedInEditor(unit);
}

bool IsSelectedByLocal(VHUnit* unit)
{
    VHPlayer* const local = LocalPlayer();
    if (local == nullptr)
        return false;
    if (local->mSelectedViewedUnit == unit)
        return true;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    return complex != nullptr && local->SelectedGroupContains(complex);
}

void ClearRangeRings()
{
    for (VHRenderLine& line : gU529050)
        if (line.mTexture != nullptr)
            line.mTexture->Dereference();
    gU529050.clear();
}

void UnloadGhostRecords(VHRenderLists& lists)
{
    lists.mGhostRecords.clear();
}

// An unfinished building shows the owner's graphic object of its construction class over it.
void ShowConstructionStage(VHRenderUnit& record, VHPlayer* owner, const VHUnitClass* c)
{
    const VHUnitClass* const stageClass = c->mScaffoldingClass;
    VHUnitClassUpgrade* const stage =
        owner != nullptr ? owner->GetUnitClassUpgrade(static_cast<long>(stageClass->mUnitType))
                         : nullptr;
    VHGraphicObject* const attached =
        stage != nullptr && stage->mGraphic != nullptr ? stage->mGraphic : stageClass->mGraphic;
    record.mAttachedGraphicObject = attached;
    LoadMedia(attached);
}

// Scales the transformation's z axis (a building rising as it is built), its position kept.
void ScaleHeight(GETransformation& transformation, const float share)
{
    const GE3DPoint p = transformation.GetPosition();
    for (int row = 0; row < 3; ++row)
        transformation.m[row][2] *= share;
    transformation.SetPosition(p);
}

// The record's unit-independent part from the class and owner.
void FillClassValues(VHRenderUnit& record, VHUnitClass* c, const VHPlayer* owner)
{
    record.mUnitClass = c;
    record.mFootprint = Footprint(c);
    record.mTeamColor = owner != nullptr ? owner->mColor : GEColor{1.0f, 1.0f, 1.0f};
    record.mTintColor = GEColor{1.0f, 1.0f, 1.0f};
    record.mTinted = false;
    record.mTintAmount = 0.0f;
    record.mCategory = c != nullptr ? c->mCategory : 0;
    record.mUnitType = c != nullptr ? c->mUnitType : 0;
    record.mFamily = c != nullptr ? c->mFamily : 0;
    record.mSelectionSize = c != nullptr ? c->mSelectionSize : 0.0f;
    record.mShadowWidth = record.mShadowLength = c != nullptr ? c->mShadowScale : 0.0f;
    record.mOwner = owner != nullptr ? owner->mPlayerNumber : 0;
    if (!record.mLabel.IsEmpty())
        record.mLabel = sNoLabel;
    record.mRingCount = 0;
    record.mProgress = -1.0f;
    record.mOpacity = 1.0f;
    record.mDimmed = false;
    record.mGateSidePart = false;
    record.mGateValue = 0;
    record.mStateKind = 0;
    record.mAttachedGraphicObject = nullptr;
    record.mCurrentFrame = record.mNextFrame = 0;
    record.mFramePosition = 0.0f;
}

// The unit's record joins the list, its shadow the ground shadows (complex units that are not
// foundations), and the unit the picker.
// While patching, the record stays where it is filed and its picker entry takes the new placement.
void FileUnit(VHUnit* unit, VHRenderUnit* record, VHRenderList<VHRenderUnit>& list,
              const VHRenderFrameInfo& info)
{
    VHGraphicObject* const graphic = static_cast<VHGraphicObject*>(record->mGraphicObject);
    const VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    const VHUnitRenderState* const state =
        complex != nullptr ? &sRenderStates.Of(complex) : nullptr;
    VHRenderOutcome scratch;
    VHRenderOutcome& outcome = info.mOutcome != nullptr ? *info.mOutcome : scratch;
    outcome.mTexture = TextureOf(graphic, static_cast<long>(record->mModelVariant));
    outcome.mShadowFiled = !info.mShadowCasters && state != nullptr && !state->mFoundation;
    outcome.mShadowTexture =
        outcome.mShadowFiled && graphic != nullptr ? graphic->mShadowTexture : nullptr;
    const bool registers = !info.mShadowCasters && gUnitPicker != nullptr && unit != nullptr;
    if (info.mPatching) {
        outcome.mRegistered =
            registers && gUnitPicker->UpdateUnit(outcome.mPickerIndex, unit,
                                                 record->mTransformation, record->mOpacity, state);
        return;
    }
    if (registers) {
        outcome.mPickerIndex = gUnitPicker->GetCount();
        gUnitPicker->AddUnit(unit, record->mTransformation, record->mOpacity, state);
        outcome.mRegistered = gUnitPicker->GetCount() > outcome.mPickerIndex;
    }
    list.Add(outcome.mTexture, record);
    if (outcome.mShadowFiled)
        VHRenderLists::sInstance.mUnitShadows.Add(outcome.mShadowTexture, record);
}

// A drawn unit's bars, and whether the unit under the pointer is drawn, noted for the frame.
void NoteBars(VHRenderUnit* record, const VHRenderFrameInfo& info)
{
    if (info.mOutcome != nullptr)
        info.mOutcome->mBars = true;
    if (!info.mPatching)
        VHRenderLists::sInstance.mUnitsWithBars.push_back(record);
}

// The units carried, level by level, while a chain is walked; kept from frame to frame so that
// a walk allocates nothing once it has grown.
std::vector<VHComplexUnit*> sPendingCargo;

// One unit of a tile's list in fill order: its outermost carrier, then the units it carries.
template <class Visit>
void WalkUnitChain(VHUnit* const unit, Visit& visit)
{
    if (unit == nullptr)
        return;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr) {
        visit(unit);
        return;
    }
    VHComplexUnit* const outer = Outermost(complex);
    const bool cargo = sRenderStates.Of(outer).mHasCargo;
    visit(outer);
    if (!cargo)
        return;
    std::vector<VHComplexUnit*>& pending = sPendingCargo;
    pending.assign(outer->mCargo.begin(), outer->mCargo.end());
    for (size_t i = 0; i < pending.size(); ++i) {
        VHComplexUnit* const carried = pending[i];
        if (carried == nullptr)
            continue;
        visit(carried);
        pending.insert(pending.end(), carried->mCargo.begin(), carried->mCargo.end());
    }
    pending.clear();
}

// The units on a tile in fill order: each unit's outermost carrier, then the units it carries.
template <class Visit>
void WalkTileUnits(RTSTile* tile, Visit visit)
{
    for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
        WalkUnitChain(node->mUnit, visit);
}

// What a full fill made of each complex unit its walk met, so that a later frame can make the
// records of the units a tick changed again in their places: the unit's tile, record, list and
// filing, and its share of the combat count. A unit met but not drawn, or met as a memory's unit,
// has no record and cannot be patched. Looked up by the unit through an open-addressed table
// whose slots carry the fill's number, so that a new fill needs no clearing.
struct PatchEntry
{
    VHUnit* mUnit = nullptr;
    VHTile* mTile = nullptr;
    VHRenderUnit* mRecord = nullptr;
    VHRenderList<VHRenderUnit>* mList = nullptr;
    VHRenderOutcome mOutcome;
    float mCombat = 0.0f;
    // The number of the unit's tile in the fill's walk (WalkTiles).
    long mWalk = -1;
    bool mPatchable = false;
    // Whether a change of no more than the unit's placement changes no more of its record than
    // the placement: a unit whose opacity, drawn placement and filing do not follow its place.
    bool mPlacementPatchable = false;
    // Set while the unit's filing is planned to move with it to the tile it walked onto.
    bool mWalking = false;
};

// While a kept frame's tiles are filled again (their units may be registered with the picker
// under their last records), and the walk's number of the tile being filled.
bool sRefilling = false;
long sCurrentWalk = -1;

class PatchTable
{
public:
    // A new fill's table, with room for twice as many units as the last fill met. The entries lie
    // in their slots, so that finding one reads one place.
    void Begin()
    {
        size_t wanted = 64;
        while (wanted < 4 * std::max<size_t>(mCount, 16))
            wanted *= 2;
        if (mSlots.size() < wanted) {
            mSlots.assign(wanted, Slot{});
            mFill = 0;
        }
        if (++mFill == 0) {
            std::fill(mSlots.begin(), mSlots.end(), Slot{});
            mFill = 1;
        }
        mCount = 0;
        mOverflow = false;
    }
    // The unit's entry, made when the fill meets the unit first (fresh set), or made again when
    // a kept frame's tile is filled again (renew); null when the table is full, and the fill
    // cannot be patched.
    PatchEntry* Insert(VHUnit* unit, bool& fresh, const bool renew = false)
    {
        fresh = false;
        Slot* slot = mSlots.empty() ? nullptr : &Probe(unit);
        if (slot != nullptr && slot->mFill == mFill && !renew)
            return &slot->mEntry;
        if (slot == nullptr || (slot->mFill != mFill && 2 * (mCount + 1) > mSlots.size())) {
            mOverflow = true;
            return nullptr;
        }
        if (slot->mFill != mFill)
            ++mCount;
        slot->mFill = mFill;
        slot->mEntry = PatchEntry{};
        slot->mEntry.mUnit = unit;
        fresh = true;
        return &slot->mEntry;
    }
    // A complex unit met that the fill did not draw: a change to it makes the frame again.
    void NoteMet(VHUnit* unit)
    {
        if (unit == nullptr || unit->GetComplexUnit() == nullptr)
            return;
        bool fresh = false;
        if (PatchEntry* const entry = Insert(unit, fresh, sRefilling)) {
            entry->mPatchable = false;
            entry->mWalk = sCurrentWalk;
        }
    }
    PatchEntry* Find(const VHUnit* unit)
    {
        if (mSlots.empty())
            return nullptr;
        Slot& slot = Probe(unit);
        return slot.mFill == mFill ? &slot.mEntry : nullptr;
    }
    // The lines of the unit's slot (the first probe's).
    void Prefetch(const VHUnit* unit) const
    {
        if (mSlots.empty())
            return;
        const Slot* const slot = &mSlots[Hash(unit)];
        UPrefetch(slot);
        UPrefetch(reinterpret_cast<const char*>(slot) + sizeof(Slot) - 1);
    }
    bool Overflowed() const { return mOverflow; }

private:
    struct Slot
    {
        PatchEntry mEntry;
        uint32_t mFill = 0;
    };
    size_t Hash(const VHUnit* unit) const
    {
        const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit) >> 4);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (mSlots.size() - 1);
    }
    // The unit's slot, or the free one where it would go (the table is never more than half full).
    Slot& Probe(const VHUnit* unit)
    {
        size_t index = Hash(unit);
        while (mSlots[index].mFill == mFill && mSlots[index].mEntry.mUnit != unit)
            index = (index + 1) & (mSlots.size() - 1);
        return mSlots[index];
    }

    std::vector<Slot> mSlots;
    size_t mCount = 0;
    uint32_t mFill = 0;
    bool mOverflow = false;
};
PatchTable sPatchTable;

// For each registration of the picker, the number of its tile in the walk and, for a complex
// unit's, the unit's entry of the patch table (whose slots stay put until the next full fill).
std::vector<long> sPickerWalk;
std::vector<PatchEntry*> sPickerPatch;
// Kept from frame to frame, so that putting the registrations in a new order allocates nothing
// once they have grown.
std::vector<uint64_t> sPickerFrom;
std::vector<long> sPickerWalkScratch;
std::vector<PatchEntry*> sPickerPatchScratch;

// Puts the picker's registrations in a new order (`from` as VHUnitPicker::Rearrange takes it; the
// caller holds the lock): their walk numbers and entries follow them, and an entry that moved
// learns its new place. Those that move are read out before any is written over.
void RearrangeRegistrations(const std::vector<uint64_t>& from)
{
    gUnitPicker->Rearrange(from);
    sPickerWalkScratch.clear();
    sPickerPatchScratch.clear();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] != i) {
            sPickerWalkScratch.push_back(sPickerWalk[from[i]]);
            sPickerPatchScratch.push_back(sPickerPatch[from[i]]);
        }
    size_t moved = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i] == i)
            continue;
        sPickerWalk[i] = sPickerWalkScratch[moved];
        PatchEntry* const entry = sPickerPatchScratch[moved++];
        sPickerPatch[i] = entry;
        if (entry != nullptr && entry->mOutcome.mRegistered &&
            entry->mOutcome.mPickerIndex == from[i])
            entry->mOutcome.mPickerIndex = static_cast<unsigned long>(i);
    }
    sPickerWalk.resize(from.size());
    sPickerPatch.resize(from.size());
}

// Whether a patch entry's record is still the unit's: not let go of by a tile filled again since.
bool IsLive(const PatchEntry& entry)
{
    return entry.mRecord != nullptr &&
           entry.mRecord->mFillOrder >> kVHRenderOrderShift == static_cast<uint64_t>(entry.mWalk) &&
           entry.mRecord->mUnitID == static_cast<int64_t>(entry.mUnit->mUnitID);
}

// The rows of the fill's walk over the visible tiles, in the view's order: each on the map with
// its first and last column on the map.
template <class Visit>
void ForEachWalkedRow(const VHMap& map, Visit visit)
{
    const long side = static_cast<long>(map.mGridSize);
    for (const auto& span : map.mTerrainMesh.mVisibleRows) {
        const long y = span.first;
        if (y < 0 || y >= side)
            continue;
        visit(y, std::max(0L, span.second.first), std::min(side - 1, span.second.second));
    }
}

// The fill's walk over the visible tiles, in the rows' order and each row from west to east:
// every walked tile's number, and what the last full fill and the tiles filled again since made of
// it: its shares of the combat count and of the complex units counted, and whether it cannot be
// filled again by itself (it drew a range ring, the hovered unit, a unit of more than one tile,
// a carrier or a carried unit). Built by each full fill; allocates nothing once grown.
class WalkTiles
{
public:
    void Build(const VHMap& map)
    {
        mSide = static_cast<long>(map.mGridSize);
        mValid = mSide > 0;
        mRowBase.assign(static_cast<size_t>(std::max(0L, mSide)), -1);
        mRowFirst.assign(mRowBase.size(), 0);
        mRowLast.assign(mRowBase.size(), -1);
        mTileOf.clear();
        ForEachWalkedRow(map, [this](const long y, const long first, const long last) {
            if (mRowBase[static_cast<size_t>(y)] >= 0) {
                // A row walked twice has two numbers per tile.
                mValid = false;
                return;
            }
            mRowBase[static_cast<size_t>(y)] = static_cast<long>(mTileOf.size());
            mRowFirst[static_cast<size_t>(y)] = first;
            mRowLast[static_cast<size_t>(y)] = last;
            for (long x = first; x <= last; ++x)
                mTileOf.push_back(static_cast<size_t>(y) * static_cast<size_t>(mSide) +
                                  static_cast<size_t>(x));
        });
        mCombat.assign(mTileOf.size(), 0.0f);
        mComplex.assign(mTileOf.size(), 0);
        mBlocked.assign(mTileOf.size(), 0);
        mNamed.assign(mTileOf.size(), 0);
        mRefill = 0;
        mMarks.assign(mTileOf.size(), 0);
        mEntering.assign(mTileOf.size(), 0);
        mMarkStamp = 0;
    }
    bool Valid() const { return mValid; }
    // The tile's number, -1 outside the walk.
    long Number(const long x, const long y) const
    {
        if (y < 0 || y >= mSide || static_cast<size_t>(y) >= mRowBase.size())
            return -1;
        const size_t row = static_cast<size_t>(y);
        if (mRowBase[row] < 0 || x < mRowFirst[row] || x > mRowLast[row])
            return -1;
        return mRowBase[row] + (x - mRowFirst[row]);
    }
    size_t TileIndex(const long number) const { return mTileOf[static_cast<size_t>(number)]; }
    bool Has(const long number) const
    {
        return number >= 0 && static_cast<size_t>(number) < mTileOf.size();
    }
    // A new refill's number.
    uint32_t NextRefill() { return ++mRefill; }
    // Names a tile in a refill: false when it was named in it already.
    bool Name(const long number, const uint32_t refill)
    {
        if (mNamed[static_cast<size_t>(number)] == refill)
            return false;
        mNamed[static_cast<size_t>(number)] = refill;
        return true;
    }
    bool IsNamed(const uint64_t number, const uint32_t refill) const
    {
        return number < mNamed.size() && mNamed[static_cast<size_t>(number)] == refill;
    }
    // The record's tile is named in a refill.
    template <class Record>
    bool NamesRecord(const Record* record, const uint32_t refill) const
    {
        return record->mFillOrder != kVHRenderDeadOrder &&
               IsNamed(record->mFillOrder >> kVHRenderOrderShift, refill);
    }

    // Marks on the walked tiles for one plan of a tick's tile changes, kept apart from the refills'
    // names: a new plan's stamp, and per tile whether the tick named it, whether walkers left or
    // entered it (more than one walker: shared), whether what it drew was checked and found to
    // stay, and whether it is filled again.
    void NewMarks()
    {
        if (mMarkStamp >= kMarkStampLast) {
            std::fill(mMarks.begin(), mMarks.end(), 0);
            mMarkStamp = 0;
        }
        mMarkStamp += kMarkStampStep;
    }
    static constexpr uint32_t kMarkNamed = 1;
    static constexpr uint32_t kMarkLeft = 2;
    static constexpr uint32_t kMarkEntered = 4;
    static constexpr uint32_t kMarkShared = 8;
    static constexpr uint32_t kMarkChecked = 16;
    static constexpr uint32_t kMarkStays = 32;
    static constexpr uint32_t kMarkRefilled = 64;
    uint32_t Marks(const long number) const
    {
        const uint32_t mark = mMarks[static_cast<size_t>(number)];
        return (mark & ~kMarkBits) == mMarkStamp ? mark & kMarkBits : 0;
    }
    void Mark(const long number, const uint32_t bits)
    {
        mMarks[static_cast<size_t>(number)] = mMarkStamp | Marks(number) | bits;
    }

    std::vector<float> mCombat;
    std::vector<uint32_t> mComplex;
    // For a tile marked entered in the current plan, how many walkers entered it.
    std::vector<uint32_t> mEntering;
    std::vector<uint8_t> mBlocked;

private:
    static constexpr uint32_t kMarkBits = 127;
    static constexpr uint32_t kMarkStampStep = 128;
    static constexpr uint32_t kMarkStampLast = ~uint32_t{0} - 2 * kMarkStampStep;
    std::vector<uint32_t> mMarks;
    uint32_t mMarkStamp = 0;
    long mSide = 0;
    bool mValid = false;
    std::vector<long> mRowBase;
    std::vector<long> mRowFirst;
    std::vector<long> mRowLast;
    std::vector<size_t> mTileOf;
    std::vector<uint32_t> mNamed;
    uint32_t mRefill = 0;
};
WalkTiles sWalk;

// Whether a drawn complex unit's record, after a change of no more than its placement, differs
// from the last only in the placement: not a gate (never culled), a camera-facing class (turned
// to the camera), a land building (fading near the camera), a foundation, an unfinished building
// showing its stage or a unit with a range ring.
bool FollowsOnlyItsPlacement(const VHUnit* unit, const VHRenderOutcome& outcome)
{
    VHUnitClass* const c = unit->mUnitClass;
    const VHComplexUnit* const complex = unit->GetComplexUnit();
    if (c == nullptr || complex == nullptr || outcome.mRing || c->mCategory == kGateCategory ||
        c->mFacesCamera || c->IsLandBuilding())
        return false;
    const VHUnitRenderState& state = sRenderStates.Of(complex);
    return !state.mFoundation && (state.mComplete || c->mScaffoldingClass == nullptr);
}

// One unit of a visible tile's list and the units it belongs to or carries.
void FillListedUnit(VHTile* tile, VHUnit* listed, std::vector<VHUnit*>& drawn,
                    VHRenderFrameInfo& info, const bool cull)
{
    VHRenderLists& lists = VHRenderLists::sInstance;
    auto visit = [&](VHUnit* unit) {
        if (!sRefilling && gUnitPicker != nullptr && gUnitPicker->Contains(unit))
            return;
        if (!VHRenderObject::IsUnitDrawn(unit, tile, drawn, cull)) {
            if (!info.mShadowCasters)
                sPatchTable.NoteMet(unit);
            return;
        }
        if (IsTreeClass(unit->mUnitClass)) {
            VHRenderShadow* const record = lists.NewObject();
            if (record == nullptr)
                return;
            if (info.mShadowCasters) {
                record->mOpacity = 1.0f;
                VHRenderObject::FillObject(unit, record, lists.mShadowCasterObjects, info);
                return;
            }
            const bool translucent = VHRenderObject::GetUnitOpacity(unit, record->mOpacity);
            VHRenderObject::FillObject(
                unit, record, translucent ? lists.mTranslucentObjects : lists.mOpaqueObjects, info);
            return;
        }
        VHRenderUnit* const record = lists.NewUnit();
        if (record == nullptr)
            return;
        if (info.mShadowCasters) {
            VHRenderObject::FillUnit(unit, record, lists.mShadowCasterUnits, info);
            record->mOpacity = 1.0f;
            return;
        }
        float opacity = 1.0f;
        const bool translucent = VHRenderObject::GetUnitOpacity(unit, opacity);
        record->mOpacity = opacity;
        VHRenderList<VHRenderUnit>& list =
            translucent ? lists.mTranslucentUnits : lists.mOpaqueUnits;
        if (unit->GetComplexUnit() == nullptr) {
            VHRenderObject::FillUnit(unit, record, list, info);
            return;
        }
        ++info.mComplexUnits;
        bool fresh = false;
        PatchEntry* const entry = sPatchTable.Insert(unit, fresh, sRefilling);
        VHRenderOutcome outcome;
        info.mOutcome = &outcome;
        const float combat = info.mCombatCount;
        VHRenderObject::FillUnit(unit, record, list, info);
        info.mOutcome = nullptr;
        if (entry == nullptr)
            return;
        entry->mTile = tile;
        entry->mRecord = record;
        entry->mList = &list;
        entry->mOutcome = outcome;
        entry->mCombat = info.mCombatCount - combat;
        entry->mWalk = sCurrentWalk;
        entry->mPatchable = fresh;
        entry->mPlacementPatchable = fresh && FollowsOnlyItsPlacement(unit, outcome);
        if (outcome.mRegistered) {
            if (sPickerPatch.size() <= outcome.mPickerIndex)
                sPickerPatch.resize(outcome.mPickerIndex + 1, nullptr);
            sPickerPatch[outcome.mPickerIndex] = entry;
        }
    };
    WalkUnitChain(listed, visit);
}

bool TileVisibleToLocal(const VHTile* tile)
{
    return gFreeCamera || tile->IsVisibleTo(LocalPlayer());
}

void FillTileDoppelgangers(VHTile* tile, std::vector<VHDoppelganger*>& handled,
                           VHRenderFrameInfo& info)
{
    VHPlayer* const local = LocalPlayer();
    VHRenderLists& lists = VHRenderLists::sInstance;
    for (VHDoppelganger* const doppelganger : tile->mDoppelgangers) {
        if (doppelganger == nullptr || doppelganger->mPlayer != local || local == nullptr)
            continue;
        VHUnit* const unit = doppelganger->mUnit;
        if (unit == nullptr || unit->mUnitClass == nullptr)
            continue;
        // The memory's record reads its unit.
        sPatchTable.NoteMet(unit);
        if (unit->mIsValid && unit->IsFoundation() && doppelganger->GetPlayer() != local)
            continue;
        if (Footprint(unit->mUnitClass) > 1) {
            if (std::find(handled.begin(), handled.end(), doppelganger) != handled.end())
                continue;
            handled.push_back(doppelganger);
        }
        if (IsTreeClass(unit->mUnitClass))
            VHRenderObject::FillDoppelgangerObject(doppelganger, lists.mOpaqueObjects, info);
        else
            VHRenderObject::FillDoppelgangerUnit(
                doppelganger,
                MayHideUnits(unit->mUnitClass) ? lists.mTranslucentUnits : lists.mOpaqueUnits,
                info);
    }
}

// The drag rectangle's units of this frame: the editor's (free camera) or the game's selection
// control's while it drags.
void UpdateDragRectangle()
{
    gU4E9230.clear();
    if (gUnitPicker == nullptr)
        return;
    GERectangle rectangle;
    VHRendererHost& host = VHRenderer();
    if (gFreeCamera) {
        if (host.GetEditorDragRectangle(rectangle))
            gUnitPicker->PickUnitsInRectangle(rectangle, 0, gU4E9230);
        return;
    }
    if (host.GetSelectionDragRectangle(rectangle))
        gUnitPicker->PickUnits(rectangle, LocalPlayer(), 0, gU4E9230);
}

void ChooseMusic(const VHRenderFrameInfo& info)
{
    if (gMusicFollowsBattle == nullptr || !*gMusicFollowsBattle || gMusicManager == nullptr)
        return;
    if (!VHMusicDecisionDue(TMGetTime(), sU529090))
        return;
    gMusicManager->SetIntensity(VHChooseMusicIntensity(info.mCombatCount, info.mComplexUnits,
                                                       gMusicManager->GetIntensity()));
}

// One step of the frame's walk over the visible tiles, in fill order: a unit of a visible tile's
// list, or (no unit) the remembered units of a tile out of sight. The walk first lists the steps
// and then fills them, so that the units, scattered through memory, can be asked for a few steps
// ahead of their turn instead of one at a time.
struct FillStep
{
    VHTile* mTile;
    VHUnit* mUnit;
    long mX;
    long mY;
};

// Kept from frame to frame, so that the fill allocates nothing once they have grown.
std::vector<FillStep> sFillSteps;
std::vector<VHUnit*> sDrawnUnits;
std::vector<VHDoppelganger*> sHandledDoppelgangers;

// How many steps ahead a unit's lines are asked for: the base part first, its complex part (found
// through the base) half as far ahead.
constexpr size_t kStepsAhead = 12;
// How many tiles of a row ahead the walk asks for a tile, and half as far for its list.
constexpr long kTilesAhead = 8;

void PrefetchUnitBase(const VHUnit* const unit)
{
    UPrefetch(unit);
    UPrefetch(&unit->mPlayer);
    UPrefetch(&unit->mTileX);
    UPrefetch(&unit->mUnitClass);
}

// The lines of a complex unit's render state, which holds what every complex unit's fill reads;
// what only rarer cases read (decay, gates, cargo, buildings near the camera) is fetched when asked
// for.
void PrefetchComplexParts(const VHComplexUnit* const complex)
{
    const char* const state = reinterpret_cast<const char*>(&complex->mRenderState);
    for (size_t offset = 0; offset < sizeof(VHUnitRenderState); offset += 64)
        UPrefetch(state + offset);
    UPrefetch(state + sizeof(VHUnitRenderState) - 1);
}

// Lists the frame's steps: the units of each visible tile that holds any, then the tile's
// remembered units when it is out of sight. The map's contents bytes (one per tile, side by side)
// tell which tiles hold units or remembered units, so that only those tiles are looked at.
void GatherFillSteps(VHMap& map)
{
    std::vector<FillStep>& steps = sFillSteps;
    steps.clear();
    VHPlayer* const local = LocalPlayer();
    const long side = static_cast<long>(map.mGridSize);
    if (map.mTiles == nullptr ||
        map.mTileContents.size() < static_cast<size_t>(side) * static_cast<size_t>(side))
        return;
    const uint8_t* const contents = map.mTileContents.data();
    RTSTile* const* const tiles = map.mTiles;
    ForEachWalkedRow(map, [&](const long y, const long first, const long last) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(side);
        for (long x = first; x <= last; ++x) {
            const size_t index = row + static_cast<size_t>(x);
            // A tile a few places on is asked for while this one is listed, and the list of a
            // nearer one, whose tile has arrived by then.
            if (x + kTilesAhead <= last && contents[index + kTilesAhead] != 0)
                UPrefetch(tiles[index + kTilesAhead]);
            if (x + kTilesAhead / 2 <= last && contents[index + kTilesAhead / 2] != 0)
                if (const RTSTile* const after = tiles[index + kTilesAhead / 2])
                    UPrefetch(after->mUnitList);
            if (contents[index] == 0)
                continue;
            VHTile* const tile = static_cast<VHTile*>(tiles[index]);
            if (tile == nullptr)
                continue;
            if (tile->mUnitList != nullptr && TileVisibleToLocal(tile)) {
                for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                    if (node->mNext != nullptr)
                        UPrefetch(node->mNext);
                    if (node->mUnit != nullptr)
                        steps.push_back(FillStep{tile, node->mUnit, x, y});
                }
            }
            if (!tile->mDoppelgangers.empty() && !gFreeCamera && !tile->IsSeenBy(local))
                steps.push_back(FillStep{tile, nullptr, x, y});
        }
    });
}

// Whether each listed tile holds a tree, from its listed units, for the trees' shadow rule.
void MarkTreeTiles()
{
    const std::vector<FillStep>& steps = sFillSteps;
    const size_t count = steps.size();
    for (size_t i = 0; i < count;) {
        if (steps[i].mUnit == nullptr) {
            ++i;
            continue;
        }
        const VHTile* const tile = steps[i].mTile;
        bool tree = false;
        size_t j = i;
        for (; j < count && steps[j].mTile == tile && steps[j].mUnit != nullptr; ++j) {
            if (j + kStepsAhead < count && steps[j + kStepsAhead].mUnit != nullptr)
                PrefetchUnitBase(steps[j + kStepsAhead].mUnit);
            tree = tree || IsTreeClass(steps[j].mUnit->mUnitClass);
        }
        sTreeTiles.Set(steps[i].mX, steps[i].mY, tree);
        i = j;
    }
}

// What the steps of one tile add to a fill, noted for the tile in the walk: its records' fill
// orders, its shares of the counts, its registrations and whether it can be filled again by
// itself.
class TileShare
{
public:
    void Begin(const long walk, const VHRenderFrameInfo& info, const size_t drawn,
               const size_t handled)
    {
        VHRenderLists& lists = VHRenderLists::sInstance;
        mWalk = walk;
        sCurrentWalk = walk;
        // The tile's first record leaves a key free below it, for a walker listed before it.
        lists.mFillOrder =
            (static_cast<uint64_t>(walk) << kVHRenderOrderShift) + kVHRenderOrderStep;
        mCombat = info.mCombatCount;
        mComplex = info.mComplexUnits;
        mRings = gU529050.size();
        mHoveredUnit = lists.mHoveredUnit;
        mHoveredObject = lists.mHoveredObject;
        mOwnerShown = gU529044;
        mRegistered = gUnitPicker != nullptr ? gUnitPicker->GetCount() : 0;
        mDrawn = drawn;
        mHandled = handled;
        mBlocked = false;
    }
    // A listed unit carried or carrying draws its chain from wherever the chain is listed.
    void NoteListed(const VHUnit* unit)
    {
        if (const VHComplexUnit* const complex = unit->GetComplexUnit()) {
            const VHUnitRenderState& state = sRenderStates.Of(complex);
            mBlocked = mBlocked || state.mHolder != nullptr || state.mHasCargo;
        }
    }
    // False when the tile drew a range ring or the hovered unit afresh.
    bool End(const VHRenderFrameInfo& info, const size_t drawn, const size_t handled)
    {
        const VHRenderLists& lists = VHRenderLists::sInstance;
        const bool ringsOrHover = gU529050.size() != mRings ||
                                  lists.mHoveredUnit != mHoveredUnit ||
                                  lists.mHoveredObject != mHoveredObject ||
                                  gU529044 != mOwnerShown;
        const unsigned long registered = gUnitPicker != nullptr ? gUnitPicker->GetCount() : 0;
        if (registered > mRegistered) {
            sPickerWalk.resize(registered, mWalk);
            sPickerPatch.resize(registered, nullptr);
        }
        sCurrentWalk = -1;
        if (!sWalk.Has(mWalk))
            return !ringsOrHover;
        const size_t w = static_cast<size_t>(mWalk);
        sWalk.mCombat[w] = info.mCombatCount - mCombat;
        sWalk.mComplex[w] = static_cast<uint32_t>(info.mComplexUnits - mComplex);
        sWalk.mBlocked[w] = mBlocked || ringsOrHover || drawn != mDrawn || handled != mHandled;
        return !ringsOrHover;
    }

private:
    long mWalk = -1;
    float mCombat = 0.0f;
    unsigned long mComplex = 0;
    size_t mRings = 0;
    const VHRenderUnit* mHoveredUnit = nullptr;
    const VHRenderShadow* mHoveredObject = nullptr;
    const VHRenderUnit* mOwnerShown = nullptr;
    unsigned long mRegistered = 0;
    size_t mDrawn = 0;
    size_t mHandled = 0;
    bool mBlocked = false;
};

void FillSteps(std::vector<VHUnit*>& drawn, std::vector<VHDoppelganger*>& handled,
               VHRenderFrameInfo& info)
{
    const std::vector<FillStep>& steps = sFillSteps;
    const size_t count = steps.size();
    TileShare share;
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kStepsAhead < count && steps[i + 2 * kStepsAhead].mUnit != nullptr)
            PrefetchUnitBase(steps[i + 2 * kStepsAhead].mUnit);
        if (i + kStepsAhead < count && steps[i + kStepsAhead].mUnit != nullptr) {
            VHUnit* const ahead = steps[i + kStepsAhead].mUnit;
            if (const VHComplexUnit* const complex = ahead->GetComplexUnit())
                PrefetchComplexParts(complex);
            if (gUnitPicker != nullptr)
                gUnitPicker->PrefetchUnit(ahead);
        }
        const FillStep& step = steps[i];
        if (i == 0 || steps[i - 1].mTile != step.mTile)
            share.Begin(sWalk.Number(step.mX, step.mY), info, drawn.size(), handled.size());
        if (step.mUnit != nullptr) {
            share.NoteListed(step.mUnit);
            FillListedUnit(step.mTile, step.mUnit, drawn, info, true);
        } else
            FillTileDoppelgangers(step.mTile, handled, info);
        if (i + 1 == count || steps[i + 1].mTile != step.mTile)
            share.End(info, drawn.size(), handled.size());
    }
}

// Everything besides the world's units that a frame's records, lists, range rings and picker
// registrations are made from: the world and its write count, the view, the options the fill
// reads, the hovered unit, the local selection and the drag rectangle's units. Taken into kept
// storage each frame, so that it allocates nothing once grown.
struct FrameInputs
{
    bool operator==(const FrameInputs& other) const
    {
        return mWriteCount == other.mWriteCount && SameBesidesWrites(other);
    }
    // The same inputs but for the world's write count.
    bool SameBesidesWrites(const FrameInputs& other) const
    {
        return mWorld == other.mWorld && mStatesCurrent == other.mStatesCurrent &&
               mMap == other.mMap && mMeshChanges == other.mMeshChanges && mSide == other.mSide &&
               std::memcmp(mView, other.mView, sizeof(mView)) == 0 &&
               mOrthographic == other.mOrthographic && SameBits(mCameraYaw, other.mCameraYaw) &&
               SameBits(mMarkerFloor, other.mMarkerFloor) && mHiddenMode == other.mHiddenMode &&
               mMusicFollows == other.mMusicFollows && mCinematic == other.mCinematic &&
               mLocalPlayer == other.mLocalPlayer &&
               SameBits(mStationHeight, other.mStationHeight) &&
               SameBits(mTurretHeight, other.mTurretHeight) && mRingTexture == other.mRingTexture &&
               mShadowCasters == other.mShadowCasters && SameBits(mLight.x, other.mLight.x) &&
               SameBits(mLight.y, other.mLight.y) && SameBits(mLight.z, other.mLight.z) &&
               mHovered == other.mHovered && mPicker == other.mPicker &&
               mSelection == other.mSelection && mViewedUnit == other.mViewedUnit &&
               mSelected == other.mSelected && mDragged == other.mDragged && mRows == other.mRows;
    }
    static bool SameBits(const float a, const float b)
    {
        return std::memcmp(&a, &b, sizeof(float)) == 0;
    }

    void Take(const VHRenderFrameInfo& info, const bool shadowCasters)
    {
        mWorld = gWorld;
        mWriteCount = gWorld != nullptr ? VHCurrentRenderStamp(*gWorld) : kVHRenderStateNever;
        mStatesCurrent = gWorld != nullptr && VHRenderStatesCurrent(*gWorld);
        VHMap* const map = Map();
        mMap = map;
        mMeshChanges = map != nullptr ? map->mTerrainMesh.mChangeCount.load() : 0;
        mSide = map != nullptr ? static_cast<long>(map->mGridSize) : 0;
        std::memcpy(mView, static_cast<const void*>(&gU4E8F08), sizeof(mView));
        mOrthographic = gOrthographicView;
        mCameraYaw = gRenderEnvironment.mCameraYaw;
        mMarkerFloor = gRenderEnvironment.mMarkerFloor;
        mHiddenMode = gHiddenUnitsMode != nullptr ? *gHiddenUnitsMode : 1;
        mMusicFollows = gMusicFollowsBattle != nullptr && *gMusicFollowsBattle;
        mCinematic = gWorld != nullptr && gWorld->mInCinematic;
        mLocalPlayer = gWorld != nullptr ? gWorld->mLocalPlayer : 0;
        mStationHeight = gSpaceStationHeight;
        mTurretHeight = gSpaceTurretHeight;
        mRingTexture = gAreaEffectTexture;
        mShadowCasters = shadowCasters;
        mLight = gU4E9210;
        mHovered = info.mHoveredUnit;
        mPicker = gUnitPicker;
        VHPlayer* const local = LocalPlayer();
        mSelection = local != nullptr ? local->mSyncedSelection : nullptr;
        mViewedUnit = local != nullptr ? local->mSelectedViewedUnit : nullptr;
        if (mSelection != nullptr)
            mSelected.assign(mSelection->mUnits.begin(), mSelection->mUnits.end());
        else
            mSelected.clear();
        mDragged.assign(gU4E9230.begin(), gU4E9230.end());
        if (map != nullptr)
            mRows.assign(map->mTerrainMesh.mVisibleRows.begin(),
                         map->mTerrainMesh.mVisibleRows.end());
        else
            mRows.clear();
    }

    const VHWorld* mWorld = nullptr;
    uint64_t mWriteCount = kVHRenderStateNever;
    bool mStatesCurrent = false;
    const VHMap* mMap = nullptr;
    unsigned long mMeshChanges = 0;
    long mSide = 0;
    unsigned char mView[sizeof(GEViewport)] = {};
    bool mOrthographic = false;
    float mCameraYaw = 0.0f;
    float mMarkerFloor = 0.0f;
    long mHiddenMode = 0;
    bool mMusicFollows = false;
    bool mCinematic = false;
    uint64_t mLocalPlayer = 0;
    float mStationHeight = 0.0f;
    float mTurretHeight = 0.0f;
    const GETexture* mRingTexture = nullptr;
    bool mShadowCasters = false;
    GEVector mLight;
    const VHUnit* mHovered = nullptr;
    const VHUnitPicker* mPicker = nullptr;
    const VHSelectedGroup* mSelection = nullptr;
    const VHUnit* mViewedUnit = nullptr;
    std::vector<VHComplexUnit*> mSelected;
    std::vector<unsigned long> mDragged;
    std::vector<std::pair<long, std::pair<long, long>>> mRows;
};
static_assert(std::is_trivially_copyable_v<GEViewport>, "the view is compared by its bytes");

// A complex unit that walked from one drawn tile to another while nothing else that either tile
// drew changed: its record is made again in its place and then filed under the tile it entered
// (its fill-order key, its list entries, its picker registration and its shares of the counts),
// neither tile filled again.
struct TileMove
{
    PatchEntry* mEntry = nullptr;
    long mFrom = -1;
    long mTo = -1;
    VHTile* mToTile = nullptr;
    // The record's key under the tile entered, between those of the unit records listed next to
    // the unit there, and whether the move is filed so (else both tiles are filled again).
    uint64_t mKey = 0;
    bool mFiled = false;
    // The place among the picker's registrations, as the plan found them, before which the
    // walker's registration goes: after that of the last unit listed before it on the tile
    // entered, else before the tile's first.
    uint64_t mBefore = 0;
};

// Kept from tick to tick, so that planning and filing the moves allocates nothing once grown.
std::vector<long> sNamedWalks;
std::vector<TileMove> sTileMoves;
std::vector<long> sRefillSorted;
std::vector<TileMove*> sPendingKeys;

// The plan's moves by their walkers, so that telling a tile's units walkers or not takes one look
// each: an open-addressed table of the moves' places in sTileMoves, filled once per plan, with
// at least four slots per move.
class WalkerTable
{
public:
    void Fill(const std::vector<TileMove>& moves)
    {
        size_t wanted = 64;
        while (wanted < 4 * moves.size())
            wanted *= 2;
        if (mSlots.size() < wanted)
            mSlots.resize(wanted);
        mMask = wanted - 1;
        std::fill(mSlots.begin(), mSlots.begin() + static_cast<std::ptrdiff_t>(wanted), Slot{});
        for (size_t i = 0; i < moves.size(); ++i) {
            const VHUnit* const unit = moves[i].mEntry->mUnit;
            size_t at = SlotOf(unit);
            while (mSlots[at].mUnit != nullptr)
                at = (at + 1) & mMask;
            mSlots[at] = Slot{unit, i};
        }
    }
    // The place of the unit's move in the moves the table was filled from, or -1.
    std::ptrdiff_t Find(const VHUnit* const unit) const
    {
        for (size_t at = SlotOf(unit); mSlots[at].mUnit != nullptr; at = (at + 1) & mMask)
            if (mSlots[at].mUnit == unit)
                return static_cast<std::ptrdiff_t>(mSlots[at].mMove);
        return -1;
    }

private:
    struct Slot
    {
        const VHUnit* mUnit = nullptr;
        size_t mMove = 0;
    };
    size_t SlotOf(const VHUnit* const unit) const
    {
        const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit) >> 4);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & mMask;
    }
    std::vector<Slot> mSlots;
    size_t mMask = 0;
};
WalkerTable sWalkers;
// Whether the registrations stay as the plan found them until the moves are filed (no tile is
// filled again in between), so that the places the plan found for the walkers' registrations
// hold.
bool sPlannedPlacesHold = false;

// The records of the moves by their addresses, and a bit per hash of an address of theirs, so that
// most records are told apart from them without a search.
struct MovedRecord
{
    const VHRenderUnit* mRecord = nullptr;
};
std::vector<MovedRecord> sMovedRecords;
constexpr size_t kMovedBits = 4096;
uint64_t sMovedBits[kMovedBits / 64];

size_t MovedBit(const VHRenderUnit* record)
{
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record) >> 4);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 52) & (kMovedBits - 1);
}

// Whether the record may be one of the moves' (its bit set): a list's every entry is asked.
bool MayHaveMoved(const VHRenderUnit* record)
{
    const size_t bit = MovedBit(record);
    return (sMovedBits[bit / 64] >> (bit % 64) & 1) != 0;
}

MovedRecord* FindMoved(const VHRenderUnit* record)
{
    if (!MayHaveMoved(record))
        return nullptr;
    const auto at = std::lower_bound(
        sMovedRecords.begin(), sMovedRecords.end(), record,
        [](const MovedRecord& m, const VHRenderUnit* r) { return std::less<>()(m.mRecord, r); });
    return at != sMovedRecords.end() && at->mRecord == record ? &*at : nullptr;
}

// The walk numbers of the named tiles, each once and marked named in a new plan's marks (a byte
// of another map names nothing this frame drew); false when a name is none or the frame's map
// cannot be read.
bool NamedWalks(const std::vector<const uint8_t*>& named, std::vector<long>& walks)
{
    walks.clear();
    if (named.empty())
        return true;
    VHMap* const map = Map();
    if (map == nullptr || !sWalk.Valid() || map->mTiles == nullptr)
        return false;
    sWalk.NewMarks();
    const size_t side = static_cast<size_t>(map->mGridSize);
    if (map->mTileContents.size() < side * side)
        return false;
    const uintptr_t first = reinterpret_cast<uintptr_t>(map->mTileContents.data());
    for (const uint8_t* const byte : named) {
        if (byte == nullptr)
            return false;
        const uintptr_t at = reinterpret_cast<uintptr_t>(byte);
        if (at < first || at - first >= side * side)
            continue;
        const size_t index = at - first;
        const long number =
            sWalk.Number(static_cast<long>(index % side), static_cast<long>(index / side));
        if (number >= 0 && (sWalk.Marks(number) & WalkTiles::kMarkNamed) == 0) {
            sWalk.Mark(number, WalkTiles::kMarkNamed);
            walks.push_back(number);
        }
    }
    return true;
}

// The tile a unit's tile fields name, null off the map.
VHTile* TileUnder(const VHMap& map, const VHUnit& unit)
{
    const int64_t side = static_cast<int64_t>(map.mGridSize);
    const int64_t x = static_cast<int64_t>(unit.mTileX);
    const int64_t y = static_cast<int64_t>(unit.mTileY);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return nullptr;
    return static_cast<VHTile*>(map.mTiles[static_cast<size_t>(y * side + x)]);
}

// The places of the picker's registrations made from a walked tile, searched from a place near
// them (`near`) by steps doubling outwards: the tiles asked about are a walker's, whose own
// registration is the place given.
std::pair<size_t, size_t> RegistrationsOf(const long number, size_t near)
{
    const size_t count = sPickerWalk.size();
    near = std::min(near, count);
    const auto walkAt = [](const size_t i) { return sPickerWalk[i]; };
    // [low, high) holds the first place whose walk number is not below `number`.
    size_t low = near;
    size_t high = near;
    for (size_t step = 1; low > 0 && walkAt(low - 1) >= number; step *= 2)
        low = low > step ? low - step : 0;
    for (size_t step = 1; high < count && walkAt(high) < number; step *= 2)
        high = std::min(count, high + step);
    const auto begin = sPickerWalk.begin();
    const auto first = std::lower_bound(begin + static_cast<std::ptrdiff_t>(low),
                                        begin + static_cast<std::ptrdiff_t>(high), number);
    size_t last = static_cast<size_t>(first - begin);
    while (last < count && walkAt(last) == number)
        ++last;
    return {static_cast<size_t>(first - begin), last};
}

// Gives the walkers waiting in `pending` (in their list order) keys spread over [low, high), in
// that order; false when there is no room for them.
bool SpreadKeys(std::vector<TileMove*>& pending, const uint64_t low, const uint64_t high)
{
    const uint64_t count = pending.size();
    if (count == 0)
        return true;
    if (high <= low || high - low < count + 1)
        return false;
    const uint64_t span = high - low;
    for (uint64_t i = 0; i < count; ++i)
        pending[static_cast<size_t>(i)]->mKey = low + span * (i + 1) / (count + 1);
    pending.clear();
    return true;
}

// The tick's move of a unit that left or entered the walked tile `number`, null for a unit that
// did neither; `move` is one of the tile's, its only one unless the tile is marked shared.
TileMove* MoveOf(const long number, const VHUnit* const unit, TileMove& move, const bool shared)
{
    if (!shared)
        return unit == move.mEntry->mUnit ? &move : nullptr;
    const std::ptrdiff_t at = sWalkers.Find(unit);
    if (at < 0)
        return nullptr;
    TileMove& other = sTileMoves[static_cast<size_t>(at)];
    return other.mFrom == number || other.mTo == number ? &other : nullptr;
}

// Whether what the frame drew of a walked tile stays as a fresh fill makes it once the tick's
// walkers have left it and entered it (`move` is one of them): the tile is seen (so its units are
// drawn as they were) with no memories on it, and its listed units but the walkers that entered
// are, in their order, exactly the units registered from it but the walkers that left, so every
// one of them was drawn from it and none was added, taken away or moved in its list. The walkers
// that entered take keys between those of the unit records listed before and after them (false
// when there is no room, or a neighbour makes a unit record that is not known), so that their
// records fall in the tile's list order, as a fresh fill makes them.
bool CheckTile(const long number, const VHTile* const tile, TileMove& move)
{
    if (tile == nullptr || !sWalk.Has(number) || sWalk.mBlocked[static_cast<size_t>(number)] != 0 ||
        !tile->mDoppelgangers.empty() || (!gFreeCamera && !tile->IsSeenBy(LocalPlayer())))
        return false;
    const uint32_t marks = sWalk.Marks(number);
    const bool shared = (marks & WalkTiles::kMarkShared) != 0;
    const bool entered = (marks & WalkTiles::kMarkEntered) != 0;
    const size_t entering = entered ? sWalk.mEntering[static_cast<size_t>(number)] : 0;
    const PatchEntry* const mover = move.mEntry;
    const auto registrations =
        RegistrationsOf(number, mover->mOutcome.mRegistered ? mover->mOutcome.mPickerIndex : 0);
    const size_t last = registrations.second;
    size_t at = registrations.first;
    const auto passLeaving = [&]() {
        for (; at < last; ++at) {
            const TileMove* const walker = MoveOf(
                number, gUnitPicker->GetEntry(static_cast<unsigned long>(at)).mUnit, move, shared);
            if (walker == nullptr || walker->mFrom != number)
                break;
        }
    };
    const uint64_t base = static_cast<uint64_t>(number) << kVHRenderOrderShift;
    uint64_t low = base;
    size_t placed = registrations.first;
    std::vector<TileMove*>& pending = sPendingKeys;
    pending.clear();
    size_t listed = 0;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit == nullptr)
            continue;
        if (TileMove* const walker = MoveOf(number, unit, move, shared)) {
            // A walker that left the tile is listed there no more.
            if (walker->mTo != number)
                return false;
            pending.push_back(walker);
            walker->mBefore = placed;
            ++listed;
            continue;
        }
        passLeaving();
        if (at >= last)
            return false;
        // A registration with an entry is its unit's (they move together), so the entry, read
        // anyway on a tile entered, tells whose it is without the picker's row.
        const PatchEntry* const other = entered ? sPickerPatch[at] : nullptr;
        if (other == nullptr && gUnitPicker->GetEntry(static_cast<unsigned long>(at)).mUnit != unit)
            return false;
        if (entered) {
            // The walkers before this unit take keys below its record's, if it has one.
            if (other != nullptr) {
                if (other->mUnit != unit || other->mWalk != number || !IsLive(*other))
                    return false;
                const uint64_t key = other->mRecord->mFillOrder;
                if (!SpreadKeys(pending, low, key))
                    return false;
                low = key + 1;
            } else if (!IsTreeClass(unit->mUnitClass))
                return false;
        }
        placed = ++at;
    }
    passLeaving();
    return at == last && listed == entering &&
           SpreadKeys(pending, low, base + (uint64_t{1} << kVHRenderOrderShift));
}

// CheckTile once per tile and plan.
bool TileStays(const long number, const VHTile* const tile, TileMove& move)
{
    const uint32_t marks = sWalk.Marks(number);
    if ((marks & WalkTiles::kMarkChecked) != 0)
        return (marks & WalkTiles::kMarkStays) != 0;
    const bool stays = CheckTile(number, tile, move);
    sWalk.Mark(number, WalkTiles::kMarkChecked | (stays ? WalkTiles::kMarkStays : 0));
    return stays;
}

// Sorts the drawn units a tick changed that walked to another tile into those whose filing alone
// moves (sTileMoves: each tile named and left or entered by walkers and changed by nothing else,
// as CheckTile tells) and those whose tiles are filled again: `walks` (the named tiles, each once,
// marked by NamedWalks) loses the tiles of the moves and gains both tiles of every other walker.
bool PlanTileMoves(const std::vector<VHComplexUnit*>& units, std::vector<long>& walks)
{
    sTileMoves.clear();
    sPlannedPlacesHold = false;
    VHMap* const map = Map();
    if (walks.empty() || gUnitPicker == nullptr || map == nullptr || map->mTiles == nullptr ||
        sPickerWalk.size() != gUnitPicker->GetCount())
        return true;
    // The units' lines and table slots are asked for first, then, once the slots have come, the
    // lines of their records' keys, their tiles and their registrations and the next ones (the
    // registrations of a tile next to theirs).
    constexpr size_t kUnitsAhead = 8;
    constexpr size_t kEntriesAhead = 4;
    const size_t count = units.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kUnitsAhead < count) {
            PrefetchUnitBase(units[i + kUnitsAhead]);
            sPatchTable.Prefetch(units[i + kUnitsAhead]);
        }
        if (i + kEntriesAhead < count)
            if (const PatchEntry* const ahead = sPatchTable.Find(units[i + kEntriesAhead]))
                if (ahead->mRecord != nullptr) {
                    UPrefetch(&ahead->mRecord->mFillOrder);
                    UPrefetch(&ahead->mRecord->mUnitID);
                    UPrefetch(ahead->mTile);
                    if (ahead->mOutcome.mRegistered)
                        for (unsigned long at = ahead->mOutcome.mPickerIndex;
                             at <= ahead->mOutcome.mPickerIndex + 1; ++at)
                            gUnitPicker->PrefetchUnitOf(at);
                }
        VHComplexUnit* const unit = units[i];
        PatchEntry* const entry = sPatchTable.Find(unit);
        if (entry == nullptr || !entry->mPatchable || !IsLive(*entry))
            continue;
        VHTile* const to = TileUnder(*map, *unit);
        if (to == entry->mTile)
            continue;
        const long number = to != nullptr ? sWalk.Number(static_cast<long>(unit->mTileX),
                                                         static_cast<long>(unit->mTileY))
                                          : -1;
        sTileMoves.push_back(TileMove{entry, entry->mWalk, number, to});
        // The tiles' lines are asked for while the rest of the units are gone through.
        UPrefetch(to);
        UPrefetch(entry->mTile);
    }
    if (sTileMoves.empty())
        return true;
    // The tiles left and entered, shared when more than one walker leaves or enters them.
    const auto walkedOn = [](const long number, const uint32_t bit) {
        const uint32_t marks = sWalk.Marks(number);
        if ((marks & (WalkTiles::kMarkLeft | WalkTiles::kMarkEntered)) != 0)
            sWalk.Mark(number, WalkTiles::kMarkShared);
        if (bit == WalkTiles::kMarkEntered) {
            uint32_t& entering = sWalk.mEntering[static_cast<size_t>(number)];
            entering = (marks & WalkTiles::kMarkEntered) != 0 ? entering + 1 : 1;
        }
        sWalk.Mark(number, bit);
    };
    for (const TileMove& move : sTileMoves)
        if (sWalk.Has(move.mFrom) && sWalk.Has(move.mTo)) {
            walkedOn(move.mFrom, WalkTiles::kMarkLeft);
            walkedOn(move.mTo, WalkTiles::kMarkEntered);
            UPrefetch(move.mToTile->mUnitList);
            UPrefetch(move.mEntry->mTile->mUnitList);
        }
    sWalkers.Fill(sTileMoves);
    const auto marked = [](const long number, const uint32_t bit) {
        return (sWalk.Marks(number) & bit) != 0;
    };
    const auto refill = [&walks](const long number) {
        if (!sWalk.Has(number))
            return;
        if ((sWalk.Marks(number) & WalkTiles::kMarkNamed) == 0) {
            sWalk.Mark(number, WalkTiles::kMarkNamed);
            walks.push_back(number);
        }
        sWalk.Mark(number, WalkTiles::kMarkRefilled);
    };
    for (TileMove& move : sTileMoves) {
        const VHUnit* const unit = move.mEntry->mUnit;
        move.mFiled = sWalk.Has(move.mFrom) && sWalk.Has(move.mTo) &&
                      marked(move.mFrom, WalkTiles::kMarkNamed) &&
                      marked(move.mTo, WalkTiles::kMarkNamed) && Footprint(unit->mUnitClass) == 1 &&
                      TileStays(move.mFrom, move.mEntry->mTile, move) &&
                      TileStays(move.mTo, move.mToTile, move);
        if (!move.mFiled) {
            refill(move.mFrom);
            refill(move.mTo);
        }
    }
    // A tile filled again makes the records of all its listed units again, so the other tile of
    // every walker that left or entered it is filled again too.
    for (bool again = true; again;) {
        again = false;
        for (TileMove& move : sTileMoves)
            if (move.mFiled && (marked(move.mFrom, WalkTiles::kMarkRefilled) ||
                                marked(move.mTo, WalkTiles::kMarkRefilled))) {
                move.mFiled = false;
                refill(move.mFrom);
                refill(move.mTo);
                again = true;
            }
    }
    std::erase_if(sTileMoves, [](const TileMove& move) { return !move.mFiled; });
    std::erase_if(walks, [&marked](const long number) {
        return marked(number, WalkTiles::kMarkLeft | WalkTiles::kMarkEntered) &&
               !marked(number, WalkTiles::kMarkRefilled);
    });
    for (const TileMove& move : sTileMoves) {
        move.mEntry->mTile = move.mToTile;
        move.mEntry->mWalking = true;
    }
    sPlannedPlacesHold = walks.empty();
    return true;
}

// A walker's registration's move to the tile it entered: the place, among the registrations as
// they are before any of the walkers' moves, before which it goes, and its record's new key, which
// orders the walkers going to the same place.
struct RegistrationMove
{
    uint64_t mBefore = 0;
    uint64_t mKey = 0;
    uint64_t mFrom = 0;
    PatchEntry* mEntry = nullptr;
    long mTo = -1;
};
// Kept from frame to frame, so that the walkers' registrations move allocating nothing once grown.
std::vector<RegistrationMove> sRegistrationMoves;
std::vector<uint64_t> sShiftTaken;
std::vector<uint64_t> sShiftBefore;
VHPlaceShifts sRegistrationShifts;

// Plans a walker's registration's move among those of the tile it entered: after the last of those
// of the units listed before it there (as CheckTile found, each listed unit not a walker is
// registered from the tile, in list order), else before the tile's first. The place CheckTile
// found is taken while the registrations are as it found them.
bool PlanRegistrationMove(PatchEntry& entry, const TileMove& move)
{
    const size_t from = entry.mOutcome.mPickerIndex;
    if (from >= sPickerWalk.size() || sPickerPatch.size() != sPickerWalk.size() ||
        sPickerPatch[from] != &entry)
        return false;
    if (sPlannedPlacesHold) {
        sRegistrationMoves.push_back(
            RegistrationMove{move.mBefore, move.mKey, from, &entry, move.mTo});
        return true;
    }
    const auto registrations = RegistrationsOf(move.mTo, from);
    size_t to = registrations.first;
    for (const RTSTUnitList* node = move.mToTile->mUnitList;
         node != nullptr && node->mUnit != entry.mUnit; node = node->mNext) {
        if (node->mUnit == nullptr)
            continue;
        for (size_t i = to; i < registrations.second; ++i)
            if (gUnitPicker->GetEntry(static_cast<unsigned long>(i)).mUnit == node->mUnit) {
                to = i + 1;
                break;
            }
    }
    sRegistrationMoves.push_back(RegistrationMove{to, move.mKey, from, &entry, move.mTo});
    return true;
}

// Moves the planned registrations to their places at once, every other registration keeping its
// order: only those between a walker's old and new places move, each once however many walkers
// pass it. Their walk numbers and entries follow, and each entry that moved learns its new place.
bool MoveRegistrations()
{
    std::vector<RegistrationMove>& moves = sRegistrationMoves;
    if (moves.empty())
        return true;
    if (gUnitPicker->GetCount() != sPickerWalk.size())
        return false;
    std::sort(moves.begin(), moves.end(), [](const RegistrationMove& a, const RegistrationMove& b) {
        return a.mBefore != b.mBefore ? a.mBefore < b.mBefore : a.mKey < b.mKey;
    });
    sShiftTaken.clear();
    sShiftBefore.clear();
    for (const RegistrationMove& move : moves) {
        sShiftTaken.push_back(move.mFrom);
        sShiftBefore.push_back(move.mBefore);
    }
    if (!sRegistrationShifts.Plan(sShiftTaken, sShiftBefore) ||
        !gUnitPicker->ShiftRegistrations(sRegistrationShifts))
        return false;
    sRegistrationShifts.Apply(sPickerWalk, sPickerWalkScratch);
    // The entries of the registrations that moved learn their new places, their lines asked for
    // a few places ahead.
    constexpr uint64_t kEntriesAhead = 8;
    sRegistrationShifts.Apply(sPickerPatch, sPickerPatchScratch);
    for (const VHPlaceShifts::Run& run : sRegistrationShifts.Runs()) {
        const uint64_t first = run.mFirst + static_cast<uint64_t>(run.mBy);
        const uint64_t last = run.mLast + static_cast<uint64_t>(run.mBy);
        for (uint64_t i = first; i < last; ++i) {
            if (i + kEntriesAhead < last)
                if (const PatchEntry* const ahead =
                        sPickerPatch[static_cast<size_t>(i + kEntriesAhead)])
                    UPrefetch(&ahead->mOutcome);
            PatchEntry* const entry = sPickerPatch[static_cast<size_t>(i)];
            if (entry != nullptr && entry->mOutcome.mRegistered &&
                entry->mOutcome.mPickerIndex == i - static_cast<uint64_t>(run.mBy))
                entry->mOutcome.mPickerIndex = static_cast<unsigned long>(i);
        }
    }
    const std::vector<uint64_t>& to = sRegistrationShifts.To();
    for (size_t i = 0; i < moves.size(); ++i) {
        sPickerWalk[static_cast<size_t>(to[i])] = moves[i].mTo;
        moves[i].mEntry->mOutcome.mPickerIndex = static_cast<unsigned long>(to[i]);
    }
    return true;
}

// Files each mover's record, made again in its place, under the tile it entered: its list
// entries leave their places and merge back at the new key's, its registration moves and the
// tiles' shares of the counts follow it (the caller holds the picker's lock).
bool FileTileMoves()
{
    if (sTileMoves.empty())
        return true;
    VHRenderLists& lists = VHRenderLists::sInstance;
    std::vector<MovedRecord>& records = sMovedRecords;
    records.clear();
    std::fill(std::begin(sMovedBits), std::end(sMovedBits), 0);
    sRegistrationMoves.clear();
    bool bars = false;
    bool translucent = false;
    for (const TileMove& move : sTileMoves) {
        PatchEntry& entry = *move.mEntry;
        VHRenderUnit* const record = entry.mRecord;
        records.push_back(MovedRecord{record});
        const size_t bit = MovedBit(record);
        sMovedBits[bit / 64] |= uint64_t{1} << (bit % 64);
        record->mFillOrder = move.mKey;
        entry.mWalk = move.mTo;
        entry.mWalking = false;
        bars = bars || entry.mOutcome.mBars;
        translucent = translucent || entry.mList == &lists.mTranslucentUnits;
        const size_t from = static_cast<size_t>(move.mFrom);
        const size_t to = static_cast<size_t>(move.mTo);
        sWalk.mCombat[from] -= entry.mCombat;
        sWalk.mCombat[to] += entry.mCombat;
        --sWalk.mComplex[from];
        ++sWalk.mComplex[to];
        if (entry.mOutcome.mRegistered && !PlanRegistrationMove(entry, move))
            return false;
    }
    if (!MoveRegistrations())
        return false;
    std::sort(records.begin(), records.end(), [](const MovedRecord& a, const MovedRecord& b) {
        return std::less<>()(a.mRecord, b.mRecord);
    });
    // Each list's moved entries go to their new keys' places, the others keeping their order; a
    // list none of them is in is left as it is.
    for (VHRenderList<VHRenderUnit>* const list :
         {&lists.mOpaqueUnits, &lists.mTranslucentUnits, &lists.mUnitShadows}) {
        if (list == &lists.mTranslucentUnits && !translucent)
            continue;
        list->Get();
        list->MoveRekeyed([](const VHRenderUnit* record) { return FindMoved(record) != nullptr; },
                          [](const VHRenderUnit* record) { return record->mFillOrder; });
    }
    if (bars)
        std::sort(lists.mUnitsWithBars.begin(), lists.mUnitsWithBars.end(),
                  [](const VHRenderUnit* a, const VHRenderUnit* b) {
                      return a->mFillOrder < b->mFillOrder;
                  });
    sTileMoves.clear();
    return true;
}

// The last full fill's records, kept as the frame's own while a frame finds the inputs it was made
// from unchanged: the world not written to since its units' render states were written (so every
// unit reads as it did), and the same view, options, hovered unit, selection and drag rectangle.
// Such a frame only brings the trees' sway blends and the range rings' scroll to the clocks. A
// fill that used up a pool or the picker's array is never kept: the next fill grows them and
// draws more.
//
// After a tick the kept records are brought up to date in their places when the tick's writing
// of the render states found nothing changed but some complex units (VHRenderChanges.h) and the
// other inputs are the same: each changed unit's record is made again, and the frame is kept if
// every one of them is drawn, listed, filed, registered and barred as before; else the frame is
// filled afresh. A unit that walked to another tile, where neither tile drew anything else that
// the walks change, has its record made again in its place and filed under the tile it entered,
// among the records of the units listed there as their list orders it (other walkers may leave or
// enter the same tiles); the other tiles whose units or sight changed are filled again. The frame's order, so the
// drawing and the picking, is then what a fresh fill gives. A fill that read a unit from its own
// fields, drew the units casting shadows from outside the view or had no room to note every unit
// it met cannot be patched.
class KeptFrame
{
public:
    // The inputs of this frame, taken once per frame.
    FrameInputs& Current() { return mCurrent; }
    bool Matches() const
    {
        const VHRenderLists& lists = VHRenderLists::sInstance;
        return mKept && lists.mRecycles == mRecycles &&
               (gUnitPicker == nullptr || gUnitPicker->GetGeneration() == mPickerGeneration) &&
               mCurrent == mInputs;
    }
    void Drop() { mKept = false; }
    // After a full fill: kept when it may be.
    void Keep(const VHRenderFrameInfo& info)
    {
        const VHRenderLists& lists = VHRenderLists::sInstance;
        mKept = mCurrent.mStatesCurrent && mCurrent.mMap != nullptr && !gFreeCamera &&
                sGetUnitOpacitySlot->mFunction == sGetUnitOpacitySlot->mDefault &&
                !VHModHandles(kVHModEventUnitOpacity) &&
                lists.mUsedUnits < lists.UnitCapacity() &&
                lists.mUsedObjects < lists.ObjectCapacity() &&
                (gUnitPicker == nullptr || gUnitPicker->GetCount() < gUnitPicker->GetCapacity());
        mPatchable = mKept && !mCurrent.mShadowCasters && !sPatchTable.Overflowed() &&
                     sRenderStates.LiveReads() == 0;
        if (!mKept)
            return;
        std::swap(mInputs, mCurrent);
        mRecycles = lists.mRecycles;
        mPickerGeneration = gUnitPicker != nullptr ? gUnitPicker->GetGeneration() : 0;
        mCombatCount = info.mCombatCount;
        mComplexUnits = info.mComplexUnits;
        mSwayClock = sSwayClock;
        mScroll = gU4E9330;
    }
    // After a tick: the kept records of the units it changed made again in their places, true when
    // the frame may be kept so (its inputs then carry the new write count).
    bool Patch(VHRenderFrameInfo& info)
    {
        const VHRenderLists& lists = VHRenderLists::sInstance;
        if (!mPatchable || !mKept || lists.mRecycles != mRecycles ||
            (gUnitPicker != nullptr && gUnitPicker->GetGeneration() != mPickerGeneration) ||
            !mCurrent.mStatesCurrent || !mCurrent.SameBesidesWrites(mInputs))
            return false;
        VHLockRenderChanges();
        const VHRenderChanges& changes = VHGetRenderChanges();
        bool patched = changes.mWorld == gWorld && !changes.mWhole &&
                       changes.mFrom == mInputs.mWriteCount && changes.mTo == mCurrent.mWriteCount;
        if (patched) {
            info.mCombatCount = mCombatCount;
            info.mComplexUnits = mComplexUnits;
            const uint32_t refill = sWalk.NextRefill();
            std::vector<long>& walks = sNamedWalks;
            patched = NamedWalks(changes.mTiles, walks) && PlanTileMoves(changes.mUnits, walks) &&
                      RefillTiles(walks, refill, info) &&
                      PatchUnits(changes.mUnits, changes.mPlacementOnly, refill, info);
        }
        VHUnlockRenderChanges();
        if (!patched)
            return false;
        mCombatCount = info.mCombatCount;
        mComplexUnits = info.mComplexUnits;
        std::swap(mInputs, mCurrent);
        return true;
    }
    // A frame of the kept records: what follows the clocks brought up to date, the fill's counts.
    void Reuse(VHRenderFrameInfo& info)
    {
        if (mSwayClock != sSwayClock) {
            for (const auto& [record, id] : sSwayingObjects)
                record->mFramePosition = VHTreeSway(sSwayClock, id);
            mSwayClock = sSwayClock;
        }
        if (!SameBitsScroll()) {
            for (VHRenderLine& line : gU529050)
                line.mScroll = gU4E9330;
            mScroll = gU4E9330;
        }
        info.mCombatCount = mCombatCount;
        info.mComplexUnits = mComplexUnits;
    }

private:
    bool SameBitsScroll() const { return FrameInputs::SameBits(mScroll, gU4E9330); }
    static bool RefillTiles(const std::vector<long>& named, uint32_t refill,
                            VHRenderFrameInfo& info);
    static bool PatchUnits(const std::vector<VHComplexUnit*>& units,
                           const std::vector<uint8_t>& placementOnly, uint32_t refill,
                           VHRenderFrameInfo& info);
    static bool PatchUnit(PatchEntry& entry, VHRenderFrameInfo& info);
    static bool PatchPlacement(const PatchEntry& entry, const VHComplexUnit& unit);

    FrameInputs mInputs;
    FrameInputs mCurrent;
    bool mKept = false;
    bool mPatchable = false;
    uint64_t mRecycles = 0;
    uint64_t mPickerGeneration = 0;
    float mCombatCount = 0.0f;
    unsigned long mComplexUnits = 0;
    uint32_t mSwayClock = 0;
    float mScroll = 0.0f;
};
KeptFrame sKeptFrame;

// The units a drawn test of a changed unit notes as drawn, apart from the frame's own.
std::vector<VHUnit*> sPatchDrawn;

// The lines of a record, for a patch that writes most of them.
void PrefetchRecord(const VHRenderUnit* const record)
{
    const char* const first = reinterpret_cast<const char*>(record);
    for (size_t offset = 0; offset < sizeof(VHRenderUnit); offset += 64)
        UPrefetch(first + offset);
}

// The lines of a record that a change of its unit's placement writes.
void PrefetchPlacement(const VHRenderUnit* const record)
{
    UPrefetch(&record->mTransformation);
    UPrefetch(reinterpret_cast<const char*>(&record->mTransformation) +
              sizeof(record->mTransformation) - 1);
    UPrefetch(&record->mGroundHeight);
    UPrefetch(&record->mCurrentFrame);
    UPrefetch(&record->mNextFrame);
}

bool KeptFrame::PatchUnits(const std::vector<VHComplexUnit*>& units,
                           const std::vector<uint8_t>& placementOnly, const uint32_t refill,
                           VHRenderFrameInfo& info)
{
    // The changed units' lines and table slots are asked for first, the entries' records and
    // picker entries nearer, once the slots have come.
    constexpr size_t kUnitsAhead = 10;
    constexpr size_t kRecordsAhead = 4;
    bool patched = true;
    info.mPatching = true;
    if (gUnitPicker != nullptr)
        gUnitPicker->Lock();
    sSeenTiles.BeginKnownSeen();
    sRenderStates.Begin();
    const size_t count = units.size();
    // A unit whose placement alone changed is patched from its render state, its table entry and
    // its record's placement lines; only the others' records are made again from the unit. So is
    // one that also walked to another tile, once the plan moves its filing there with it.
    const auto placementOnlyAt = [&](const size_t i) {
        return i < placementOnly.size() && placementOnly[i] != 0;
    };
    const auto walkedAt = [&](const size_t i) {
        return i < placementOnly.size() && placementOnly[i] == kVHRenderPlacementAndTile;
    };
    const auto patchesPlacement = [&](const size_t i, const PatchEntry& entry) {
        return placementOnlyAt(i) && entry.mPlacementPatchable && (!walkedAt(i) || entry.mWalking);
    };
    for (size_t i = 0; i < count && patched; ++i) {
        if (i + kUnitsAhead < count) {
            const VHComplexUnit* const ahead = units[i + kUnitsAhead];
            if (!placementOnlyAt(i + kUnitsAhead) || walkedAt(i + kUnitsAhead))
                PrefetchUnitBase(ahead);
            PrefetchComplexParts(ahead);
            sPatchTable.Prefetch(ahead);
        }
        if (i + kRecordsAhead < count)
            if (const PatchEntry* const ahead = sPatchTable.Find(units[i + kRecordsAhead])) {
                if (ahead->mRecord != nullptr) {
                    if (patchesPlacement(i + kRecordsAhead, *ahead))
                        PrefetchPlacement(ahead->mRecord);
                    else
                        PrefetchRecord(ahead->mRecord);
                }
                if (gUnitPicker != nullptr && ahead->mOutcome.mRegistered)
                    gUnitPicker->PrefetchEntry(ahead->mOutcome.mPickerIndex);
            }
        // A unit the fill never met stands where the frame does not look; one on a tile filled
        // again has been made again with it.
        PatchEntry* const entry = sPatchTable.Find(units[i]);
        if (entry == nullptr || sWalk.IsNamed(static_cast<uint64_t>(entry->mWalk), refill))
            continue;
        patched = patchesPlacement(i, *entry) ? PatchPlacement(*entry, *units[i])
                                              : PatchUnit(*entry, info);
    }
    sRenderStates.End();
    sSeenTiles.End();
    sLastTree.mUnit = nullptr;
    patched = patched && FileTileMoves();
    sTileMoves.clear();
    if (gUnitPicker != nullptr)
        gUnitPicker->Unlock();
    info.mPatching = false;
    return patched;
}

bool KeptFrame::PatchPlacement(const PatchEntry& entry, const VHComplexUnit& unit)
{
    if (!entry.mPatchable || !IsLive(entry))
        return false;
    const VHUnitRenderState& state = sRenderStates.Of(&unit);
    // The drawn test of a unit whose tile, class, action and foundation stayed: its view test.
    const bool inView = gOrthographicView
                            ? unit.mPhysicalModel.Intersects(gU4E8F08, true)
                            : state.mModel != nullptr &&
                                  GEPhysicalModel::IsSphereInView(gU4E8F08, state.mViewCentre,
                                                                  state.mViewRadius);
    if (!inView)
        return false;
    VHRenderUnit& record = *entry.mRecord;
    record.mTransformation = state.mTransformation;
    record.mCurrentFrame = static_cast<int64_t>(state.mFrame);
    record.mNextFrame = state.mNextFrame;
    record.mGroundHeight = state.mGroundHeight;
    return !entry.mOutcome.mRegistered ||
           gUnitPicker->UpdatePlacement(entry.mOutcome.mPickerIndex, entry.mUnit, state);
}

bool KeptFrame::PatchUnit(PatchEntry& entry, VHRenderFrameInfo& info)
{
    if (!entry.mPatchable || !IsLive(entry))
        return false;
    VHUnit* const unit = entry.mUnit;
    sPatchDrawn.clear();
    if (!VHRenderObject::IsUnitDrawn(unit, entry.mTile, sPatchDrawn, true))
        return false;
    float opacity = 1.0f;
    const bool translucent = VHRenderObject::GetUnitOpacity(unit, opacity);
    VHRenderLists& lists = VHRenderLists::sInstance;
    VHRenderList<VHRenderUnit>& list = translucent ? lists.mTranslucentUnits : lists.mOpaqueUnits;
    if (&list != entry.mList)
        return false;
    VHRenderOutcome outcome;
    outcome.mPickerIndex = entry.mOutcome.mPickerIndex;
    info.mOutcome = &outcome;
    const float combat = info.mCombatCount;
    entry.mRecord->mOpacity = opacity;
    VHRenderObject::FillUnit(unit, entry.mRecord, list, info);
    info.mOutcome = nullptr;
    const VHRenderOutcome& was = entry.mOutcome;
    if (outcome.mTexture != was.mTexture || outcome.mShadowFiled != was.mShadowFiled ||
        outcome.mShadowTexture != was.mShadowTexture || outcome.mRegistered != was.mRegistered ||
        outcome.mBars != was.mBars || outcome.mHovered != was.mHovered || outcome.mRing ||
        was.mRing)
        return false;
    // The counts are whole numbers, so the sum is the same in any order.
    const float share = info.mCombatCount - combat;
    info.mCombatCount -= entry.mCombat;
    if (sWalk.Has(entry.mWalk))
        sWalk.mCombat[static_cast<size_t>(entry.mWalk)] += share - entry.mCombat;
    entry.mCombat = share;
    return true;
}

namespace {

// Kept from refill to refill, so that a refill allocates nothing once they have grown.
std::vector<std::pair<uint64_t, uint64_t>> sRefillRanges;
std::vector<VHRenderUnit*> sUnitBarsScratch;
std::vector<VHRenderShadow*> sObjectBarsScratch;
std::vector<VHUnit*> sRefillDrawn;
std::vector<VHDoppelganger*> sRefillHandled;

// Whether a named tile can be filled again by itself: it drew no range ring, hovered unit, unit
// of more than one tile, carrier or carried unit, and none of its units now is one, or is drawn
// from a tile not filled again.
bool CanRefill(const VHTile* tile, const long number, const uint32_t refill)
{
    if (tile == nullptr || sWalk.mBlocked[static_cast<size_t>(number)] != 0)
        return false;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        if (unit == nullptr)
            continue;
        if (Footprint(unit->mUnitClass) > 1)
            return false;
        if (const VHComplexUnit* const complex = unit->GetComplexUnit()) {
            const VHUnitRenderState& state = sRenderStates.Of(complex);
            if (state.mHolder != nullptr || state.mHasCargo)
                return false;
            const PatchEntry* const entry = sPatchTable.Find(unit);
            if (entry != nullptr && IsLive(*entry) &&
                !sWalk.IsNamed(static_cast<uint64_t>(entry->mWalk), refill))
                return false;
        }
    }
    for (const VHDoppelganger* const doppelganger : tile->mDoppelgangers)
        if (doppelganger != nullptr && doppelganger->mUnit != nullptr &&
            Footprint(doppelganger->mUnit->mUnitClass) > 1)
            return false;
    return true;
}

// A record let go of by a tile filled again: it goes back to the lists' free records, drawing no
// label while it waits among the pool's used ones.
void RetireUnitRecord(VHRenderUnit* record)
{
    record->mFillOrder = kVHRenderDeadOrder;
    record->mStateKind = 0;
    if (!record->mLabel.IsEmpty())
        record->mLabel = sNoLabel;
    VHRenderLists::sInstance.mFreeUnits.push_back(record);
}

void RetireObjectRecord(VHRenderShadow* record)
{
    record->mFillOrder = kVHRenderDeadOrder;
    VHRenderLists::sInstance.mFreeObjects.push_back(record);
}

// Merges the records added after `kept` (in fill order) into those before (in fill order too).
template <class Record>
void MergeAddedRecords(std::vector<Record*>& records, const size_t kept,
                       std::vector<Record*>& scratch)
{
    scratch.resize(records.size());
    std::merge(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kept),
               records.begin() + static_cast<std::ptrdiff_t>(kept), records.end(),
               scratch.begin(),
               [](const Record* a, const Record* b) { return a->mFillOrder < b->mFillOrder; });
    records.swap(scratch);
}

} // namespace

bool KeptFrame::RefillTiles(const std::vector<long>& named, const uint32_t refill,
                            VHRenderFrameInfo& info)
{
    if (named.empty())
        return true;
    VHMap* const map = Map();
    if (map == nullptr || !sWalk.Valid() || map->mTiles == nullptr)
        return false;
    // The named tiles are filled again in the walk's order.
    std::vector<long>& walks = sRefillSorted;
    walks.assign(named.begin(), named.end());
    std::sort(walks.begin(), walks.end());
    for (const long number : walks)
        sWalk.Name(number, refill);
    sRenderStates.Begin();
    bool refilled = true;
    for (const long number : walks)
        refilled = refilled &&
                   CanRefill(static_cast<VHTile*>(map->mTiles[sWalk.TileIndex(number)]), number,
                             refill);
    if (!refilled) {
        sRenderStates.End();
        return false;
    }

    // What the named tiles made goes: their records, entries, bars, sways and registrations. The
    // lists are sorted first, as the layers find them.
    VHRenderLists& lists = VHRenderLists::sInstance;
    for (VHRenderList<VHRenderUnit>* list :
         {&lists.mOpaqueUnits, &lists.mTranslucentUnits, &lists.mUnitShadows})
        list->Get();
    for (VHRenderList<VHRenderShadow>* list :
         {&lists.mOpaqueObjects, &lists.mTranslucentObjects, &lists.mObjectShadows})
        list->Get();
    const auto inNamed = [refill](const auto* record) { return sWalk.NamesRecord(record, refill); };
    std::vector<std::pair<uint64_t, uint64_t>>& ranges = sRefillRanges;
    ranges.clear();
    for (const long number : walks) {
        const uint64_t first = static_cast<uint64_t>(number) << kVHRenderOrderShift;
        const uint64_t last = static_cast<uint64_t>(number + 1) << kVHRenderOrderShift;
        if (!ranges.empty() && ranges.back().second == first)
            ranges.back().second = last;
        else
            ranges.emplace_back(first, last);
    }
    const auto order = [](const auto* record) { return record->mFillOrder; };
    const auto unfiled = [](const auto*) {};
    lists.mUnitShadows.RemoveKeyRanges(ranges, order, unfiled);
    lists.mObjectShadows.RemoveKeyRanges(ranges, order, unfiled);
    std::erase_if(lists.mUnitsWithBars, inNamed);
    std::erase_if(lists.mObjectsWithBars, inNamed);
    if (!sSwayingObjects.empty())
        std::erase_if(sSwayingObjects, [&](const auto& sway) { return inNamed(sway.first); });
    for (VHRenderList<VHRenderUnit>* list : {&lists.mOpaqueUnits, &lists.mTranslucentUnits})
        list->RemoveKeyRanges(ranges, order, RetireUnitRecord);
    for (VHRenderList<VHRenderShadow>* list : {&lists.mOpaqueObjects, &lists.mTranslucentObjects})
        list->RemoveKeyRanges(ranges, order, RetireObjectRecord);
    VHRenderList<VHRenderUnit>* const unitLists[] = {&lists.mOpaqueUnits, &lists.mTranslucentUnits,
                                                     &lists.mUnitShadows};
    VHRenderList<VHRenderShadow>* const objectLists[] = {
        &lists.mOpaqueObjects, &lists.mTranslucentObjects, &lists.mObjectShadows};
    size_t keptUnits[3];
    size_t keptObjects[3];
    for (size_t i = 0; i < 3; ++i) {
        keptUnits[i] = unitLists[i]->Size();
        keptObjects[i] = objectLists[i]->Size();
    }
    const size_t keptUnitBars = lists.mUnitsWithBars.size();
    const size_t keptObjectBars = lists.mObjectsWithBars.size();
    const size_t registered = gUnitPicker != nullptr ? gUnitPicker->GetCount() : 0;
    for (const long number : walks) {
        info.mCombatCount -= sWalk.mCombat[static_cast<size_t>(number)];
        info.mComplexUnits -= sWalk.mComplex[static_cast<size_t>(number)];
    }

    // The named tiles are filled again in the walk's order, as a full fill meets them.
    if (gUnitPicker != nullptr)
        gUnitPicker->Lock();
    sRefilling = true;
    sSeenTiles.Begin();
    sRefillDrawn.clear();
    sRefillHandled.clear();
    VHPlayer* const local = LocalPlayer();
    TileShare share;
    for (const long number : walks) {
        VHTile* const tile = static_cast<VHTile*>(map->mTiles[sWalk.TileIndex(number)]);
        share.Begin(number, info, sRefillDrawn.size(), sRefillHandled.size());
        if (tile->mUnitList != nullptr && TileVisibleToLocal(tile))
            for (RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
                if (node->mUnit != nullptr)
                    FillListedUnit(tile, node->mUnit, sRefillDrawn, info, true);
        if (!tile->mDoppelgangers.empty() && !gFreeCamera && !tile->IsSeenBy(local))
            FillTileDoppelgangers(tile, sRefillHandled, info);
        refilled = share.End(info, sRefillDrawn.size(), sRefillHandled.size()) && refilled;
    }
    sSeenTiles.End();
    sRefilling = false;
    sLastTree.mUnit = nullptr;
    refilled = refilled && sRenderStates.LiveReads() == 0 && sRefillDrawn.empty() &&
               sRefillHandled.empty() && lists.mUsedUnits < lists.UnitCapacity() &&
               lists.mUsedObjects < lists.ObjectCapacity() &&
               (gUnitPicker == nullptr || gUnitPicker->GetCount() < gUnitPicker->GetCapacity());
    sRenderStates.End();
    if (!refilled) {
        if (gUnitPicker != nullptr)
            gUnitPicker->Unlock();
        return false;
    }

    // The new records and registrations go to their places in the walk's order.
    for (size_t i = 0; i < 3; ++i) {
        unitLists[i]->MergeAdded(keptUnits[i], order);
        objectLists[i]->MergeAdded(keptObjects[i], order);
    }
    MergeAddedRecords(lists.mUnitsWithBars, keptUnitBars, sUnitBarsScratch);
    MergeAddedRecords(lists.mObjectsWithBars, keptObjectBars, sObjectBarsScratch);
    if (gUnitPicker != nullptr) {
        const size_t count = gUnitPicker->GetCount();
        std::vector<uint64_t>& from = sPickerFrom;
        from.clear();
        size_t old = 0;
        size_t added = registered;
        while (old < registered || added < count) {
            while (old < registered && sWalk.IsNamed(static_cast<uint64_t>(sPickerWalk[old]), refill))
                ++old;
            if (old >= registered && added >= count)
                break;
            const bool takeOld =
                added >= count || (old < registered && sPickerWalk[old] < sPickerWalk[added]);
            from.push_back(takeOld ? old++ : added++);
        }
        RearrangeRegistrations(from);
        gUnitPicker->Unlock();
    }
    return true;
}

} // namespace

namespace {

// The sway blend of each whole degree of the sway's cycle, worked out once: a forest asks for
// one per tree and frame.
struct SwayTable
{
    SwayTable()
    {
        for (long degree = 0; degree < 360; ++degree) {
            const long phase = degree - 180;
            const float a = static_cast<float>(phase) * -0.01745329238474369f + 1.5707963705062866f;
            const float blend = (std::cos(a) + 1.0f) * 0.5f;
            mBlend[degree] = std::min(1.0f, std::max(0.0f, blend));
        }
    }
    float mBlend[360];
};

} // namespace

float VHTreeSway(const uint32_t clock, const uint64_t id)
{
    static const SwayTable sTable;
    return sTable.mBlend[(clock + id * 8) % 360];
}

bool VHRenderObject::GetUnitOpacity(VHUnit* unit, float& opacity)
{
    return sGetUnitOpacitySlot->Get<VHOpacityFunction>()(unit, opacity);
}

bool VHRenderObject::GetUnitOpacityBody(VHUnit* unit, float& opacity)
{
    opacity = 1.0f;
    bool translucent = false;
    if (unit == nullptr)
        return false;
    VHUnitClass* const c = unit->mUnitClass;
    const int64_t mode = gHiddenUnitsMode != nullptr ? *gHiddenUnitsMode : 1;
    bool hidden = false;
    if (mode == 2)
        hidden = MayHideUnits(c);
    else if (mode == 1)
        hidden = (MayHideUnits(c) || (unit->mUnitFlags & kVHUnitPositionChanged) != 0) &&
                 (unit->mUnitFlags & kVHUnitHidden) != 0;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (hidden) {
        opacity = kHiddenOpacity;
        translucent = true;
    } else if (complex != nullptr) {
        if (StateKind(unit) == kDecayingState) {
            const float decay = c != nullptr ? static_cast<float>(c->mRottingTime) : 0.0f;
            opacity = decay > 0.0f ? static_cast<float>(complex->mRottingAwayTime) / decay : 0.0f;
            opacity = std::min(1.0f, std::max(0.0f, opacity));
            translucent = opacity < 1.0f;
        } else if (!sRenderStates.Of(complex).mCloaked || gFreeCamera) {
            opacity = 1.0f;
        } else {
            opacity = kCloakLevel;
            translucent = opacity < 1.0f;
            VHPlayer* const local = LocalPlayer();
            if (unit->mPlayer != nullptr && local != nullptr && unit->mPlayer != local &&
                unit->mPlayer->IsEnemyOf(local))
                opacity = VHCloakedOpacity(kCloakLevel);
        }
    }
    // A land building close to the near plane fades, so that the camera never sits inside one.
    if (complex != nullptr && c != nullptr && c->IsLandBuilding() &&
        !(gWorld != nullptr && gWorld->mInCinematic) && !gOrthographicView &&
        complex->mPhysicalModel.mModel != nullptr) {
        const GEModel* const model = complex->mPhysicalModel.mModel;
        const unsigned long frame = complex->mPhysicalModel.mFrame;
        const GEBoundingBox& box = model->GetBoundingBox(frame);
        const GE3DPoint middle((box.mMinimum.x + box.mMaximum.x) * 0.5f,
                               (box.mMinimum.y + box.mMaximum.y) * 0.5f,
                               (box.mMinimum.z + box.mMaximum.z) * 0.5f);
        GE3DPoint world;
        complex->mPhysicalModel.mTransformation.Apply(middle, world);
        GE3DPoint camera;
        gU4E8F08.mWorldToCamera.Apply(world, camera);
        const float depth = camera.y - complex->mPhysicalModel.mScale * model->GetRadius(frame);
        const float gap = depth - gU4E8F08.mNear;
        if (gap < 0.5f) {
            opacity = std::min(opacity, std::max(0.0f, 2.0f * gap));
            translucent = true;
        }
    }
    if (VHModHandles(kVHModEventUnitOpacity)) {
        const float asked = VHMod().AskUnitOpacity(unit, opacity);
        if (asked < 1.0f && asked != opacity)
            translucent = true;
        opacity = asked;
    }
    return translucent;
}

bool VHRenderObject::IsUnitDrawn(VHUnit* unit, VHTile* tile, std::vector<VHUnit*>& drawn,
                                 const bool cull)
{
    if (unit == nullptr || unit->mUnitClass == nullptr || tile == nullptr)
        return false;
    VHUnitClass* const c = unit->mUnitClass;
    VHRenderLists& lists = VHRenderLists::sInstance;
    sLastTree.mUnit = nullptr;
    if (!(gFreeCamera || sSeenTiles.IsSeen(tile)))
        return false;
    if (c->mScale == 0.0f)
        return false;
    if (IsTreeClass(c)) {
        if (lists.mUsedObjects >= lists.ObjectCapacity())
            return false;
        if (!cull)
            return true;
        const long x = static_cast<long>(unit->mTileX);
        const long y = static_cast<long>(unit->mTileY);
        VHTreeRecord* const record = TreeRecord(unit, x, y);
        const GE3DPoint point = TreePoint(unit, x, y, record);
        sLastTree.mUnit = unit;
        sLastTree.mX = x;
        sLastTree.mY = y;
        sLastTree.mRecord = record;
        sLastTree.mPoint = point;
        VHGraphicObject* const graphic = ClassGraphic(unit);
        GEModel* const model = ModelOf(graphic, 0);
        if (model == nullptr)
            return false;
        const float scale = TreeScale(unit, c, record);
        const float yaw = gRenderEnvironment.mCameraYaw - kBillboardTurn;
        const float radius = model->GetRadius(0);
        if (!gOrthographicView && record != nullptr && record->mSphereValid &&
            record->mSphereYaw == yaw && record->mSphereModel == model &&
            record->mSphereScale == scale && record->mSphereModelRadius == radius)
            return GEPhysicalModel::IsSphereInView(gU4E8F08, record->mSphereCentre,
                                                   record->mSphereRadius);
        GEPhysicalModel physical(model, YawAt(yaw, point), scale);
        if (gOrthographicView)
            return physical.Intersects(gU4E8F08, true);
        GE3DPoint centre;
        float sphere = 0.0f;
        physical.GetViewSphere(centre, sphere);
        if (record != nullptr) {
            record->mSphereValid = true;
            record->mSphereYaw = yaw;
            record->mSphereModel = model;
            record->mSphereScale = scale;
            record->mSphereModelRadius = radius;
            record->mSphereCentre = centre;
            record->mSphereRadius = sphere;
        }
        return GEPhysicalModel::IsSphereInView(gU4E8F08, centre, sphere);
    }
    if (c->mUnitType == kNeverDrawnType)
        return false;
    if (lists.mUsedUnits >= lists.UnitCapacity())
        return false;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex != nullptr && StateKind(unit) == kDeadState)
        return false;
    if (Footprint(c) > 1) {
        if (std::find(drawn.begin(), drawn.end(), unit) != drawn.end())
            return false;
        drawn.push_back(unit);
    }
    if (complex != nullptr) {
        const VHUnitRenderState& state = sRenderStates.Of(complex);
        if (cull && c->mCategory != kGateCategory) {
            const bool inView =
                gOrthographicView ? complex->mPhysicalModel.Intersects(gU4E8F08, true)
                                  : state.mModel != nullptr &&
                                        GEPhysicalModel::IsSphereInView(gU4E8F08, state.mViewCentre,
                                                                        state.mViewRadius);
            if (!inView)
                return false;
        }
        if (gFreeCamera)
            return true;
        if (state.mFoundation)
            return IsLocal(unit);
        return true;
    }
    if (cull) {
        const float f = static_cast<float>(Footprint(c));
        const float x = static_cast<float>(unit->mTileX) + f / 2.0f;
        const float y = static_cast<float>(unit->mTileY) + f / 2.0f;
        const float scale =
            unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mScale > 0.0f
                ? unit->mPlayerUnitClass->mScale
                : c->mScale;
        const float yaw = c->mFacesCamera ? gRenderEnvironment.mCameraYaw - kBillboardTurn : 0.0f;
        if (!ModelInView(ModelOf(ClassGraphic(unit), 0),
                         YawAt(yaw, GE3DPoint(x, y, TerrainHeight(x, y))), scale))
            return false;
    }
    if (unit->IsPathMarker())
        return IsLocal(unit);
    return true;
}

void VHRenderObject::FillUnit(VHUnit* unit, VHRenderUnit* record, VHRenderList<VHRenderUnit>& list,
                              VHRenderFrameInfo& info)
{
    VHUnitClass* const c = unit->mUnitClass;
    VHComplexUnit* const complex = unit->GetComplexUnit();
    const float opacity = record->mOpacity;
    FillClassValues(*record, c, unit->mPlayer);
    record->mOpacity = opacity;
    record->mUnitID = static_cast<int64_t>(unit->mUnitID);
    if (unit->GetHitPoints() <= 0)
        record->mShadowWidth = record->mShadowLength = 0.0f;
    if (info.mAmbientUpdate) {
        if (complex != nullptr)
            gAmbientSoundManager.mAnalyzer.CountUnit(complex);
        else
            gAmbientSoundManager.mAnalyzer.CountTree(unit);
    }
    const long variant = Variant(unit);
    record->mModelVariant = variant;
    VHGraphicObject* const graphic = ClassGraphic(unit);
    record->mGraphicObject = graphic;
    LoadMedia(graphic);
    record->mStateKind = StateKind(unit);
    VHPlayer* const local = LocalPlayer();
    if (complex != nullptr) {
        const VHUnitRenderState& state = sRenderStates.Of(complex);
        const bool foundation = state.mFoundation;
        record->mModelScale = state.mScale;
        if (state.mHighlighted) {
            record->mTintColor = state.mColor;
            record->mTintAmount = kTintAmount;
            record->mTinted = true;
        }
        if (c != nullptr && c->mCategory == kGateCategory && unit->GetHitPoints() > 0 &&
            complex->mLinkedPart != nullptr) {
            record->mGateSidePart = true;
            record->mGateValue = static_cast<uint32_t>(complex->mFacingQuarter);
        }
        if (gMusicFollowsBattle != nullptr && *gMusicFollowsBattle && unit->GetHitPoints() > 0) {
            const int64_t kind = record->mStateKind;
            if (kind == 2 || kind == 3 || kind == 11)
                info.mCombatCount += 1.0f;
        }
        if (!info.mShadowCasters && state.mComplete && ShowsRangeRing(c) && local != nullptr &&
            local->SelectedGroupContains(complex)) {
            const float range =
                unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mRange : c->mRange;
            if (info.mOutcome != nullptr)
                info.mOutcome->mRing = true;
            if (!info.mPatching)
                DrawGroundCircle(state.mTransformation, range, kRangeRingKind);
        }
        if (!foundation && state.mTurretAngles != nullptr)
            record->mTurretYaws.assign(state.mTurretAngles,
                                       state.mTurretAngles + state.mNumTurretAngles);
        // Bars and labels.
        if (!info.mShadowCasters) {
            const bool bars = gFreeCamera ? IsSelectedInEditor(unit) || InDragRectangle(unit)
                                          : IsSelectedByLocal(unit) || InDragRectangle(unit);
            const bool landBuildingDead =
                c != nullptr && c->IsLandBuilding() && unit->GetHitPoints() <= 0;
            const auto fractions = [&]() {
                const int64_t maximum = unit->GetMaxHitPoints();
                record->mHealthFractions.resize(1);
                record->mHealthFractions[0] =
                    maximum > 0
                        ? static_cast<float>(unit->GetHitPoints()) / static_cast<float>(maximum)
                        : 0.0f;
                if (IsLocal(unit) || !IsEnemyOfLocal(unit->mPlayer)) {
                    for (VHComplexUnit* const carried : complex->mCargo) {
                        if (carried == nullptr)
                            continue;
                        const int64_t m = carried->GetMaxHitPoints();
                        record->mHealthFractions.push_back(
                            m > 0 ? static_cast<float>(carried->GetHitPoints()) /
                                        static_cast<float>(m)
                                  : 0.0f);
                    }
                }
            };
            if (bars && !landBuildingDead) {
                fractions();
                NoteBars(record, info);
            } else if (!bars && unit == info.mHoveredUnit) {
                fractions();
                if (info.mOutcome != nullptr)
                    info.mOutcome->mHovered = true;
                VHRenderLists::sInstance.mHoveredUnit = record;
                if (OwnerIndex(unit) != 0 && !IsLocal(unit) && unit->mPlayer != nullptr) {
                    gU529044 = record;
                    gU529030 = unit->mPlayer->GetName();
                }
            }
        }
        // Animation and placement.
        if (!foundation) {
            record->mCurrentFrame = static_cast<int64_t>(state.mFrame);
            record->mNextFrame = state.mNextFrame;
        }
        record->mTransformation = state.mTransformation;
        if (c != nullptr && c->mFacesCamera) {
            const GE3DPoint position = record->mTransformation.GetPosition();
            record->mTransformation = YawAt(info.mBillboardYaw, position);
        }
        if (foundation && c != nullptr) {
            GE3DPoint p = record->mTransformation.GetPosition();
            if (c->mUnitType == kSpaceStationType)
                p.z -= gSpaceStationHeight;
            else if (c->mUnitType == kSpaceTurretType)
                p.z -= gSpaceTurretHeight;
            record->mTransformation.SetPosition(p);
        } else if (!state.mComplete && c != nullptr && c->mScaffoldingClass != nullptr) {
            ShowConstructionStage(*record, unit->mPlayer, c);
            const int64_t maximum = unit->GetMaxHitPoints();
            ScaleHeight(record->mTransformation,
                        maximum > 0
                            ? static_cast<float>(unit->GetHitPoints()) / static_cast<float>(maximum)
                            : 0.0f);
        }
    } else {
        record->mModelScale =
            unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mScale > 0.0f
                ? unit->mPlayerUnitClass->mScale
                : (c != nullptr ? c->mScale : 1.0f);
        if (!info.mShadowCasters) {
            VHPlayer* const player = LocalPlayer();
            const bool bars =
                (!gFreeCamera && player != nullptr && player->mSelectedViewedUnit == unit) ||
                IsSelectedInEditor(unit) || InDragRectangle(unit);
            if (bars) {
                record->mHealthFractions.resize(1);
                record->mProgress = -1.0f;
                NoteBars(record, info);
            }
        }
        const float f = static_cast<float>(record->mFootprint);
        GE3DPoint point(static_cast<float>(unit->mTileX) + f / 2.0f,
                        static_cast<float>(unit->mTileY) + f / 2.0f, 0.0f);
        point.z = TerrainHeight(point.x, point.y);
        if (c != nullptr)
            c->GroundLocation(point);
        if (unit->IsPathMarker())
            point.z = std::max(point.z, gRenderEnvironment.mMarkerFloor);
        const float yaw = c != nullptr && c->mFacesCamera ? info.mBillboardYaw : 0.0f;
        record->mTransformation = YawAt(yaw, point);
    }
    // The record keeps the placement's ground position, whose height a complex unit's render
    // state holds.
    record->mGroundHeight = complex != nullptr
                                ? sRenderStates.Of(complex).mGroundHeight
                                : TerrainHeight(record->mTransformation.GetPosition().x,
                                                record->mTransformation.GetPosition().y);
    FileUnit(unit, record, list, info);
}

void VHRenderObject::FillObject(VHUnit* unit, VHRenderShadow* record,
                                VHRenderList<VHRenderShadow>& list, VHRenderFrameInfo& info)
{
    VHUnitClass* const c = unit->mUnitClass;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    const bool found = sLastTree.mUnit == unit && sLastTree.mX == x && sLastTree.mY == y;
    sLastTree.mUnit = nullptr;
    VHTreeRecord* const tree = found ? sLastTree.mRecord : TreeRecord(unit, x, y);
    record->mPosition = found ? sLastTree.mPoint : TreePoint(unit, x, y, tree);
    if (tree != nullptr &&
        !(tree->mTransformationValid && tree->mTransformationYaw == info.mBillboardYaw)) {
        tree->mTransformation = YawAt(info.mBillboardYaw, record->mPosition);
        tree->mTransformationYaw = info.mBillboardYaw;
        tree->mTransformationValid = true;
    }
    if (info.mAmbientUpdate)
        gAmbientSoundManager.mAnalyzer.CountTree(unit);
    const int64_t maximum = unit->GetMaxHitPoints();
    record->mHealthFraction =
        maximum > 0 ? static_cast<float>(unit->GetHitPoints()) / static_cast<float>(maximum) : 1.0f;
    VHGraphicObject* const graphic = ClassGraphic(unit);
    record->mGraphicObject = graphic;
    LoadMedia(graphic);
    record->mModelScale = TreeScale(unit, c, tree);
    TreeShadow(c, x, y, record->mShadowWidth, record->mShadowLength);
    record->mSelectionSize = 0.0f;
    record->mDimmed = false;
    record->mModelVariant = 0;
    if (!info.mShadowCasters) {
        VHPlayer* const local = LocalPlayer();
        const bool bars =
            (!gFreeCamera && local != nullptr && local->mSelectedViewedUnit == unit) ||
            (gFreeCamera && (IsSelectedInEditor(unit) || InDragRectangle(unit)));
        if (bars) {
            record->mSelectionSize = c->mSelectionSize;
            VHRenderLists::sInstance.mObjectsWithBars.push_back(record);
        }
    }
    if (graphic != nullptr && graphic->mFrameCount[0] >= 2) {
        record->mCurrentFrame = 0;
        record->mNextFrame = 1;
        record->mFramePosition = VHTreeSway(sSwayClock, unit->mUnitID);
        sSwayingObjects.emplace_back(record, unit->mUnitID);
    } else {
        record->mCurrentFrame = record->mNextFrame = 0;
        record->mFramePosition = 0.0f;
    }
    list.Add(TextureOf(graphic, 0), record);
    if (!info.mShadowCasters) {
        if (gUnitPicker != nullptr)
            gUnitPicker->AddUnit(unit,
                                 tree != nullptr ? tree->mTransformation
                                                 : YawAt(info.mBillboardYaw, record->mPosition),
                                 record->mOpacity);
        VHRenderLists::sInstance.mObjectShadows.Add(
            graphic != nullptr ? graphic->mShadowTexture : nullptr, record);
    }
}

void VHRenderObject::FillDoppelgangerObject(VHDoppelganger* doppelganger,
                                            VHRenderList<VHRenderShadow>& list,
                                            VHRenderFrameInfo& info)
{
    VHUnit* const unit = doppelganger->mUnit;
    VHUnitClass* const c = unit->mUnitClass;
    VHRenderLists& lists = VHRenderLists::sInstance;
    if (lists.mUsedObjects >= lists.ObjectCapacity())
        return;
    const long x =
        doppelganger->IsComplex() ? doppelganger->GetTileX() : static_cast<long>(unit->mTileX);
    const long y =
        doppelganger->IsComplex() ? doppelganger->GetTileY() : static_cast<long>(unit->mTileY);
    const GE3DPoint point = TreePoint(unit, x, y, nullptr);
    VHGraphicObject* const graphic = doppelganger->GetModel();
    const float scale = VHTreeScale(c->mScale, unit->mUnitID);
    if (!ModelInView(ModelOf(graphic, 0), YawAt(info.mBillboardYaw, point), scale))
        return;
    VHRenderShadow* const record = lists.NewObject();
    if (record == nullptr)
        return;
    record->mPosition = point;
    record->mGraphicObject = graphic;
    LoadMedia(graphic);
    record->mModelScale = scale;
    VHPlayer* const owner = doppelganger->GetPlayer();
    VHUnitClassUpgrade* const upgrade =
        owner != nullptr ? owner->GetUnitClassUpgrade(static_cast<long>(c->mUnitType)) : nullptr;
    const int64_t maximum = upgrade != nullptr ? upgrade->mHitPoints : c->mHitPoints;
    record->mHealthFraction =
        maximum > 0 ? static_cast<float>(doppelganger->GetHitPoints()) / static_cast<float>(maximum)
                    : 1.0f;
    record->mOpacity = 1.0f;
    record->mDimmed = true;
    record->mSelectionSize = 0.0f;
    record->mModelVariant = 0;
    TreeShadow(c, x, y, record->mShadowWidth, record->mShadowLength);
    record->mCurrentFrame = static_cast<int64_t>(doppelganger->GetFrame());
    if (graphic != nullptr && graphic->mFrameCount[0] > record->mCurrentFrame + 1) {
        record->mNextFrame = record->mCurrentFrame + 1;
        record->mFramePosition = VHTreeSway(sSwayClock, unit->mUnitID);
        sSwayingObjects.emplace_back(record, unit->mUnitID);
    } else {
        record->mNextFrame = record->mCurrentFrame;
        record->mFramePosition = 0.0f;
    }
    list.Add(TextureOf(graphic, 0), record);
    if (gUnitPicker != nullptr)
        gUnitPicker->AddUnit(unit, YawAt(info.mBillboardYaw, point), record->mOpacity);
    lists.mObjectShadows.Add(graphic != nullptr ? graphic->mShadowTexture : nullptr, record);
}

void VHRenderObject::FillDoppelgangerUnit(VHDoppelganger* doppelganger,
                                          VHRenderList<VHRenderUnit>& list, VHRenderFrameInfo& info)
{
    VHUnit* const unit = doppelganger->mUnit;
    VHUnitClass* const c = unit->mUnitClass;
    VHRenderLists& lists = VHRenderLists::sInstance;
    if (lists.mUsedUnits >= lists.UnitCapacity())
        return;
    GETransformation placement;
    if (doppelganger->IsComplex()) {
        doppelganger->GetTransformation(placement);
    } else {
        const float x = static_cast<float>(unit->mTileX) + 0.5f;
        const float y = static_cast<float>(unit->mTileY) + 0.5f;
        placement = YawAt(0.0f, GE3DPoint(x, y, TerrainHeight(x, y)));
    }
    if (c->mFacesCamera)
        placement = YawAt(info.mBillboardYaw, placement.GetPosition());
    VHGraphicObject* const graphic = doppelganger->GetModel();
    const long variant =
        std::clamp(doppelganger->GetAnimation(), 0L, static_cast<long>(kVHGraphicSlotCount) - 1);
    const float scale = doppelganger->GetScale();
    if (!ModelInView(ModelOf(graphic, variant), placement, scale))
        return;
    VHRenderUnit* const record = lists.NewUnit();
    if (record == nullptr)
        return;
    VHPlayer* const owner = doppelganger->GetPlayer();
    FillClassValues(*record, c, owner);
    if (doppelganger->IsFoundation())
        record->mShadowWidth = 0.0f;
    record->mUnitID = static_cast<int64_t>(unit->mUnitID);
    record->mModelScale = scale;
    record->mOpacity = 1.0f;
    record->mDimmed = true;
    record->mGraphicObject = graphic;
    LoadMedia(graphic);
    record->mModelVariant = variant;
    record->mCurrentFrame = static_cast<int64_t>(doppelganger->GetFrame());
    record->mNextFrame = record->mCurrentFrame;
    const int64_t hitPoints = doppelganger->GetHitPoints();
    if (!doppelganger->IsBuilt() && c->mScaffoldingClass != nullptr) {
        if (hitPoints > 1)
            ShowConstructionStage(*record, owner, c);
        if (hitPoints != 1) {
            VHUnitClassUpgrade* const upgrade =
                owner != nullptr ? owner->GetUnitClassUpgrade(static_cast<long>(c->mUnitType))
                                 : nullptr;
            const int64_t maximum = upgrade != nullptr ? upgrade->mHitPoints : c->mHitPoints;
            ScaleHeight(placement, maximum > 0
                                       ? static_cast<float>(hitPoints) / static_cast<float>(maximum)
                                       : 0.0f);
        }
    }
    record->mTransformation = placement;
    record->mGroundHeight = TerrainHeight(placement.GetPosition().x, placement.GetPosition().y);
    if (gUnitPicker != nullptr)
        gUnitPicker->AddUnit(unit, placement, record->mOpacity);
    list.Add(TextureOf(graphic, variant), record);
    lists.mUnitShadows.Add(graphic != nullptr ? graphic->mShadowTexture : nullptr, record);
}

void VHRenderObject::FillShadowCasters(VHRenderFrameInfo& info)
{
    VHMap* const map = Map();
    if (map == nullptr || map->mTerrainMesh.mVisibleRows.empty())
        return;
    long lowX = 0;
    long lowY = 0;
    long highX = -1;
    long highY = -1;
    bool first = true;
    for (const auto& span : map->mTerrainMesh.mVisibleRows) {
        if (first) {
            lowY = highY = span.first;
            lowX = span.second.first;
            highX = span.second.second;
            first = false;
            continue;
        }
        lowY = std::min(lowY, span.first);
        highY = std::max(highY, span.first);
        lowX = std::min(lowX, span.second.first);
        highX = std::max(highX, span.second.second);
    }
    const GEVector& light = gU4E9210;
    const float dx = -light.x;
    const float dy = -light.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        const float nx = dx / length;
        const float ny = dy / length;
        const long reachX = static_cast<long>(std::ceil(std::fabs(nx) * kShadowReach));
        const long reachY = static_cast<long>(std::ceil(std::fabs(ny) * kShadowReach));
        if (nx > 0.0f)
            highX += reachX;
        else
            lowX -= reachX;
        if (ny > 0.0f)
            highY += reachY;
        else
            lowY -= reachY;
    }
    const long side = static_cast<long>(map->mGridSize);
    lowX = std::max(0L, lowX);
    lowY = std::max(0L, lowY);
    highX = std::min(side - 1, highX);
    highY = std::min(side - 1, highY);
    info.mShadowCasters = true;
    std::vector<VHUnit*> drawn;
    VHRenderLists& lists = VHRenderLists::sInstance;
    for (long y = lowY; y <= highY; ++y) {
        for (long x = lowX; x <= highX; ++x) {
            VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile == nullptr || tile->mUnitList == nullptr || !TileVisibleToLocal(tile))
                continue;
            WalkTileUnits(tile, [&](VHUnit* unit) {
                VHComplexUnit* const complex = unit->GetComplexUnit();
                if (complex != nullptr && (StateKind(unit) == kDecayingState ||
                                           (sRenderStates.Of(complex).mCloaked && !gFreeCamera)))
                    return;
                if (gUnitPicker != nullptr && gUnitPicker->Contains(unit))
                    return;
                if (!IsUnitDrawn(unit, tile, drawn, false))
                    return;
                if (IsTreeClass(unit->mUnitClass)) {
                    VHRenderShadow* const record = lists.NewObject();
                    if (record == nullptr)
                        return;
                    record->mOpacity = 1.0f;
                    FillObject(unit, record, lists.mShadowCasterObjects, info);
                    return;
                }
                VHRenderUnit* const record = lists.NewUnit();
                if (record == nullptr)
                    return;
                record->mOpacity = 1.0f;
                FillUnit(unit, record, lists.mShadowCasterUnits, info);
            });
        }
    }
    info.mShadowCasters = false;
}

void VHRenderObject::FillGhostRecords()
{
    if (gWorld == nullptr)
        return;
    TSCriticalSection* const lock = gWorld->mGhostLock;
    if (lock != nullptr)
        lock->Enter();
    VHRenderLists& lists = VHRenderLists::sInstance;
    if (gGhostUnitsChanged) {
        for (VHGhostUnit* const ghost : gWorld->mGhostUnits) {
            if (ghost == nullptr || ghost->mUnitClass == nullptr)
                continue;
            VHUnitClass* const c = ghost->mUnitClass;
            lists.mGhostRecords.emplace_back();
            VHRenderUnitRecord& record = lists.mGhostRecords.back();
            FillClassValues(record, c, ghost->mPlayer);
            VHGraphicObject* const graphic = ghost->GetModel();
            record.mGraphicObject = graphic;
            LoadMedia(graphic);
            record.mModelVariant = std::clamp(static_cast<long>(ghost->mAnimation), 0L,
                                              static_cast<long>(kVHGraphicSlotCount) - 1);
            record.mCurrentFrame = record.mNextFrame = ghost->mAnimationEntry;
            record.mModelScale = ghost->GetScale();
            record.mFootprint = ghost->GetTileSize();
            GE3DPoint p = ghost->mTransformation.GetPosition();
            p.z += kGhostLift;
            if (c->mUnitType == kSpaceTurretType)
                p.z += gSpaceTurretHeight;
            else if (c->mUnitType == kSpaceStationType)
                p.z += gSpaceStationHeight;
            record.mTransformation = ghost->mTransformation;
            record.mTransformation.SetPosition(p);
            record.mGhostTileX = ghost->mTileX;
            record.mGhostTileY = ghost->mTileY;
            for (long i = 0; i < kVHRenderGhostGrid; ++i)
                for (long j = 0; j < kVHRenderGhostGrid; ++j) {
                    record.mGhostHeights[i][j] = ghost->mHeights[i][j];
                    record.mGhostSquares[i][j] = ghost->mSquares[i][j];
                }
            record.mGhostCanPlace = ghost->mCanPlace;
        }
    }
    if (lock != nullptr)
        lock->Leave();
}

void VHRenderObject::DrawGroundCircle(const GETransformation& transformation, const float radius,
                                      const long kind)
{
    if (kind != kRangeRingKind)
        return;
    VHRenderLine line;
    line.mTexture = gAreaEffectTexture;
    if (line.mTexture != nullptr)
        line.mTexture->Reference();
    line.mScroll = gU4E9330;
    const GE3DPoint centre = transformation.GetPosition();
    VHMap* const map = Map();
    const float width = radius * std::cos(kRingWidthAngle);
    line.mPoints.reserve(kRingPoints + 1);
    for (unsigned long i = 0; i < kRingPoints; ++i) {
        const float a =
            static_cast<float>(i) / static_cast<float>(kRingPoints) * 6.2831855f - 3.1415927f;
        GE3DPoint p(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0.0f);
        const long tx = static_cast<long>(std::floor(p.x));
        const long ty = static_cast<long>(std::floor(p.y));
        if (map != nullptr && map->HasMeshTile(tx, ty))
            p.z = std::max(0.0f, TerrainHeight(p.x, p.y));
        line.mPoints.emplace_back(p, width);
    }
    line.mPoints.push_back(line.mPoints.front());
    gU529050.push_back(std::move(line));
}

void VHRenderObject::FillRenderLists()
{
    if (gB529068.load())
        return;
    const uint32_t now = VHRenderTime();
    if (!sSwayTimeSet) {
        sSwayTime = now;
        sSwayTimeSet = true;
    }
    if (now - sSwayTime >= kSwayInterval) {
        sSwayClock += 2;
        sSwayTime = now;
    }
    Fn10E8D1();
    UpdateDragRectangle();

    VHRenderFrameInfo info;
    if (!gFreeCamera && gAmbientSoundManager.IsEnabled() && !gAmbientSoundManager.IsPaused()) {
        ++gAmbientSoundManager.mFrameCount;
        info.mAmbientUpdate = gAmbientSoundManager.mFrameCount >= gAmbientSoundManager.mNextFrame;
    }
    info.mBillboardYaw = gRenderEnvironment.mCameraYaw - kBillboardTurn;
    ++sL52908C;
    info.mFrameStamp =
        1 + (gB529065 ? sL52908C : static_cast<uint64_t>(VHSimulation().GetTickCount()));
    if (!gFreeCamera && gUnitPicker != nullptr && gMouse != nullptr) {
        const GE2DPoint mouse(static_cast<float>(gMouse->GetX()),
                              static_cast<float>(gMouse->GetY()));
        info.mHoveredUnit = gUnitPicker->PickUnit(mouse, 1);
        if (info.mHoveredUnit != nullptr && info.mHoveredUnit->GetHitPoints() <= 0) {
            info.mHoveredUnit->Release();
            info.mHoveredUnit = nullptr;
        }
    }

    GERasterizer* const rasterizer = VHFrameRasterizer();
    const bool shadowCasters = gShadowQuality != nullptr && *gShadowQuality > 1 &&
                               rasterizer != nullptr &&
                               rasterizer->GetCaps(kShadowCapability, VHFrameScreen());
    VHRenderLists& lists = VHRenderLists::sInstance;
    sKeptFrame.Current().Take(info, shadowCasters);
    if (!info.mAmbientUpdate && (sKeptFrame.Matches() || sKeptFrame.Patch(info))) {
        sKeptFrame.Reuse(info);
        UnloadGhostRecords(lists);
        FillGhostRecords();
        gB529068.store(true);
        ChooseMusic(info);
        if (info.mHoveredUnit != nullptr)
            info.mHoveredUnit->Dereference();
        return;
    }
    sKeptFrame.Drop();

    ClearRangeRings();
    lists.Recycle();
    UnloadGhostRecords(lists);
    UnloadFrameMedia();
    sSwayingObjects.clear();
    gU529044 = nullptr;

    // The walk registers the same units in the same order while they stay in view, so the
    // picker keeps the last frame's references for them.
    if (gUnitPicker != nullptr) {
        gUnitPicker->Lock();
        gUnitPicker->ResetKeepingUnits();
    }
    VHMap* const map = Map();
    if (map != nullptr) {
        std::vector<VHUnit*>& drawn = sDrawnUnits;
        std::vector<VHDoppelganger*>& handled = sHandledDoppelgangers;
        drawn.clear();
        handled.clear();
        sTreeTiles.Begin(static_cast<long>(map->mGridSize));
        sSeenTiles.Begin();
        sRenderStates.Begin();
        sPatchTable.Begin();
        sWalk.Build(*map);
        sPickerWalk.clear();
        sPickerPatch.clear();
        GatherFillSteps(*map);
        MarkTreeTiles();
        FillSteps(drawn, handled, info);
        if (shadowCasters)
            FillShadowCasters(info);
        sTreeTiles.End();
        sSeenTiles.End();
        sRenderStates.End();
    }
    sLastTree.mUnit = nullptr;
    if (gUnitPicker != nullptr) {
        gUnitPicker->FinishRegistrations();
        gUnitPicker->Unlock();
    }
    sKeptFrame.Keep(info);
    FillGhostRecords();
    gB529068.store(true);

    ChooseMusic(info);
    if (info.mAmbientUpdate)
        gAmbientSoundManager.Update();
    if (info.mHoveredUnit != nullptr)
        info.mHoveredUnit->Release();
}

void VHUnloadRenderLists()
{
    sKeptFrame.Drop();
    ClearRangeRings();
    VHRenderLists& lists = VHRenderLists::sInstance;
    lists.Recycle();
    UnloadGhostRecords(lists);
    UnloadFrameMedia();
    gU529044 = nullptr;
    if (gUnitPicker != nullptr) {
        gUnitPicker->Lock();
        gUnitPicker->Reset();
        gUnitPicker->Unlock();
    }
}
