/*
 * Runs an earthquake in two phases: a weak one while the source effect travels from the caster to
 * the target, and a strong one after the cracks have opened. Start works out the travel time, and
 * UpdateQuake then opens the cracks once, damages land buildings inside a growing radius and
 * shakes the local camera. Each calamity carries its own state: mFloatPlaceHolder1 is the shake
 * timer, mFloatPlaceHolder2 the travel time in seconds, mIntPlaceHolder1 the damage timer and
 * mBoolPlaceHolder1 whether the cracks are open. Random draws must happen in the same number and
 * order on every machine, so they never depend on the camera or the local player.
 */
#include "VHCCEarthquake.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GETransformation.h"
#include "GEVector.h"
#include "UMFastMath.h"
#include "VHAIContinentManager.h"
#include "VHCalamity.h"
#include "VHCalamityManager.h"
#include "VHCalamityMedia.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHSoundObject.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

typedef long (*QuakeUpdateFunction)(VHCCEarthquake*, VHCalamity*, float);
// Registers UpdateBody under its name as a simulation overridable; Update calls through this
// entry.
VHModOverridable* const sUpdate = gVHModOverridables.Add(
    "VHCCEarthquake::Update", kVHOverridableSimulation, &VHCCEarthquake::UpdateBody);

// The damage factor of the current game variant, or 1 when the variant is not found, which leaves
// the damage as the data gives it.
float EarthquakeDamageFactor()
{
    VHGameVariant* const found =
        VHGameVariant::GetGameVariant(VHCalamityManager::Get().GetGameVariant());
    return found != nullptr ? found->mEarthquakeDamageFactor : 1.0f;
}

} // namespace

void VHCCEarthquake::Initialize(const VHCalamityData* data)
{
    VHCalamityClass::Initialize(data);
    mSourceEffectID = data->mGraphicEffectID2;
    mCrackEffectID = data->mGraphicEffectID1;
    mSourceEffect = VHCalamityEffect(mSourceEffectID);
    mCrackEffect = VHCalamityEffect(mCrackEffectID);
    mSoundID = data->mSoundID;
    mDamagePerHit = data->mIntParam2;
    mDamageInterval = data->mIntParam5;
    mShakeMagnitude = data->mIntParam3;
    mCrackCount = data->mIntParam6;
    // Effect durations are in milliseconds, while the quake reckons in seconds: 4000 becomes 4.
    mCrackDuration =
        mCrackEffect != nullptr ? static_cast<float>(mCrackEffect->mDuration) * 0.001f : 0.0f;
    // The crack effect's height serves as the quake's full radius. Without a crack effect the
    // radius is 0.
    mRadius = mCrackEffect != nullptr ? mCrackEffect->mHeight : 0.0f;
    // The data gives shakes per second, and this is the time between two of them: 20 gives 0.05 s.
    mShakePeriod = 1.0f / static_cast<float>(data->mIntParam4);
    mWeakStrength = data->mFloatParam2;
    mStrongStrength = data->mQuakeStrength;
    mWeakMinimum = data->mFloatParam1;
    mStrongMinimum = data->mQuakeMinimumStrength;
    // The damage radius reaches its full size just as the cracks end: a radius of 10 over 4 s
    // grows by 2.5 each second.
    mGrowthRate = mCrackDuration > 0.0f ? mRadius / mCrackDuration : mRadius;
    // Map units per second, taken from the source effect's duration: 500 gives a speed of 5, so a
    // target 20 away is reached after 4 s.
    mSourceSpeed =
        mSourceEffect != nullptr ? static_cast<float>(mSourceEffect->mDuration) * 0.01f : 0.0f;
    // Turns the data's distance into a falloff per map unit; at that distance from the epicentre
    // the strength is halved.
    mAttenuation = 1.0f / static_cast<float>(data->mIntParam1);
}

void VHCCEarthquake::Reset(VHCalamity* calamity)
{
    calamity->mFloatPlaceHolder1 = 0.0f;
}

// Prepares the weak phase and always succeeds. Without a caster there is no travel, so the time is
// 0 and the cracks open on the first update.
bool VHCCEarthquake::Start(VHCalamity* calamity)
{
    VHUnit* const caster = calamity->GetCasterUnit();
    if (caster == nullptr) {
        calamity->mFloatPlaceHolder2 = 0.0f;
    } else {
        SetAffectedArea(calamity);
        VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(caster);
        // The travel time depends on the data only, so every machine opens the cracks on the
        // same tick whatever its display made of the effect.
        if (complex != nullptr && mSourceEffect != nullptr && mSourceSpeed > 0.0f) {
            GE3DPoint from;
            caster->GetPosition(from);
            VHPresentation().CreateEffectAtPoint(caster, calamity->mTargetLocation, mSourceEffect);
            const double dx = static_cast<double>(from.x) - calamity->mTargetLocation.x;
            const double dy = static_cast<double>(from.y) - calamity->mTargetLocation.y;
            const double dz = static_cast<double>(from.z) - calamity->mTargetLocation.z;
            calamity->mFloatPlaceHolder2 =
                static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz) / mSourceSpeed);
        }
    }
    PlaySound(calamity);
    calamity->mBoolPlaceHolder1 = false;
    return true;
}

void VHCCEarthquake::PlaySound(VHCalamity* calamity)
{
    if (SESMInstanceNode* const node = PlaySoundObject(VHCalamitySound(mSoundID)))
        calamity->SetSound(node);
}

// Only the sounds are stopped, as no handle to the source effect or the cracks is kept.
void VHCCEarthquake::Stop(VHCalamity* calamity)
{
    calamity->StopSound();
    calamity->StopSecondarySound();
}

bool VHCCEarthquake::IsValidLocation(VHComplexUnit* caster, uint64_t x, uint64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The row must be known to lie on the map before its first and last columns are asked for.
    // Both end columns count as valid.
    if (map == nullptr || y >= static_cast<uint64_t>(map->mMapHeight))
        return false;
    const long row = static_cast<long>(y);
    if (static_cast<int64_t>(x) < map->GetRowFirst(row) ||
        static_cast<int64_t>(x) > map->GetRowLast(row))
        return false;
    // With a caster, the target must lie on the caster's continent; without one, or without a
    // continent manager, any place on the map will do.
    if (caster == nullptr || gContinentManager == nullptr)
        return true;
    return gContinentManager->GetContinentID(caster) ==
           gContinentManager->GetContinentID(static_cast<long>(x), static_cast<long>(y));
}

void VHCCEarthquake::LoadMedia(VHPlayer*, bool)
{
    VHLoadCalamityMedia({mSourceEffectID, mCrackEffectID}, {mSoundID});
}

void VHCCEarthquake::UnloadMedia(VHPlayer*)
{
    VHUnloadCalamityMedia({mSourceEffectID, mCrackEffectID}, {mSoundID});
}

// The square around the target, with y growing towards the top: target (50, 40) and radius 10 give
// left 40, right 60, top 50 and bottom 30.
void VHCCEarthquake::SetAffectedArea(VHCalamity* calamity)
{
    const GE3DPoint& t = calamity->mTargetLocation;
    calamity->mAffectedArea.top = t.y + mRadius;
    calamity->mAffectedArea.left = t.x - mRadius;
    calamity->mAffectedArea.right = t.x + mRadius;
    calamity->mAffectedArea.bottom = t.y - mRadius;
}

bool VHCCEarthquake::CreateCrack(const GE3DPoint& from, float x, float y)
{
    // Whether a crack opens is the data's matter (an effect row), never the display's.
    if (mCrackEffect == nullptr)
        return false;
    (void)from;
    VHPresentation().CreatePlacedEffect(GE3DPoint(x, y, 0.0f), mCrackEffect);
    return true;
}

// Places the cracks around the target, each about one radius away. A draw of 0.5 gives exactly the
// radius and exactly one step of turn; with 8 cracks a step is 45 degrees, and a draw of 0 for the
// turn gives 33.75.
void VHCCEarthquake::OpenCracks(VHCalamity* calamity)
{
    SetAffectedArea(calamity);
    if (mCrackCount <= 0)
        return;
    const float step = static_cast<float>(2.0 * kPi / static_cast<double>(mCrackCount));
    GETransformation turn;
    const GE3DPoint& target = calamity->mTargetLocation;
    for (int64_t i = 0; i < mCrackCount; ++i) {
        // Two separate statements fix the order of the draws, length first and then turn. Swapping
        // or merging them would change the cracks and could set machines apart.
        const double g1 = VHSimulation().GetRandom();
        const double g2 = VHSimulation().GetRandom();
        const float length = static_cast<float>(g1 - 0.5 + static_cast<double>(mRadius));
        turn.Rotate(static_cast<float>((g2 * 0.5 - 0.25) * step + step), 0.0f, 0.0f);
        GEVector reach;
        turn.Apply(GEVector(0.0f, length, 0.0f), reach);
        // A failure means there is no crack effect at all, so the remaining cracks would fail too.
        // That depends on the data alone, so every machine stops after the same draws.
        if (!CreateCrack(target, target.x + reach.x, target.y + reach.y))
            break;
    }
}

// Adds up time and deals the damage of all whole intervals that have passed in one hit to the land
// buildings within the radius.
void VHCCEarthquake::DamageBuildings(VHCalamity* calamity, float elapsedMs, double radius)
{
    calamity->mIntPlaceHolder1 += VHCalamityRound(static_cast<double>(elapsedMs));
    // A zero interval in the data would divide by zero: such a quake deals no damage.
    if (mDamageInterval <= 0 || calamity->mIntPlaceHolder1 <= mDamageInterval)
        return;
    // With an interval of 500, 400 left over and 700 ms elapsed, the timer holds 1100: two
    // intervals are dealt and 100 stays for the next update. A timer of exactly 500 still waits.
    const int64_t v = calamity->mIntPlaceHolder1 / mDamageInterval;
    calamity->mIntPlaceHolder1 -= v * mDamageInterval;
    VHUnitList units;
    VHGetUnitsNear(calamity->mTargetLocation, static_cast<float>(radius), units);
    if (units.empty())
        return;
    // The product is cut to a whole number: factor 1.5, 5 per hit and one interval give 7.
    const long damage =
        static_cast<long>(static_cast<double>(EarthquakeDamageFactor()) *
                          static_cast<double>(mDamagePerHit) * static_cast<double>(v));
    const long hitKind =
        mIsBlockedByImmunity != 0 ? kVHCalamityHitBlockable : kVHCalamityHitUnblockable;
    // A building made of several parts is found once for each part in the radius. Noting its main
    // part here makes it take a single hit, dealt to the first of its parts that the walk meets.
    std::vector<VHComplexUnit*> hitHeads;
    for (size_t i = units.size(); i-- > 0;) {
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(units[i]);
        if (unit == nullptr || unit->GetUnitClass() == nullptr ||
            !unit->GetUnitClass()->IsLandBuilding() || unit->GetHitPoints() <= 0)
            continue;
        VHGraphicEffect* immunity = nullptr;
        const bool immune =
            mIsBlockedByImmunity != 0 && unit->GetEffect(kVHCalamityImmunityEffect, immunity);
        if (immune && immunity != nullptr)
            VHPresentation().CreateUnitEffect(unit, immunity);
        if (unit->mLinkedPart != nullptr) {
            VHComplexUnit* const head = VHGetMainPart(unit);
            if (std::find(hitHeads.begin(), hitHeads.end(), head) != hitHeads.end())
                continue;
            hitHeads.push_back(head);
        } else if (unit->mNextPart != nullptr) {
            if (std::find(hitHeads.begin(), hitHeads.end(), unit) != hitHeads.end())
                continue;
            hitHeads.push_back(unit);
        } else if (immune) {
            // A single-part building that is immune shows its immunity effect and takes no hit.
            // Parts of larger buildings go on to TakeHit, which receives the hit kind.
            continue;
        }
        unit->TakeHit(calamity->GetCasterUnit(), damage,
                      static_cast<unsigned long>(calamity->mPlayerNumber), hitKind);
    }
}

void VHCCEarthquake::UpdateEpicenterFactor(VHCalamity* calamity)
{
    // How far the local camera stands from the epicentre over the ground.
    const GE3DPoint camera = VHPresentation().GetCameraLocation();
    const float dx = calamity->mTargetLocation.x - camera.x;
    const float dy = calamity->mTargetLocation.y - camera.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const bool open = calamity->mBoolPlaceHolder1;
    const float strength = open ? mStrongStrength : mWeakStrength;
    const float minimum = open ? mStrongMinimum : mWeakMinimum;
    // The strength falls with distance but not below the minimum: strength 0.8, falloff 0.1 and
    // distance 10 give 0.4. The result differs from machine to machine, so it may steer only the
    // display, never the simulation.
    calamity->mEpicenterFactor =
        std::max(minimum, static_cast<float>(strength / (dist * mAttenuation + 1.0f)));
}

// Moves the local camera by at most one random jolt per call; d is the elapsed time in seconds.
// With a period of 0.05, 0.03 carried over and 0.04 elapsed, one jolt falls due and 0.02 is
// carried on.
void VHCCEarthquake::ShakeCamera(VHCalamity* calamity, float d)
{
    float b = d + calamity->mFloatPlaceHolder1;
    if (b > mShakePeriod) {
        // Drawn on every machine, whoever watches.
        const double g = VHSimulation().GetRandom();
        b -= mShakePeriod;
        VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
        const long localIndex = local != nullptr ? gWorld->GetPlayerIndex(local) : -1;
        VHCalamityManager& manager = VHCalamityManager::Get();
        // Too weak a quake is not felt, and a player whose camera is already marked as shaken is
        // not moved again, so several quakes do not add up their jolts.
        if (calamity->mEpicenterFactor >= 0.11f && localIndex >= 0 &&
            !manager.GetCameraShaken(static_cast<unsigned long>(localIndex))) {
            manager.SetCameraShaken(static_cast<unsigned long>(localIndex), true);
            const float theta = static_cast<float>(g * 2.0 * kPi - kPi);
            // The jolt grows with the elapsed time: 0.05 s, magnitude 20 and factor 0.4 move the
            // camera by 0.4.
            const float amount =
                static_cast<float>(static_cast<double>(d) * static_cast<double>(mShakeMagnitude) *
                                   calamity->mEpicenterFactor);
            GE3DPoint camera = VHPresentation().GetCameraLocation();
            camera.x += UMCos(theta) * amount;
            // The cosine of a quarter turn less theta is the sine of theta, so the two shifts
            // together have the length of amount.
            camera.y += UMCos(static_cast<float>(kPi / 2.0) - theta) * amount;
            VHPresentation().MoveCamera(camera);
            calamity->mAuxiliaryPoint = camera;
        }
    }
    calamity->mFloatPlaceHolder1 = b;
}

long VHCCEarthquake::Update(VHCalamity* calamity, float elapsedMs)
{
    return sUpdate->Get<QuakeUpdateFunction>()(this, calamity, elapsedMs);
}

long VHCCEarthquake::UpdateBody(VHCCEarthquake* quake, VHCalamity* calamity, float elapsedMs)
{
    return quake->UpdateQuake(calamity, elapsedMs);
}

// Advances the quake by one step. The order matters: opening the cracks comes first, so that
// damage, strength and volume already follow the strong phase in that same update, and the
// epicentre factor must be fresh before the camera is shaken.
long VHCCEarthquake::UpdateQuake(VHCalamity* calamity, float elapsedMs)
{
    const float t = calamity->mTimeAlive;
    const float d = elapsedMs * 0.001f;
    const double seconds = static_cast<double>(t) * static_cast<double>(0.001f);
    const float e = static_cast<float>(seconds + d);
    // Grows from the moment the cracks open, measured at the start of this update: with 2 s of
    // travel and a growth of 2.5, the radius is 2.5 at 3 s. Before the opening the value is
    // negative and is held at 0.
    double radius = (seconds - calamity->mFloatPlaceHolder2) * mGrowthRate;
    radius = std::max(0.0, std::min(radius, static_cast<double>(mRadius)));
    // Compares with the end of this update, so the cracks open in the step that reaches the travel
    // time rather than the one after it.
    if (calamity->mFloatPlaceHolder2 <= e && !calamity->mBoolPlaceHolder1) {
        OpenCracks(calamity);
        calamity->mBoolPlaceHolder1 = true;
    }
    if (calamity->mBoolPlaceHolder1)
        DamageBuildings(calamity, elapsedMs, radius);
    UpdateEpicenterFactor(calamity);
    ShakeCamera(calamity, d);
    const float volume = calamity->mBoolPlaceHolder1 ? mStrongStrength : mWeakStrength;
    UpdateSound(calamity, VHCalamitySound(mSoundID), std::max(0.0f, std::min(volume, 1.0f)), 0.0f,
                true);
    // The quake keeps its own time alive, in milliseconds, instead of calling UpdateTimeAlive.
    calamity->mTimeAlive = elapsedMs + t;
    // Over once the travel and the cracks' duration have both passed: 2 s and 4 s end it in the
    // first update that goes beyond 6 s.
    return calamity->mFloatPlaceHolder2 + mCrackDuration < e ? kVHCalamityFinished : 0;
}
