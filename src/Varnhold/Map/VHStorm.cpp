/*
 * Runs a storm as a state machine that Step advances. Begin picks the goal and origin, lays a
 * first path that shapes the effect and calls RequestRoute; Step collects the finished route
 * through TakePath, and StepTravelling then moves the effect from point to point until it arrives,
 * lingers and ends. Step also moves mIntensity a little toward its target at each call. A saved
 * storm comes back through Load and then Restore, which needs the handle that Load read.
 */
#include "VHStorm.h"

#include <algorithm>

#include "FSFile.h"
#include "VHAIArea.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGFlags.h"
#include "VHDbTableFile.h"
#include "VHEnvironmentManager.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHSimulationHost.h"
#include "VHStormEffect.h"
#include "VHStormFile.h"
#include "VHStormModifiers.h"
#include "VHWorld.h"
#include "VHWorldManagers.h"

const char* const VHEMStorm::sStormData = "Storm-Data";
const char* const VHEMStorm::sEnvironmentData = "Environment-Data";

namespace {

// Within three tiles: squared distance 9 or less.
constexpr int64_t kNearSquared = 9;
// A storm whose effect has this little life left ends.
constexpr long kLastLife = 719;
constexpr float kTravelTime = 15000.0f;
constexpr float kShortestLinger = 15000.0f;
constexpr float kLongestLinger = 45000.0f;
constexpr float kPauseChance = 0.25f;
constexpr float kResumeChance = 0.4f;
constexpr float kTravelIntensity = 0.4f;
constexpr float kFirstGrowth = 0.15f;
constexpr float kSilentIntensity = 0.005f;
constexpr float kMaxIntensity = 2.0f;
// The shaper's boxes around the origin and the bounded search's box.
constexpr long kInnerReach = 4;
constexpr long kOuterReach = 8;
constexpr long kSearchReach = 30;
constexpr long kShapeKind = 4;
constexpr long kShapeRevs = 110;
constexpr long kRouteKind = 1;
constexpr long kRouteRevs = 500;
// The bytes of one saved path point.
constexpr uint64_t kPointBytes = 8;

const char* const kTypeNames[] = {"Unknown",      "Rain",         "Snow",
                                  "Hurricane",    "Blizzard",     "PlaceHolder1",
                                  "PlaceHolder2", "PlaceHolder3", "PlaceHolder4"};

int64_t DistanceSquared(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

// Advances the shared generator: a call added, dropped or moved changes every later draw of the
// simulation.
float Draw()
{
    return static_cast<float>(VHSimulation().GetGenerator().Generate());
}

// A whole number from low to high inclusive from one draw.
long DrawInteger(long low, long high)
{
    // With 45 and 135 a draw of 0.5 gives 45 + 45 = 90. A draw of 1.0 would give 136, which the
    // next line brings back to 135.
    const long value = low + static_cast<long>(Draw() * static_cast<float>(high - low + 1));
    return value > high ? high : value;
}

long Clamp(long value, long high)
{
    return value < 0 ? 0 : (value > high ? high : value);
}

// The box is cut off at the map's edges: centre (2, 50) with reach 8 on a 100 by 100 map spans x 0
// to 10 and y 42 to 58. Top is the larger y.
U2DRectangle<long> Around(const U2DPoint<long>& centre, long reach, long width, long height)
{
    return U2DRectangle<long>(Clamp(centre.mY + reach, height), Clamp(centre.mX - reach, width),
                              Clamp(centre.mX + reach, width), Clamp(centre.mY - reach, height));
}

// A random point of the continent with the largest area of a kind, or null.
VHAIArea* Largest(long kind)
{
    if (gContinentManager == nullptr)
        return nullptr;
    return gContinentManager->GetContinentByID(gContinentManager->GetLargestContinent(kind));
}

void WriteRectangle(VHStormFile& out, const U2DRectangle<long>& r)
{
    out.Write(static_cast<int>(r.mLeft)).Write(static_cast<int>(r.mBottom));
    out.Write(static_cast<int>(r.mRight)).Write(static_cast<int>(r.mTop));
}

void WritePoint(VHStormFile& out, const U2DPoint<long>& p)
{
    out.Write(static_cast<int>(p.mX)).Write(static_cast<int>(p.mY));
}

U2DPoint<long> ReadPoint(VHStormFile& in)
{
    int x = 0;
    int y = 0;
    in.Read(x).Read(y);
    return U2DPoint<long>(x, y);
}

// Saved as x min, y min, x max, y max.
U2DRectangle<long> ReadRectangle(VHStormFile& in)
{
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    in.Read(left).Read(bottom).Read(right).Read(top);
    return U2DRectangle<long>(top, left, right, bottom);
}

} // namespace

VHEMStorm::VHEMStorm(long type, VHEnvironmentManager* manager)
    : mName(GetTypeName(type)), mManager(manager), mType(type),
      mIsSevere(type == kVHStormHurricane || type == kVHStormBlizzard)
{
    if (type != kVHStormUnknown)
        Begin();
}

VHEMStorm::~VHEMStorm()
{
    Release();
}

const char* VHEMStorm::GetTypeName(long type)
{
    if (type < 0 || type >= static_cast<long>(sizeof kTypeNames / sizeof kTypeNames[0]))
        return "Type Not defined";
    return kTypeNames[type];
}

long VHEMStorm::GetEffectHandle() const
{
    return mEffect != nullptr ? mEffect->GetHandle() : static_cast<long>(mEffectHandle);
}

// The order matters: goal and origin place the shaper's boxes, the shaper bounds the search, and
// the points found shape the effect. The route request goes last.
void VHEMStorm::Begin()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    const long width = map != nullptr ? map->mMapWidth : 0;
    const long height = map != nullptr ? map->mMapHeight : 0;
    VHAIBPGModifierStormShaper* const shaper = new VHAIBPGModifierStormShaper();
    shaper->mMap = map;

    // Destination: a town of a drawn player would come first; players keep no towns of their
    // own here, so the draw is made and the largest land is taken.
    const long players = gWorld != nullptr ? static_cast<long>(gWorld->mNumPlayers) : 0;
    // The value is thrown away, but the draw still moves the generator on; without it every later
    // draw would differ.
    if (players > 1)
        DrawInteger(1, players - 1);
    VHAIArea* destination = Largest(1);
    if (destination == nullptr)
        destination = Largest(0);
    if (destination != nullptr)
        mGoal = destination->GetRandomPoint();

    // Rain-like storms start on the largest continent of kind 2, snow-like ones by an even draw on
    // a continent of kind 3 or a hill area. Kind 0 is the fallback, also for the placeholder
    // types.
    VHAIArea* origin = nullptr;
    if (IsRainLike()) {
        origin = Largest(2);
    } else if (IsSnowLike() && gContinentManager != nullptr) {
        URandom& random = VHSimulation().GetGenerator();
        if (Draw() <= 0.5f)
            origin = gContinentManager->GetRandomContinent(3, random);
        else
            origin = gContinentManager->GetRandomArea(kVHAIAreaHill, random, 0);
    }
    if (origin == nullptr)
        origin = Largest(0);
    if (origin != nullptr)
        mOrigin = origin->GetRandomPoint();

    shaper->mInner = Around(mOrigin, kInnerReach, width, height);
    shaper->mOuter = Around(mOrigin, kOuterReach, width, height);
    // Drawn before the search, because the shaper's CanEnter draws from the same generator during
    // it.
    shaper->mNodeLimit = DrawInteger(45, 135);
    shaper->mSnow = IsSnowLike();
    shaper->mRain = IsRainLike();

    std::vector<U2DPoint<long>> points;
    if (gPathManager != nullptr)
        gPathManager->FindPath(nullptr, map, mOrigin, mGoal,
                               Around(mOrigin, kSearchReach, width, height), points, kShapeKind,
                               kShapeRevs, shaper, nullptr);
    // Types that are neither rain-like nor snow-like get -1 and therefore no effect, which makes
    // IsOver true for them from the start.
    const long graphic = IsRainLike() ? kVHRainEffect : (IsSnowLike() ? kVHSnowEffect : -1);
    VHWorldEffectManager* const effects =
        mManager != nullptr ? mManager->GetEffectManager() : nullptr;
    if (graphic >= 0 && effects != nullptr) {
        mEffect = effects->CreateWeatherEffect(points, graphic);
        if (mEffect != nullptr) {
            mEffect->Reference();
            mEffect->GetBounds(mBounds);
            mEffect->SetActive(true);
        }
    }
    shaper->Dereference();
    RequestRoute();
}

// A pending request is cancelled before its count is dropped. Without a path manager mRouteRequest
// stays null; the next Step then goes on to travelling, and with no path the effect heads straight
// for mGoal.
void VHEMStorm::RequestRoute()
{
    if (mRouteRequest != nullptr) {
        if (gPathManager != nullptr)
            gPathManager->CancelAutoPathRequest(mRouteRequest);
        mRouteRequest->Dereference();
        mRouteRequest = nullptr;
    }
    VHAIGraphPathGoalModifierBase* const planner =
        IsRainLike() ? static_cast<VHAIGraphPathGoalModifierBase*>(
                           new VHAIGPGModifierStormRoutePlannerRain())
                     : new VHAIGPGModifierStormRoutePlannerSnow();
    VHCPASGFlags flags;
    for (uint8_t& kind : flags.mKinds)
        kind = 1;
    if (gPathManager != nullptr)
        mRouteRequest = gPathManager->RequestPath(0, mOrigin, mGoal, flags, kRouteKind, kRouteRevs,
                                                  planner, false);
    mState = kVHStormWaitingForRoute;
    planner->Dereference();
}

// Copies the route before dropping the count on the request, which may free it. The reversal puts
// the next point at the back, where StepTravelling can remove it without shifting the rest.
void VHEMStorm::TakePath()
{
    if (mRouteRequest == nullptr)
        return;
    if (&mRouteRequest->mRoute != &mPath)
        mPath = mRouteRequest->mRoute;
    mState = kVHStormTravelling;
    std::reverse(mPath.begin(), mPath.end());
    mRouteRequest->Dereference();
    mRouteRequest = nullptr;
}

void VHEMStorm::Step(unsigned long time)
{
    const float speed = VHEnvironmentManager::GetGameSpeed();
    // The state on entry decides the target intensity below, so a storm that turns to ending in
    // this call is still held at 0.4 and fades only from the next.
    const long began = mState;
    switch (mState) {
    case kVHStormWaitingForRoute:
        if (mRouteRequest == nullptr)
            mState = kVHStormTravelling;
        else if (mRouteRequest->mDone)
            TakePath();
        break;
    case kVHStormTravelling: StepTravelling(time); break;
    // The chance is drawn at every step without a look at mNextTime, so a pause lasts 2.5 steps on
    // average. Each paused step also puts the next move a full travel interval ahead.
    case kVHStormPausing:
        if (Draw() <= kResumeChance)
            mState = kVHStormTravelling;
        mNextTime = time + VHEnvironmentManager::ScaledTime(speed, kTravelTime);
        break;
    case kVHStormEnding: mState = kVHStormEnded; break;
    case kVHStormEnded:
        if (mEffect != nullptr)
            mEffect->Finish();
        break;
    case kVHStormArrived:
        if (time >= mNextTime)
            mState = kVHStormEnding;
        break;
    // Restore leads here: a pending request is not saved, so it is made anew from mOrigin.
    case kVHStormRouteLost:
        RequestRoute();
        mState = kVHStormWaitingForRoute;
        break;
    default: break;
    }
    // A storm past its end time ends; one already ending or ended goes on to its removal.
    if (time >= mEndTime && mState != kVHStormEnding && mState != kVHStormEnded) {
        if (IsRainLike() && mManager != nullptr)
            mManager->mStormColor = gStormColor;
        mState = kVHStormEnding;
    }
    // Overwrites whatever target was set from outside. With the default rate a new storm falls
    // from 1.0 to 0.98 to 0.9604 and rests at 0.4 from the 46th step.
    SetTargetIntensity(began == kVHStormEnding || began == kVHStormEnded ? 0.0f : kTravelIntensity);
    if (mIntensity < mTargetIntensity)
        Grow();
    else if (mIntensity > mTargetIntensity)
        Shrink();
}

void VHEMStorm::StepTravelling(unsigned long time)
{
    const float speed = VHEnvironmentManager::GetGameSpeed();
    if (mEffect != nullptr && time >= mNextTime) {
        // At most one point is dropped per move. From (10, 10) a next point at (12, 12) gives 4 +
        // 4 = 8 and is dropped; one at (13, 11) gives 10 and stays the target.
        if (!mPath.empty() &&
            DistanceSquared(mEffect->GetTilePosition(), mPath.back()) <= kNearSquared)
            mPath.pop_back();
        mEffect->Move(mPath.empty() ? mGoal : mPath.back(), mBounds);
        if (DistanceSquared(mEffect->GetTilePosition(), mGoal) <= kNearSquared) {
            mState = kVHStormArrived;
            const float linger = kShortestLinger + (kLongestLinger - kShortestLinger) * Draw();
            mNextTime = time + VHEnvironmentManager::ScaledTime(speed, linger);
        } else {
            if (Draw() <= kPauseChance)
                mState = kVHStormPausing;
            mNextTime = time + VHEnvironmentManager::ScaledTime(speed, kTravelTime);
        }
    }
    // Tested on every travelling step, also between moves, and it overrides a pause or an arrival
    // set just above.
    if (mEffect != nullptr && mEffect->GetLifeLeft() <= kLastLife)
        mState = kVHStormEnding;
}

// A storm without an effect counts as over whatever its state, and so does one fresh from Load
// until Restore succeeds.
bool VHEMStorm::IsOver() const
{
    return mEffect == nullptr || mState == kVHStormEnded;
}

// Both pointers are nulled, so a second call finds nothing left to drop. The effect is finished
// before its count goes, because it may not outlive that.
void VHEMStorm::Release()
{
    if (mRouteRequest != nullptr) {
        if (gPathManager != nullptr)
            gPathManager->CancelAutoPathRequest(mRouteRequest);
        mRouteRequest->Dereference();
        mRouteRequest = nullptr;
    }
    if (mEffect != nullptr) {
        mEffect->SetActive(false);
        mEffect->Finish();
        mEffect->Dereference();
        mEffect = nullptr;
    }
}

void VHEMStorm::ApplyIntensity()
{
    if (mEffect != nullptr)
        mEffect->SetIntensity(mIntensity);
}

// A step in proportion to zero would be zero, so growth from silence begins with 0.15; at a rate
// of 0.02 the next step adds 0.003.
void VHEMStorm::Grow()
{
    const float step = mIntensity == 0.0f ? kFirstGrowth : mIntensity * mGrowthRate;
    const float grown = mIntensity + step;
    mIntensity = grown < mTargetIntensity ? grown : mTargetIntensity;
    ApplyIntensity();
}

// Steps in proportion never reach zero: from 0.4 at a rate of 0.02 it takes 217 steps to fall to
// 0.005, where the last test cuts the rest to silence.
void VHEMStorm::Shrink()
{
    const float shrunk = mIntensity - mIntensity * mGrowthRate;
    mIntensity = shrunk > mTargetIntensity ? shrunk : mTargetIntensity;
    if (mIntensity <= kSilentIntensity)
        mIntensity = 0.0f;
    ApplyIntensity();
}

void VHEMStorm::SetIntensity(float intensity)
{
    mIntensity = intensity;
    ApplyIntensity();
}

void VHEMStorm::SetTargetIntensity(float intensity)
{
    mTargetIntensity =
        intensity < 0.0f ? 0.0f : (intensity > kMaxIntensity ? kMaxIntensity : intensity);
}

// Load must mirror this order and these widths. Everything but the points takes 85 bytes, so a
// storm with three points takes 85 + 24 = 109.
ESResult VHEMStorm::Save(FSFile& file) const
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    VHStormFile out(file);
    out.Write(static_cast<unsigned int>(mPath.size()));
    for (const U2DPoint<long>& point : mPath)
        WritePoint(out, point);
    WriteRectangle(out, mBounds);
    WritePoint(out, mOrigin);
    WritePoint(out, mGoal);
    WriteRectangle(out, mBounds);
    out.Write(static_cast<unsigned int>(GetEffectHandle()));
    out.Write(mTargetIntensity).Write(mIntensity).Write(mGrowthRate);
    out.Write(static_cast<int>(mType)).Write(static_cast<int>(mState));
    out.Write(static_cast<unsigned int>(mNextTime)).Write(mIsSevere);
    out.Write(static_cast<unsigned int>(mEndTime));
    return out.Result();
}

ESResult VHEMStorm::Load(FSFile& file)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    VHStormFile in(file);
    unsigned int count = 0;
    in.Read(count);
    uint64_t remaining = 0;
    // Rejects a damaged count before the vector grows: three points need 24 + 81 = 105 more bytes,
    // the count's own 4 being already read. The 64-bit product cannot wrap. When the bytes left
    // are unknown the test passes, and the loop stops at the first failing read.
    in.Check(!VHDbRemainingBytes(&file, remaining) ||
             static_cast<uint64_t>(count) * kPointBytes + kVHStormSavedBytes - 4 <= remaining);
    std::vector<U2DPoint<long>> path;
    for (unsigned int i = 0; i < count && in.Result() == keseOK; ++i)
        path.push_back(ReadPoint(in));
    U2DRectangle<long> bounds = ReadRectangle(in);
    const U2DPoint<long> origin = ReadPoint(in);
    const U2DPoint<long> goal = ReadPoint(in);
    bounds = ReadRectangle(in); // the second copy is the one kept
    unsigned int handle = 0;
    float target = 0.0f;
    float intensity = 0.0f;
    float growth = 0.0f;
    int type = 0;
    int state = 0;
    unsigned int nextTime = 0;
    unsigned char severe = 0;
    unsigned int endTime = 0;
    in.Read(handle).Read(target).Read(intensity).Read(growth).Read(type).Read(state);
    in.Read(nextTime).Read(severe).Check(severe <= 1).Read(endTime); // a flag is saved as 0 or 1
    if (in.Result() != keseOK)
        return in.Result();
    // Nothing is assigned until every read has succeeded, so a failed Load leaves the storm as it
    // was.
    mPath.swap(path);
    mBounds = bounds;
    mOrigin = origin;
    mGoal = goal;
    mEffectHandle = handle;
    mTargetIntensity = target;
    mIntensity = intensity;
    mGrowthRate = growth;
    mType = type;
    mState = state;
    mNextTime = nextTime;
    mIsSevere = severe != 0;
    mEndTime = endTime;
    return keseOK;
}

// The effect found is counted before the old one is let go, and the same effect is not counted
// twice when this runs again. A failure changes nothing.
ESResult VHEMStorm::Restore()
{
    VHWorldEffectManager* const effects =
        mManager != nullptr ? mManager->GetEffectManager() : nullptr;
    VHE3DStorm* const effect =
        effects != nullptr ? effects->GetStormEffect(static_cast<long>(mEffectHandle)) : nullptr;
    if (effect == nullptr)
        return keseBadData;
    if (mEffect != effect) {
        effect->Reference();
        if (mEffect != nullptr)
            mEffect->Dereference();
        mEffect = effect;
    }
    if (mPath.empty())
        mEffect->SetActive(false);
    mName = GetTypeName(mType);
    if (mState == kVHStormWaitingForRoute)
        mState = kVHStormRouteLost;
    return keseOK;
}
