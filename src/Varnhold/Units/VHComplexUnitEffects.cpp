// The complex unit's presentation state and the effects acting on it: the animation its model
// plays with the frame that follows and the frame's sound, a new look that keeps the place within
// the animation and the turret, orbital and wheel angles, the height of effects shown on it, the
// area effects it emits and feels, morale, contagions and the disabled state.
#include <cstdint>

#include "SESoundManager.h"
#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHComplexUnit.h"
#include "VHGraphicObject.h"
#include "VHModOverridables.h"
#include "VHOrbital.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWheel.h"

namespace {

// The unit comes first as an ordinary argument because the registered body is a static function.
// This type has to keep the parameter list of SetDisabledBody, since SetDisabled calls whatever
// the entry returns through it.
typedef void (*SetDisabledFunction)(VHComplexUnit*, bool, long);
VHModOverridable* const sSetDisabled = gVHModOverridables.Add(
    "VHComplexUnit::SetDisabled", kVHOverridableSimulation, &VHComplexUnit::SetDisabledBody);

// The two animations that a new start of the same animation leaves running.
constexpr long kVHAnimationUnrestarted1 = 2;
constexpr long kVHAnimationUnrestarted2 = 13;
constexpr float kVHMoraleBonusShare = 0.8f;
constexpr float kVHMoralePenaltyShare = 0.6f;

// Guards the use of an animation number as an index into the per-animation arrays of the graphic
// object. A negative number fails the test, so -1 can stand for no animation.
bool IsAnimation(int64_t animation)
{
    return animation >= 0 && animation < static_cast<int64_t>(kVHGraphicSlotCount);
}

// The model an animation shows: its own, or the main model when it has none.
GEModel* AnimationModel(const VHGraphicObject* graphic, int64_t animation)
{
    // The result is null without a graphic object, and can also be null when the graphic object
    // has no main model, so GetEffectHeight tests it before use.
    if (graphic == nullptr)
        return nullptr;
    if (IsAnimation(animation) && graphic->mModels[animation] != nullptr)
        return graphic->mModels[animation];
    return graphic->mMainModel;
}

// The share of the damage, as the simulation rounds it: the double product of the single
// constant, brought to single precision, then to the nearest integer.
int64_t MoraleShare(long damage, float share)
{
    const float product = static_cast<float>(static_cast<double>(damage) * share);
    return VHRoundToInt32(product);
}

} // namespace

VHGraphicObject* VHComplexUnit::GetGraphicObject() const
{
    // A foundation looks its entry up by player and class on each call, while any other unit uses
    // the entry it holds. Callers have to expect null, which SetAnimation treats like an unknown
    // animation.
    const VHUnitClassUpgrade* const upgrade =
        mFoundation ? VHGetPlayerUnitClass(mPlayer, mUnitClass) : mPlayerUnitClass;
    return upgrade != nullptr ? upgrade->mGraphic : nullptr;
}

// A frame of -1 asks for the first frame of the animation. A number outside the range is still
// stored as the current animation, but the model and its frame stay as they are and no sound
// starts.
void VHComplexUnit::SetAnimation(long animation, long frame, bool quiet)
{
    // Returning before anything is touched lets the frame, the counter and the sound run on. A
    // change from one of these two animations to the other still goes through.
    if ((animation == kVHAnimationUnrestarted2 && mAnimation == kVHAnimationUnrestarted2) ||
        (animation == kVHAnimationUnrestarted1 && mAnimation == kVHAnimationUnrestarted1))
        return;
    const VHGraphicObject* const graphic = GetGraphicObject();
    const bool known = graphic != nullptr && IsAnimation(animation);
    if (frame == -1)
        frame = known ? static_cast<long>(graphic->mFirstFrame[animation]) : 0;
    mAnimation = animation;
    // A foundation records the animation and the next frame but keeps its present model and model
    // frame.
    if (!mFoundation && known) {
        mPhysicalModel.SetModel(AnimationModel(graphic, animation));
        mPhysicalModel.mFrame = static_cast<unsigned long>(frame);
    }
    mAnimationCounter = 0;
    mAnimationFlag = quiet;
    // Only the exact last frame wraps. With a first frame of 10 and a last of 19, frame 12 is
    // followed by 13 and frame 19 by 10.
    if (known)
        mNextFrame =
            frame == graphic->mLastFrame[animation] ? graphic->mFirstFrame[animation] : frame + 1;
    else
        mNextFrame = frame + 1;
    // The held sound is given up even for a quiet start. It has to go before mSound is assigned
    // below, or the reference to the old node would be overwritten while still held.
    ReleaseSound();
    if (quiet || !known)
        return;
    // The sound is chosen by the frame the model really shows, which for a foundation need not be
    // the frame asked for. If both sounds are set on the same frame, the first one wins.
    const int64_t current = static_cast<int64_t>(mPhysicalModel.mFrame);
    VHSoundObject* sound = nullptr;
    if (current == graphic->mSound1Frame[animation])
        sound = graphic->mSound1[animation];
    else if (current == graphic->mSound2Frame[animation])
        sound = graphic->mSound2[animation];
    if (sound == nullptr || !sound->HasSample() || gSoundManager == nullptr)
        return;
    // These values stand when the unit has no class; otherwise the class may adjust all three
    // before the sound starts.
    float volume = sound->mVolume;
    float pan = 0.0f;
    float pitch = 1.0f;
    if (mUnitClass != nullptr)
        mUnitClass->GetSoundParameters(this, sound, &volume, &pan, &pitch);
    char* const name =
        mUnitClass != nullptr ? const_cast<char*>(mUnitClass->mName.GetText()) : nullptr;
    // The node comes with the reference the unit keeps.
    mSound =
        gSoundManager->PlayAndReturnReferencedNode(static_cast<unsigned long>(sound->GetSampleId()),
                                                   volume, pan, pitch, sound->mLooping, name);
}

// Nothing changes when there is no new object or the current animation is out of range, so the
// parts keep matching the old look. A missing old object is allowed: the animation then starts at
// its first frame and no turret angle is carried over.
void VHComplexUnit::SwapGraphic(VHGraphicObject* oldGraphic, VHGraphicObject* newGraphic)
{
    const int64_t a = mAnimation;
    if (newGraphic == nullptr || !IsAnimation(a))
        return;
    // 1. The same place within the animation.
    double place = 0.0;
    if (oldGraphic != nullptr && oldGraphic->mFrameCount[a] > 0) {
        // Both frames become floating point before the subtraction, so a model frame below the
        // first gives a negative offset and not a huge unsigned one.
        const float offset = static_cast<float>(mPhysicalModel.mFrame) -
                             static_cast<float>(oldGraphic->mFirstFrame[a]);
        place = static_cast<double>(offset) /
                static_cast<double>(static_cast<float>(oldGraphic->mFrameCount[a]));
        if (place > 1.0)
            place = 1.0;
    }
    // For example, frame 15 of an old animation with first frame 10 and 20 frames is at place
    // 0.25. In a new one with first frame 100 and 40 frames that scales to 10, giving frame 110.
    const float scaled = static_cast<float>(
        place * static_cast<double>(static_cast<float>(newGraphic->mFrameCount[a])));
    const uint64_t first = static_cast<uint64_t>(newGraphic->mFirstFrame[a]);
    const uint64_t last = static_cast<uint64_t>(newGraphic->mLastFrame[a]);
    uint64_t frame = static_cast<uint64_t>(VHRoundToInt32(scaled)) + first;
    // A place of 1.0 scales to the full frame count, which lands one past the end: with frames 100
    // to 139 it gives 140, brought back to 139.
    if (frame > last)
        frame = last;
    SetAnimationFrame(static_cast<unsigned long>(frame));
    // 2. The frame after it.
    mNextFrame = static_cast<int64_t>(frame + 1 > last ? first : frame + 1);

    // 3. Turret angles: the old ones for the turrets both objects have. The count follows the
    // array, since the turret code walks the array by it.
    const uint64_t oldTurrets = oldGraphic != nullptr ? oldGraphic->mTurretParts.size() : 0;
    // The smaller number is taken so that the copy stays inside the array the unit really has.
    // With 2 old parts, 3 stored angles and 4 new parts, two angles are copied and two start at
    // zero.
    const uint64_t kept = oldTurrets < mNumTurretAngles ? oldTurrets : mNumTurretAngles;
    const uint64_t turrets = newGraphic->mTurretParts.size();
    float* const angles = turrets > 0 ? new float[turrets]() : nullptr;
    for (uint64_t i = 0; i < turrets && i < kept && mTurretAngles != nullptr; ++i)
        angles[i] = mTurretAngles[i];
    // The old array can go only now, because the loop above still reads from it.
    delete[] mTurretAngles;
    mTurretAngles = angles;
    mNumTurretAngles = turrets;

    // 4. Orbitals, keeping the turn angles.
    const uint64_t orbitals = newGraphic->mOrbitals.size();
    // The unit owns its orbitals as copies of those in the graphic object, so each unit can turn
    // its own. The new set is built completely before the old one is deleted, since the angles
    // come from the old set.
    VHOrbital** const newOrbitals = orbitals > 0 ? new VHOrbital*[orbitals] : nullptr;
    for (uint64_t i = 0; i < orbitals; ++i) {
        newOrbitals[i] = new VHOrbital(*newGraphic->mOrbitals[i]);
        if (i < mNumOrbitals && mOrbitals != nullptr)
            newOrbitals[i]->mAngle = mOrbitals[i]->mAngle;
    }
    for (uint64_t i = 0; i < mNumOrbitals && mOrbitals != nullptr; ++i)
        delete mOrbitals[i];
    delete[] mOrbitals;
    mOrbitals = newOrbitals;
    mNumOrbitals = orbitals;

    // 5. Wheels, keeping the turn angles.
    const uint64_t wheels = newGraphic->mWheels.size();
    // Wheels follow the same pattern as orbitals and are matched by index alone. A wheel with no
    // old counterpart keeps the angle of the one it was copied from.
    VHWheel** const newWheels = wheels > 0 ? new VHWheel*[wheels] : nullptr;
    for (uint64_t i = 0; i < wheels; ++i) {
        newWheels[i] = new VHWheel(*newGraphic->mWheels[i]);
        if (i < mNumWheels && mWheels != nullptr)
            newWheels[i]->mAngle = mWheels[i]->mAngle;
    }
    for (uint64_t i = 0; i < mNumWheels && mWheels != nullptr; ++i)
        delete mWheels[i];
    delete[] mWheels;
    mWheels = newWheels;
    mNumWheels = wheels;
}

float VHComplexUnit::GetEffectHeight(bool currentFrame)
{
    const GEModel* const model = AnimationModel(GetGraphicObject(), mAnimation);
    if (model == nullptr)
        return 0.0f;
    // The box of frame 0 gives a height that does not change while the animation runs; the current
    // frame gives one that follows the movement.
    const GEBoundingBox& box = model->GetBoundingBox(currentFrame ? mPhysicalModel.mFrame : 0);
    const float(&m)[4][4] = mPhysicalModel.mTransformation.m;
    // This is the third row of the transformation applied to the upper corner of the box. With a
    // row of 0, 0, 1, 0 and a corner z of 4 the height is 4; a scale of 1.5 makes it 6, and an
    // unfinished unit with 50 of 200 hit points shows 1.5.
    const double height = static_cast<double>(m[2][0]) * box.mMaximum.x +
                          static_cast<double>(m[2][1]) * box.mMaximum.y +
                          static_cast<double>(m[2][2]) * box.mMaximum.z + m[2][3];
    float h = static_cast<float>(height);
    if (mPlayerUnitClass != nullptr)
        h *= mPlayerUnitClass->mScale;
    if (!mIsComplete) {
        const int64_t maximum = GetMaxHitPoints();
        // The conversion to float comes before the division, as whole numbers would give 0 until
        // the unit is at full strength. A maximum of 0 gives height 0 instead of a division by
        // zero.
        h *= maximum > 0 ? static_cast<float>(mHitPoints) / static_cast<float>(maximum) : 0.0f;
    }
    return h;
}

// All angles restart at zero here, unlike in SwapGraphic. The array and its count have to change
// together.
void VHComplexUnit::ResizeTurretAngles(unsigned long count)
{
    delete[] mTurretAngles;
    mTurretAngles = count > 0 ? new float[count]() : nullptr;
    mNumTurretAngles = count;
}

// Area effects.

void VHComplexUnit::MakeAreaEffects()
{
    // Releasing the earlier effects first means that a repeated call replaces them instead of
    // adding a second set. A unit without a player class ends up with none.
    mAreaEffectsGenerated.Release();
    mAreaEffectCount = 0;
    if (mPlayerUnitClass == nullptr)
        return;
    // The effects are made where the unit stands: in the game that makes them and in a loaded
    // one alike, whatever the area-effect manager's clock.
    GE3DPoint position;
    GetPosition(position);
    for (const int64_t index : mPlayerUnitClass->mAreaEffectTemplate) {
        // Entries below 1 make no effect; a negative one would become a huge index in the unsigned
        // conversion below.
        if (index < 1)
            continue;
        VHAreaEffect* const effect =
            gAEManager.CreateAreaEffect(static_cast<unsigned long>(index), this);
        if (effect == nullptr)
            continue;
        effect->mPosition = GE2DPoint(position.x, position.y);
        mAreaEffectsGenerated.Add(effect);
        // The reference from the creation is given up only after the list has the effect. In the
        // reverse order nothing might hold the effect when it is added.
        effect->Dereference();
        ++mAreaEffectCount;
    }
}

void VHComplexUnit::ApplyAreaEffects()
{
    if (mAreaEffectsGenerated.GetCount() == 0 || !mIsComplete)
        return;
    // One collection call serves the whole list, so it uses the largest radius: effects of radius
    // 4 and 9 are collected with 9.
    float radius = 0.0f;
    for (const VHAreaEffect* const effect : mAreaEffectsGenerated.mEffects) {
        const float r = static_cast<float>(effect->GetRadius());
        if (r > radius)
            radius = r;
    }
    GE3DPoint position;
    GetPosition(position);
    const unsigned long player =
        mPlayer != nullptr ? static_cast<unsigned long>(mPlayer->mPlayerNumber) : 0;
    GE2DPoint centre(position.x, position.y);
    gAEManager.CollectEffects(radius, centre, player, &mAreaEffectsGenerated, this);
}

void VHComplexUnit::UpdateAreaEffects(unsigned long elapsedMs)
{
    GE3DPoint position;
    GetPosition(position);
    // The position is passed on each update so that the effects follow a moving unit; the one set
    // in MakeAreaEffects is only the starting point.
    mAreaEffectsGenerated.MoveAndUpdate(GE2DPoint(position.x, position.y),
                                        static_cast<float>(elapsedMs));
}

void VHComplexUnit::RemoveAffectingAreaEffects()
{
    // The effects are told before the list lets go of them, because afterwards the list no longer
    // leads to them.
    for (VHAreaEffect* const effect : mAreaEffectsAffecting.mEffects)
        effect->RemovedFrom(this);
    mAreaEffectsAffecting.Release();
}

bool VHComplexUnit::HasEffect(long kind) const
{
    VHGraphicEffect* effect = nullptr;
    return GetEffect(kind, effect);
}

// The first affecting effect of the kind decides, even if its graphic effect is null, so a true
// result does not promise a usable pointer. On false the argument is left untouched, which is why
// HasEffect sets it to null beforehand.
bool VHComplexUnit::GetEffect(long kind, VHGraphicEffect*& effect) const
{
    for (const VHAreaEffect* const areaEffect : mAreaEffectsAffecting.mEffects) {
        const VHAreaEffectTemplate* const areaTemplate = areaEffect->mTemplate;
        if (areaTemplate != nullptr && areaTemplate->mKind == kind) {
            effect = areaTemplate->mGraphicEffect;
            return true;
        }
    }
    return false;
}

// Morale, contagions and the disabled state.

void VHComplexUnit::ApplyMorale(long damage, long& result) const
{
    // Bonus and penalty act as switches: any value from 1 up has the same effect. Both shares come
    // from the original damage, so with damage 10 the bonus gives 2, the penalty 16, and both
    // together 10 - 8 + 6 = 8.
    int64_t value = damage;
    if (mMoraleBonus >= 1)
        value -= MoraleShare(damage, kVHMoraleBonusShare);
    if (mMoralePenalty >= 1)
        value += MoraleShare(damage, kVHMoralePenaltyShare);
    result = static_cast<long>(value);
}

bool VHComplexUnit::HasCalamityFlag(unsigned long flag) const
{
    // With several bits in the argument, one match is enough; an argument of 0 gives false.
    return (mCalamityFlags & flag) != 0;
}

bool VHComplexUnit::GetCatchableContagions(VHComplexUnit* source, unsigned long& flags) const
{
    // Cleared before the checks, so the caller reads 0 whenever the result is false.
    flags = 0;
    if (source == nullptr || mUnitClass == nullptr)
        return false;
    // The source's single flags, from the highest to the lowest.
    for (int bit = 63; bit >= 0; --bit) {
        const uint64_t flag = uint64_t{1} << bit;
        // Only contagions that the source has and this unit lacks are put to the class. With 13 at
        // the source and 4 here, the class is asked about 8 and then 1; if it accepts only 1, the
        // result is 1.
        if ((source->mCalamityFlags & flag) == 0 || (mCalamityFlags & flag) != 0)
            continue;
        if (mUnitClass->IsAffectedByCalamity(static_cast<unsigned long>(flag)))
            flags |= static_cast<unsigned long>(flag);
    }
    return flags != 0;
}

void VHComplexUnit::SetDisabled(bool disabled, long reason)
{
    sSetDisabled->Get<SetDisabledFunction>()(this, disabled, reason);
}

void VHComplexUnit::SetDisabledBody(VHComplexUnit* unit, bool disabled, long)
{
    // A repeated call with the same state ends here; otherwise the airport would be added or
    // removed a second time.
    if (unit->mDisabled == disabled)
        return;
    unit->mDisabled = disabled;
    // The flag changes for any unit, but only an air base with a traffic type other than 0 is
    // entered in or taken out of the simulation's airports. That type is also the slot, so both
    // calls use the same one.
    VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr || unitClass->mAirTrafficType == 0 || !unitClass->IsAirBase())
        return;
    const long slot = static_cast<long>(unitClass->mAirTrafficType);
    if (disabled)
        VHSimulation().RemoveAirport(unit, slot);
    else
        VHSimulation().AddAirport(unit, slot);
}
