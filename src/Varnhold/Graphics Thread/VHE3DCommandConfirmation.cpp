/*
 * Shows a pulsing coloured ring that answers an order, either at a point or on a unit. SetUp picks
 * the ring's colour and its two sizes from the confirmation kind, and for kind 0 from the goals of
 * the unit's queue. Step ages the ring, moves it with its unit for the other kinds and advances
 * the texture frame. Queue then copies kind, age, frame and place for DrawPass4, which draws one
 * plane model with size and opacity driven by the same pulse; colour and ring sizes are not
 * copied, as they stay fixed after SetUp.
 */
#include "VHE3DCommandConfirmation.h"

#include <algorithm>
#include <cmath>

#include "GEModel.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHComplexUnit.h"
#include "VHEffectBatches.h"
#include "VHEffectManager.h"
#include "VHEffectSupport.h"
#include "VHGoalSequence.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHROUnits.h"
#include "VHRenderObjects.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

namespace {

constexpr float kPi = 3.14159265f;
const GEColor kRed{1.0f, 0.15f, 0.15f};
const GEColor kYellow{1.0f, 1.0f, 0.1f};
const GEColor kGreen{0.37f, 1.0f, 0.37f};
const GEColor kOrange{0.94f, 0.61f, 0.26f};
const GEColor kPink{1.0f, 0.5f, 1.0f};

// A queue of -1 becomes the largest unsigned long, so ColourByOrder finds no such queue and takes
// the branch for orders without a location goal.
VHEffect* MakeOnUnit(VHUnit* unit, VHGraphicEffect* effect, bool, long queue, long, long&)
{
    return new VHE3DCommandConfirmation(unit, effect, static_cast<unsigned long>(queue),
                                        VHE3DCommandConfirmation::kEffectType);
}
VHEffect* MakeAtPoint(VHUnit* unit, GE3DPoint& point, VHGraphicEffect* effect, long queue, long&)
{
    return new VHE3DCommandConfirmation(unit, point, effect, static_cast<unsigned long>(queue),
                                        VHE3DCommandConfirmation::kEffectType);
}

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

} // namespace

// No maker is registered for saved games, since confirmations are not saved.
void VHRegisterCommandConfirmationClasses()
{
    gUnitEffectClasses.RegisterOwn(VHE3DCommandConfirmation::kEffectType, &MakeOnUnit);
    gPointEffectClasses.RegisterOwn(VHE3DCommandConfirmation::kEffectType, &MakeAtPoint);
}

VHE3DCommandConfirmation::VHE3DCommandConfirmation(VHUnit* const unit,
                                                   VHGraphicEffect* const graphicEffect,
                                                   const unsigned long goalQueue, const long type)
    : VHE2DDrawnSprite(unit, graphicEffect, type, gU4E8DF4), mGoalQueue(goalQueue)
{
    mSaved = false;
}

VHE3DCommandConfirmation::VHE3DCommandConfirmation(VHUnit* const unit, const GE3DPoint& point,
                                                   VHGraphicEffect* const graphicEffect,
                                                   const unsigned long goalQueue, const long type)
    : VHE3DCommandConfirmation(unit, graphicEffect, goalQueue, type)
{
    // ColourByOrder looks up the tile under mPosition, so the point has to be in place before
    // SetUp runs.
    mPosition = point;
    MoveToPoint(point);
}

// Turns the start size into a fraction of the new end size and replaces the end size outright, so
// SetUp must load both from the graphic effect first, and a second call would scale the start size
// again. With start 0.5, factor 1.25 and selection size 2, the ring runs from 1.25 to 2.5. Without
// a unit or class the effect's own sizes stay.
void VHE3DCommandConfirmation::SizeByUnit(const float factor)
{
    const VHUnitClass* const unitClass = mUnit != nullptr ? mUnit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return;
    const float s = unitClass->mSelectionSize;
    mRingStartSize = mRingStartSize * factor * s;
    mRingEndSize = factor * s;
}

void VHE3DCommandConfirmation::ColourByOrder()
{
    VHComplexUnit* const unit = mUnit != nullptr ? mUnit->GetComplexUnit() : nullptr;
    if (unit == nullptr) {
        mColor = kPink;
        return;
    }
    // An order in a later queue keeps the graphic effect's own ring sizes.
    if (mGoalQueue == 0)
        SizeByUnit(1.2f);
    // The index is checked before the queue is fetched; a missing or empty queue leaves no last
    // goal.
    const bool hasQueue = mGoalQueue < unit->GetNumGoalQueues();
    const VHGoalSequence* const goals =
        hasQueue ? &unit->GetQueueGoals(static_cast<unsigned long>(mGoalQueue)) : nullptr;
    VHUnitGoal* const last = goals != nullptr && goals->size() > 0 ? goals->back() : nullptr;
    if (VHUGLocation* const location = VHAsLocationGoal(last)) {
        VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
        VHTile* const tile =
            map != nullptr && mPosition.x >= 0.0f && mPosition.y >= 0.0f
                ? static_cast<VHTile*>(map->GetTile(static_cast<long>(std::floor(mPosition.x)),
                                                    static_cast<long>(std::floor(mPosition.y))))
                : nullptr;
        // Red needs a tile the unit cannot stand on that its player can also see. Blocked ground
        // out of sight gets the normal move colour, so the ring does not give it away.
        if (tile != nullptr && !VHCanStandOn(tile, unit) && tile->IsVisibleTo(unit->mPlayer))
            mColor = kRed;
        else
            mColor = location->mForcedMove ? kGreen : kOrange;
        return;
    }
    // This looks at the goal the unit is carrying out now, not at the last goal of the queue.
    mColor = dynamic_cast<VHUGUnloadTransport*>(unit->mCurrentGoal) != nullptr ? kYellow : kPink;
}

ESResult VHE3DCommandConfirmation::SetUp()
{
    const VHGraphicEffect& e = *mGraphicEffect;
    mRingStartSize = e.mStartSize;
    mRingEndSize = e.mHeight;
    TakeGraphicObject();
    mConfirmationKind = e.mIntParam1;
    mRadius = e.mHeight;
    const bool sized = mUnit != nullptr;
    switch (mConfirmationKind) {
    case 0: ColourByOrder(); break;
    case 1: mColor = kRed; break;
    case 2:
    case 3: mColor = mConfirmationKind == 2 ? kYellow : kGreen; break;
    case 4: {
        // Yellow, but red on an enemy's unit.
        mColor = kYellow;
        const VHPlayer* const owner = mUnit != nullptr ? mUnit->mPlayer : nullptr;
        const VHPlayer* const local = LocalPlayer();
        // Units of player number 0 stay yellow, whatever IsEnemyOf would answer, and so do the
        // local player's own.
        if (owner != nullptr && local != nullptr && owner != local && owner->mPlayerNumber != 0 &&
            local->IsEnemyOf(owner))
            mColor = kRed;
        break;
    }
    default: break;
    }
    // Kind 0 is left out because ColourByOrder has already sized it. Kinds outside 0 to 4 keep the
    // white default colour and the effect's sizes.
    if (sized && mConfirmationKind >= 1 && mConfirmationKind <= 4)
        SizeByUnit(1.25f);
    mFrameTimer = 0.0f;
    mFrame = mGraphicObject != nullptr ? static_cast<uint64_t>(mGraphicObject->mFirstFrame[0]) : 0;
    mDrawnFrame = 0;
    return keseOK;
}

ESResult VHE3DCommandConfirmation::Step()
{
    const VHGraphicEffect& e = *mGraphicEffect;
    const float tick = VHEffectTickMs();
    mAge += tick;
    if (mAge > static_cast<float>(e.mDuration))
        return kVHEffectFinished;
    // Kind 0 marks the ordered place and stays there; the other kinds follow their unit.
    if (mConfirmationKind != 0 && mUnit != nullptr) {
        mUnit->GetPosition(mPosition);
        MoveToPoint(mPosition);
    }
    if (mGraphicObject == nullptr)
        return keseOK;
    const VHGraphicObject& object = *mGraphicObject;
    float timer = mFrameTimer;
    int64_t frame = VHAdvanceFrame(object, timer, static_cast<int64_t>(mFrame), tick);
    // Past the last frame the animation starts again if mFlag1 is set. Otherwise the ring ends
    // here, even if its duration has not run out.
    if (frame > object.mLastFrame[0]) {
        if (!e.mFlag1)
            return kVHEffectFinished;
        frame = object.mFirstFrame[0];
    }
    mFrame = static_cast<uint64_t>(frame);
    mFrameTimer = timer;
    return keseOK;
}

void VHE3DCommandConfirmation::CopyDrawnFields()
{
    mDrawnKind = mConfirmationKind;
    mDrawnAge = mAge;
    mDrawnFrame = mFrame;
}

ESResult VHE3DCommandConfirmation::Queue(VHEffectQueue* const queues)
{
    // Calls VHEffect::Queue directly, so whatever VHE2DDrawnSprite's own Queue does is bypassed;
    // that is why the drawn position is copied by hand below.
    const ESResult base = VHEffect::Queue(queues);
    if (base != keseOK)
        return base;
    mDrawnPosition = mPosition;
    CopyDrawnFields();
    queues[2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

float VHE3DCommandConfirmation::DrawnPulse() const
{
    const int64_t duration = mGraphicEffect != nullptr ? mGraphicEffect->mDuration : 0;
    if (duration <= 0)
        return 0.0f;
    // cos(pi/2 - x) equals sin(x), so over 1000 ms an age of 250 gives about 0.71, 500 gives 1 and
    // 1000 gives 0. The clamp removes tiny negative values from rounding at the ends.
    const float s = std::cos(kPi * 0.5f - kPi * mDrawnAge / static_cast<float>(duration));
    return std::clamp(s, 0.0f, 1.0f);
}

float VHE3DCommandConfirmation::DrawnSize() const
{
    // The ring swells to its end size at mid-life and shrinks back: from 0.5 to 2.5, a pulse of
    // 0.5 gives 1.5.
    return (mRingEndSize - mRingStartSize) * DrawnPulse() + mRingStartSize;
}

ESResult VHE3DCommandConfirmation::DrawPass4()
{
    GERasterizer* const rasterizer = gRasterizer;
    GEModel* const plane = mModel;
    const float size = DrawnSize();
    if (rasterizer == nullptr || plane == nullptr || !(size > 0.0f))
        return keseOK;
    const unsigned long screen = gScreenIndex;
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    // Fog, depth buffer and depth compare are read first so they can be put back after the draw.
    // Blending, shading source and alpha reference stay as set here.
    const GERScreenState* const state = rasterizer->GetScreenState(screen);
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    const unsigned long depth = state != nullptr ? static_cast<unsigned long>(state->mZBuffer) : 0;
    const unsigned long compare =
        state != nullptr ? static_cast<unsigned long>(state->mZCompare) : 0;
    rasterizer->SetFog(0, screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetZCompare(1, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(0, screen);
    SetWhiteLighting();
    // Follows the camera's yaw less an eighth of a turn, so the ring keeps the same angle on
    // screen as the camera turns.
    const float yaw =
        (gWorld != nullptr ? static_cast<float>(gWorld->mCameraTransformation.GetYaw()) : 0.0f) -
        kPi * 0.25f;
    plane->mPlacementTransformation.MakeIdentity();
    plane->mPlacementTransformation.SetOrientationYPR(yaw, 0.0f, 0.0f);
    plane->mPlacementTransformation.SetPosition(mDrawnPosition);
    GETexture* texture = mDrawnKind == 0   ? sTexture4E4
                         : mDrawnKind == 3 ? sTexture4E8
                                           : sTexture4E0;
    // The textures are static and shared by confirmations, so the frame has to be chosen right
    // before each draw.
    if (mDrawnKind == 3 && texture != nullptr)
        texture->SetFrame(static_cast<unsigned long>(mDrawnFrame));
    if (plane->GetMaterialCount() > 0) {
        plane->SetMaterialColor(0, mColor.red, mColor.green, mColor.blue);
        plane->GetMaterial(0)->SetTexture(texture, screen);
    }
    plane->mScale = size;
    plane->mOpacity = DrawnPulse();
    plane->PrepareTransforms();
    const ESResult result = rasterizer->Draw(plane, screen, 1.0f, gOrthographicView);
    // Colour and opacity go back to neutral before the draw's result is returned, so a failed draw
    // does not leave the plane tinted or faded either.
    if (plane->GetMaterialCount() > 0)
        plane->SetMaterialColor(0, 1.0f, 1.0f, 1.0f);
    plane->mOpacity = 1.0f;
    rasterizer->SetFog(fog, screen);
    rasterizer->SetZBuffer(depth, screen);
    rasterizer->SetZCompare(compare, screen);
    return result;
}
