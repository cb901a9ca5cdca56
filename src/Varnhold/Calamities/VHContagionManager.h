// Every contagion helper of the game, in creation (or load) order, with the counter that hands out
// their ids (each new helper takes the last id + 1). The world holds one; a fresh one replaces it
// whenever the world is reset. Saved after the calamities in the calamity chunk: each helper names
// its calamity by its place in the calamity manager's active list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "FSRestorable.h"

class VHCalamity;
class VHContagionFunctor;
class VHContagionHelper;
class VHUnit;

class VHContagionManager : public FSRestorable
{
public:
    VHContagionManager() = default;
    ~VHContagionManager() override;
    VHContagionManager(const VHContagionManager&) = delete;
    VHContagionManager& operator=(const VHContagionManager&) = delete;

    // A new helper of the rules and the calamity, infecting `first` when given; its id.
    int64_t CreateContagionHelper(VHContagionFunctor* functor, VHCalamity* calamity, VHUnit* first);
    // The helper of the id is destroyed (curing its units). Ignored while a load waits for its
    // pointers; an unknown id changes nothing. Always true.
    bool DestroyContagionHelper(int64_t id);
    VHContagionHelper* GetContagionHelper(int64_t id) const;
    // One unit object replaces another in every helper.
    void SwapUnit(VHUnit* oldUnit, VHUnit* replacement);

    // Save needs every helper's calamity in the calamity manager's active list (keseBadData
    // otherwise). Load replaces every helper; a helper count larger than the bytes left can hold
    // is refused (keseBadData).
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // After the calamities were loaded: each helper takes its calamity from the loaded list and
    // its rules from the calamity's class; helpers whose calamity did not survive are destroyed.
    virtual ESResult RestorePointers(std::vector<VHCalamity*>& loaded);
    void DumpOutOfSynch(std::FILE* file) const;
    virtual int64_t GetOutOfSynchChecksum() const;

    // The entry of the list, null past its end.
    static VHCalamity* GetCalamity(const std::vector<VHCalamity*>& calamities, uint64_t index);

    const std::vector<VHContagionHelper*>& GetHelpers() const { return mHelpers; }
    int64_t GetUniqueNumber() const { return mUniqueNumber; }
    bool IsRestorePending() const { return !mPendingCalamityIndices.empty(); }

private:
    void DestroyHelpers();

    std::vector<VHContagionHelper*> mHelpers;
    int64_t mUniqueNumber = 0;
    std::vector<uint64_t> mPendingCalamityIndices;
};
