// The computer player's own fields of its saved block, in each of the eleven layouts that saved
// games of earlier versions hold, and their repairs once the whole game is loaded. One visit
// names the fields in their order for a layout; it is made once into a table of each field's
// place and kind, and writing, checking and reading are loops over that table, so they cannot
// drift apart and no field costs a call of its own. Reading first copies the whole block into a
// buffer: a block cut short or with a count larger than the bytes that follow changes nothing.
#include "VHComputerPlayer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "FSFile.h"
#include "VHCPResourceCenter.h"
#include "VHCPRounding.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

namespace {

constexpr unsigned long kCurrentLayout = 231;

unsigned long LayoutOf(unsigned long major, unsigned long minor)
{
    return major != 0 ? kCurrentLayout : minor;
}

// The kinds of the own fields as the file holds them. The two counts are followed by entries
// of their own (the resource centres' blocks, the favourite history's pairs).
enum class FieldKind : uint8_t
{
    U32,         // a 64-bit number as its low 32 bits
    S32,         // a 64-bit number as 32 bits, widened with its sign when read
    Float,       // a float as its bytes
    Bool,        // a flag as one byte
    ClearedBool, // a flag the file always holds clear: the running player keeps its own
    Difference,  // a due time as its signed difference from the game time at saving
    DropFloat,   // a float of an older layout: written as zero, read and dropped
    DropS32,     // a number of an older layout: written as zero, read and dropped
    Centers,     // the count of resource centres, then each centre's own block
    History,     // the count of favourite history entries, then a class and an epoch each
};

static_assert(std::endian::native == std::endian::little,
              "the saved fields are copied as the host holds them");

constexpr size_t WidthOf(FieldKind kind)
{
    return kind == FieldKind::Bool || kind == FieldKind::ClearedBool ? 1 : 4;
}

// How a field is written: a 64-bit number's low 32 bits and a float are both the member's first
// four bytes (the host is little-endian, as the file is), so runs of them are copied alike.
constexpr FieldKind SavedAs(FieldKind kind)
{
    switch (kind) {
    case FieldKind::U32:
    case FieldKind::S32:
    case FieldKind::Float: return FieldKind::U32;
    case FieldKind::DropFloat: return FieldKind::DropS32;
    default: return kind;
    }
}

// How a field is read: a due time is a signed difference until its repair, a cleared flag is
// read like any flag, and a dropped value is skipped.
constexpr FieldKind ReadAs(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Difference: return FieldKind::S32;
    case FieldKind::ClearedBool: return FieldKind::Bool;
    case FieldKind::DropFloat: return FieldKind::DropS32;
    default: return kind;
    }
}

// The fields of one layout in their order, taken once from the visit of the fields: each
// field's offset in the player's object, and the runs of fields written alike and read alike,
// so that saving and loading are tight loops over constant tables and cannot drift from the
// visit. A step is a run of fields of fixed width ending at a count or at the end: the byte count
// of the run (the count included) and the kind that ends it.
struct FieldTable
{
    struct Run
    {
        FieldKind mKind;
        uint32_t mFirst;
        uint32_t mCount;
    };
    std::vector<uint32_t> mOffsets;
    std::vector<Run> mSaveRuns;
    std::vector<Run> mLoadRuns;
    // The bytes of every fixed-width field and of the counts.
    size_t mFixedBytes = 0;
    struct Step
    {
        size_t mBytes;
        bool mEnd;
        FieldKind mKind;
    };
    std::vector<Step> mSteps;
};

// Records each field's offset from the player's object and its kind.
class FieldTableBuilder
{
public:
    FieldTableBuilder(const VHComputerPlayer& player, FieldTable& table)
        : mBase(reinterpret_cast<const unsigned char*>(&player)), mTable(table)
    {}
    void U32(const int64_t& value) { Add(&value, FieldKind::U32); }
    void S32(const int64_t& value) { Add(&value, FieldKind::S32); }
    void Float(const float& value) { Add(&value, FieldKind::Float); }
    void Bool(const bool& value) { Add(&value, FieldKind::Bool); }
    void ClearedBool(const bool& value) { Add(&value, FieldKind::ClearedBool); }
    void Difference(const int64_t& time) { Add(&time, FieldKind::Difference); }
    void DropFloat() { Add(mBase, FieldKind::DropFloat); }
    void DropS32() { Add(mBase, FieldKind::DropS32); }
    void Centers(const VHComputerPlayer&) { Add(mBase, FieldKind::Centers); }
    void History(const std::vector<std::pair<uint64_t, int64_t>>&)
    {
        Add(mBase, FieldKind::History);
    }
    void Finish() { mTable.mSteps.push_back({mRun, true, FieldKind::U32}); }

private:
    void Add(const void* member, FieldKind kind)
    {
        const auto at = static_cast<const unsigned char*>(member);
        const auto index = static_cast<uint32_t>(mTable.mOffsets.size());
        mTable.mOffsets.push_back(static_cast<uint32_t>(at - mBase));
        Extend(mTable.mSaveRuns, SavedAs(kind), index);
        Extend(mTable.mLoadRuns, ReadAs(kind), index);
        mTable.mFixedBytes += WidthOf(kind);
        mRun += WidthOf(kind);
        if (kind == FieldKind::Centers || kind == FieldKind::History) {
            mTable.mSteps.push_back({mRun, false, kind});
            mRun = 0;
        }
    }
    // A count and its entries are a run of their own.
    static void Extend(std::vector<FieldTable::Run>& runs, FieldKind kind, uint32_t index)
    {
        const bool counted = kind == FieldKind::Centers || kind == FieldKind::History;
        if (!counted && !runs.empty() && runs.back().mKind == kind)
            ++runs.back().mCount;
        else
            runs.push_back({kind, index, 1});
    }
    const unsigned char* mBase;
    FieldTable& mTable;
    size_t mRun = 0;
};

// Every layout at or above the last one that changed the fields has the same table.
constexpr unsigned long kLastFieldChange = 229;

// The table of a layout, made at its first use and kept for the program's run. The player
// given only shows where the members lie, which is the same for every player.
const FieldTable& TableOf(const VHComputerPlayer& player, unsigned long layout)
{
    const unsigned long key = std::min(layout, kLastFieldChange);
    static std::atomic<const FieldTable*> sTables[kLastFieldChange + 1];
    static std::mutex sMaking;
    static std::vector<std::unique_ptr<FieldTable>> sMade;
    const FieldTable* table = sTables[key].load(std::memory_order_acquire);
    if (table != nullptr)
        return *table;
    const std::lock_guard<std::mutex> lock(sMaking);
    table = sTables[key].load(std::memory_order_relaxed);
    if (table == nullptr) {
        auto made = std::make_unique<FieldTable>();
        FieldTableBuilder builder(player, *made);
        VHComputerPlayer::VisitOwnFields(player, key, builder);
        builder.Finish();
        table = made.get();
        sMade.push_back(std::move(made));
        sTables[key].store(table, std::memory_order_release);
    }
    return *table;
}

template <class T>
void Store(unsigned char*& out, T value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

template <class T>
T Fetch(const unsigned char*& in)
{
    T value;
    std::memcpy(&value, in, sizeof(T));
    in += sizeof(T);
    return value;
}

template <class T>
const T& MemberOf(const unsigned char* base, uint32_t offset)
{
    return *reinterpret_cast<const T*>(base + offset);
}

template <class T>
T& MemberOf(unsigned char* base, uint32_t offset)
{
    return *reinterpret_cast<T*>(base + offset);
}

// A block's bytes in memory: a fixed room on the stack that covers a block of the current layout
// with a short favourite history, and a heap buffer only for a larger block. Growing never fills
// the new bytes; they are written at once.
class BlockBytes
{
public:
    unsigned char* Grow(size_t n)
    {
        const size_t at = mSize;
        mSize += n;
        if (mSize > kRoom) {
            if (mSpill.empty())
                mSpill.assign(mRoom, mRoom + at);
            mSpill.resize(mSize);
            return mSpill.data() + at;
        }
        return mRoom + at;
    }
    unsigned char* Data() { return mSize > kRoom ? mSpill.data() : mRoom; }
    size_t Size() const { return mSize; }

private:
    static constexpr size_t kRoom = 2048;
    unsigned char mRoom[kRoom];
    std::vector<unsigned char> mSpill;
    size_t mSize = 0;
};

// Copies the bytes of one block of a layout from the file into a buffer: each run of fixed
// fields up to a count in one read, then the count's entries, a bounded piece at a time, so a
// count larger than the file fails at its end without sizing anything by it.
class BlockCopier
{
public:
    BlockCopier(FSFile& file, unsigned long layout) : mFile(file), mLayout(layout) {}
    ESResult Copy(const FieldTable& table)
    {
        for (const FieldTable::Step& step : table.mSteps) {
            Read(step.mBytes);
            if (step.mEnd || mResult != keseOK)
                break;
            uint32_t count = 0;
            std::memcpy(&count, mBytes.Data() + mBytes.Size() - sizeof(count), sizeof(count));
            if (step.mKind == FieldKind::History) {
                Read(static_cast<uint64_t>(count) * (sizeof(uint32_t) + sizeof(int32_t)));
                continue;
            }
            for (uint32_t c = 0; mResult == keseOK && c < count; ++c) {
                Read(sizeof(uint32_t));
                uint32_t units = 0;
                if (mResult == keseOK)
                    std::memcpy(&units, mBytes.Data() + mBytes.Size() - sizeof(units),
                                sizeof(units));
                // The members, the drop site and, from layout 141 on, the active flag.
                Read((static_cast<uint64_t>(units) + 1) * sizeof(uint32_t) +
                     (mLayout >= 141 ? sizeof(uint8_t) : 0));
            }
        }
        return mResult;
    }
    BlockBytes mBytes;

private:
    static constexpr uint64_t kPiece = 4096;
    void Read(uint64_t pending)
    {
        while (mResult == keseOK && pending > 0) {
            const uint64_t n = std::min(pending, kPiece);
            unsigned char* const to = mBytes.Grow(static_cast<size_t>(n));
            unsigned long read = 0;
            mResult = mFile.Read(to, static_cast<unsigned long>(n), read);
            if (mResult == keseOK && read != n)
                mResult = keseEndOfFile;
            pending -= n;
        }
    }
    FSFile& mFile;
    unsigned long mLayout;
    ESResult mResult = keseOK;
};

} // namespace

template <class Player, class Visitor>
void VHComputerPlayer::VisitOwnFields(Player& p, unsigned long L, Visitor& v)
{
    v.U32(p.mSpareValue);                   // 1
    v.U32(p.mFavoriteLandType);             // 2
    v.U32(p.mNextManagerUpdateTime);        // 3
    v.ClearedBool(p.mManagerTimeSet);       // 4
    v.Bool(p.mBuildingAttacked);            // 5
    v.Bool(p.mCitizenAttacked);             // 6
    v.Bool(p.mInitialized);                 // 7
    v.Difference(p.mNextAttackTime);        // 8
    v.Bool(p.mActive);                      // 9
    v.Centers(p);                           // 10
    v.Bool(p.mIslandResourceRich);          // 11
    v.Float(p.mUnitCostPercentMedium);      // 12
    v.S32(p.mCarrierMaxPerGroup);           // 13
    v.Float(p.mCarrierPopCapPercent);       // 14
    v.Float(p.mCarrierChance);              // 15
    v.S32(p.mAirExplorers);                 // 16
    v.Float(p.mComputerAggression);         // 17
    v.S32(p.mAttackEnemyChance);            // 18
    v.S32(p.mAttackToClaimResourceChance);  // 19
    v.S32(p.mAttackForRevengeChance);       // 20
    v.S32(p.mSpareTuning13B);               // 21
    v.S32(p.mSpareTuning13A);               // 22
    v.Float(p.mAttackFrequencyPerEpoch);    // 23
    v.S32(p.mAttackFrequencyMax);           // 24
    v.S32(p.mAttackFrequencyMin);           // 25
    v.S32(p.mAttackFrequencyMaxMinutes);    // 26
    v.S32(p.mAttackFrequencyMinMinutes);    // 27
    v.S32(p.mInitialAttackDelayPerEpoch);   // 28
    v.S32(p.mInitialAttackDelayMax);        // 29
    v.S32(p.mInitialAttackDelayMin);        // 30
    v.S32(p.mInitialAttackDelayMaxMinutes); // 31
    v.S32(p.mInitialAttackDelayMinMinutes); // 32
    v.Float(p.mSpecializedUnitPercentage);  // 33
    v.Float(p.mTownGuardPercentage);        // 34
    if (L < 202)
        v.DropFloat();
    v.S32(p.mSpareTuning17);       // 35
    v.S32(p.mSpareTuning16);       // 36
    v.Float(p.mCitizenPercentage); // 37
    for (int k = 0; k < (L < 198 ? 3 : L < 206 ? 1 : 0); ++k)
        v.DropS32();
    v.S32(p.mDefenseGroupSizeMaxPercent);      // 38
    v.S32(p.mDefenseGroupSizeMinPercent);      // 39
    v.S32(p.mEpochFrequencyMaxMinutes);        // 40
    v.S32(p.mEpochFrequencyMinMinutes);        // 41
    v.Float(p.mGuardContinentPercentage);      // 42
    v.Float(p.mGuardChokepointAirPercentage);  // 43
    v.Float(p.mGuardChokepointPercentage);     // 44
    v.Float(p.mGuardHighGroundPercentage);     // 45
    v.Float(p.mGuardPercentage79);             // 46
    v.Float(p.mGuardPercentage83);             // 47
    v.Float(p.mGuardPercentage80);             // 48
    v.Float(p.mGuardPercentage74);             // 49
    v.Float(p.mGuardPercentage84);             // 50
    v.Float(p.mGuardPercentage81);             // 51
    v.Float(p.mGuardPercentage75);             // 52
    v.Float(p.mGuardPercentage85);             // 53
    v.Float(p.mGuardPercentage76);             // 54
    v.Float(p.mGuardTownPercentage);           // 55
    v.Float(p.mGuardPercentage73);             // 56
    v.Float(p.mGuardWaterwayPercentage);       // 57
    v.S32(p.mHeroMaxPerGroup);                 // 58
    v.Float(p.mHeroPopCapPercent);             // 59
    v.Float(p.mHeroChance);                    // 60
    v.S32(p.mImprovedUnitTypes);               // 61
    v.S32(p.mImprovedAttributesPerType);       // 62
    v.S32(p.mDefenseReplenishDelayMax);        // 63
    v.S32(p.mDefenseReplenishDelayMin);        // 64
    v.S32(p.mLandExplorers);                   // 65
    v.S32(p.mDefenseAssignValue);              // 66
    v.S32(p.mMaxAirports);                     // 67
    v.S32(p.mMaxArcheryRanges);                // 68
    v.S32(p.mMaxBarracks);                     // 69
    v.S32(p.mMaxDocks);                        // 70
    v.S32(p.mMaxGranaries);                    // 71
    v.S32(p.mMaxHospitals);                    // 72
    v.S32(p.mMaxCyberFactories);               // 73
    v.S32(p.mMaxCyberLaboratories);            // 74
    v.S32(p.mMaxNavalYards);                   // 75
    v.S32(p.mMaxUniversities);                 // 76
    v.S32(p.mMaxSiegeFactories);               // 77
    v.S32(p.mMaxStables);                      // 78
    v.S32(p.mMaxTemples);                      // 79
    v.Float(p.mDefensiveUnitCap);              // 80
    v.Float(p.mMaxAttackResponseRangeSquared); // 81
    v.Float(p.mMilitaryUnitPercentage);        // 82
    if (L < 206)
        v.DropS32();
    v.Float(p.mMilitaryAidValue);            // 83
    v.S32(p.mPriestMaxPerGroup);             // 84
    v.Float(p.mPriestPopCapPercent);         // 85
    v.Float(p.mPriestChance);                // 86
    v.S32(p.mProphetMaxPerGroup);            // 87
    v.Float(p.mProphetPopCapPercent);        // 88
    v.Float(p.mProphetChance);               // 89
    v.S32(p.mResearchFrequency);             // 90
    v.S32(p.mDropOffDistance);               // 91
    v.S32(p.mSeaExplorers);                  // 92
    v.S32(p.mManagersPerUpdate);             // 93
    v.S32(p.mAttackImminentWindow);          // 94
    v.S32(p.mEpochAdvanceWindow);            // 95
    v.S32(p.mThresholdManager3);             // 96
    v.S32(p.mThresholdManager1);             // 97
    v.S32(p.mThresholdManager0);             // 98
    v.S32(p.mThresholdManager7);             // 99
    v.S32(p.mThresholdManager6);             // 100
    v.S32(p.mThresholdManager4And9);         // 101
    v.S32(p.mThresholdManager5);             // 102
    v.S32(p.mThresholdManager2);             // 103
    v.S32(p.mThresholdManager8);             // 104
    v.Float(p.mManagerUpdateInterval);       // 105
    v.Float(p.mIntelligenceFractionA);       // 106
    v.Float(p.mIntelligenceFractionB);       // 107
    v.S32(p.mUnitsPerAirport);               // 108
    v.S32(p.mUnitsPerArcheryRange);          // 109
    v.S32(p.mUnitsPerBarracks);              // 110
    v.S32(p.mUnitsPerDock);                  // 111
    v.S32(p.mUnitsPerGranary);               // 112
    v.S32(p.mUnitsPerHospital);              // 113
    v.S32(p.mUnitsPerCyberFactory);          // 114
    v.S32(p.mUnitsPerCyberLaboratory);       // 115
    v.S32(p.mUnitsPerNavalYard);             // 116
    v.S32(p.mUnitsPerUniversity);            // 117
    v.S32(p.mUnitsPerSiegeFactory);          // 118
    v.S32(p.mUnitsPerStable);                // 119
    v.S32(p.mUnitsPerTemple);                // 120
    v.Bool(p.mCanBuildRepair);               // 121
    v.Bool(p.mCheat);                        // 122
    v.Bool(p.mCanDefend);                    // 123
    v.Bool(p.mSpareToggle);                  // 124
    v.Bool(p.mCanExplore);                   // 125
    v.Bool(p.mCanGather);                    // 126
    v.Bool(p.mCitizenPercentageSet);         // 127
    v.Bool(p.mCanAttack);                    // 128
    v.Bool(p.mIgnore);                       // 129
    v.U32(p.mDifficulty);                    // 130
    v.S32(p.mAttackFrequencyModifierEasy);   // 131
    v.S32(p.mAttackFrequencyModifierHard);   // 132
    v.S32(p.mAttackDelayModifierEasy);       // 133
    v.S32(p.mAttackDelayModifierHard);       // 134
    v.S32(p.mAttackGroupModifierEasy);       // 135
    v.S32(p.mAttackGroupModifierHard);       // 136
    v.S32(p.mUnitCostPercentEasy);           // 137
    v.S32(p.mUnitCostPercentHard);           // 138
    v.S32(p.mEpochFrequencyModifierEasy);    // 139
    v.S32(p.mEpochFrequencyModifierHard);    // 140
    v.S32(p.mPopLimitAdjustmentEasy);        // 141
    v.S32(p.mPopLimitAdjustmentHard);        // 142
    v.S32(p.mResearchFrequencyModifierEasy); // 143
    v.S32(p.mResearchFrequencyModifierHard); // 144
    if (L >= 141 && L < 229)
        v.S32(p.mExpansionTimerEasy);
    if (L >= 141)
        v.Difference(p.mNextExpansionTime);
    if (L >= 176) {
        v.S32(p.mUnitsPerTankFactory);          // 146
        v.S32(p.mMaxTankFactories);             // 147
        v.S32(p.mMinMilitaryBuildingsEasy);     // 148
        v.S32(p.mMinMilitaryBuildingsEasyDM);   // 149
        v.S32(p.mMinMilitaryBuildingsMedium);   // 150
        v.S32(p.mMinMilitaryBuildingsMediumDM); // 151
        v.S32(p.mMinMilitaryBuildingsHard);     // 152
        v.S32(p.mMinMilitaryBuildingsHardDM);   // 153
    }
    v.Float(p.mCounterUnitPercentNonIslands); // 154
    v.Float(p.mCounterUnitPercentIslands);    // 155
    v.Float(p.mSpecializedUnitChance);        // 156
    v.U32(p.mGroupSizeTimer);                 // 157
    v.Float(p.mGroupSizeFraction);            // 158
    v.Float(p.mNavalUnitWeight);              // 159
    v.Float(p.mAirUnitWeight);                // 160
    v.History(p.mFavoriteTypeHistory);        // 161
    v.S32(p.mMaxFlameThrowers);               // 162
    if (L >= 196) {
        v.Bool(p.mAttackTimeRescheduled); // 163
    }
    if (L >= 198) {
        v.S32(p.mDefensiveUnitUpdateEasy);     // 164
        v.S32(p.mDefensiveUnitUpdateMedium);   // 165
        v.S32(p.mDefensiveUnitUpdateHard);     // 166
        v.S32(p.mDefensiveUnitUpdateDMEasy);   // 167
        v.S32(p.mDefensiveUnitUpdateDMMedium); // 168
        v.S32(p.mDefensiveUnitUpdateDMHard);   // 169
        v.S32(p.mTownGuardUpdateEasy);         // 170
        v.S32(p.mTownGuardUpdateMedium);       // 171
        v.S32(p.mTownGuardUpdateHard);         // 172
        v.S32(p.mTownGuardUpdateDMEasy);       // 173
        v.S32(p.mTownGuardUpdateDMMedium);     // 174
        v.S32(p.mTownGuardUpdateDMHard);       // 175
    }
    if (L >= 202) {
        v.S32(p.mPopLimitAdjustmentMedium);   // 176
        v.S32(p.mAttackGroupModifierMedium);  // 177
        v.S32(p.mTroopsToAssistAlliesEasy);   // 178
        v.S32(p.mTroopsToAssistAlliesMedium); // 179
        v.S32(p.mTroopsToAssistAlliesHard);   // 180
    }
    if (L >= 206) {
        v.S32(p.mShipsToMaintainDMEasy);   // 181
        v.S32(p.mShipsToMaintainDMMedium); // 182
        v.S32(p.mShipsToMaintainDMHard);   // 183
        v.S32(p.mShipsToMaintainEasy);     // 184
        v.S32(p.mShipsToMaintainMedium);   // 185
        v.S32(p.mShipsToMaintainHard);     // 186
        v.S32(p.mMinShipMaintenanceTimer); // 187
    }
    if (L >= 209) {
        v.Float(p.mSiegeWeaponFraction); // 188
        v.S32(p.mBonzaiAttackLevel);     // 189
        v.U32(p.mFavoriteSeaType);       // 190
        v.U32(p.mFavoriteAirType);       // 191
    }
    if (L >= 214) {
        v.U32(p.mNextIslandExpansionTime); // 192
    }
    if (L >= 229) {
        v.S32(p.mExpansionTimerEasy);   // 193
        v.S32(p.mExpansionTimerMedium); // 194
        v.S32(p.mExpansionTimerHard);   // 195
    }
}

ESResult VHComputerPlayer::SaveOwnFields(FSFile& file, int64_t now, unsigned long major,
                                         unsigned long minor) const
{
    const unsigned long layout = LayoutOf(major, minor);
    const FieldTable& table = TableOf(*this, layout);
    // The whole block but the centres' own blocks, sized once; the values go straight in.
    BlockBytes bytes;
    unsigned char* const start = bytes.Grow(
        table.mFixedBytes + mFavoriteTypeHistory.size() * (sizeof(uint32_t) + sizeof(int32_t)));
    unsigned char* out = start;
    unsigned char* written = start;
    ESResult result = keseOK;
    auto flush = [&] {
        unsigned long moved = 0;
        if (result == keseOK && out > written)
            result = file.Write(written, static_cast<unsigned long>(out - written), moved);
        written = out;
    };
    const auto* const base = reinterpret_cast<const unsigned char*>(this);
    for (const FieldTable::Run& run : table.mSaveRuns) {
        const uint32_t* const offsets = table.mOffsets.data() + run.mFirst;
        const uint32_t count = run.mCount;
        switch (run.mKind) {
        case FieldKind::U32:
            for (uint32_t k = 0; k < count; ++k) {
                std::memcpy(out, base + offsets[k], sizeof(uint32_t));
                out += sizeof(uint32_t);
            }
            break;
        case FieldKind::Bool:
            for (uint32_t k = 0; k < count; ++k)
                Store(out, static_cast<uint8_t>(MemberOf<bool>(base, offsets[k]) ? 1 : 0));
            break;
        case FieldKind::ClearedBool:
            std::memset(out, 0, count);
            out += count;
            break;
        case FieldKind::Difference:
            for (uint32_t k = 0; k < count; ++k)
                Store(out, static_cast<uint32_t>(MemberOf<int64_t>(base, offsets[k]) - now));
            break;
        case FieldKind::DropS32:
            std::memset(out, 0, count * sizeof(int32_t));
            out += count * sizeof(int32_t);
            break;
        case FieldKind::Centers:
            Store(out, static_cast<uint32_t>(mResourceCenters.size()));
            if (!mResourceCenters.empty()) {
                flush();
                for (const VHCPResourceCenter* const center : mResourceCenters) {
                    if (result == keseOK)
                        result = center->Save(0, layout, file);
                }
            }
            break;
        case FieldKind::History:
            Store(out, static_cast<uint32_t>(mFavoriteTypeHistory.size()));
            for (const auto& [type, epoch] : mFavoriteTypeHistory) {
                Store(out, static_cast<uint32_t>(type));
                Store(out, static_cast<int32_t>(epoch));
            }
            break;
        default: break;
        }
    }
    flush();
    return result;
}

ESResult VHComputerPlayer::LoadOwnFields(unsigned long major, unsigned long minor, FSFile& file)
{
    const unsigned long layout = LayoutOf(major, minor);
    const FieldTable& table = TableOf(*this, layout);
    BlockCopier copier(file, layout);
    const ESResult copied = copier.Copy(table);
    // A block cut short is a damaged block, whatever the file says of its end.
    if (copied == keseEndOfFile)
        return keseBadData;
    if (copied != keseOK)
        return copied;
    // The whole block is here: the members take it. The due times take the saved differences,
    // signed; RepairOwnFields makes them game times again. The resource centres hold their
    // saved ids until their repair.
    const unsigned char* in = copier.mBytes.Data();
    auto* const base = reinterpret_cast<unsigned char*>(this);
    for (const FieldTable::Run& run : table.mLoadRuns) {
        const uint32_t* const offsets = table.mOffsets.data() + run.mFirst;
        const uint32_t count = run.mCount;
        switch (run.mKind) {
        case FieldKind::U32:
            for (uint32_t k = 0; k < count; ++k)
                MemberOf<int64_t>(base, offsets[k]) = Fetch<uint32_t>(in);
            break;
        case FieldKind::S32:
            for (uint32_t k = 0; k < count; ++k)
                MemberOf<int64_t>(base, offsets[k]) = Fetch<int32_t>(in);
            break;
        case FieldKind::Float:
            for (uint32_t k = 0; k < count; ++k)
                MemberOf<float>(base, offsets[k]) = Fetch<float>(in);
            break;
        case FieldKind::Bool:
            for (uint32_t k = 0; k < count; ++k)
                MemberOf<bool>(base, offsets[k]) = Fetch<uint8_t>(in) != 0;
            break;
        case FieldKind::DropS32: in += count * sizeof(int32_t); break;
        case FieldKind::Centers: {
            const uint32_t centers = Fetch<uint32_t>(in);
            for (uint32_t c = 0; c < centers; ++c) {
                std::vector<uint32_t> members(Fetch<uint32_t>(in));
                for (uint32_t& id : members)
                    id = Fetch<uint32_t>(in);
                const uint32_t building = Fetch<uint32_t>(in);
                const bool active = layout >= 141 && Fetch<uint8_t>(in) != 0;
                VHCPResourceCenter* const center = new VHCPResourceCenter(this);
                center->TakeSavedIds(std::move(members), building, active);
                mResourceCenters.push_back(center);
            }
            break;
        }
        case FieldKind::History: {
            mFavoriteTypeHistory.clear();
            const uint32_t entries = Fetch<uint32_t>(in);
            for (uint32_t e = 0; e < entries; ++e) {
                const uint32_t type = Fetch<uint32_t>(in);
                const int32_t epoch = Fetch<int32_t>(in);
                mFavoriteTypeHistory.emplace_back(type, epoch);
            }
            break;
        }
        default: break;
        }
    }
    return keseOK;
}

void VHComputerPlayer::RepairOwnFields(unsigned long major, unsigned long minor, int64_t now)
{
    const unsigned long layout = LayoutOf(major, minor);
    // A due time already past at saving is due at once after loading.
    mNextAttackTime = now + std::max<int64_t>(mNextAttackTime, 0);
    mNextExpansionTime = now + std::max<int64_t>(mNextExpansionTime, 0);
    TakeDropOffRoot(layout);
    RepairOwnFieldsAlways(layout);
}

void VHComputerPlayer::TakeDropOffRoot(unsigned long layout)
{
    // Older layouts hold the drop-off distance in tiles squared; the current one its root, so
    // a real distance above 25 tiles is kept.
    if (layout < 229 && mDropOffDistance > 25) {
        mDropOffDistance = VHCPRoundToInteger(std::sqrt(static_cast<double>(mDropOffDistance)));
    }
}

void VHComputerPlayer::RepairOwnFieldsAlways(unsigned long layout)
{
    if (mAttackFrequencyMaxMinutes < mAttackFrequencyMinMinutes)
        mAttackFrequencyMinMinutes = mAttackFrequencyMaxMinutes;
    if (mAttackFrequencyMax < mAttackFrequencyMin)
        mAttackFrequencyMin = mAttackFrequencyMax;
    RepairFavoriteTypes();
    if (layout < 229) {
        mExpansionTimerMedium = mExpansionTimerEasy;
        mExpansionTimerHard = mExpansionTimerEasy;
    }
}
