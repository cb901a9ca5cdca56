// The computer player's own fields of its saved block, in each of the eleven layouts that saved
// games of earlier versions hold, and their repairs once the whole game is loaded. One visit
// names the fields in their order for a layout; sizing, writing, checking and reading are
// visitors of it, so they cannot drift apart, and each is straight code over the members with
// no call or table look-up per field. In the current layout the runs of behaviour values that
// VHCPSavedTuning holds in their saved form are copied as bytes; older layouts, which hold other
// values between them, visit them field by field. The block is written through the saved
// block's writer, straight into a memory file's buffer, and read in two passes over the bytes
// (VHCPBlockIO.h): a block cut short or with a count larger than the bytes that follow changes
// nothing.
#include "VHComputerPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "FSFile.h"
#include "VHCPBlockIO.h"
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

// Bytes in the file's order; the host is little-endian, as the file is.
static_assert(std::endian::native == std::endian::little,
              "the saved fields are copied as the host holds them");

// More entries than this in a list of the fields means a damaged block.
constexpr uint32_t kMostEntries = 1u << 20;
// The bytes of one favourite history entry: a class and an epoch.
constexpr size_t kHistoryEntry = sizeof(uint32_t) + sizeof(int32_t);
// The fewest bytes of one resource centre's block: its count and its town building.
constexpr size_t kLeastCenter = 2 * sizeof(uint32_t);

// A run of the current layout's fields that VHCPSavedTuning holds: where it begins there and
// how many fields it has.
struct TuningRun
{
    size_t mAt;
    size_t mCount;
};

constexpr size_t kSavedBytes = 4;

constexpr TuningRun kFields12To120{offsetof(VHCPSavedTuning, mUnitCostPercentMedium), 109};
constexpr TuningRun kFields131To144{offsetof(VHCPSavedTuning, mAttackFrequencyModifierEasy), 14};
constexpr TuningRun kFields146To160{offsetof(VHCPSavedTuning, mUnitsPerTankFactory), 15};
constexpr TuningRun kFields164To189{offsetof(VHCPSavedTuning, mDefensiveUnitUpdateEasy), 26};

static_assert(sizeof(VHCPSavedInt) == kSavedBytes && sizeof(VHCPSavedUnsigned) == kSavedBytes &&
                  sizeof(float) == kSavedBytes,
              "a field is held in its saved four bytes");
static_assert(std::is_standard_layout_v<VHCPSavedTuning> &&
                  std::is_trivially_copyable_v<VHCPSavedTuning>,
              "the runs are copied as bytes");
// The runs follow each other without a gap and end with the last field of each.
static_assert(kFields12To120.mAt == 0 && kFields131To144.mAt == 109 * kSavedBytes &&
                  kFields146To160.mAt == 123 * kSavedBytes &&
                  kFields164To189.mAt == 138 * kSavedBytes &&
                  sizeof(VHCPSavedTuning) == 164 * kSavedBytes,
              "every run of fields has its place");
static_assert(offsetof(VHCPSavedTuning, mUnitsPerTemple) == 108 * kSavedBytes &&
                  offsetof(VHCPSavedTuning, mResearchFrequencyModifierHard) == 122 * kSavedBytes &&
                  offsetof(VHCPSavedTuning, mAirUnitWeight) == 137 * kSavedBytes &&
                  offsetof(VHCPSavedTuning, mBonzaiAttackLevel) == 163 * kSavedBytes,
              "every run ends with its last field");

// Copies a run's bytes. A short run, of a size fixed where it is copied, becomes a few vector
// moves in place; a long one goes through the library's copy (VHCPCopyBytes).
constexpr size_t kLongestInlineRun = 128;

inline void CopyRun(unsigned char* to, const unsigned char* from, size_t n)
{
    if (n <= kLongestInlineRun)
        std::memcpy(to, from, n);
    else
        VHCPCopyBytes(to, from, n);
}

const unsigned char* RunBytes(const VHCPSavedTuning& tuning, TuningRun run)
{
    return reinterpret_cast<const unsigned char*>(&tuning) + run.mAt;
}

unsigned char* RunBytes(VHCPSavedTuning& tuning, TuningRun run)
{
    return reinterpret_cast<unsigned char*>(&tuning) + run.mAt;
}

// A run of the player's switches that the file holds one byte each next to each other and the
// class declares in the same order: where the first is in the player and how many there are.
// With `FirstCleared` the file always holds the first one clear.
template <size_t At, size_t Count, bool FirstCleared>
struct SwitchRun
{
    static constexpr size_t kAt = At;
    static constexpr size_t kCount = Count;
    static constexpr bool kFirstCleared = FirstCleared;
};

// The offsets are those of this compiler's layout of the class, which is all a copy of its
// bytes needs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
using Fields4To7 = SwitchRun<offsetof(VHComputerPlayer, mManagerTimeSet), 4, true>;
using Fields121To129 = SwitchRun<offsetof(VHComputerPlayer, mCanBuildRepair), 9, false>;
static_assert(offsetof(VHComputerPlayer, mBuildingAttacked) == Fields4To7::kAt + 1 &&
                  offsetof(VHComputerPlayer, mCitizenAttacked) == Fields4To7::kAt + 2 &&
                  offsetof(VHComputerPlayer, mInitialized) == Fields4To7::kAt + 3,
              "fields 4 to 7 lie next to each other in their order");
static_assert(offsetof(VHComputerPlayer, mCheat) == Fields121To129::kAt + 1 &&
                  offsetof(VHComputerPlayer, mCanDefend) == Fields121To129::kAt + 2 &&
                  offsetof(VHComputerPlayer, mSpareToggle) == Fields121To129::kAt + 3 &&
                  offsetof(VHComputerPlayer, mCanExplore) == Fields121To129::kAt + 4 &&
                  offsetof(VHComputerPlayer, mCanGather) == Fields121To129::kAt + 5 &&
                  offsetof(VHComputerPlayer, mCitizenPercentageSet) == Fields121To129::kAt + 6 &&
                  offsetof(VHComputerPlayer, mCanAttack) == Fields121To129::kAt + 7 &&
                  offsetof(VHComputerPlayer, mIgnore) == Fields121To129::kAt + 8,
              "fields 121 to 129 lie next to each other in their order");
#pragma GCC diagnostic pop
static_assert(sizeof(bool) == 1, "a switch is held in its saved byte");

template <class Run>
const unsigned char* SwitchBytes(const VHComputerPlayer& player)
{
    return reinterpret_cast<const unsigned char*>(&player) + Run::kAt;
}

template <class Run>
unsigned char* SwitchBytes(VHComputerPlayer& player)
{
    return reinterpret_cast<unsigned char*>(&player) + Run::kAt;
}

// Each of the bytes of a word made 1 when it is not 0, without a branch per byte: the low seven
// bits of a byte added to 0x7F carry into its high bit unless they are all 0, and its own high
// bit is or-ed in.
template <class Word>
Word OnePerSetByte(Word bytes)
{
    constexpr Word kLow7 = static_cast<Word>(0x7F7F7F7F7F7F7F7Full);
    constexpr Word kHigh = static_cast<Word>(0x8080808080808080ull);
    return ((((bytes & kLow7) + kLow7) | bytes) & kHigh) >> 7;
}

template <class Word>
void TakeSwitchWord(unsigned char* to, const unsigned char* from)
{
    Word bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    bytes = OnePerSetByte(bytes);
    std::memcpy(to, &bytes, sizeof bytes);
}

// The saved bytes of n switches as bools (a bool holds only 0 or 1): words of 8 bytes, then
// one of 4, then single bytes.
template <size_t N>
void TakeSwitches(unsigned char* to, const unsigned char* from)
{
    size_t k = 0;
    for (; k + 8 <= N; k += 8)
        TakeSwitchWord<uint64_t>(to + k, from + k);
    if constexpr (N % 8 >= 4) {
        TakeSwitchWord<uint32_t>(to + k, from + k);
        k += 4;
    }
    for (; k < N; ++k)
        to[k] = from[k] != 0 ? 1 : 0;
}

// The widths of the fixed fields as the file holds them, for a visitor that only counts bytes
// (its `Fixed`).
template <class Counter>
class FixedWidths
{
public:
    void U32(const int64_t&) { Add(4); }
    void S32(const int64_t&) { Add(4); }
    void Float(const float&) { Add(4); }
    void Bool(const bool&) { Add(1); }
    void Difference(const int64_t&) { Add(4); }
    void DropFloat() { Add(4); }
    void DropS32() { Add(4); }
    void Run(const VHCPSavedTuning&, TuningRun run) { Add(run.mCount * kSavedBytes); }
    template <class Run>
    void Switches(const VHComputerPlayer&, Run)
    {
        Add(Run::kCount);
    }

private:
    void Add(size_t n) { static_cast<Counter*>(this)->Fixed(n); }
};

// The bytes of a layout's fields for the player's lists.
class FieldBytes : public FixedWidths<FieldBytes>
{
public:
    explicit FieldBytes(unsigned long layout) : mLayout(layout) {}
    void Fixed(size_t n) { mBytes += n; }
    void Centers(const VHComputerPlayer& player)
    {
        mBytes += sizeof(uint32_t);
        for (const VHCPResourceCenter* const center : player.mResourceCenters)
            mBytes += center->SavedSize(0, mLayout);
    }
    void History(const std::vector<std::pair<uint64_t, int64_t>>& history)
    {
        mBytes += sizeof(uint32_t) + history.size() * kHistoryEntry;
    }
    size_t mBytes = 0;

private:
    unsigned long mLayout;
};

// Writes the fields into room sized by FieldBytes: numbers as their low 32 bits, floats as
// their bytes, the due times as differences from the game time at saving.
class FieldWriter
{
public:
    FieldWriter(unsigned char* at, int64_t now, unsigned long layout)
        : mAt(at), mNow(now), mLayout(layout)
    {}
    void U32(const int64_t& value) { Put(static_cast<uint32_t>(value)); }
    void S32(const int64_t& value) { Put(static_cast<uint32_t>(value)); }
    void Float(const float& value) { Put(value); }
    void Bool(const bool& value) { *mAt++ = value ? 1 : 0; }
    void Difference(const int64_t& time) { Put(static_cast<uint32_t>(time - mNow)); }
    void DropFloat() { Put(uint32_t{0}); }
    void DropS32() { Put(uint32_t{0}); }
    void Run(const VHCPSavedTuning& tuning, TuningRun run)
    {
        CopyRun(mAt, RunBytes(tuning, run), run.mCount * kSavedBytes);
        mAt += run.mCount * kSavedBytes;
    }
    template <class Run>
    void Switches(const VHComputerPlayer& player, Run)
    {
        std::memcpy(mAt, SwitchBytes<Run>(player), Run::kCount);
        // The running player keeps its manager time switch; the file always holds it clear.
        if constexpr (Run::kFirstCleared)
            *mAt = 0;
        mAt += Run::kCount;
    }
    void Centers(const VHComputerPlayer& player)
    {
        Put(static_cast<uint32_t>(player.mResourceCenters.size()));
        for (const VHCPResourceCenter* const center : player.mResourceCenters)
            mAt = center->SaveTo(0, mLayout, mAt);
    }
    void History(const std::vector<std::pair<uint64_t, int64_t>>& history)
    {
        Put(static_cast<uint32_t>(history.size()));
        for (const auto& [type, epoch] : history) {
            Put(static_cast<uint32_t>(type));
            Put(static_cast<int32_t>(epoch));
        }
    }

private:
    template <class T>
    void Put(T value)
    {
        std::memcpy(mAt, &value, sizeof(T));
        mAt += sizeof(T);
    }
    unsigned char* mAt;
    int64_t mNow;
    unsigned long mLayout;
};

// The first pass of a read: the fixed fields are passed over in runs, each list's count is
// checked against the bytes that follow and its entries passed over.
class FieldChecker : public FixedWidths<FieldChecker>
{
public:
    FieldChecker(VHCPBlockReader& in, unsigned long layout) : mIn(in), mLayout(layout) {}
    void Fixed(size_t n) { mPending += n; }
    void Centers(const VHComputerPlayer&)
    {
        const uint32_t count = TakeCount(kLeastCenter);
        for (uint32_t c = 0; c < count && mIn.mResult == keseOK; ++c)
            VHCPResourceCenter::Read(0, mLayout, mIn, nullptr);
    }
    void History(const std::vector<std::pair<uint64_t, int64_t>>&)
    {
        mIn.Skip(static_cast<uint64_t>(TakeCount(kHistoryEntry)) * kHistoryEntry);
    }
    void Finish()
    {
        mIn.Skip(mPending);
        mPending = 0;
    }

private:
    // The fixed fields passed over so far and the list's count behind them, in one check.
    uint32_t TakeCount(size_t entryBytes)
    {
        const uint32_t count = mIn.CountAfter(mPending, kMostEntries, entryBytes);
        mPending = 0;
        return count;
    }
    VHCPBlockReader& mIn;
    unsigned long mLayout;
    size_t mPending = 0;
};

// The second pass: the members take the checked bytes. The due times take the saved
// differences, signed, until their repair; a dropped value is passed over; the resource centres
// hold their saved ids until their repair.
class FieldReader
{
public:
    FieldReader(VHCPBlockReader& in, unsigned long layout)
        : mIn(in), mAt(in.Here()), mLayout(layout)
    {}
    void U32(int64_t& value) { value = Get<uint32_t>(); }
    void S32(int64_t& value) { value = Get<int32_t>(); }
    void S32(VHCPSavedInt& value) { value.mBits = Get<int32_t>(); }
    void U32(VHCPSavedUnsigned& value) { value.mBits = Get<uint32_t>(); }
    void Float(float& value) { value = Get<float>(); }
    void Bool(bool& value) { value = *mAt++ != 0; }
    void Difference(int64_t& time) { time = Get<int32_t>(); }
    void DropFloat() { mAt += 4; }
    void DropS32() { mAt += 4; }
    void Run(VHCPSavedTuning& tuning, TuningRun run)
    {
        CopyRun(RunBytes(tuning, run), mAt, run.mCount * kSavedBytes);
        mAt += run.mCount * kSavedBytes;
    }
    // The cleared switch too takes the byte the file holds.
    template <class Run>
    void Switches(VHComputerPlayer& player, Run)
    {
        TakeSwitches<Run::kCount>(SwitchBytes<Run>(player), mAt);
        mAt += Run::kCount;
    }
    void Centers(VHComputerPlayer& player)
    {
        // The first pass checked the count; without centres the reader is not needed.
        const uint32_t count = Get<uint32_t>();
        if (count == 0)
            return;
        Finish();
        for (uint32_t c = 0; c < count; ++c) {
            VHCPResourceCenter* const center = new VHCPResourceCenter(&player);
            VHCPResourceCenter::Read(0, mLayout, mIn, center);
            player.mResourceCenters.push_back(center);
        }
        mAt = mIn.Here();
    }
    void History(std::vector<std::pair<uint64_t, int64_t>>& history)
    {
        history.clear();
        const uint32_t entries = Get<uint32_t>();
        for (uint32_t e = 0; e < entries; ++e) {
            const uint32_t type = Get<uint32_t>();
            history.emplace_back(type, Get<int32_t>());
        }
    }
    // Leaves the reader behind the bytes taken.
    void Finish()
    {
        mIn.Skip(static_cast<uint64_t>(mAt - mIn.Here()));
        mAt = mIn.Here();
    }

private:
    template <class T>
    T Get()
    {
        T value;
        std::memcpy(&value, mAt, sizeof(T));
        mAt += sizeof(T);
        return value;
    }
    VHCPBlockReader& mIn;
    const unsigned char* mAt;
    unsigned long mLayout;
};

} // namespace

template <class Player, class Visitor, class Layout>
void VHComputerPlayer::VisitOwnFields(Player& p, Layout L, Visitor& v)
{
    v.U32(p.mSpareValue);            // 1
    v.U32(p.mFavoriteLandType);      // 2
    v.U32(p.mNextManagerUpdateTime); // 3
    // 4 (mManagerTimeSet, saved clear), 5 (mBuildingAttacked), 6 (mCitizenAttacked), 7
    // (mInitialized).
    v.Switches(p, Fields4To7{});
    v.Difference(p.mNextAttackTime); // 8
    v.Bool(p.mActive);               // 9
    v.Centers(p);                    // 10
    v.Bool(p.mIslandResourceRich);   // 11
    // The current layout's runs of behaviour values are copied whole as VHCPSavedTuning holds
    // them, in the order of the fields below; older layouts hold dropped values among them.
    if (L >= 229) {
        v.Run(p.mTuning, kFields12To120);
    } else {
        v.Float(p.mTuning.mUnitCostPercentMedium);      // 12
        v.S32(p.mTuning.mCarrierMaxPerGroup);           // 13
        v.Float(p.mTuning.mCarrierPopCapPercent);       // 14
        v.Float(p.mTuning.mCarrierChance);              // 15
        v.S32(p.mTuning.mAirExplorers);                 // 16
        v.Float(p.mTuning.mComputerAggression);         // 17
        v.S32(p.mTuning.mAttackEnemyChance);            // 18
        v.S32(p.mTuning.mAttackToClaimResourceChance);  // 19
        v.S32(p.mTuning.mAttackForRevengeChance);       // 20
        v.S32(p.mTuning.mSpareTuning13B);               // 21
        v.S32(p.mTuning.mSpareTuning13A);               // 22
        v.Float(p.mTuning.mAttackFrequencyPerEpoch);    // 23
        v.S32(p.mTuning.mAttackFrequencyMax);           // 24
        v.S32(p.mTuning.mAttackFrequencyMin);           // 25
        v.S32(p.mTuning.mAttackFrequencyMaxMinutes);    // 26
        v.S32(p.mTuning.mAttackFrequencyMinMinutes);    // 27
        v.S32(p.mTuning.mInitialAttackDelayPerEpoch);   // 28
        v.S32(p.mTuning.mInitialAttackDelayMax);        // 29
        v.S32(p.mTuning.mInitialAttackDelayMin);        // 30
        v.S32(p.mTuning.mInitialAttackDelayMaxMinutes); // 31
        v.S32(p.mTuning.mInitialAttackDelayMinMinutes); // 32
        v.Float(p.mTuning.mSpecializedUnitPercentage);  // 33
        v.Float(p.mTuning.mTownGuardPercentage);        // 34
        if (L < 202)
            v.DropFloat();
        v.S32(p.mTuning.mSpareTuning17);       // 35
        v.S32(p.mTuning.mSpareTuning16);       // 36
        v.Float(p.mTuning.mCitizenPercentage); // 37
        for (int k = 0; k < (L < 198 ? 3 : L < 206 ? 1 : 0); ++k)
            v.DropS32();
        v.S32(p.mTuning.mDefenseGroupSizeMaxPercent);      // 38
        v.S32(p.mTuning.mDefenseGroupSizeMinPercent);      // 39
        v.S32(p.mTuning.mEpochFrequencyMaxMinutes);        // 40
        v.S32(p.mTuning.mEpochFrequencyMinMinutes);        // 41
        v.Float(p.mTuning.mGuardContinentPercentage);      // 42
        v.Float(p.mTuning.mGuardChokepointAirPercentage);  // 43
        v.Float(p.mTuning.mGuardChokepointPercentage);     // 44
        v.Float(p.mTuning.mGuardHighGroundPercentage);     // 45
        v.Float(p.mTuning.mGuardPercentage79);             // 46
        v.Float(p.mTuning.mGuardPercentage83);             // 47
        v.Float(p.mTuning.mGuardPercentage80);             // 48
        v.Float(p.mTuning.mGuardPercentage74);             // 49
        v.Float(p.mTuning.mGuardPercentage84);             // 50
        v.Float(p.mTuning.mGuardPercentage81);             // 51
        v.Float(p.mTuning.mGuardPercentage75);             // 52
        v.Float(p.mTuning.mGuardPercentage85);             // 53
        v.Float(p.mTuning.mGuardPercentage76);             // 54
        v.Float(p.mTuning.mGuardTownPercentage);           // 55
        v.Float(p.mTuning.mGuardPercentage73);             // 56
        v.Float(p.mTuning.mGuardWaterwayPercentage);       // 57
        v.S32(p.mTuning.mHeroMaxPerGroup);                 // 58
        v.Float(p.mTuning.mHeroPopCapPercent);             // 59
        v.Float(p.mTuning.mHeroChance);                    // 60
        v.S32(p.mTuning.mImprovedUnitTypes);               // 61
        v.S32(p.mTuning.mImprovedAttributesPerType);       // 62
        v.S32(p.mTuning.mDefenseReplenishDelayMax);        // 63
        v.S32(p.mTuning.mDefenseReplenishDelayMin);        // 64
        v.S32(p.mTuning.mLandExplorers);                   // 65
        v.S32(p.mTuning.mDefenseAssignValue);              // 66
        v.S32(p.mTuning.mMaxAirports);                     // 67
        v.S32(p.mTuning.mMaxArcheryRanges);                // 68
        v.S32(p.mTuning.mMaxBarracks);                     // 69
        v.S32(p.mTuning.mMaxDocks);                        // 70
        v.S32(p.mTuning.mMaxGranaries);                    // 71
        v.S32(p.mTuning.mMaxHospitals);                    // 72
        v.S32(p.mTuning.mMaxCyberFactories);               // 73
        v.S32(p.mTuning.mMaxCyberLaboratories);            // 74
        v.S32(p.mTuning.mMaxNavalYards);                   // 75
        v.S32(p.mTuning.mMaxUniversities);                 // 76
        v.S32(p.mTuning.mMaxSiegeFactories);               // 77
        v.S32(p.mTuning.mMaxStables);                      // 78
        v.S32(p.mTuning.mMaxTemples);                      // 79
        v.Float(p.mTuning.mDefensiveUnitCap);              // 80
        v.Float(p.mTuning.mMaxAttackResponseRangeSquared); // 81
        v.Float(p.mTuning.mMilitaryUnitPercentage);        // 82
        if (L < 206)
            v.DropS32();
        v.Float(p.mTuning.mMilitaryAidValue);      // 83
        v.S32(p.mTuning.mPriestMaxPerGroup);       // 84
        v.Float(p.mTuning.mPriestPopCapPercent);   // 85
        v.Float(p.mTuning.mPriestChance);          // 86
        v.S32(p.mTuning.mProphetMaxPerGroup);      // 87
        v.Float(p.mTuning.mProphetPopCapPercent);  // 88
        v.Float(p.mTuning.mProphetChance);         // 89
        v.S32(p.mTuning.mResearchFrequency);       // 90
        v.S32(p.mTuning.mDropOffDistance);         // 91
        v.S32(p.mTuning.mSeaExplorers);            // 92
        v.S32(p.mTuning.mManagersPerUpdate);       // 93
        v.S32(p.mTuning.mAttackImminentWindow);    // 94
        v.S32(p.mTuning.mEpochAdvanceWindow);      // 95
        v.S32(p.mTuning.mThresholdManager3);       // 96
        v.S32(p.mTuning.mThresholdManager1);       // 97
        v.S32(p.mTuning.mThresholdManager0);       // 98
        v.S32(p.mTuning.mThresholdManager7);       // 99
        v.S32(p.mTuning.mThresholdManager6);       // 100
        v.S32(p.mTuning.mThresholdManager4And9);   // 101
        v.S32(p.mTuning.mThresholdManager5);       // 102
        v.S32(p.mTuning.mThresholdManager2);       // 103
        v.S32(p.mTuning.mThresholdManager8);       // 104
        v.Float(p.mTuning.mManagerUpdateInterval); // 105
        v.Float(p.mTuning.mIntelligenceFractionA); // 106
        v.Float(p.mTuning.mIntelligenceFractionB); // 107
        v.S32(p.mTuning.mUnitsPerAirport);         // 108
        v.S32(p.mTuning.mUnitsPerArcheryRange);    // 109
        v.S32(p.mTuning.mUnitsPerBarracks);        // 110
        v.S32(p.mTuning.mUnitsPerDock);            // 111
        v.S32(p.mTuning.mUnitsPerGranary);         // 112
        v.S32(p.mTuning.mUnitsPerHospital);        // 113
        v.S32(p.mTuning.mUnitsPerCyberFactory);    // 114
        v.S32(p.mTuning.mUnitsPerCyberLaboratory); // 115
        v.S32(p.mTuning.mUnitsPerNavalYard);       // 116
        v.S32(p.mTuning.mUnitsPerUniversity);      // 117
        v.S32(p.mTuning.mUnitsPerSiegeFactory);    // 118
        v.S32(p.mTuning.mUnitsPerStable);          // 119
        v.S32(p.mTuning.mUnitsPerTemple);          // 120
    }
    // 121 (mCanBuildRepair), 122 (mCheat), 123 (mCanDefend), 124 (mSpareToggle), 125
    // (mCanExplore), 126 (mCanGather), 127 (mCitizenPercentageSet), 128 (mCanAttack), 129
    // (mIgnore).
    v.Switches(p, Fields121To129{});
    v.U32(p.mDifficulty); // 130
    if (L >= 229) {
        v.Run(p.mTuning, kFields131To144);
    } else {
        v.S32(p.mTuning.mAttackFrequencyModifierEasy);   // 131
        v.S32(p.mTuning.mAttackFrequencyModifierHard);   // 132
        v.S32(p.mTuning.mAttackDelayModifierEasy);       // 133
        v.S32(p.mTuning.mAttackDelayModifierHard);       // 134
        v.S32(p.mTuning.mAttackGroupModifierEasy);       // 135
        v.S32(p.mTuning.mAttackGroupModifierHard);       // 136
        v.S32(p.mTuning.mUnitCostPercentEasy);           // 137
        v.S32(p.mTuning.mUnitCostPercentHard);           // 138
        v.S32(p.mTuning.mEpochFrequencyModifierEasy);    // 139
        v.S32(p.mTuning.mEpochFrequencyModifierHard);    // 140
        v.S32(p.mTuning.mPopLimitAdjustmentEasy);        // 141
        v.S32(p.mTuning.mPopLimitAdjustmentHard);        // 142
        v.S32(p.mTuning.mResearchFrequencyModifierEasy); // 143
        v.S32(p.mTuning.mResearchFrequencyModifierHard); // 144
    }
    if (L >= 141 && L < 229)
        v.S32(p.mExpansionTimerEasy);
    if (L >= 141)
        v.Difference(p.mNextExpansionTime);
    if (L >= 229) {
        v.Run(p.mTuning, kFields146To160);
    } else {
        if (L >= 176) {
            v.S32(p.mTuning.mUnitsPerTankFactory);          // 146
            v.S32(p.mTuning.mMaxTankFactories);             // 147
            v.S32(p.mTuning.mMinMilitaryBuildingsEasy);     // 148
            v.S32(p.mTuning.mMinMilitaryBuildingsEasyDM);   // 149
            v.S32(p.mTuning.mMinMilitaryBuildingsMedium);   // 150
            v.S32(p.mTuning.mMinMilitaryBuildingsMediumDM); // 151
            v.S32(p.mTuning.mMinMilitaryBuildingsHard);     // 152
            v.S32(p.mTuning.mMinMilitaryBuildingsHardDM);   // 153
        }
        v.Float(p.mTuning.mCounterUnitPercentNonIslands); // 154
        v.Float(p.mTuning.mCounterUnitPercentIslands);    // 155
        v.Float(p.mTuning.mSpecializedUnitChance);        // 156
        v.U32(p.mTuning.mGroupSizeTimer);                 // 157
        v.Float(p.mTuning.mGroupSizeFraction);            // 158
        v.Float(p.mTuning.mNavalUnitWeight);              // 159
        v.Float(p.mTuning.mAirUnitWeight);                // 160
    }
    v.History(p.mFavoriteTypeHistory);        // 161
    v.S32(p.mMaxFlameThrowers);               // 162
    if (L >= 196) {
        v.Bool(p.mAttackTimeRescheduled); // 163
    }
    if (L >= 229) {
        v.Run(p.mTuning, kFields164To189);
    } else {
        if (L >= 198) {
            v.S32(p.mTuning.mDefensiveUnitUpdateEasy);     // 164
            v.S32(p.mTuning.mDefensiveUnitUpdateMedium);   // 165
            v.S32(p.mTuning.mDefensiveUnitUpdateHard);     // 166
            v.S32(p.mTuning.mDefensiveUnitUpdateDMEasy);   // 167
            v.S32(p.mTuning.mDefensiveUnitUpdateDMMedium); // 168
            v.S32(p.mTuning.mDefensiveUnitUpdateDMHard);   // 169
            v.S32(p.mTuning.mTownGuardUpdateEasy);         // 170
            v.S32(p.mTuning.mTownGuardUpdateMedium);       // 171
            v.S32(p.mTuning.mTownGuardUpdateHard);         // 172
            v.S32(p.mTuning.mTownGuardUpdateDMEasy);       // 173
            v.S32(p.mTuning.mTownGuardUpdateDMMedium);     // 174
            v.S32(p.mTuning.mTownGuardUpdateDMHard);       // 175
        }
        if (L >= 202) {
            v.S32(p.mTuning.mPopLimitAdjustmentMedium);   // 176
            v.S32(p.mTuning.mAttackGroupModifierMedium);  // 177
            v.S32(p.mTuning.mTroopsToAssistAlliesEasy);   // 178
            v.S32(p.mTuning.mTroopsToAssistAlliesMedium); // 179
            v.S32(p.mTuning.mTroopsToAssistAlliesHard);   // 180
        }
        if (L >= 206) {
            v.S32(p.mTuning.mShipsToMaintainDMEasy);   // 181
            v.S32(p.mTuning.mShipsToMaintainDMMedium); // 182
            v.S32(p.mTuning.mShipsToMaintainDMHard);   // 183
            v.S32(p.mTuning.mShipsToMaintainEasy);     // 184
            v.S32(p.mTuning.mShipsToMaintainMedium);   // 185
            v.S32(p.mTuning.mShipsToMaintainHard);     // 186
            v.S32(p.mTuning.mMinShipMaintenanceTimer); // 187
        }
        if (L >= 209) {
            v.Float(p.mTuning.mSiegeWeaponFraction); // 188
            v.S32(p.mTuning.mBonzaiAttackLevel);     // 189
        }
    }
    if (L >= 209) {
        v.U32(p.mFavoriteSeaType); // 190
        v.U32(p.mFavoriteAirType); // 191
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

template <class Player, class Visitor>
void VHComputerPlayer::VisitOwnFieldsOf(Player& p, unsigned long layout, Visitor& v)
{
    if (layout == kCurrentLayout)
        VisitOwnFields(p, std::integral_constant<unsigned long, kCurrentLayout>{}, v);
    else
        VisitOwnFields(p, layout, v);
}

ESResult VHComputerPlayer::SaveOwnFields(FSFile& file, int64_t now, unsigned long major,
                                         unsigned long minor) const
{
    VHCPBlockWriter out(file);
    SaveOwnFields(out, now, LayoutOf(major, minor));
    return out.Finish();
}

ESResult VHComputerPlayer::LoadOwnFields(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPReadWhole(file, [&](VHCPBlockReader& in, bool apply) {
        ReadOwnFields(LayoutOf(major, minor), in, apply);
    });
}

void VHComputerPlayer::SaveOwnFields(VHCPBlockWriter& out, int64_t now, unsigned long layout) const
{
    FieldBytes bytes(layout);
    VisitOwnFieldsOf(*this, layout, bytes);
    FieldWriter writer(out.Room(bytes.mBytes), now, layout);
    VisitOwnFieldsOf(*this, layout, writer);
}

void VHComputerPlayer::ReadOwnFields(unsigned long layout, VHCPBlockReader& in, bool apply)
{
    if (!apply) {
        FieldChecker checker(in, layout);
        VisitOwnFieldsOf(std::as_const(*this), layout, checker);
        checker.Finish();
        return;
    }
    FieldReader reader(in, layout);
    VisitOwnFieldsOf(*this, layout, reader);
    reader.Finish();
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
    if (layout < 229 && mTuning.mDropOffDistance > 25) {
        mTuning.mDropOffDistance =
            VHCPRoundToInteger(std::sqrt(static_cast<double>(mTuning.mDropOffDistance)));
    }
}

void VHComputerPlayer::RepairOwnFieldsAlways(unsigned long layout)
{
    if (mTuning.mAttackFrequencyMaxMinutes < mTuning.mAttackFrequencyMinMinutes)
        mTuning.mAttackFrequencyMinMinutes = mTuning.mAttackFrequencyMaxMinutes;
    if (mTuning.mAttackFrequencyMax < mTuning.mAttackFrequencyMin)
        mTuning.mAttackFrequencyMin = mTuning.mAttackFrequencyMax;
    RepairFavoriteTypes();
    if (layout < 229) {
        mExpansionTimerMedium = mExpansionTimerEasy;
        mExpansionTimerHard = mExpansionTimerEasy;
    }
}
