// The wild animals that live in herds (dbAnimals): which unit type an animal is, its herd sizes,
// how often it breeds, hunts, roams, grazes, rests and follows (milliseconds), whether it is a
// predator, and the media and sounds it uses, which load with the table.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;
class VHMedia;
class VHUnitClass;

class VHAnimal
{
public:
    VHAnimal();
    // Unloads each sound (last first), then the media.
    virtual ~VHAnimal();
    VHAnimal(const VHAnimal&) = delete;
    VHAnimal& operator=(const VHAnimal&) = delete;

    // Replaces sTable by the animals of the file: keseOK, or the last record read's result.
    static ESResult Load(FSFileSpec* file);
    // Deletes every animal, last first.
    static void Unload();
    // The last animal in the table of that unit type; null when none.
    static VHAnimal* Find(long unitType);

    // The unit class of mUnitType; null when the table has none there.
    VHUnitClass* GetUnitClass() const;
    // Unloads the sounds, last first, and empties the list.
    void ClearSounds();

    std::vector<int64_t> mExtraValues; // the words at record offsets 136 to 148 that are 1 or more
    std::vector<VHMedia*> mSounds;
    VHMedia* mMedia;
    uint32_t mWord156;
    int64_t mValue216;
    float mNewbornGrowth;
    float mGrowthStep;
    int64_t mUnitType;
    int64_t mAnimalID;
    int64_t mMinHerdSize;
    int64_t mMaxHerdSize;
    int64_t mMinBirthInterval;
    int64_t mMaxBirthInterval;
    int64_t mMinHuntInterval;
    int64_t mMaxHuntInterval;
    int64_t mMinRoamMargin;
    int64_t mMaxRoamMargin;
    int64_t mMinGrazeTime;
    int64_t mMaxGrazeTime;
    int64_t mHerdRadius;
    int64_t mGrowInterval;
    int64_t mMinRestInterval;
    int64_t mMaxRestInterval;
    int64_t mMinFollowInterval;
    int64_t mMaxFollowInterval;
    uint8_t mHasParentalVengeance;
    uint8_t mHasGroupAttack;
    uint8_t mHasGroupFlee;
    uint8_t mByte186;
    uint8_t mByte184;
    uint8_t mBreeds;
    uint8_t mIsPredator;
    uint8_t mHasLeader;
    uint8_t mByte133;
    uint8_t mByte152;

    static std::vector<VHAnimal*> sTable;
};
