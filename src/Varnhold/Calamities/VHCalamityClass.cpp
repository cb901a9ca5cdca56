/*
 * Holds what the kinds of calamity share: settings copied from a data record, the checks before a
 * cast, ageing, and sound. The base class supplies empty or neutral defaults for a kind to
 * replace. The location and unit variants add two things: they build a live calamity, and they run
 * their own validity test after the base checks have passed. A new calamity gets its caster and
 * target first and is then handed to the class's own Reset.
 */
#include "VHCalamityClass.h"

#include <cmath>

#include "SESoundManager.h"
#include "VHAEManager.h"
#include "VHCalamity.h"
#include "VHCalamityHelperHooks.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUnitSoundParameters.h"
#include "VHWorld.h"

namespace {

// A float rounded to the nearest integer, ties to even; the lowest 32-bit value outside that range.
int64_t RoundToInt32(float value)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Written as a negated test so that NaN, which fails every comparison, also takes the lowest
    // value.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return -2147483648LL;
    return static_cast<int64_t>(rounded);
}

} // namespace

// All settings are zero until Initialize has run; with a life time of zero, UpdateTimeAlive would
// report the calamity finished at its first update.
VHCalamityClass::VHCalamityClass()
    : mLifeTime(0.0f), mClassEnum(0), mCalamityFlag(0), mUnitSet(0), mNameID(0), mID(0), mRange(0),
      mCost(0), mRecordByte(0), mIsBlockedByImmunity(0), mIsCastByAllSelected(0)
{}

VHCalamityClass::~VHCalamityClass() = default;

VHContagionFunctor* VHCalamityClass::GetContagionFunctor()
{
    return nullptr;
}

int64_t VHCalamityClass::GetCost()
{
    return mCost;
}

long VHCalamityClass::GetDefaultTarget(GE3DPoint&, uint64_t, uint64_t, bool)
{
    return -1;
}

uint64_t VHCalamityClass::GetUnitSet()
{
    return mUnitSet;
}

// Copies the settings out of the record, which must not be null; the pointer itself is not kept.
void VHCalamityClass::Initialize(const VHCalamityData* data)
{
    mLifeTime = static_cast<float>(data->mLifeTime);
    mClassEnum = data->mClassEnum;
    mUnitSet = data->mUnitSet;
    mNameID = data->mNameID;
    mID = static_cast<uint32_t>(data->mID);
    mRange = RoundToInt32(data->mRange);
    mCost = data->mCost;
    mRecordByte = static_cast<uint8_t>(data->mReserved232[0]);
    // Reduced to exactly 0 or 1, because CanCastAt compares the value with 1.
    mIsBlockedByImmunity = static_cast<uint8_t>(data->mIsBlockedByImmunity ? 1 : 0);
    mIsCastByAllSelected = static_cast<uint8_t>(data->mIsCastByAllSelected ? 1 : 0);
}

// Does nothing by default, like the empty methods that follow; a kind with media, a sound or a
// placement of its own overrides them, as the volcano does.
void VHCalamityClass::LoadMedia(VHPlayer*, bool) {}

void VHCalamityClass::PlaySound(VHCalamity*) {}

void VHCalamityClass::Place(VHUnit*, uint64_t, uint64_t) {}

void VHCalamityClass::UnloadMedia(VHPlayer*) {}

// Runs the checks in order and returns at the first that fails. The point and the target are not
// looked at here; the unit variant tests the target afterwards.
long VHCalamityClass::CanCastAt(VHComplexUnit* caster, GE3DPoint&, uint64_t x, uint64_t y,
                                bool allowed, VHUnit*)
{
    if (!allowed)
        return kVHCastRefused;
    long player = 0;
    if (caster != nullptr && gWorld != nullptr)
        player = gWorld->GetPlayerIndex(caster->mPlayer);
    // A negative index is treated as player 0, which also stands for a missing caster.
    if (player < 0)
        player = 0;
    // Player 0 casts without the hit point and power checks. For the others, power equal to the
    // cost is enough: 50 against a cost of 50 passes, 49 is refused.
    if (player != 0 && caster != nullptr &&
        (caster->GetHitPoints() < 1 || caster->mPower < GetCost()))
        return kVHCastRefused;
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The coordinates are unsigned 64-bit but the map takes long. A larger value could change in
    // the cast, and a negative coordinate passed in as unsigned arrives as a huge number and is
    // refused here.
    if (map == nullptr || x > 0x7FFFFFFFu || y > 0x7FFFFFFFu)
        return kVHCastRefused;
    VHTile* const tile = map->GetTileAtLocation(static_cast<long>(x), static_cast<long>(y));
    if (tile == nullptr)
        return kVHCastRefused;
    // Without a caster there is no player whose view could be tested, so visibility is not
    // checked.
    if (caster != nullptr && !tile->IsVisibleTo(caster->mPlayer))
        return kVHCastRefused;
    // Tested last, so the immune answer means that the other base checks have passed.
    if (mIsBlockedByImmunity == 1 &&
        gAEManager.HasAreaEffect2(kVHCalamityImmunityEffect, static_cast<long>(x),
                                  static_cast<long>(y), player))
        return kVHCastImmune;
    return kVHCastAllowed;
}

// Asks without a caster, so hit points, power and visibility are not checked and the player counts
// as 0. The origin merely fills the reference parameter.
long VHCalamityClass::CanCast(VHUnit* target, uint64_t x, uint64_t y, bool allowed)
{
    GE3DPoint origin(0.0f, 0.0f, 0.0f);
    return CanCastAt(nullptr, origin, x, y, allowed, target);
}

// Ages the calamity and reports when its life time is reached. With a life time of 1000 and 990
// already lived, 16 more gives 1006 and the finished code. A helper id of -1 means there is none;
// otherwise the helper gets the elapsed step, not the total.
long VHCalamityClass::UpdateTimeAlive(VHCalamity* calamity, float elapsedMs, int64_t helperID)
{
    const float t = elapsedMs + calamity->mTimeAlive;
    if (helperID != -1)
        VHUpdateCalamityHelper(helperID, elapsedMs);
    calamity->mTimeAlive = t;
    return t >= mLifeTime ? kVHCalamityFinished : 0;
}

void VHCalamityClass::UpdateSound(VHCalamity* calamity, VHSoundObject* sound, float volume, float,
                                  bool primary)
{
    SESMInstanceNode* const node = primary ? calamity->GetSound() : calamity->GetSecondarySound();
    if (node == nullptr || sound == nullptr || gSoundManager == nullptr)
        return;
    float computed = 0.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    VHComputeSoundParameters(sound->mVolume, calamity->mTargetLocation, computed, pan, pitch, 0.0f);
    // A volume of -1 keeps the computed one. Another value replaces it, clamped to 0..1, so -0.5
    // gives 0 and 1.7 gives 1; pan and pitch stay as computed from the location.
    if (volume != -1.0f)
        computed = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    gSoundManager->SetSoundParameters(node, computed, pan, pitch);
}

VHPlayer* VHCalamityClass::GetMediaPlayer(VHUnit* caster)
{
    if (caster != nullptr && caster->mPlayer != nullptr)
        return caster->mPlayer;
    return gWorld != nullptr ? gWorld->GetPlayer(0) : nullptr;
}

// Returns null when nothing can be played. Otherwise the caller owns one reference to the node and
// must give it up, for instance by handing it to the calamity's SetSound.
SESMInstanceNode* VHCalamityClass::PlaySoundObject(VHSoundObject* sound)
{
    if (sound == nullptr || gSoundManager == nullptr || !sound->HasSample())
        return nullptr;
    return gSoundManager->PlayAndReturnReferencedNode(
        static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f, 1.0f,
        sound->mLooping, nullptr);
}

VHSoundObject* VHCalamityClass::GetSoundObject(long index)
{
    // The sign is tested before the cast, so an index of -1 gives null instead of turning into a
    // huge unsigned value.
    if (index < 0 || static_cast<unsigned long>(index) >= gSoundObjects.size())
        return nullptr;
    return gSoundObjects[static_cast<size_t>(index)];
}

VHCalamity* VHLocationCalamityClass::CreateCalamity(const GE3DPoint& point, VHUnit* caster)
{
    VHCalamity* const calamity = new VHCalamity(this, caster);
    // Set before the class's Reset so that it can read the point. That call is not the calamity's
    // own Reset, which would drop the class and caster just set.
    calamity->mTargetLocation = point;
    Reset(calamity);
    return calamity;
}

long VHLocationCalamityClass::CanCastAt(VHComplexUnit* caster, GE3DPoint& point, uint64_t x,
                                        uint64_t y, bool allowed, VHUnit* target)
{
    const long result = VHCalamityClass::CanCastAt(caster, point, x, y, allowed, target);
    // The base result is passed on unchanged, so the caller can tell immune from refused.
    if (result != kVHCastAllowed)
        return result;
    return IsValidLocation(caster, x, y) ? kVHCastAllowed : kVHCastRefused;
}

VHCalamity* VHUnitCalamityClass::CreateCalamity(VHUnit* target, VHUnit* caster)
{
    VHCalamity* const calamity = new VHCalamity(this, caster);
    calamity->SetTargetUnit(target);
    // The location is the target's tile, with height 0: tile (12, 7) gives (12.0, 7.0, 0.0).
    // Without a target it keeps its default.
    if (target != nullptr)
        calamity->mTargetLocation =
            GE3DPoint(static_cast<float>(target->mTileX), static_cast<float>(target->mTileY), 0.0f);
    Reset(calamity);
    return calamity;
}

long VHUnitCalamityClass::GetDefaultTarget(GE3DPoint&, uint64_t, uint64_t, bool)
{
    // The unit under the pointer is the user interface's to find (its picker); the model has no
    // pointer, so a cast names its target itself.
    return -1;
}

long VHUnitCalamityClass::CanCastAt(VHComplexUnit* caster, GE3DPoint& point, uint64_t x, uint64_t y,
                                    bool allowed, VHUnit* target)
{
    const long result = VHCalamityClass::CanCastAt(caster, point, x, y, allowed, target);
    if (result != kVHCastAllowed)
        return result;
    // The target is looked up again by its id, and the unit the world returns is the one tested.
    // An id the world does not know, or an object that is not a VHUnit, is refused.
    const unsigned long id = target != nullptr ? static_cast<unsigned long>(target->mUnitID)
                                               : static_cast<unsigned long>(-1);
    VHUnit* const found = gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
    if (found == nullptr)
        return kVHCastRefused;
    return IsValidTarget(caster, found) ? kVHCastAllowed : kVHCastRefused;
}
