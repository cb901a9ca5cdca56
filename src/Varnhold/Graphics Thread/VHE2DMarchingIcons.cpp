/*
 * Shows a turning ring of icons on the ground around a unit, to the unit's owner when that is the
 * local player. Step decides whether the ring is visible and has LayOutIcons collect the offsets
 * through the variant's ComputeOffsets, which asks IsIconShown about each icon. Queue copies the
 * centre and offsets, and DrawPass6 draws from those copies, setting each icon on the map's
 * ground. The base also holds references to the unit's area effects and ends the ring when the
 * unit's list no longer matches them.
 */
#include "VHE2DMarchingIcons.h"

#include <algorithm>
#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "TSCriticalSection.h"
#include "UMFastMath.h"
#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHRenderObjects.h"
#include "VHSelectedGroup.h"
#include "VHUnitClass.h"
#include "VHUnitPicker.h"
#include "VHWorld.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
// Unit types 35 and 41 show each other's rings.
constexpr int64_t kSharedRingTypes[2] = {35, 41};

// One factory serves both ring shapes. Simple units are refused because the steps read the complex
// unit for ownership, selection type and area effects.
template <class Icons>
VHEffect* MakeIcons(VHUnit* unit, VHGraphicEffect* effect, bool, long, long, long& result)
{
    if (VHRefusesSimpleUnit(unit, result))
        return nullptr;
    return new Icons(unit, effect);
}
template <class Icons>
VHEffect* MakeSavedIcons()
{
    return new Icons();
}

// Folds the two null cases into one, so callers test a single pointer for both a missing unit and
// a simple one.
VHComplexUnit* ComplexOf(VHUnit* unit)
{
    return unit != nullptr ? unit->GetComplexUnit() : nullptr;
}

GE3DPoint PositionOf(VHUnit* unit)
{
    GE3DPoint at;
    if (unit != nullptr)
        unit->GetPosition(at);
    return at;
}

// Whether the selection holds units of the type (35 and 41 count as one).
bool Holds(const VHSelectedGroup& selection, const int64_t type)
{
    // A type can stay in the map with a count of 0, so finding the entry is not enough. The lookup
    // uses find because the selection is const and must not gain entries.
    const auto held = [&](const int64_t t) {
        const auto found = selection.mUnitTypeCounts.find(t);
        return found != selection.mUnitTypeCounts.end() && found->second > 0;
    };
    if (held(type))
        return true;
    // With type 41 asked for and only type 35 selected, the first test fails and the last line
    // finds 35. Other types stop here.
    if (type != kSharedRingTypes[0] && type != kSharedRingTypes[1])
        return false;
    return held(kSharedRingTypes[0]) || held(kSharedRingTypes[1]);
}

// Whether a new unit is being placed: the world's placement previews are not empty.
bool Placing()
{
    if (gWorld == nullptr || gWorld->mGhostLock == nullptr)
        return false;
    // The preview list is read under its lock, which is held until the function has returned its
    // answer.
    const TSCriticalSectionLock hold(*gWorld->mGhostLock);
    return !gWorld->mGhostUnits.empty();
}

// Brings an angle into [-2 pi, 2 pi] by whole turns.
float WithinTwoTurns(float angle)
{
    // An angle of 7 becomes about 0.717, while 6 and -6 are already in range and stay as they are.
    while (angle > kTwoPi)
        angle -= kTwoPi;
    while (angle < -kTwoPi)
        angle += kTwoPi;
    return angle;
}

} // namespace

void VHRegisterMarchingIconClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE2DCircularMarchingIcons::kEffectType,
                                   &MakeIcons<VHE2DCircularMarchingIcons>);
    gSavedEffectClasses.RegisterOwn(VHE2DCircularMarchingIcons::kEffectType,
                                    &MakeSavedIcons<VHE2DCircularMarchingIcons>);
    gUnitEffectClasses.RegisterOwn(VHE2DSquareMarchingIcons::kEffectType,
                                   &MakeIcons<VHE2DSquareMarchingIcons>);
    gSavedEffectClasses.RegisterOwn(VHE2DSquareMarchingIcons::kEffectType,
                                    &MakeSavedIcons<VHE2DSquareMarchingIcons>);
}

// VHE2DMarchingIcons.

VHE2DMarchingIcons::VHE2DMarchingIcons(VHUnit* const unit, VHGraphicEffect* const graphicEffect,
                                       const long type)
    : VHEffect2D(unit, graphicEffect, type, false)
{
    // Without a graphic effect the count stays 0, and ComputeOffsets then yields no icons.
    if (graphicEffect == nullptr)
        return;
    mAreaEffectType = graphicEffect->mIntParam3;
    // The parameter is in degrees per second and is stored in radians: 90 becomes about 1.571. A
    // negative value turns the ring the other way.
    mRotationSpeed = static_cast<float>(graphicEffect->mIntParam2) * (1.0f / 180.0f) * 3.1415927f;
    mIconCount = graphicEffect->mIntParam1;
}

VHE2DMarchingIcons::VHE2DMarchingIcons(const long type) : VHEffect2D(type, nullptr) {}

VHE2DMarchingIcons::~VHE2DMarchingIcons()
{
    DropAreaEffects();
    VHDropGraphicObject(mGraphicObject);
}

// Takes a snapshot for the comparison in Virtual5C. The references keep the old effects alive, so
// that a newly made effect cannot turn up at the same address and pass for the old one. Null
// entries are copied too, since the lists have to match entry by entry.
void VHE2DMarchingIcons::TakeAreaEffects()
{
    DropAreaEffects();
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr)
        return;
    mAreaEffects = complex->mAreaEffectsGenerated.mEffects;
    for (VHAreaEffect* const effect : mAreaEffects)
        if (effect != nullptr)
            effect->Reference();
}

// Clearing the list after giving up the references makes a second call harmless; TakeAreaEffects
// and the destructor both rely on that.
void VHE2DMarchingIcons::DropAreaEffects()
{
    for (VHAreaEffect* const effect : mAreaEffects)
        if (effect != nullptr)
            effect->Dereference();
    mAreaEffects.clear();
}

ESResult VHE2DMarchingIcons::SetUp()
{
    long result = keseOK;
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this, &result);
    TakeAreaEffects();
    return static_cast<ESResult>(result);
}

// The lists are compared as pointers in order, so replacing an effect by an equal one still ends
// the ring. A missing complex unit also returns true, and Step depends on that before it uses the
// pointer.
bool VHE2DMarchingIcons::Virtual5C()
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr || complex->GetHitPoints() < 1)
        return true;
    // The unit's area effects made anew since the icons began: these icons give way to the new
    // ones. The effect only compares; the unit's own count stays the simulation's.
    return complex->mAreaEffectsGenerated.mEffects != mAreaEffects;
}

// On false the id is left unwritten, so callers have to check the result first.
bool VHE2DMarchingIcons::GetPlayerID(unsigned long& id)
{
    if (mUnit == nullptr || mUnit->mPlayer == nullptr)
        return false;
    id = static_cast<unsigned long>(mUnit->mPlayer->mPlayerNumber);
    return true;
}

bool VHE2DMarchingIcons::IsIconShown(const GE3DPoint& offset)
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    if (complex == nullptr)
        return false;
    VHUnitClass* const unitClass = complex->mUnitClass;
    // For a land building the tested place is shifted by half the tile size in x and y: 1.5 for a
    // size of 3. For other units there is no shift.
    const float d = unitClass != nullptr && unitClass->IsLandBuilding()
                        ? static_cast<float>(unitClass->mTileSize) * 0.5f
                        : 0.0f;
    // The owner is looked up before the type is tested, so a unit without an owner shows no icons
    // even when the type is 0.
    unsigned long player = 0;
    if (!GetPlayerID(player))
        return false;
    // Type 0 names no kind of area effect to look for, so each icon is shown.
    if (mAreaEffectType == 0)
        return true;
    const GE3DPoint at = PositionOf(mUnit);
    // The unit's own area effects are handed over as the ones to leave out; otherwise the ring
    // would be hidden by the very effect it marks.
    return !gAEManager.HasEffect(static_cast<long>(mAreaEffectType), d + at.x + offset.x,
                                 d + at.y + offset.y, player, false,
                                 &complex->mAreaEffectsGenerated);
}

// The offsets are worked out before the angle moves on, so the first layout uses the starting
// angle. Step calls this when the ring is to be shown, so the ring stands still while hidden and
// goes on from the same angle.
void VHE2DMarchingIcons::LayOutIcons()
{
    mIconOffsets.clear();
    ComputeOffsets(mAngle, mIconOffsets);
    mAngle += VHEffectTickMs() * 0.001f * mRotationSpeed;
    // One turn is taken off at a time, which is enough while a single tick turns the ring by less
    // than a full turn: 6.3 becomes about 0.017.
    if (mAngle > kTwoPi)
        mAngle -= kTwoPi;
    else if (mAngle < -kTwoPi)
        mAngle += kTwoPi;
    mPosition = PositionOf(mUnit);
    MoveToPoint(mPosition);
}

ESResult VHE2DMarchingIcons::Step()
{
    VHComplexUnit* const complex = ComplexOf(mUnit);
    // This test has to stay ahead of the uses of complex below, which are not checked for null. An
    // override of Virtual5C must keep returning true for a unit without a complex unit.
    if (Virtual5C()) {
        mShown = 0;
        return kVHEffectFinished;
    }
    // The ring is hidden first, so each early return below leaves it hidden without ending the
    // effect.
    mShown = 0;
    VHPlayer* const owner = complex->mPlayer;
    if (owner == nullptr || gWorld == nullptr ||
        owner != gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) ||
        !complex->mIsComplete)
        return keseOK;
    // The synced selection is preferred, and the plain selected group is used when there is none.
    const VHSelectedGroup* const selection =
        owner->mSyncedSelection != nullptr ? owner->mSyncedSelection : owner->mSelectedGroup;
    const int64_t type = complex->mUnitClass != nullptr ? complex->mUnitClass->mUnitType : -1;
    const bool interested = selection != nullptr && Holds(*selection, type);
    // Placing takes a lock, so it is asked only when the selection has not already settled the
    // matter.
    if (!interested && !Placing())
        return keseOK;
    LayOutIcons();
    mShown = 1;
    return keseOK;
}

ESResult VHE2DMarchingIcons::Queue(VHEffectQueue* const queues)
{
    // The old copy is cleared before anything can refuse, so a ring that is not queued keeps no
    // icons from an earlier frame.
    mDrawnIconOffsets.clear();
    const ESResult base = VHEffect2D::Queue(queues);
    if (base != keseOK)
        return base;
    if (mShown != 1)
        return kVHEffectNotQueued;
    // The centre is read from the unit now, while the offsets come from the last step, so the ring
    // follows the unit between steps.
    mDrawnCenter = PositionOf(mUnit);
    mDrawnIconOffsets = mIconOffsets;
    queues[4][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE2DMarchingIcons::DrawPass6()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    if (rasterizer == nullptr || plane == nullptr || mGraphicEffect == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetBlending(1, 0, screen);
    SetWhiteLighting();
    const GERScreenState* const state = rasterizer->GetScreenState(screen);
    // The current fog value is noted before the loop, used for each icon's fog factor and set
    // again after it.
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    if (plane->GetMaterialCount() > 0)
        plane->GetMaterial(0)->SetTexture(
            mGraphicObject != nullptr ? mGraphicObject->mTextures[0] : nullptr, screen);
    const float yaw = gWorld != nullptr
                          ? static_cast<float>(gWorld->mCameraTransformation.GetYaw()) * 0.5f
                          : 0.0f;
    // A height of 0 or less would make the icons vanish or turn inside out, so a scale of 1 is
    // used in its place.
    const float scale = mGraphicEffect->mHeight > 0.0f ? mGraphicEffect->mHeight : 1.0f;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    ESResult result = keseOK;
    // The floor matters just outside the low edge: x = -0.5 becomes tile -1, whereas a bare cast
    // would give tile 0 and keep the icon. Without a map each icon is skipped.
    for (const GE3DPoint& offset : mDrawnIconOffsets) {
        const GE3DPoint at(mDrawnCenter.x + offset.x, mDrawnCenter.y + offset.y,
                           mDrawnCenter.z + offset.z);
        // Icons beyond the map's edge are left out.
        if (map == nullptr ||
            map->GetTileAtLocation(static_cast<long>(std::floor(at.x)),
                                   static_cast<long>(std::floor(at.y))) == nullptr)
            continue;
        GE3DPoint ground;
        map->GetGroundPoint(at, ground);
        // The small lift keeps the flat icon from lying in the same plane as the ground.
        ground.z += GetHeightOffset();
        float f = 1.0f;
        GetFogFactor(ground, fog, f);
        rasterizer->SetAmbientColor(GEColor{f, f, f}, screen);
        // One plane model is reused for the whole ring, so its placement is reset and built anew
        // for each icon.
        plane->mPlacementTransformation.MakeIdentity();
        plane->mPlacementTransformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
        plane->mPlacementTransformation.SetPosition(ground);
        plane->mScale = scale;
        plane->PrepareTransforms();
        // The result is overwritten by each draw, so the caller gets that of the last icon drawn,
        // or keseOK when none was.
        result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
    }
    rasterizer->SetFog(fog, screen);
    return result;
}

// The offsets and the area effects are not written: the next shown step lays out the offsets, and
// RepairPointers takes the area effects again.
ESResult VHE2DMarchingIcons::Save(const unsigned long major, const unsigned long minor,
                                  FSFile& file)
{
    return VHSaveEffectRecord(VHEffect2D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mAngle);
        out.Float(mRotationSpeed);
        out.I32(mIconCount);
        out.U32(static_cast<uint64_t>(mAreaEffectType));
    });
}

ESResult VHE2DMarchingIcons::Load(const unsigned long major, const unsigned long minor,
                                  FSFile& file)
{
    // The type is cleared first and set only after a good read, so a failed load leaves 0, with
    // which IsIconShown filters nothing.
    mAreaEffectType = 0;
    const ESResult base = VHEffect2D::Load(major, minor, file);
    if (base != keseOK)
        return base;
    long media = keseOK;
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this, &media);
    if (media != keseOK)
        return static_cast<ESResult>(media);
    VHRecordReader in(file);
    mAngle = in.Float();
    mRotationSpeed = in.Float();
    mIconCount = in.I32();
    const uint32_t kind = in.U32();
    if (in.Ok())
        mAreaEffectType = kind;
    return in.Result();
}

// The snapshot has to wait until the base has repaired the unit pointer. Without it the list would
// be empty, and the first step would end the ring of any unit that has area effects.
ESResult VHE2DMarchingIcons::RepairPointers()
{
    const ESResult result = VHEffect::RepairPointers();
    if (result == keseOK)
        TakeAreaEffects();
    return result;
}

// VHE2DCircularMarchingIcons.

VHE2DCircularMarchingIcons::VHE2DCircularMarchingIcons(VHUnit* const unit,
                                                       VHGraphicEffect* const graphicEffect)
    : VHE2DMarchingIcons(unit, graphicEffect, kEffectType)
{
    if (graphicEffect != nullptr)
        mRadius = graphicEffect->mParams[0];
}

VHE2DCircularMarchingIcons::VHE2DCircularMarchingIcons() : VHE2DMarchingIcons(kEffectType) {}

void VHE2DCircularMarchingIcons::ComputeOffsets(const float angle, std::vector<GE3DPoint>& offsets)
{
    const int64_t n = GetIconCount();
    // This return also guards the division by the icon count below.
    if (n < 1)
        return;
    const float step = static_cast<float>(6.283185307179586 / static_cast<double>(n));
    const float r = mRadius;
    for (int64_t i = 0; i < n; ++i) {
        const float a = angle + static_cast<float>(i) * step;
        // The cosine of a quarter turn minus the angle is the sine, so one function gives both
        // coordinates. With 4 icons, a radius of 10 and angle 0 the offsets are about (10, 0), (0,
        // 10), (-10, 0) and (0, -10).
        const GE3DPoint offset(r * UMCos(a), r * UMCos(kHalfPi - a), 0.0f);
        if (IsIconShown(offset))
            offsets.push_back(offset);
    }
}

// VHE2DSquareMarchingIcons.

VHE2DSquareMarchingIcons::VHE2DSquareMarchingIcons(VHUnit* const unit,
                                                   VHGraphicEffect* const graphicEffect)
    : VHE2DMarchingIcons(unit, graphicEffect, kEffectType)
{
    // The half side times the square root of 2 is the distance to a corner: 10 gives about 14.14,
    // so the radius reaches the whole square. AddIcon uses the half side itself.
    if (graphicEffect != nullptr)
        mRadius = graphicEffect->mParams[0] * 1.4142135f;
}

VHE2DSquareMarchingIcons::VHE2DSquareMarchingIcons() : VHE2DMarchingIcons(kEffectType) {}

void VHE2DSquareMarchingIcons::ComputeOffsets(const float angle, std::vector<GE3DPoint>& offsets)
{
    const int64_t n = GetIconCount();
    if (n < 1)
        return;
    const float step = kTwoPi / static_cast<float>(n);
    // Equal shares of a turn become equal distances along the edges, because AddIcon maps each
    // quarter turn evenly onto one side.
    for (int64_t i = 0; i < n; ++i)
        AddIcon(angle + static_cast<float>(i) * step, offsets);
}

void VHE2DSquareMarchingIcons::AddIcon(const float angle, std::vector<GE3DPoint>& offsets)
{
    const float a = mGraphicEffect != nullptr ? mGraphicEffect->mParams[0] : 0.0f;
    // The factor is 1 / (2 pi), so c is the share of a full turn, from 0 to 1. The edges change at
    // the corners, at 0.125, 0.375, 0.625 and 0.875.
    const float c = 0.15915494f * std::fabs(WithinTwoTurns(angle));
    GE3DPoint offset;
    if (c <= 0.125f || c > 0.875f) {
        // The edge at x = a spans the point where the turn starts over, so c is shifted to run
        // from 0 to 0.25 along it. With a = 10, c = 0 gives (10, 0), and c = 0.9 gives 1.025,
        // wrapped to 0.025, and so (10, -8).
        float shifted = c + 0.125f;
        if (shifted > 1.0f)
            shifted -= 1.0f;
        offset = GE3DPoint(a, (4.0f * shifted - 0.5f) * 2.0f * a, 0.0f);
    } else if (c <= 0.375f) {
        // Runs from (a, a) to (-a, a), starting where the edge before it ends; c = 0.25 falls on
        // the middle, (0, a).
        offset = GE3DPoint(-(4.0f * (c - 0.125f) - 0.5f) * 2.0f * a, a, 0.0f);
    } else if (c <= 0.625f) {
        offset = GE3DPoint(-a, -(4.0f * (c - 0.375f) - 0.5f) * 2.0f * a, 0.0f);
    } else {
        // The last edge leads from (-a, -a) to (a, -a), where the first one takes over and closes
        // the square.
        offset = GE3DPoint((4.0f * (c - 0.625f) - 0.5f) * 2.0f * a, -a, 0.0f);
    }
    if (IsIconShown(offset))
        offsets.push_back(offset);
}
