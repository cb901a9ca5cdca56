/*
 * Steps a game's wind and storms on a timer and carries both through saved games. Tick decides
 * when a step is due; Step then moves the storms before the wind, and both draw from the
 * simulation's shared generator, so the number and order of draws are part of the game's state.
 * The storm list owns its pointers, so code that removes a storm also deletes it. Loading takes
 * two passes: Load rebuilds the storms and fields, then RepairPointers restores the storms and
 * drops those that fail.
 */
#include "VHEnvironmentManager.h"

#include <cmath>

#include "FSFile.h"
#include "VHDbTableFile.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHStorm.h"
#include "VHStormFile.h"
#include "VHWorld.h"

namespace {

// The chance roll of a step draws in [0.0001, 1]; a roll this low draws once more.
constexpr float kLowestRoll = 0.0001f;
constexpr float kSecondDrawRoll = 0.2f;

} // namespace

VHEnvironmentManager::VHEnvironmentManager() : FSPersistent(kVHEnvironmentTag) {}

VHEnvironmentManager::~VHEnvironmentManager()
{
    DeleteStorms();
}

FSPersistent* VHEnvironmentManager::CreateDefault() const
{
    return new VHEnvironmentManager();
}

VHWorldEffectManager* VHEnvironmentManager::GetEffectManager() const
{
    if (mEffects != nullptr)
        return mEffects;
    return gWorld != nullptr ? gWorld->GetEffectManager() : nullptr;
}

float VHEnvironmentManager::GetGameSpeed()
{
    return gWorld != nullptr ? gWorld->mGameSpeed : 1.0f;
}

// Speed 1.5 and 5000 give 7500. Zero and negative products return 0 up front, since converting a
// negative float to an unsigned type is undefined.
unsigned long VHEnvironmentManager::ScaledTime(float speed, float milliseconds)
{
    const float scaled = speed * milliseconds;
    return scaled <= 0.0f ? 0 : static_cast<unsigned long>(std::floor(scaled + 0.5f));
}

void VHEnvironmentManager::Tick(unsigned long time)
{
    if (mEnabled && time >= mNextUpdate)
        Step(time);
}

void VHEnvironmentManager::Step(unsigned long time)
{
    const float speed = GetGameSpeed();
    UpdateStorms(speed, time);
    UpdateWind(speed, time);
    if (mState == 2)
        mState = 0;
    // Counted from the current time, not from the missed due time, so a late tick shifts the
    // schedule and causes no catch-up steps.
    mNextUpdate = time + ScaledTime(speed, static_cast<float>(mUpdateInterval));
}

void VHEnvironmentManager::UpdateStorms(float, unsigned long time)
{
    // Walking backward keeps the remaining indices valid when a finished storm is erased.
    for (size_t i = mStorms.size(); i-- > 0;) {
        VHEMStorm* const storm = mStorms[i];
        storm->Step(time);
        if (storm->IsOver()) {
            mStorms.erase(mStorms.begin() + static_cast<std::ptrdiff_t>(i));
            delete storm;
        }
    }
    // A full list draws nothing, so the number of storms affects the random sequence too. Storms
    // that ended in this step are already gone from the count.
    if (static_cast<long>(mStorms.size()) >= mMaxStorms)
        return;
    // The roll that once started storms: it no longer does, but its draws stay in the shared
    // sequence so that saved games and every machine keep the same numbers.
    URandom& random = VHSimulation().GetGenerator();
    const float roll = kLowestRoll + (1.0f - kLowestRoll) * static_cast<float>(random.Generate());
    // The value is dropped but the draw must stay: a first draw of 0.1 gives a roll of about
    // 0.1001 and takes a second number, while 0.5 takes none.
    if (roll <= kSecondDrawRoll)
        random.Generate();
}

void VHEnvironmentManager::UpdateWind(float, unsigned long)
{
    // Exact comparison works because the glide below lands on mBaseWind itself instead of stepping
    // past it. A number is drawn only on steps that start at the base wind.
    if (mWind == mBaseWind) {
        const float r = static_cast<float>(VHSimulation().GetGenerator().Generate());
        mWind = kVHCalmWind + (kVHGustWind - kVHCalmWind) * r;
        if (mWind != mBaseWind) {
            // The rate aims at a return in 15 steps. From calm wind, a draw of 1 gives about
            // 1.19e-8 per step; a draw of 0.5 gives 6e-9, which is raised to 1e-8, so the wind is
            // back in 9 steps.
            const float rate = std::fabs(mBaseWind - mWind) / 15.0f;
            mWindRate = rate < kVHMinWindRate ? kVHMinWindRate
                                              : (rate > kVHMaxWindRate ? kVHMaxWindRate : rate);
        }
        return;
    }
    if (mWind > mBaseWind)
        mWind = mWind - mWindRate <= mBaseWind ? mBaseWind : mWind - mWindRate;
    else
        mWind = mWind + mWindRate >= mBaseWind ? mBaseWind : mWind + mWindRate;
}

bool VHEnvironmentManager::IsInStorm(const U2DPoint<long>& tile, bool rain, bool snow) const
{
    for (size_t i = mStorms.size(); i-- > 0;) {
        const VHEMStorm* const storm = mStorms[i];
        const bool kind = (rain && storm->IsRainLike()) || (snow && storm->IsSnowLike());
        if (kind && storm->mBounds.Contains(tile))
            return true;
    }
    return false;
}

void VHEnvironmentManager::SetEnabled(bool enabled)
{
    // Ignoring a repeated value keeps the effect loads and unloads paired.
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    if (enabled) {
        VHPresentation().LoadGraphicEffect(kVHRainEffect);
        VHPresentation().LoadGraphicEffect(kVHSnowEffect);
        return;
    }
    // The storms go first, so none is left when the effects are unloaded.
    DeleteStorms();
    VHPresentation().UnloadGraphicEffect(kVHRainEffect);
    VHPresentation().UnloadGraphicEffect(kVHSnowEffect);
}

void VHEnvironmentManager::DeleteStorms()
{
    while (!mStorms.empty()) {
        VHEMStorm* const storm = mStorms.back();
        mStorms.pop_back();
        delete storm;
    }
}

// The order and widths must match Load. After the storms come six 4-byte values, two colours and
// the spare, which kVHEnvironmentSavedBytes counts; a new field has to change all three places.
ESResult VHEnvironmentManager::Save(unsigned long, unsigned long, FSFile& file)
{
    VHStormFile out(file);
    out.Write(static_cast<unsigned int>(mStorms.size()));
    for (const VHEMStorm* const storm : mStorms)
        out.Then([storm](FSFile& f) { return storm->Save(f); });
    out.Write(static_cast<int>(mState)).Write(mWind).Write(mBaseWind).Write(mWindRate);
    out.Write(static_cast<unsigned int>(mNextUpdate)).Write(static_cast<int>(mUpdateInterval));
    out.Then([this](FSFile& f) { return mSavedColor.Save(f); });
    out.Then([this](FSFile& f) { return mStormColor.Save(f); });
    out.Write(static_cast<unsigned int>(mSpare));
    return out.Result();
}

ESResult VHEnvironmentManager::Load(unsigned long, unsigned long, FSFile& file)
{
    DeleteStorms();
    VHStormFile in(file);
    unsigned int count = 0;
    in.Read(count);
    uint64_t remaining = 0;
    // The product is taken in 64 bits so that a huge count cannot wrap past the test. If the
    // remaining size cannot be found, the count is accepted and the reads themselves must fail.
    in.Check(!VHDbRemainingBytes(&file, remaining) ||
             static_cast<uint64_t>(count) * kVHStormSavedBytes + kVHEnvironmentSavedBytes <=
                 remaining);
    for (unsigned int i = 0; i < count && in.Result() == keseOK; ++i) {
        VHEMStorm* const storm = new VHEMStorm(kVHStormUnknown, this);
        // Listed before it is read, so DeleteStorms also frees a storm whose loading fails.
        mStorms.push_back(storm);
        in.Then([storm](FSFile& f) { return storm->Load(f); });
    }
    // Reading into locals leaves the manager's own fields unchanged on failure, though its earlier
    // storms are already gone.
    int state = 0;
    int interval = 0;
    unsigned int nextUpdate = 0;
    unsigned int spare = 0;
    float wind = 0.0f;
    float baseWind = 0.0f;
    float windRate = 0.0f;
    GEColor saved;
    GEColor storm;
    in.Read(state).Read(wind).Read(baseWind).Read(windRate).Read(nextUpdate).Read(interval);
    in.Then([&saved](FSFile& f) { return saved.Load(f); });
    in.Then([&storm](FSFile& f) { return storm.Load(f); });
    in.Read(spare);
    if (in.Result() != keseOK) {
        // Nothing half-read stays.
        DeleteStorms();
        return in.Result();
    }
    mState = state;
    mWind = wind;
    mBaseWind = baseWind;
    mWindRate = windRate;
    mNextUpdate = nextUpdate;
    mUpdateInterval = interval;
    mSavedColor = saved;
    mStormColor = storm;
    mSpare = spare;
    return keseOK;
}

ESResult VHEnvironmentManager::RepairPointers(unsigned long, unsigned long)
{
    for (size_t i = mStorms.size(); i-- > 0;) {
        VHEMStorm* const storm = mStorms[i];
        // A storm that cannot be restored is removed, and the repair as a whole still succeeds.
        if (storm->Restore() != keseOK) {
            mStorms.erase(mStorms.begin() + static_cast<std::ptrdiff_t>(i));
            delete storm;
        }
    }
    return keseOK;
}
