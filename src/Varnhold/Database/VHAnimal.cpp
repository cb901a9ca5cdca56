/*
 * Reads the animal table into sTable, which owns its animals through plain pointers. Load empties
 * the old table and then hands VHDbReadSlots a maker that builds an animal from a record and
 * copies the fields, turning times from seconds into milliseconds. The copying also tells the
 * animal's media and sounds to load, and the destructor unloads them, so deleting an animal is
 * what balances those loads. Lookups go by unit type, not by slot.
 */
#include "VHAnimal.h"

#include <cstring>

#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHDbTableHost.h"
#include "VHMedia.h"

std::vector<VHAnimal*> VHAnimal::sTable;

namespace {

int32_t WordAt(const uint8_t* record, size_t offset)
{
    int32_t value = 0;
    // Copied bytewise because a record offset need not be aligned for a 32-bit read.
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// Seconds to milliseconds in 32-bit arithmetic, as the table's times have always been kept; a
// product beyond 32 bits wraps instead of overflowing.
int64_t Milliseconds(int32_t seconds)
{
    // 2147483 seconds still fit, as 2147483000; 2147484 seconds wrap to -2147483296. The unsigned
    // product makes the wrap well defined, and the result is widened only afterwards.
    return static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u);
}

// The media-table entry of a record's index, told to load; null for a negative or unknown index.
VHMedia* LoadEntry(int32_t index)
{
    if (index < 0)
        return nullptr;
    VHMedia* const media = VHMedia::Get(static_cast<unsigned long>(index));
    if (media != nullptr)
        media->LoadMedia();
    return media;
}

void FillFromRecord(VHAnimal& a, const VHDTRecords::VHAnimalRecord& r)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(&r);
    // Read by byte offset, like the other mWord, mValue and mByte fields below, so a change to the
    // record's layout would shift these reads without a compile error.
    a.mWord156 = static_cast<uint32_t>(WordAt(bytes, 156));
    a.mValue216 = WordAt(bytes, 216);
    a.mNewbornGrowth = r.mNewbornGrowth;
    a.mGrowthStep = r.mGrowthStep;
    a.mUnitType = r.mUnitType;
    a.mAnimalID = r.mAnimalID;
    a.mMinHerdSize = r.mMinHerdSize;
    a.mMaxHerdSize = r.mMaxHerdSize;
    a.mMinBirthInterval = Milliseconds(r.mMinBirthInterval);
    a.mMaxBirthInterval = Milliseconds(r.mMaxBirthInterval);
    a.mMinHuntInterval = Milliseconds(r.mMinHuntInterval);
    a.mMaxHuntInterval = Milliseconds(r.mMaxHuntInterval);
    a.mMinRoamMargin = r.mMinRoamMargin;
    a.mMaxRoamMargin = r.mMaxRoamMargin;
    a.mMinGrazeTime = Milliseconds(r.mMinGrazeTime);
    a.mMaxGrazeTime = Milliseconds(r.mMaxGrazeTime);
    a.mHerdRadius = r.mHerdRadius;
    a.mGrowInterval = Milliseconds(r.mGrowInterval);
    a.mMinRestInterval = Milliseconds(r.mMinRestInterval);
    a.mMaxRestInterval = Milliseconds(r.mMaxRestInterval);
    a.mMinFollowInterval = Milliseconds(r.mMinFollowInterval);
    a.mMaxFollowInterval = Milliseconds(r.mMaxFollowInterval);
    a.mHasParentalVengeance = r.mHasParentalVengeance;
    a.mHasGroupAttack = r.mHasGroupAttack;
    a.mHasGroupFlee = r.mHasGroupFlee;
    a.mByte186 = bytes[186];
    a.mByte184 = bytes[184];
    a.mBreeds = r.mBreeds;
    a.mIsPredator = r.mIsPredator;
    a.mHasLeader = r.mHasLeader;
    a.mByte133 = bytes[133];
    a.mByte152 = bytes[152];

    a.mMedia = LoadEntry(r.mMedia);
    for (const int32_t sound : {r.mSound1, r.mSound2, r.mSound3}) {
        // A sound without an entry is skipped, so the list filled here can be shorter than three
        // but holds no null; ClearSounds relies on that when it calls UnloadMedia unchecked.
        if (VHMedia* const media = LoadEntry(sound))
            a.mSounds.push_back(media);
    }
    for (const size_t offset : {136u, 140u, 144u, 148u}) {
        const int32_t value = WordAt(bytes, offset);
        // Words 5, 0, -1 and 7 leave the list 5, 7, so an entry's position does not tell which
        // offset it came from.
        if (value >= 1)
            a.mExtraValues.push_back(value);
    }
}

} // namespace

VHAnimal::VHAnimal()
    : mMedia(nullptr), mWord156(0), mValue216(0), mNewbornGrowth(0.0f), mGrowthStep(0.0f),
      mUnitType(0), mAnimalID(0), mMinHerdSize(0), mMaxHerdSize(0), mMinBirthInterval(0),
      mMaxBirthInterval(0), mMinHuntInterval(0), mMaxHuntInterval(0), mMinRoamMargin(0),
      mMaxRoamMargin(0), mMinGrazeTime(0), mMaxGrazeTime(0), mHerdRadius(0), mGrowInterval(0),
      mMinRestInterval(0), mMaxRestInterval(0), mMinFollowInterval(0), mMaxFollowInterval(0),
      mHasParentalVengeance(0), mHasGroupAttack(0), mHasGroupFlee(0), mByte186(0), mByte184(0),
      mBreeds(0), mIsPredator(0), mHasLeader(0), mByte133(0), mByte152(0)
{}

VHAnimal::~VHAnimal()
{
    ClearSounds();
    if (mMedia != nullptr)
        mMedia->UnloadMedia();
    mMedia = nullptr;
}

void VHAnimal::ClearSounds()
{
    for (size_t i = mSounds.size(); i > 0; --i)
        mSounds[i - 1]->UnloadMedia();
    mSounds.clear();
}

ESResult VHAnimal::Load(FSFileSpec* file)
{
    // The old animals must be deleted, not just dropped from the vector, or their UnloadMedia
    // calls would never be made.
    Unload();
    const auto make = [](uint32_t, const VHDTRecords::VHAnimalRecord& record) {
        VHAnimal* const animal = new VHAnimal();
        FillFromRecord(*animal, record);
        return animal;
    };
    return VHDbReadSlots<VHDTRecords::VHAnimalRecord>(file, sTable, make);
}

void VHAnimal::Unload()
{
    for (size_t i = sTable.size(); i > 0; --i)
        delete sTable[i - 1];
    sTable.clear();
}

VHAnimal* VHAnimal::Find(long unitType)
{
    // Walking backwards makes the later row win among duplicates: with unit types 12, 40, 12 in
    // slots 0 to 2, Find(12) returns slot 2.
    for (size_t i = sTable.size(); i > 0; --i) {
        VHAnimal* const animal = sTable[i - 1];
        if (animal != nullptr && animal->mUnitType == unitType)
            return animal;
    }
    return nullptr;
}

VHUnitClass* VHAnimal::GetUnitClass() const
{
    return VHDbTables().GetUnitClass(static_cast<long>(mUnitType));
}
