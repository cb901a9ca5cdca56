// The per-update step of the ambient sound manager: day phases, the beds' targets, the one-shot
// calls and the fade step.
#include <algorithm>

#include "TMTime.h"
#include "VHAmbientSoundManager.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHAmbientSoundManager: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// Both slots are created while this file's statics are initialised. UpdateAnimals and
// UpdateTerrain pass them to Call; running a Base body directly would bypass a replacement.
VHModOverridable* const sUpdateAnimalsSlot =
    ModSlot<&VHAmbientSoundManager::UpdateAnimalsBase>::Add("VHAmbientSoundManager::UpdateAnimals",
                                                            kVHOverridablePresentation);
VHModOverridable* const sUpdateTerrainSlot =
    ModSlot<&VHAmbientSoundManager::UpdateTerrainBase>::Add("VHAmbientSoundManager::UpdateTerrain",
                                                            kVHOverridablePresentation);

} // namespace

namespace {

using namespace VHAmbientEntry;

// The three phase bounds are exclusive upper limits and must stay in rising order, because
// GetPhase tests them one after another.
constexpr float kDuskStart = 0.452f;
constexpr float kNightStart = 0.5f;
constexpr float kNightEnd = 0.955f;
constexpr float kEarlyDay = 0.07f;
constexpr float kForestRatio = 0.11f;
constexpr long kForestTrees = 160;
constexpr float kBedStep = 0.02f;
constexpr long kOverdue = 12000;

// The lower limit is applied last, so a negative high yields 0: Bounded(0.7, 0.5) is 0.5 and
// Bounded(0.3, -1) is 0.
float Bounded(float value, float high)
{
    return std::max(0.0f, std::min(value, high));
}

// The end of the night already counts as daylight, and dusk counts as evening. Phase 0 belongs to
// neither group.
bool IsDaylight(long phase)
{
    return phase == kVHAmbientNightEnd || phase == kVHAmbientDay;
}

bool IsEvening(long phase)
{
    return phase == kVHAmbientDusk || phase == kVHAmbientNight;
}

void SetTarget(VHAmbientSound* entry, float target)
{
    if (entry != nullptr)
        entry->mTargetVolume = target;
}

// A playing bed fades out.
void Silence(VHAmbientSound* entry)
{
    if (entry != nullptr && entry->IsPlaying())
        entry->mTargetVolume = 0.0f;
}

} // namespace

// Time 0.452 is already dusk, 0.5 is night and 0.955 is the night's end. The result is never 0, so
// an mPhase of 0 always looks like a change to Update.
long VHAmbientSoundManager::GetPhase(float t)
{
    if (t < kDuskStart)
        return kVHAmbientDay;
    if (t < kNightStart)
        return kVHAmbientDusk;
    if (t < kNightEnd)
        return kVHAmbientNight;
    return kVHAmbientNightEnd;
}

void VHAmbientSoundManager::Update()
{
    // Without a world the time is 0.35, which falls in the day phase.
    const float t = gWorld != nullptr ? gWorld->mTimeOfDay : 0.35f;
    Update(t, static_cast<long>(TMGetTime()));
}

void VHAmbientSoundManager::Update(float t, long now)
{
    // The phase has to be settled first, since the terrain and animal steps read mPhase. Fading
    // comes after them so that it works toward this update's targets.
    if (GetPhase(t) != mPhase)
        UpdateState(t, now);
    UpdateTerrain(t, now);
    UpdateAnimals(t, now);
    // The walk stops before index 0, because row 0 is no playable entry. An empty table does
    // nothing.
    for (size_t i = mSounds.size(); i-- > 1;) {
        VHAmbientSound& sound = *mSounds[i];
        if (sound.mVolume < sound.mTargetVolume)
            sound.FadeIn();
        else if (sound.mVolume > sound.mTargetVolume)
            sound.FadeOut();
    }
    // The counts describe the view gathered since the last update. Left in place, they would add
    // up and keep beds sounding for units no longer in view.
    mAnalyzer.Clear();
    mAnalyzer.mForestKind = 0;
    // Forgetting dusk makes the next update enter UpdateState again, so the night bed's ramp is
    // recomputed throughout dusk. Other phases are entered once. The reset must follow the terrain
    // and animal steps, which need the dusk value.
    if (mPhase == kVHAmbientDusk)
        mPhase = 0;
    mNextFrame = mFrameCount + mFrameInterval;
}

void VHAmbientSoundManager::UpdateState(float t, long now)
{
    mPhase = GetPhase(t);
    // The handler names do not match the phases: the night's end runs UpdateNight, while the night
    // itself runs UpdateDawn.
    switch (mPhase) {
    case kVHAmbientDay: UpdateDay(t, now); break;
    case kVHAmbientNightEnd: UpdateNight(t, now); break;
    case kVHAmbientDusk: UpdateDusk(t, now); break;
    default: UpdateDawn(t, now); break;
    }
}

void VHAmbientSoundManager::UpdateDusk(float t, long)
{
    VHAmbientSound* const night = GetEntry(kNight);
    if (night == nullptr)
        return;
    const float m = night->mMaximumVolume;
    // The ramp runs from 0.04 of the maximum at time 0.452, through half at 0.475, to the full
    // maximum at 0.5. It is then raised to the start volume, but the maximum wins if the two
    // conflict.
    float target = (2.0f * t - 0.9f) * 10.0f * m;
    target = std::min(std::max(target, night->mStartVolume), m);
    if (target < 0.0f)
        target = 0.0f;
    if (target != night->mTargetVolume)
        night->mTargetVolume = target;
}

void VHAmbientSoundManager::UpdateDawn(float, long)
{
    VHAmbientSound* const night = GetEntry(kNight);
    if (night != nullptr)
        night->mTargetVolume = std::max(night->mMaximumVolume, 0.0f);
}

void VHAmbientSoundManager::UpdateDay(float t, long now)
{
    VHAmbientSound* const night = GetEntry(kNight);
    if (night != nullptr && night->mMaximumVolume >= 0.0f)
        night->mTargetVolume = 0.0f;
    VHAmbientSound* const call = GetEntry(kDayBreak);
    // Update comes here only on a phase change, so a day entered at 0.3 plays no day-break call,
    // while one entered at 0.01 may.
    if (t <= kEarlyDay && call != nullptr && now >= call->mNextTime)
        PlayDayBreak(now, false);
}

void VHAmbientSoundManager::UpdateNight(float t, long now)
{
    VHAmbientSound* const night = GetEntry(kNight);
    if (night != nullptr) {
        // With times from 0.955 up, this holds the night bed just under its maximum until the day
        // phase silences it.
        const float target = Bounded(t * night->mMaximumVolume, night->mMaximumVolume);
        if (target != night->mTargetVolume)
            night->mTargetVolume = target;
    }
    VHAmbientSound* const call = GetEntry(kDayBreak);
    if (call != nullptr && now >= call->mNextTime)
        PlayDayBreak(now, true);
}

// The callers check that entry 9 exists and is due; this body relies on it. A failed chance draw
// returns without rescheduling, so the call stays due.
void VHAmbientSoundManager::PlayDayBreak(long now, bool sooner)
{
    VHAmbientSound* const call = GetEntry(kDayBreak);
    if (Draw() > call->mProbability)
        return;
    float factor = 1.0f;
    float pan = 0.0f;
    // With no farm in view the call is quieter and comes from a random side: a draw of 0.5 gives a
    // factor of 0.475. With a farm it plays centred at its maximum.
    if (mAnalyzer.mFarms == 0) {
        factor = 0.35f + 0.25f * Draw();
        pan = 2.0f * Draw() - 1.0f;
    }
    const float pitch = 0.9f + 0.162f * Draw();
    call->PlayOnce(factor * call->mMaximumVolume, pan, pitch);
    const long wait =
        sooner ? static_cast<long>(Draw() * static_cast<float>(call->mInterval)) : call->mInterval;
    call->mNextTime = now + wait;
}

bool VHAmbientSoundManager::ChanceCall(VHAmbientSound* entry, long now)
{
    // The order of the tests matters: a number is drawn only for an existing entry whose time has
    // come. The caller must set mNextTime after playing, and a refused call is tried again at the
    // next update.
    return entry != nullptr && now >= entry->mNextTime && Draw() <= entry->mProbability;
}

void VHAmbientSoundManager::UpdateTerrainBase(float t, long now)
{
    const VHAmbientWorldAnalyzer& a = mAnalyzer;
    // An empty view counts as treeless, which also avoids dividing by zero.
    const float trees =
        mViewTiles != 0 ? static_cast<float>(a.mTrees) / static_cast<float>(mViewTiles) : 0.0f;
    VHAmbientSound* const citizens = GetEntry(kCitizens);
    if (a.mCitizens > 3 && citizens != nullptr)
        citizens->mTargetVolume =
            Bounded(kBedStep * static_cast<float>(a.mCitizens) + citizens->mStartVolume,
                    citizens->mMaximumVolume);
    else
        Silence(citizens);
    VHAmbientSound* const battle = GetEntry(kBattle);
    if (a.mFighters > 4) {
        // Five or more fighters override the citizens' target set just above, so this block has to
        // stay after that one.
        SetTarget(citizens, 0.0f);
        if (battle != nullptr)
            battle->mTargetVolume =
                Bounded(kBedStep * static_cast<float>(a.mFighters) + battle->mStartVolume,
                        battle->mMaximumVolume);
    } else {
        Silence(battle);
    }

    // A call's pitch is its base plus a drawn part of its range: for farms, a draw of 0.5 gives
    // 0.865 + 0.1005 = 0.9655.
    struct OneShot
    {
        long entry;
        long count;
        float pitch;
        float pitchRange;
    };
    const OneShot calls[] = {{kFarms, a.mFarms, 0.865f, 0.201f},
                             {kType326, a.mType326Units, 0.805f, 0.291f},
                             {kType327, a.mType327Units, 0.825f, 0.285f}};
    for (const OneShot& call : calls) {
        VHAmbientSound* const entry = GetEntry(call.entry);
        // The chance draw comes last, so nothing is drawn in the evening or when no such unit is
        // in view.
        if (!IsDaylight(mPhase) || call.count == 0 || !ChanceCall(entry, now))
            continue;
        const float pitch = call.pitch + call.pitchRange * Draw();
        entry->mNextTime = now + entry->mInterval;
        const float volume = entry->mMaximumVolume * Draw();
        const float pan = 2.0f * Draw() - 1.0f;
        entry->PlayOnce(volume, pan, pitch);
    }

    VHAmbientSound* const alarm = GetEntry(kAlarm);
    if (alarm != nullptr) {
        if (a.mAlarmUnits != 0)
            alarm->mTargetVolume = std::max(alarm->mMaximumVolume, 0.0f);
        else if (alarm->mTargetVolume != 0.0f)
            alarm->mTargetVolume = 0.0f;
    }

    VHAmbientSound* const sea = GetEntry(kSea);
    // Above 0.7 water the sea is heard whatever the trees. Between 0.2 and 0.7 trees can mask it:
    // at 0.3 water, a tree ratio of 0.1 leaves it audible (0.15 < 0.3), but 0.25 does not (0.375).
    const bool seaHeard = mViewWater > 0.7f || (mViewWater > 0.2f && 1.5f * trees < mViewWater);
    if (sea != nullptr)
        sea->mTargetVolume = seaHeard ? sea->mMaximumVolume : 0.0f;
    const bool forestHeard = UpdateWater(t, now, false, trees);
    VHAmbientSound* const open = GetEntry(kOpenLand);
    if (open != nullptr) {
        // The evening test is needed because UpdateWater also reports no forest in the evening,
        // which would otherwise let the open land sound.
        const bool heard = !seaHeard && !forestHeard && !IsEvening(mPhase);
        open->mTargetVolume = Bounded(heard ? open->mMaximumVolume : 0.0f, open->mMaximumVolume);
    }
}

// Chooses among the three forest beds and returns whether the view counts as forest, which mutes
// the open-land bed. That result is true even if the chosen bed has no entry.
bool VHAmbientSoundManager::UpdateWater(float, long now, bool silence, float treeRatio)
{
    VHAmbientSound* const beds[] = {GetEntry(kForest), GetEntry(kForestKind2),
                                    GetEntry(kForestKind3)};
    // Either measure is enough for a forest: 12 trees on 100 tiles pass by ratio (0.12), and 170
    // trees on 2000 tiles pass by number.
    if (silence || !IsDaylight(mPhase) ||
        (treeRatio < kForestRatio && mAnalyzer.mTrees < kForestTrees)) {
        for (VHAmbientSound* const bed : beds)
            Silence(bed);
        return false;
    }
    const size_t chosen = mAnalyzer.mForestKind == 2 ? 1 : (mAnalyzer.mForestKind == 3 ? 2 : 0);
    VHAmbientSound* const bed = beds[chosen];
    if (bed != nullptr) {
        // The drawn level is kept until the interval ends, so the bed does not waver at each
        // update. With a maximum of 0.5, a draw of 0.5 gives 0.05 + 0.5 * 0.46 = 0.28; a top draw
        // overshoots by 0.01 and is cut back below.
        if (bed->mTargetVolume == 0.0f || now >= bed->mNextTime) {
            bed->mNextTime = now + bed->mInterval;
            bed->mTargetVolume = 0.05f + Draw() * (bed->mMaximumVolume + 0.01f - 0.05f);
        }
        bed->mTargetVolume = Bounded(bed->mTargetVolume, bed->mMaximumVolume);
    }
    for (size_t i = 0; i < 3; ++i) {
        if (i != chosen)
            Silence(beds[i]);
    }
    return true;
}

void VHAmbientSoundManager::UpdateAnimalsBase(float, long now)
{
    // Unlike UpdateWater, this goes by the ratio alone; a large number of trees does not count.
    const bool forestView =
        mViewTiles != 0 &&
        static_cast<float>(mAnalyzer.mTrees) / static_cast<float>(mViewTiles) >= kForestRatio;
    VHAmbientSound* const day = GetEntry(kDayCall);
    if (IsDaylight(mPhase) && ChanceCall(day, now)) {
        const float volume = day->mMaximumVolume * Draw();
        const float pan = 2.0f * Draw() - 1.0f;
        day->PlayOnce(volume, pan, 0.8f + 0.265f * Draw());
        day->mNextTime = now + day->mInterval;
    }
    VHAmbientSound* const night = GetEntry(kNightCall);
    if (IsEvening(mPhase) && ChanceCall(night, now)) {
        // In a forest view the call is centred and may exceed the entry's maximum: a draw of 0.5
        // gives 1.15 times. Elsewhere a second draw replaces the factor, here with 0.45, and the
        // side is random.
        float factor = 1.0f + 0.3f * Draw();
        float pan = 0.0f;
        if (!forestView) {
            factor = 0.25f + 0.4f * Draw();
            pan = 2.0f * Draw() - 1.0f;
        }
        night->PlayOnce(night->mMaximumVolume * factor, pan, 0.9f + 0.165f * Draw());
        night->mNextTime = now + night->mInterval;
    }
    VHAmbientSound* const night2 = GetEntry(kNightCall2);
    if (IsEvening(mPhase) && ChanceCall(night2, now)) {
        const float pan = 2.0f * Draw() - 1.0f;
        night2->PlayOnce(night2->mMaximumVolume, pan, 0.795f + 0.33f * Draw());
        night2->mNextTime = now + night2->mInterval;
    }
    VHAmbientSound* const town = GetEntry(kTown);
    if (mAnalyzer.mCitizens > 3 && town != nullptr && now >= town->mNextTime) {
        // A call left waiting too long is moved to a new random time instead of sounding as soon
        // as citizens come into view. With a next time of 10000 and an interval of 5000, this
        // happens after 27000.
        if (now > town->mNextTime + town->mInterval + kOverdue) {
            town->mNextTime = now + RandomInteger(100, town->mInterval);
        } else if (Draw() <= town->mProbability) {
            const float pan = 2.0f * Draw() - 1.0f;
            town->PlayOnce(town->mMaximumVolume, pan, 0.6f + 0.6f * Draw());
            town->mNextTime = now + town->mInterval;
        }
    }
}

// Update passes the time of day as the first argument, despite its name here.
void VHAmbientSoundManager::UpdateAnimals(float elapsed, long now)
{
    ModSlot<&VHAmbientSoundManager::UpdateAnimalsBase>::Call(sUpdateAnimalsSlot, this, elapsed,
                                                             now);
}

void VHAmbientSoundManager::UpdateTerrain(float t, long now)
{
    ModSlot<&VHAmbientSoundManager::UpdateTerrainBase>::Call(sUpdateTerrainSlot, this, t, now);
}
