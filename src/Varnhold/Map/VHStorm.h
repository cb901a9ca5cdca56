// A storm of the environment: a rain, snow, hurricane or blizzard cell whose 3-D effect travels
// along a route from an origin to a destination, grows and fades, pauses now and then and ends.
// It lives on the simulation thread and draws only from the simulation's generator. Storms reach
// a game through saved games; a storm loaded while its route was pending asks for it again.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "UWideString.h"

class FSFile;
class VHAutoPathRequest;
class VHE3DStorm;
class VHEnvironmentManager;

// Storm types; 1 and 3 are rain-like, 2 and 4 snow-like, 5 to 8 placeholders.
constexpr long kVHStormUnknown = 0;
constexpr long kVHStormRain = 1;
constexpr long kVHStormSnow = 2;
constexpr long kVHStormHurricane = 3;
constexpr long kVHStormBlizzard = 4;

// Storm states.
constexpr long kVHStormCreated = 1;
constexpr long kVHStormWaitingForRoute = 2;
constexpr long kVHStormTravelling = 3;
constexpr long kVHStormPausing = 4;
constexpr long kVHStormEnding = 5;
constexpr long kVHStormEnded = 6;
constexpr long kVHStormArrived = 7;
constexpr long kVHStormRouteLost = 8;

// The graphic effects of rain-like and snow-like storms.
constexpr long kVHRainEffect = 84;
constexpr long kVHSnowEffect = 172;

// The least bytes one saved storm takes (a storm without path points).
constexpr uint64_t kVHStormSavedBytes = 85;

class VHEMStorm
{
public:
    // The defaults; a type other than 0 starts the storm (Begin).
    VHEMStorm(long type, VHEnvironmentManager* manager);
    // Release().
    virtual ~VHEMStorm();
    VHEMStorm(const VHEMStorm&) = delete;
    VHEMStorm& operator=(const VHEMStorm&) = delete;

    // Reads the fields in the order Save writes them: keseOK or the first failing read's result
    // (a path longer than the bytes left is keseBadData).
    virtual ESResult Load(FSFile& file);
    // Finds the effect by its saved handle: keseOK, or keseBadData when no storm effect has it.
    virtual ESResult Restore();
    // keseOK or the first failing write's result (keseNotOpen when the file is not open).
    virtual ESResult Save(FSFile& file) const;

    // Lays the first path with the shaper, makes the effect along it and asks for the route.
    void Begin();
    void RequestRoute();
    void TakePath();
    void Step(unsigned long time);
    bool IsOver() const;
    // Gives up the route request and the effect.
    void Release();

    void Grow();
    void Shrink();
    void SetIntensity(float intensity);
    // Clamped to [0, 2].
    void SetTargetIntensity(float intensity);

    bool IsRainLike() const { return mType == kVHStormRain || mType == kVHStormHurricane; }
    bool IsSnowLike() const { return mType == kVHStormSnow || mType == kVHStormBlizzard; }
    // The effect's handle as saved (the effect's own once it is restored).
    long GetEffectHandle() const;

    static const char* GetTypeName(long type);
    static const char* const sStormData;
    static const char* const sEnvironmentData;

    UWideString mName;
    // The remaining route, next point at the back.
    std::vector<U2DPoint<long>> mPath;
    U2DRectangle<long> mBounds;
    U2DPoint<long> mOrigin;
    U2DPoint<long> mGoal;
    VHE3DStorm* mEffect = nullptr;              // counted
    VHAutoPathRequest* mRouteRequest = nullptr; // counted
    VHEnvironmentManager* mManager;
    float mTargetIntensity = 1.0f;
    float mIntensity = 1.0f;
    float mGrowthRate = 0.02f;
    long mType;
    long mState = kVHStormCreated;
    unsigned long mNextTime = 0;
    uint32_t mEndTime = 0xFFFFFFFFu;
    bool mIsSevere;

private:
    // Writes the new intensity into the effect.
    void ApplyIntensity();
    void StepTravelling(unsigned long time);

    // The handle read by Load, kept until Restore finds its effect.
    uint32_t mEffectHandle = 0xFFFFFFFFu;
};
