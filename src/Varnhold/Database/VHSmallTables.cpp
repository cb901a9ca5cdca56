/*
 * Fills the small game tables from files of fixed-size records and answers lookups in them.
 * Loaders that build objects delete the old ones first, then pass a callback to VHDbReadRecords,
 * where it appends what it keeps, or to VHDbReadSlots, where it returns the object for a slot of
 * sTable. The world table runs its own read loop and passes one value to the table host, while the
 * behaviour values go into a fixed global array. The object tables own their entries through raw
 * pointers, so a pointer taken from one is valid until its next Load or Unload.
 */
#include "VHSmallTables.h"

#include "VHDbTableFile.h"
#include "VHDbTableHost.h"

std::vector<VHGameVariant*> gGameVariants;
std::vector<VHStartingResources*> VHStartingResources::sTable;
VHWorldTable gWorldTable;
std::vector<VHColorTable*> VHColorTable::sTable;
GEColor VHColorTable::sColor = {1.0f, 1.0f, 1.0f};
// Load overwrites single entries and does not clear the array, so an entry without a record in the
// file keeps its earlier value, and entry 0 stays zero.
VHDTRecords::VHCPBehavior gCPBehaviors[kVHCPBehaviorCount] = {};
VHComputerPlayerBehaviorTable gComputerPlayerBehaviorTable;
std::vector<VHRandomMapTable*> VHRandomMapTable::sTable;
std::vector<VHUCUpgradeTable*> VHUCUpgradeTable::sTable;

namespace {

constexpr unsigned long kGameSpeedEntry = 42;
constexpr long kSquaredBehavior = 48;

// Deletes from the last entry to the first. Empty slots need no test, since deleting null does
// nothing, and the final clear lets Unload run again without deleting twice.
template <typename T>
void DeleteAll(std::vector<T*>& table)
{
    for (size_t i = table.size(); i > 0; --i)
        delete table[i - 1];
    table.clear();
}

GEColor Color(float red, float green, float blue)
{
    return GEColor{red, green, blue};
}

} // namespace

VHGameVariant::VHGameVariant()
    : mFactors{}, mDepositFactor(0.0f), mEpochCostFactor(0.0f), mWorkTimeFactor(0.0f),
      mFirstEpochCostFactor(0.0f), mSecondEpochCostFactor(0.0f), mCostSetFactor(0.0f),
      mEarthquakeDamageFactor(0.0f), mSets{}, mIndex(0), mMoraleBonus(0), mNameID(0), mCostSet(0),
      mSelectable(0)
{}

VHGameVariant::~VHGameVariant() = default;

ESResult VHGameVariant::Load(FSFileSpec* file)
{
    // The old variants go before the file is read, so a load that fails does not bring them back.
    Unload();
    struct Take
    {
        ESResult Begin(uint32_t) { return keseOK; }
        void Record(uint32_t, const VHDTRecords::VHGameVariantData& r)
        {
            // A skipped record takes no position: records with mIndex 0, -1 and 2 end up at
            // positions 0 and 1, so position 1 holds mIndex 2.
            if (r.mIndex < 0)
                return;
            VHGameVariant* const v = new VHGameVariant();
            // The record has separate members for the ten factors and sets. Gathering them in slot
            // order keeps factor k beside set k, the pairing GetFactor relies on.
            const float factors[kVHGameVariantSlots] = {
                r.mFactor0, r.mFactor1, r.mFactor2, r.mFactor3, r.mFactor4,
                r.mFactor5, r.mFactor6, r.mFactor7, r.mFactor8, r.mFactor9};
            const int32_t sets[kVHGameVariantSlots] = {r.mSet0, r.mSet1, r.mSet2, r.mSet3, r.mSet4,
                                                       r.mSet5, r.mSet6, r.mSet7, r.mSet8, r.mSet9};
            for (unsigned long k = 0; k < kVHGameVariantSlots; ++k) {
                v->mFactors[k] = factors[k];
                v->mSets[k] = sets[k];
            }
            v->mDepositFactor = r.mDepositFactor;
            v->mEpochCostFactor = r.mEpochCostFactor;
            v->mWorkTimeFactor = r.mWorkTimeFactor;
            v->mFirstEpochCostFactor = r.mFirstEpochCostFactor;
            v->mSecondEpochCostFactor = r.mSecondEpochCostFactor;
            v->mCostSetFactor = r.mCostSetFactor;
            v->mEarthquakeDamageFactor = r.mEarthquakeDamageFactor;
            v->mIndex = r.mIndex;
            v->mMoraleBonus = r.mMoraleBonus;
            v->mNameID = r.mNameID;
            v->mCostSet = r.mCostSet;
            v->mSelectable = r.mSelectable;
            gGameVariants.push_back(v);
        }
    };
    Take take;
    return VHDbReadRecords<VHDTRecords::VHGameVariantData>(file, take);
}

void VHGameVariant::Unload()
{
    DeleteAll(gGameVariants);
}

VHGameVariant* VHGameVariant::GetGameVariant(long position)
{
    if (position < 0 || static_cast<unsigned long>(position) >= gGameVariants.size())
        return nullptr;
    return gGameVariants[static_cast<unsigned long>(position)];
}

float VHGameVariant::GetFactor(long unitClass) const
{
    VHDbTableHost& host = VHDbTables();
    // Slot order is the priority: a class in the sets of slots 2 and 5 gets mFactors[2], even when
    // that factor is 0.0. A result of 0.0 therefore does not tell the caller whether a set
    // matched.
    for (unsigned long k = 0; k < kVHGameVariantSlots; ++k) {
        if (mSets[k] <= 0)
            continue;
        const unsigned long set = static_cast<unsigned long>(mSets[k]);
        // An id without a set in the host is passed over before its contents are asked for, and
        // the search goes on with the next slot.
        if (!host.HasUnitSet(set))
            continue;
        if (host.UnitSetContains(set, static_cast<unsigned long>(unitClass)))
            return mFactors[k];
    }
    return 0.0f;
}

VHStartingResources::VHStartingResources()
    : mFood(0), mWood(0), mStone(0), mGold(0), mIron(0), mNameID(0)
{}

VHStartingResources::~VHStartingResources() = default;

ESResult VHStartingResources::Load(FSFileSpec* file)
{
    Unload();
    struct Take
    {
        ESResult Begin(uint32_t) { return keseOK; }
        void Record(uint32_t, const VHDTRecords::VHStartingResourcesRecord& r)
        {
            // As with the variants, a skipped record moves the later ones down, so a position in
            // sTable need not equal the record's mIndex.
            if (r.mIndex < 0)
                return;
            VHStartingResources* const s = new VHStartingResources();
            s->mFood = r.mFood;
            s->mWood = r.mWood;
            s->mStone = r.mStone;
            s->mGold = r.mGold;
            s->mIron = r.mIron;
            s->mNameID = r.mNameID;
            sTable.push_back(s);
        }
    };
    Take take;
    return VHDbReadRecords<VHDTRecords::VHStartingResourcesRecord>(file, take);
}

void VHStartingResources::Unload()
{
    DeleteAll(sTable);
}

VHWorldTable::~VHWorldTable() = default;

ESResult VHWorldTable::Load(FSFileSpec* file)
{
    // Cleared before the file is opened, so a failed open or count leaves an empty table instead
    // of the previous constants.
    mEntries.clear();
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(VHDTRecords::VHWorldTableEntry));
    if (result != keseOK)
        return result;
    // The table gets its full length before any entry is read. If entry 10 of 50 fails, entries 11
    // to 49 keep their initial values and GetCount still answers 50.
    mEntries.assign(count, VHDTRecords::VHWorldTableEntry{});
    for (uint32_t i = 0; i < count; ++i) {
        result = reader.ReadRecord(&mEntries[i], sizeof mEntries[i]);
        // Leaves the loop, not the method, so that the reader is still closed and the failure is
        // returned at the end.
        if (result != keseOK)
            break;
    }
    reader.Close();
    if (mEntries.size() > kGameSpeedEntry)
        VHDbTables().SetGameSpeed(mEntries[kGameSpeedEntry].mFloatValue);
    return result;
}

void VHWorldTable::Clear()
{
    mEntries.clear();
}

const VHDTRecords::VHWorldTableEntry* VHWorldTable::GetEntry(unsigned long position) const
{
    // The pointer leads into the vector's own storage, so it must not be kept across a Load or
    // Clear.
    return position < mEntries.size() ? &mEntries[position] : nullptr;
}

VHColorTable::VHColorTable()
    : mColor1{1.0f, 1.0f, 1.0f}, mColor2{1.0f, 1.0f, 1.0f}, mColor3{1.0f, 1.0f, 1.0f}, mColor4{1.0f,
                                                                                               1.0f,
                                                                                               1.0f}
{}

VHColorTable::~VHColorTable() = default;

ESResult VHColorTable::Load(FSFileSpec* file)
{
    Unload();
    // Makes an object for every record, without looking at an index, so the position FindIndex
    // answers is that of the record. Colour 3 is not in the record but derived: a colour 2
    // component of 0.5 gives 0.3.
    const auto make = [](uint32_t, const VHDTRecords::VHColorTableRecord& r) {
        VHColorTable* const c = new VHColorTable();
        c->mColor1 = Color(r.mColorRed, r.mColorGreen, r.mColorBlue);
        c->mColor2 = Color(r.mColor2Red, r.mColor2Green, r.mColor2Blue);
        c->mColor3 =
            Color(static_cast<float>(r.mColor2Red * 0.6), static_cast<float>(r.mColor2Green * 0.6),
                  static_cast<float>(r.mColor2Blue * 0.6));
        c->mColor4 = Color(r.mColor4Red, r.mColor4Green, r.mColor4Blue);
        return c;
    };
    return VHDbReadSlots<VHDTRecords::VHColorTableRecord>(file, sTable, make);
}

void VHColorTable::Unload()
{
    DeleteAll(sTable);
}

long VHColorTable::FindIndex(const GEColor& color)
{
    // The floats are compared without tolerance, which suits a colour copied from an entry; one
    // that was recomputed and differs in its last bit is not found. Of two equal colours the lower
    // position wins. An answer of 0 can mean a match at position 0 or no match.
    for (size_t i = 0; i < sTable.size(); ++i) {
        const VHColorTable* const entry = sTable[i];
        if (entry != nullptr && entry->mColor1.red == color.red &&
            entry->mColor1.green == color.green && entry->mColor1.blue == color.blue)
            return static_cast<long>(i);
    }
    return 0;
}

VHCPBehavior::~VHCPBehavior() = default;

ESResult VHCPBehavior::Load(FSFileSpec* file)
{
    struct Take
    {
        ESResult Begin(uint32_t) { return keseOK; }
        void Record(uint32_t, const VHDTRecords::VHCPBehavior& r)
        {
            // mIndex is used directly as the array position, so values such as -1, 0 or 129 are
            // dropped here without failing the load.
            if (r.mIndex < 1 || r.mIndex >= static_cast<int32_t>(kVHCPBehaviorCount))
                return;
            VHDTRecords::VHCPBehavior& entry = gCPBehaviors[r.mIndex];
            // When two records share an mIndex, the later one replaces the earlier.
            entry = r;
            // Squares the value just copied from the record, so loading again does not square it
            // twice: a 5 in the file gives 25 each time.
            if (r.mIndex == kSquaredBehavior)
                entry.mFloatValue = entry.mFloatValue * entry.mFloatValue;
        }
    };
    Take take;
    return VHDbReadRecords<VHDTRecords::VHCPBehavior>(file, take);
}

VHComputerPlayerBehaviorTable::~VHComputerPlayerBehaviorTable() = default;

VHRandomMapTable::~VHRandomMapTable() = default;

ESResult VHRandomMapTable::Load(FSFileSpec* file)
{
    Unload();
    // Gives the reader the size of a record without naming its fields; a plain byte array has no
    // padding, so the struct is exactly 132 bytes.
    struct RandomMapRecord
    {
        uint8_t bytes[kVHRandomMapRecordSize];
    };
    // The bytes are ignored, but each record still yields an object.
    const auto make = [](uint32_t, const RandomMapRecord&) { return new VHRandomMapTable(); };
    return VHDbReadSlots<RandomMapRecord>(file, sTable, make);
}

void VHRandomMapTable::Unload()
{
    DeleteAll(sTable);
}

VHUCUpgradeTable::VHUCUpgradeTable() : mMaxLevel(0) {}

VHUCUpgradeTable::~VHUCUpgradeTable() = default;

ESResult VHUCUpgradeTable::Load(FSFileSpec* file)
{
    Unload();
    // The return type is written out because the body returns both nullptr and a pointer, from
    // which the compiler could not deduce one type.
    const auto make = [](uint32_t, const VHDTRecords::VHUCUpgradeRecord& r) -> VHUCUpgradeTable* {
        // Null keeps the slot, unlike the variants' skipping: records with mIndex 0, -1 and 2 fill
        // slots 0 and 2 and leave slot 1 empty. Whoever reads sTable must therefore test for null.
        if (r.mIndex < 0)
            return nullptr;
        VHUCUpgradeTable* const u = new VHUCUpgradeTable();
        // The order of these rows is the slot numbering of mSteps, so a row added or moved shifts
        // the meaning of those after it. Slot 12 turns a flag into a step of 1.0 or 0.0. Slot 13
        // repeats the defaults of VHUpgradeStep to hold its place; without it speed and transport
        // would slide to slots 13 and 14, and the array would still compile.
        const VHUpgradeStep steps[kVHUpgradeSlots] = {
            {r.mAreaEffectCost, r.mAreaEffectStep},
            {r.mAttackCost, r.mAttackStep},
            {r.mArrowArmorCost, r.mArrowArmorStep},
            {r.mGunArmorCost, r.mGunArmorStep},
            {r.mLaserArmorCost, r.mLaserArmorStep},
            {r.mMissileArmorCost, r.mMissileArmorStep},
            {r.mPierceArmorCost, r.mPierceArmorStep},
            {r.mShockArmorCost, r.mShockArmorStep},
            {r.mFlightTimeCost, r.mFlightTimeStep},
            {r.mHitPointsCost, r.mHitPointsStep},
            {r.mLeadershipCost, r.mLeadershipStep},
            {r.mRangeCost, r.mRangeStep},
            {r.mRepairCost, r.mHasRepairStep != 0 ? 1.0f : 0.0f},
            {1.0f, 0.0f},
            {r.mSpeedCost, r.mSpeedStep},
            {r.mTransportCost, r.mTransportStep},
        };
        for (unsigned long k = 0; k < kVHUpgradeSlots; ++k)
            u->mSteps[k] = steps[k];
        u->mMaxLevel = r.mMaxLevel;
        return u;
    };
    return VHDbReadSlots<VHDTRecords::VHUCUpgradeRecord>(file, sTable, make);
}

void VHUCUpgradeTable::Unload()
{
    DeleteAll(sTable);
}
