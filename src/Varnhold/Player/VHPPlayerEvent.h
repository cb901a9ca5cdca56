// A player's alert events: something at a map place that the player should look at (a unit under
// attack, an order that failed, a flare). An event plays an alert sound, pings the minimap or
// writes to the chat log for the local player and, for attacks, lets its owner see the attacker
// for the first 5000 ms. The list keeps the newest events first, merges alerts close to a recent
// one of the same kind, trims run-out events beyond 16, and lets the jump key cycle the newest 15.
// The user interface adds order-failure alerts from its thread while it holds the world's write
// lock.
#pragma once

#include <cstdint>
#include <deque>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;
class VHPlayer;
class VHSoundObject;

constexpr long kVHEventAttack = 1;
constexpr long kVHEventMessage = 2;
constexpr long kVHEventFlare = 3;

class VHPPlayerEvent
{
public:
    VHPPlayerEvent() = default;
    VHPPlayerEvent(const U2DPoint<long>& point, const U2DPoint<long>& sight, long kind,
                   float remaining, long textID);
    virtual ~VHPPlayerEvent();

    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    // The event's life in milliseconds: 5000 for messages, 15000 otherwise.
    static float GetDuration(long kind);

    // The attack sight at the sight point, given and taken back; Reactivate gives it again.
    void Activate(VHPlayer* player);
    void Deactivate(VHPlayer* player);
    void Reactivate(VHPlayer* player);
    // One step of `elapsed` milliseconds.
    void Update(VHPlayer* player, float elapsed);

    int64_t mX = -10000;
    int64_t mY = -10000;
    int64_t mSightX = -10000;
    int64_t mSightY = -10000;
    int64_t mKind = 0;
    float mRemaining = 0.0f;
    uint8_t mSightActive = 0;
    int64_t mTextID = -1;
};

class VHPPlayerEventList
{
public:
    // Holds the five alert sounds of the sound table loaded for the list's lifetime.
    VHPPlayerEventList();
    virtual ~VHPPlayerEventList();
    VHPPlayerEventList(const VHPPlayerEventList&) = delete;
    VHPPlayerEventList& operator=(const VHPPlayerEventList&) = delete;

    void AddEvent(const U2DPoint<long>& point, long kind, VHPlayer* player, long textID,
                  bool force);
    void AddPlayerEvent(const U2DPoint<long>& point, const U2DPoint<long>& sight, long kind,
                        VHPlayer* player, long textID, bool force);
    VHPPlayerEvent* GetNextEvent();
    void TickEvents(VHPlayer* player, float elapsed);
    void HideEvents(VHPlayer* player);
    void ShowEvents(VHPlayer* player);
    void Clear(VHPlayer* player);
    void RepairEvents(VHPlayer* player, unsigned long major, unsigned long minor);

    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    const std::deque<VHPPlayerEvent*>& GetEvents() const { return mEvents; }
    float GetPingTime() const { return mPingTime; }

    static constexpr unsigned long kSoundCount = 5;

private:
    void Announce(VHPPlayerEvent* event, VHPlayer* player);
    void DeleteEvents();

    std::deque<VHPPlayerEvent*> mEvents;
    float mPingTime = 0.0f;
    VHPPlayerEvent* mNextEvent = nullptr;
    long mSoundInstance = -1;
    VHSoundObject* mSounds[kSoundCount] = {};
    unsigned long mCursor = 0;
};
