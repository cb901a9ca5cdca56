// The environment of a game: a gusting wind value that the renderer reads every frame and the
// game's storms. The world owns one, switches it on when a game starts and off when it is cleared,
// and saves it with the game as persistent chunk 12. Every step runs inside the simulation tick and
// draws from the simulation's generator, with or without storms, so that every machine keeps the
// same random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "FSPersistent.h"
#include "GEColor.h"
#include "U2DPoint.h"

class VHEMStorm;
class VHWorldEffectManager;

// The tag id of the environment's chunk in a saved game.
constexpr int64_t kVHEnvironmentTag = 12;
constexpr float kVHCalmWind = 1.25e-6f;
constexpr float kVHGustWind = 1.4285714e-6f;
constexpr float kVHMaxWindRate = 1.3333333e-6f;
constexpr float kVHMinWindRate = 1e-8f;
// The bytes the manager's own fields take after its storms.
constexpr uint64_t kVHEnvironmentSavedBytes = 52;

// White, the colour a rain-like storm leaves the sky when it reaches its end time.
constexpr GEColor gStormColor = {1.0f, 1.0f, 1.0f};

class VHEnvironmentManager : public FSPersistent
{
public:
    VHEnvironmentManager();
    // Deletes the storms.
    ~VHEnvironmentManager() override;
    VHEnvironmentManager(const VHEnvironmentManager&) = delete;
    VHEnvironmentManager& operator=(const VHEnvironmentManager&) = delete;

    // Chunk 12: the storms, then the manager's fields. Load refuses (keseBadData) a storm count
    // that the bytes left cannot hold; both return the first failing result.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // Each storm, last first, finds its effect again; a storm whose effect is gone is dropped.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override;

    // Step(time) when the manager is enabled and time has reached the next update.
    void Tick(unsigned long time);
    // One weather update: storms, wind, state, next update time.
    void Step(unsigned long time);
    void UpdateStorms(float speed, unsigned long time);
    void UpdateWind(float speed, unsigned long time);
    // Whether a storm of an asked kind covers the tile (bounds inclusive), newest storms first.
    bool IsInStorm(const U2DPoint<long>& tile, bool rain, bool snow) const;
    // Enabling loads the rain and snow effects; disabling deletes the storms and unloads them.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    void DeleteStorms();
    // Ready for the first step of a started game; the manager itself.
    VHEnvironmentManager* FnE123D() { return this; }
    virtual void Prepare() { FnE123D(); }

    // The effect manager the storms make and find their effects with: the one set here, else the
    // world's.
    void SetEffectManager(VHWorldEffectManager* effects) { mEffects = effects; }
    VHWorldEffectManager* GetEffectManager() const;
    // The world's game speed (1 without a world) and a time scaled by it, rounded to the nearest.
    static float GetGameSpeed();
    static unsigned long ScaledTime(float speed, float milliseconds);

    std::vector<VHEMStorm*> mStorms; // owned
    GEColor mStormColor = {1.0f, 1.0f, 1.0f};
    GEColor mSavedColor = {1.0f, 1.0f, 1.0f};
    long mState = 0;
    float mWind = kVHCalmWind;
    float mBaseWind = kVHCalmWind;
    float mWindRate = kVHMaxWindRate;
    unsigned long mNextUpdate = 0;
    long mMaxStorms = 3;
    uint32_t mSpare = 0;
    long mUpdateInterval = 5000;
    bool mEnabled = false;

private:
    VHWorldEffectManager* mEffects = nullptr;
};
