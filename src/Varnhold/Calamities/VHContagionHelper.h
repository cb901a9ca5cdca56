// The units that one contagious calamity afflicts, in order of infection, with the timers of its
// spreading. The calamity class's rules decide what infection, each update, spreading and the cure
// do; the helper calls them in a fixed order so that every machine of a lock-step game infects the
// same units with the same random draws. While a unit is in the list it carries the calamity
// class's flag in its calamity flags, and the helper holds a reference on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "FSRestorable.h"

class VHCalamity;
class VHContagionFunctor;
class VHUnit;

class VHContagionHelper : public FSRestorable
{
public:
    VHContagionHelper() = default;
    VHContagionHelper(VHContagionFunctor* functor, VHCalamity* calamity);
    // Cures every unit still in the list, in order.
    ~VHContagionHelper() override;
    VHContagionHelper(const VHContagionHelper&) = delete;
    VHContagionHelper& operator=(const VHContagionHelper&) = delete;

    // False for a unit already in the list or without hit points; else the unit joins (the rules
    // infect it when `infect` is set).
    bool AddUnit(VHUnit* unit, bool infect);
    // False for a unit not in the list; else it leaves (the rules cure it when `cure` is set).
    bool RemoveUnit(VHUnit* unit, bool cure);
    void RemoveUnitAt(std::size_t index, bool cure);
    // One unit object replaces another: the old one leaves uncured, the new one joins uninfected.
    void SwapUnit(VHUnit* oldUnit, VHUnit* replacement);

    // Once per tick through the calamity's time-alive update: the spread when its time came, the
    // rules' update, then every unit with hit points gets the rules' Apply and every unit without
    // leaves, cured.
    void Update(float elapsedMs);
    // The infected units pass the contagion on to the units around them; `accumulatedMs` sets the
    // chance threshold.
    void Spread(float accumulatedMs);

    void SetCalamity(VHCalamity* calamity) { mCalamity = calamity; }
    void SetFunctor(VHContagionFunctor* functor) { mFunctor = functor; }
    void SetHelperID(int64_t id) { mHelperID = id; }
    VHCalamity* GetCalamity() const { return mCalamity; }
    VHContagionFunctor* GetFunctor() const { return mFunctor; }
    int64_t GetHelperID() const { return mHelperID; }
    const std::vector<VHUnit*>& GetUnits() const { return mUnits; }
    float GetTimeSinceLastSpread() const { return mTimeSinceLastSpread; }
    float GetTimeAccumulated() const { return mTimeAccumulated; }
    const std::vector<uint64_t>& GetPendingUnitIDs() const { return mPendingUnitIDs; }

    // The unit ids, the helper id and both timers (the accumulated time from minor 231 of major 0
    // on). A unit count larger than the bytes left can hold is refused (keseBadData).
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    virtual void DumpOutOfSynch(std::FILE* file) const;
    virtual int64_t GetOutOfSynchChecksum() const;
    // The loaded unit ids become units again (vanished units are dropped; nobody is infected).
    virtual void RestorePointers();

private:
    // The calamity class's flag, 0 without a calamity or class.
    uint64_t GetCalamityFlag() const;
    bool Contains(const VHUnit* unit) const;
    // The unit joins without infection; false when it is already in or has no hit points.
    bool Join(VHUnit* unit);

    std::vector<VHUnit*> mUnits;
    VHContagionFunctor* mFunctor = nullptr;
    VHCalamity* mCalamity = nullptr;
    int64_t mHelperID = -1;
    float mTimeSinceLastSpread = 0.0f;
    float mTimeAccumulated = 0.0f;
    std::vector<uint64_t> mPendingUnitIDs;
    // The spread's work lists, kept so that the tick does not allocate.
    std::vector<VHUnit*> mNeighbours;
    std::vector<VHUnit*> mCandidates;
};
