/*
 * Reads the effect and event tables from bytes and runs an event's effects on one player. Trigger
 * walks the event's list of indices and hands each to RunEffect, which looks the record up in
 * gEventEffects, finds the player and branches on the kind. Attribute effects go on through
 * ApplyEventAttribute to ChangeClass, which writes the player's VHUnitClassUpgrade and takes the
 * VHUnitClass as the unchanged base for factors. Events hold indices and not records, so the two
 * tables are loaded and cleared together. Until a load has filled them, Trigger finds no event and
 * reports done.
 */
#include "VHEvent.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "VHComplexUnit.h"
#include "VHEpochNumber.h"
#include "VHPlayer.h"
#include "VHSoundObject.h"
#include "VHGameUtilities.h"
#include "VHModHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

// Indexed by the ids in an event's list. The load does not check those ids against this size, so
// RunEffect does it before each lookup.
std::vector<VHEventEffect> gEventEffects;
std::vector<VHEvent> VHEvent::sEvents;

namespace {

// The kinds of effect built here.
enum Kind : int32_t
{
    // These values are compared with the kind field read from the table, so renumbering one
    // changes what existing data does. Kinds 11 to 18, 20 and 21 appear as plain numbers in
    // RunEffect.
    kButton = 1,
    kAttribute = 2,
    kModel = 6,
    kNothing = 7,
    kPrerequisite = 8,
    kObsolete = 9,
    kResearch = 10,
    kConvert = 19,
    kNothingEither = 22
};

// The attributes that change the player and no class.
constexpr int32_t kPlayerCount = 23;
constexpr int32_t kTributeFactor = 38;
constexpr int32_t kPlayerFlag = 39;
// The armour attributes in the order of the upgrade's armour array (shock, arrow, pierce, gun,
// laser, missile): attribute 16 + k is armour kArmorSlot[k].
constexpr size_t kArmorSlot[6] = {0, 2, 1, 3, 5, 4};
// Added to a whole-number factor's product before truncation, because a decimal factor stored as a
// float can fall just short. 10 times 0.7f is about 6.9999999, which would cut to 6; with the
// nudge it gives 7.
constexpr double kIntegerFactorNudge = 0.0001;
// The gather-rate attributes 26 to 29 and 31 to 33 in the order of the gather times (wood, stone,
// gold, iron, hunting, foraging, farming); 30 names none.
constexpr int32_t kFirstGatherRate = 26;
constexpr int32_t kNoGatherRate = 30;
// The highest terrain bit of a class's movement mask that an effect may change.
constexpr int32_t kLastTerrainBit = 16;

// Sets or clears a terrain bit of the movement mask in the player's upgrade of each class of a
// unit set.
class VHUnitSetFunctorModifyPathfindingBehavior : public VHUnitSetFunctor
{
public:
    // Holds the player by reference, so the functor must not outlive it; ChangeClass builds one on
    // the stack for a single ForEach.
    VHUnitSetFunctorModifyPathfindingBehavior(VHPlayer& player, int32_t bit, bool set)
        : mPlayer(player), mBit(bit), mSet(set)
    {}
    bool Execute(long unitType) override
    {
        // The sign is tested before the cast, which would turn a negative type into a huge index.
        // A type outside the table, or one without an upgrade, is skipped and the method still
        // returns true.
        if (unitType >= 0 && static_cast<unsigned long>(unitType) < gUnitClassTableSize)
            if (VHUnitClassUpgrade* const upgrade = mPlayer.GetUnitClassUpgrade(unitType))
                SetBit(upgrade->mMovementMask, mBit, mSet);
        return true;
    }
    // Static so that ChangeClass can use the same rule on the effect's own class without building
    // a functor.
    static void SetBit(uint64_t& mask, int32_t bit, bool set)
    {
        // The 64-bit one keeps the inverted flag as wide as the mask, so clearing a low bit leaves
        // the upper 32 bits alone. Bit 3 gives flag 8.
        const uint64_t flag = uint64_t{1} << bit;
        mask = set ? (mask | flag) : (mask & ~flag);
    }

private:
    VHPlayer& mPlayer;
    int32_t mBit;
    bool mSet;
};

// Builds the number by shifts, so the result depends neither on the machine's byte order nor on
// alignment: bytes 1, 2, 0, 0 give 513. The caller must provide four readable bytes.
uint32_t Little32(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before its shift; a plain int would overflow when the top
    // byte is 128 or more.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float LittleFloat(const uint8_t* bytes)
{
    const uint32_t bits = Little32(bytes);
    float value = 0.0f;
    // Copying the bits keeps the float's exact pattern without reading an integer through a float
    // pointer, which the language does not allow.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Needs a whole 68-byte record. The three floats lie at bytes 8, 12 and 16 and eleven integers
// follow from 20 to 63; the first eight bytes and the last four are not read.
VHEventEffect ReadEffect(const uint8_t* record)
{
    VHEventEffect effect;
    effect.mValue = LittleFloat(record + 8);
    effect.mOffset = LittleFloat(record + 12);
    effect.mFactor = LittleFloat(record + 16);
    // The order of this list is the record's layout: entry k takes the four bytes at 20 + 4k, so
    // mKind, entry 3, comes from bytes 32 to 35. Moving an entry shifts what the fields receive.
    int32_t* const fields[] = {&effect.mUnitClass,  &effect.mNewUnitClass, &effect.mUnitSet,
                               &effect.mKind,       &effect.mMediaIndex,   &effect.mTechnology,
                               &effect.mAttribute,  &effect.mSoundID,      &effect.mButton,
                               &effect.mAreaEffect, &effect.mTerrainType};
    for (size_t k = 0; k < std::size(fields); ++k)
        *fields[k] = static_cast<int32_t>(Little32(record + 20 + 4 * k));
    return effect;
}

// Replaces the buffer with the whole file. An empty file succeeds with an empty buffer; after a
// failure the buffer's content must not be used.
bool ReadAll(FSFileSpec& file, std::vector<uint8_t>& bytes)
{
    unsigned long length = 0;
    if (file.Open(kfsaRead) != keseOK)
        return false;
    bool read = file.GetLength(length) == keseOK;
    bytes.assign(length, 0);
    unsigned long count = 0;
    // A read that delivers fewer bytes than the length counts as a failure, since the rest of the
    // buffer would still be the zeros from assign.
    if (read && length > 0)
        read = file.Read(bytes.data(), length, count) == keseOK && count == length;
    // Reached whether or not the read worked, so a file that was opened is closed on both paths.
    file.Close();
    return read;
}

// One event record at `at`: false when it is cut short (its label, spare value and count must be
// whole; a count larger than the bytes left is bad data).
ESResult ReadEvent(const std::vector<uint8_t>& bytes, size_t& at, VHEvent& event)
{
    // 100 bytes of label, 4 of the spare value and 4 of the count: 108 in all.
    const size_t header = kVHEventLabelBytes + 8;
    // The offset never passes the end of the buffer, so this unsigned subtraction cannot wrap.
    if (bytes.size() - at < header)
        return keseEndOfFile;
    event.mExtra = Little32(&bytes[at + kVHEventLabelBytes]);
    const uint64_t count = Little32(&bytes[at + kVHEventLabelBytes + 4]);
    at += header;
    // Dividing the bytes left avoids multiplying an untested count, and it bounds the resize
    // below. With 10 bytes left two indices fit, so a count of 3 is refused before memory is
    // taken.
    if (count > (bytes.size() - at) / 4)
        return keseBadData;
    event.mEffectIndices.resize(static_cast<size_t>(count));
    // The offset moves along with the loop and ends on the next record's label, where
    // LoadEventBytes goes on.
    for (uint64_t k = 0; k < count; ++k, at += 4)
        event.mEffectIndices[static_cast<size_t>(k)] = Little32(&bytes[at]);
    return keseOK;
}

// A given player wins over the index. RunEffect passes null on purpose when it wants the lookup by
// index.
VHPlayer* PlayerFor(VHPlayer* player, long playerIndex)
{
    if (player != nullptr)
        return player;
    if (gWorld == nullptr || playerIndex < 0 ||
        static_cast<uint64_t>(playerIndex) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(playerIndex);
}

// The player's units of a class that are alive.
std::vector<VHComplexUnit*> LiveUnits(VHPlayer& player, long unitType)
{
    // Null when tested here means the unit is left out: it needs a complex unit and a class as
    // well as hit points above 0.
    std::vector<VHComplexUnit*> units;
    for (RTSUnit* unit = player.GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
        if (gameUnit->mComplexUnit != nullptr && gameUnit->mHitPoints > 0 &&
            gameUnit->mUnitClass != nullptr && gameUnit->mUnitClass->mUnitType == unitType &&
            !unit->mQueuedForDelete)
            units.push_back(gameUnit->mComplexUnit);
    }
    return units;
}

// A live quantity scaled by new / old and rounded up.
int64_t Rescaled(int64_t value, int64_t oldValue, int64_t newValue)
{
    // The old value must not be 0, which the caller rules out. Rounding up keeps a weak unit alive
    // when the maximum falls: 1 hit point going from 100 to 60 gives 0.6, so 1. Half health stays
    // half: 50 of 100 becomes 75 of 150.
    return static_cast<int64_t>(
        std::ceil(static_cast<double>(value) * static_cast<double>(newValue) /
                  static_cast<double>(oldValue)));
}

// Applies one attribute to the player's upgrade of the class. Attributes 26 to 33, 36, 37, 40, 42
// and 45 have rules of their own; the other changes follow VHApplyEventEffect. An unknown
// attribute or a missing upgrade gives kVHEventBad.
ESResult ChangeClass(VHPlayer& player, const VHUnitClass& unitClass, const VHEventEffect& e)
{
    VHUnitClassUpgrade* const upgrade =
        player.GetUnitClassUpgrade(static_cast<long>(unitClass.mUnitType));
    if (upgrade == nullptr)
        return kVHEventBad;
    // The base comes from the class and the running value from the upgrade, so repeated factors
    // add up and do not compound: base 10 with factor 0.5 twice goes to 15 and then 20, not 22.5.
    auto real = [&e](float& value, float base) {
        value = static_cast<float>(VHApplyEventEffect(base, value, e));
    };
    // The casts to long select the whole-number overload, which truncates.
    auto whole = [&e](int64_t& value, int64_t base) {
        value = VHApplyEventEffect(static_cast<long>(base), static_cast<long>(value), e);
    };
    const long type = static_cast<long>(unitClass.mUnitType);
    const bool loading = gLoadingSavedGame.load();
    switch (e.mAttribute) {
    case 1: real(upgrade->mAttack, static_cast<float>(unitClass.mAttack)); break;
    case 2: whole(upgrade->mReloadTime, unitClass.mReloadTime); break;
    case 3: {
        // Works on a copy and stores it through SetRange, so the setter receives the finished
        // value; the speed below is handled likewise.
        float range = upgrade->mRange;
        real(range, unitClass.mRange);
        upgrade->SetRange(range);
        break;
    }
    case 4: real(upgrade->mLineOfSight, unitClass.mLineOfSight); break;
    case 5: real(upgrade->mAreaEffect, unitClass.mAreaEffect); break;
    case 6:
    case 10: {
        int64_t& value = e.mAttribute == 6 ? upgrade->mHitPoints : upgrade->mFlightTime;
        // Must be taken before the change, because the live units are scaled by the ratio of new
        // to old.
        const int64_t old = value;
        whole(value, e.mAttribute == 6 ? unitClass.mHitPoints : unitClass.mFlightTime);
        // The class's hit points never drop below 1 here. Flight time has no such floor.
        if (e.mAttribute == 6 && value < 1)
            value = 1;
        // An old value of 0 would be a division by zero in Rescaled. During a load the class value
        // changes but the units keep their own numbers.
        if (old == 0 || loading)
            break;
        for (VHComplexUnit* const unit : LiveUnits(player, type)) {
            // Units still being built keep their hit points, and units whose flight time is not
            // above 0 keep that.
            if (e.mAttribute == 6 && unit->mIsComplete)
                unit->mHitPoints = Rescaled(unit->mHitPoints, old, value);
            else if (e.mAttribute == 10 && unit->mFlightTime > 0)
                unit->mFlightTime = Rescaled(unit->mFlightTime, old, value);
        }
        break;
    }
    case 9: {
        float velocity = upgrade->mMaxVelocity;
        real(velocity, unitClass.mMaxVelocity);
        upgrade->SetMaxVelocity(velocity);
        break;
    }
    case 11: real(upgrade->mLeadership, static_cast<float>(unitClass.mLeadership)); break;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: {
        // Attributes 17 and 18 swap places against the array, as do 20 and 21: attribute 17
        // changes slot 2 and 18 changes slot 1.
        const size_t slot = kArmorSlot[e.mAttribute - 16];
        real(upgrade->mArmor[slot], static_cast<float>(unitClass.mArmor[slot]));
        break;
    }
    // These attributes are accepted and change nothing. Without the cases they would reach the
    // default and report bad data.
    case 22:
    case 24:
    case 25:
    case 34:
    case 35: break;
    case 26:
    case 27:
    case 28:
    case 29:
    case 31:
    case 32:
    case 33: {
        // A gather rate: whole numbers without the factor's nudge; an all-zero effect keeps it.
        if (e.mValue == 0.0f && e.mOffset == 0.0f && e.mFactor == 0.0f)
            break;
        // The gap at 30 is closed by one step: attribute 29 gives slot 3, 31 gives slot 4 and 33
        // gives slot 6.
        const size_t slot = static_cast<size_t>(e.mAttribute - kFirstGatherRate -
                                                (e.mAttribute > kNoGatherRate ? 1 : 0));
        int64_t& rate = upgrade->mGatherTime[slot];
        // Same precedence as VHApplyEventEffect, but the product is cut without the nudge: a base
        // of 33 with factor 0.5 adds 16.
        if (e.mOffset != 0.0f)
            rate += static_cast<int64_t>(e.mOffset);
        else if (e.mFactor != 0.0f)
            rate += static_cast<int64_t>(static_cast<double>(unitClass.mGatherTime[slot]) *
                                         static_cast<double>(e.mFactor));
        else
            rate = static_cast<int64_t>(e.mValue);
        break;
    }
    case 36: upgrade->mConvertsBuildings = true; break;
    case 37: upgrade->mConvertsPriests = true; break;
    case 40:
        // The class's area-effect template; the units in play make their area effects again.
        upgrade->mAreaEffectTemplate[0] = e.mAreaEffect;
        // While a saved game loads, just the template is stored and the units are left as they
        // are.
        if (!loading)
            for (VHComplexUnit* const unit : LiveUnits(player, type))
                unit->MakeAreaEffects();
        break;
    case 41: whole(upgrade->mPowerRegeneration, unitClass.mPowerRegeneration); break;
    // A bit outside 0 to 16 changes no mask yet still reports done. The test also keeps the shift
    // in SetBit valid, since a negative shift count is undefined.
    case 42:
        // A terrain the class (and a unit set's classes) may or may not move on.
        if (e.mTerrainType < 0 || e.mTerrainType > kLastTerrainBit)
            break;
        VHUnitSetFunctorModifyPathfindingBehavior::SetBit(upgrade->mMovementMask, e.mTerrainType,
                                                          e.mValue != 0.0f);
        if (e.mUnitSet >= 0)
            if (const VHUnitSet* const set =
                    gUnitSetManager.GetSet(static_cast<unsigned long>(e.mUnitSet))) {
                VHUnitSetFunctorModifyPathfindingBehavior functor(player, e.mTerrainType,
                                                                  e.mValue == 1.0f);
                set->ForEach(&functor);
            }
        break;
    case 43: whole(upgrade->mRegeneration, unitClass.mRegeneration); break;
    case 44: whole(upgrade->mPower, unitClass.mPower); break;
    // The number handed to VHGetText travels in a float, so it is rounded and not cut. Offset and
    // factor play no part.
    case 45: upgrade->mName = VHGetText(std::lround(e.mValue)); break;
    default: return kVHEventBad;
    }
    return kVHEventDone;
}

// Handles the three player attributes first, then gathers the classes to change. The result is
// that of the last class changed, or done when there were none.
ESResult ApplyEventAttribute(VHPlayer* player, const VHEventEffect& e)
{
    if (player == nullptr)
        return kVHEventBad;
    // The tribute factor scales the player's tributes; the count (the offset cut to a whole
    // number) and the flag are the player's own.
    switch (e.mAttribute) {
    case kTributeFactor: player->mTributeRate = e.mFactor; return kVHEventDone;
    // The cut is toward zero: an offset of 2.9 adds 2.
    case kPlayerCount: player->mEventCount += static_cast<int64_t>(e.mOffset); return kVHEventDone;
    case kPlayerFlag: player->mEventFlag = true; return kVHEventDone;
    default: break;
    }
    std::vector<VHUnitClass*> classes;
    // A valid class id wins over the unit set; the set is looked at when the class does not exist,
    // and -1 means no set.
    if (VHUnitClass* const unitClass = VHGetUnitClass(e.mUnitClass))
        classes.push_back(unitClass);
    else if (e.mUnitSet != -1)
        VHUnitClass::GetClassesInSet(static_cast<unsigned long>(e.mUnitSet), classes);
    ESResult result = kVHEventDone;
    for (const VHUnitClass* const unitClass : classes)
        if (unitClass != nullptr)
            result = ChangeClass(*player, *unitClass, e);
    return result;
}

// The sound object of an id, null for none.
VHSoundObject* SoundOf(int32_t id)
{
    // The sign test comes first because the cast would turn -1 into a very large id.
    return id >= 0 && static_cast<unsigned long>(id) < VHSoundObject::GetCount()
               ? VHSoundObject::Get(static_cast<unsigned long>(id))
               : nullptr;
}

// Kinds 15 to 18, 20 and 21: one of the sounds of the player's class, when this technology gives
// the class's latest effect of the kind.
ESResult SetEventUnitSound(VHPlayer* player, long technology, const VHEventEffect& e)
{
    // Everything is looked up before the switch, so a missing class, player, upgrade or sound
    // leaves the existing sounds in place.
    const VHUnitClass* const unitClass = VHGetUnitClass(e.mUnitClass);
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    VHUnitClassUpgrade* const upgrade =
        unitClass != nullptr && player != nullptr ? player->GetUnitClassUpgrade(e.mUnitClass)
                                                  : nullptr;
    VHSoundObject* const sound = SoundOf(e.mSoundID);
    // The latest-effect test keeps a technology from overwriting a sound that belongs to a later
    // one. It runs last, when the player is known to exist.
    if (upgrade == nullptr || sound == nullptr ||
        !VHTechTree::IsLatestEffect(tree, technology, e.mUnitClass, e.mKind))
        return kVHEventBad;
    // Acknowledge and selection sounds have two places each: kinds 15 and 18 fill place 0, kinds
    // 20 and 21 fill place 1.
    switch (e.mKind) {
    case 15: upgrade->SetAcknowledgeSound(sound, 0); break;
    case 16: upgrade->SetCreationSound(sound); break;
    case 17: upgrade->SetDeathSound(sound); break;
    case 18: upgrade->SetSelectionSound(sound, 0); break;
    case 20: upgrade->SetAcknowledgeSound(sound, 1); break;
    case 21: upgrade->SetSelectionSound(sound, 1); break;
    default: return kVHEventBad;
    }
    return kVHEventDone;
}

} // namespace

ESResult VHApplyEventAttributeToClass(VHPlayer* const player, const unsigned long index,
                                      const long unitClass)
{
    if (index >= gEventEffects.size())
        return kVHEventBad;
    // A copy, so that redirecting the class leaves the table's row as loaded for later events.
    VHEventEffect effect = gEventEffects[index];
    effect.mUnitClass = static_cast<int32_t>(unitClass);
    // Without this an invalid class id would fall back to the row's unit set and change a whole
    // group of classes.
    effect.mUnitSet = -1;
    return ApplyEventAttribute(player, effect);
}

// With base 10 and current 12, an offset of 3 gives 15, and a factor of 0.5 without an offset
// gives 17. An exact 0 counts as absent, so with both at 0 the value replaces the current number,
// even when it is 0.
double VHApplyEventEffect(float base, float current, const VHEventEffect& effect)
{
    if (effect.mOffset != 0.0f)
        return static_cast<double>(current) + static_cast<double>(effect.mOffset);
    if (effect.mFactor != 0.0f)
        return static_cast<double>(current) +
               static_cast<double>(base) * static_cast<double>(effect.mFactor);
    return static_cast<double>(effect.mValue);
}

// The test looks at the offset before it is cut: an offset of 0.5 adds 0 and the factor is not
// tried. Base 10, current 12 and factor 0.7 give 12 + 7 = 19.
long VHApplyEventEffect(long base, long current, const VHEventEffect& effect)
{
    if (effect.mOffset != 0.0f)
        return current + static_cast<long>(effect.mOffset);
    if (effect.mFactor != 0.0f)
        return current + static_cast<long>(static_cast<double>(base) *
                                               static_cast<double>(effect.mFactor) +
                                           kIntegerFactorNudge);
    return static_cast<long>(effect.mValue);
}

void VHEvent::Clear()
{
    sEvents.clear();
    gEventEffects.clear();
}

// Both files are read in full before the tables are touched, so a file that fails to read leaves
// the previous tables in force.
ESResult VHEvent::LoadEvents(FSFileSpec& events, FSFileSpec& effects)
{
    std::vector<uint8_t> eventBytes;
    std::vector<uint8_t> effectBytes;
    if (!ReadAll(events, eventBytes) || !ReadAll(effects, effectBytes))
        return keseFailed;
    return LoadEventBytes(eventBytes, effectBytes);
}

ESResult VHEvent::LoadEventBytes(const std::vector<uint8_t>& events,
                                 const std::vector<uint8_t>& effects)
{
    // From here on the previous tables are gone, also when the new data turns out bad.
    Clear();
    // The effects: 2,000 records at least (zeroed past the file's end), then every further whole
    // record.
    const size_t records = std::max<size_t>(kVHFixedEffects, effects.size() / kVHEventEffectBytes);
    gEventEffects.assign(records, VHEventEffect());
    // Stops before a partial record at the end: 150 bytes give two records and the last 14 bytes
    // are ignored. The table is at least as long as the number of whole records, so k stays in
    // range.
    for (size_t k = 0; (k + 1) * kVHEventEffectBytes <= effects.size(); ++k)
        gEventEffects[k] = ReadEffect(&effects[k * kVHEventEffectBytes]);
    // The events: the fixed rows, then every record with a whole label.
    // A table shorter than the fixed rows leaves the rest empty.
    sEvents.assign(kVHFixedEvents, VHEvent());
    size_t at = 0;
    for (size_t row = 0;; ++row) {
        // A tail shorter than a label ends the table quietly. With 100 to 107 bytes left this test
        // passes, but ReadEvent reports the end of the file and the loop stops below.
        if (events.size() - at < kVHEventLabelBytes)
            break;
        VHEvent event;
        const ESResult read = ReadEvent(events, at, event);
        if (read == keseBadData) {
            ESReportMessage("The event table's row %zu lists more effects than it holds.", row);
            // The effects were already read at this point, so they are dropped along with the
            // events.
            Clear();
            return keseBadData;
        }
        // The rows read so far are kept; the cut record is not stored.
        if (read != keseOK)
            break;
        // Keeps an event's id equal to its row in the file: rows 0 to 1499 fill the places made
        // above, and row 1500 is appended at index 1500.
        if (row < kVHFixedEvents)
            sEvents[row] = event;
        else
            sEvents.push_back(event);
    }
    // A small technology of the prerequisite, obsolete and research kinds names an epoch by its
    // stable id.
    for (VHEventEffect& effect : gEventEffects)
        if ((effect.mKind == kPrerequisite || effect.mKind == kObsolete ||
             effect.mKind == kResearch) &&
            effect.mTechnology >= 0 && effect.mTechnology < gEpochCount)
            effect.mTechnology = static_cast<int32_t>(VHEpochNumber(effect.mTechnology));
    return keseOK;
}

// Ids 2001 and 2002 are refused even when the table holds such rows. A fixed row the file did not
// fill has no effects and so is no event. The range tests must come before the table is indexed.
bool VHEvent::IsEvent(long id)
{
    return id >= 0 && id != 2001 && id != 2002 && static_cast<size_t>(id) < sEvents.size() &&
           !sEvents[static_cast<size_t>(id)].mEffectIndices.empty();
}

ESResult VHEvent::Trigger(long id, long playerIndex, long technology, VHPlayer* player,
                          VHComplexUnit* unit)
{
    if (!IsEvent(id))
        return kVHEventDone;
    ESResult result = kVHEventDone;
    // Effects run in the order listed, and one that fails does not stop those after it. Its code
    // is lost unless it is the last.
    for (const uint32_t effect : sEvents[static_cast<size_t>(id)].mEffectIndices)
        result = RunEffect(effect, playerIndex, technology, player, unit);
    return result;
}

// Carries out one effect for the given player, or for the world's player of that index. The
// technology is the one that fired the event; sounds and models need it for the latest-effect
// test, and a prerequisite effect passes it to the tree.
ESResult VHEvent::RunEffect(unsigned long index, long playerIndex, long technology,
                            VHPlayer* player, VHComplexUnit* unit)
{
    (void)unit;
    if (index >= gEventEffects.size())
        return kVHEventBad;
    // A saved game's load runs again only the effects that the mods let run on a load.
    if (gLoadingSavedGame.load() &&
        VHMod().GetOwnNumber("dbeffects", static_cast<long>(index), "run_on_load", 1.0) != 1.0)
        return kVHEventBad;
    const VHEventEffect& effect = gEventEffects[index];
    VHPlayer* const owner = PlayerFor(player, playerIndex);
    // Conversion works by index and not by pointer, so the index is brought into line with the
    // player found.
    if (owner != nullptr && owner->mPlayerNumber >= 0)
        playerIndex = owner->mPlayerNumber;
    VHTechTree* const tree = owner != nullptr ? owner->GetTechTree() : nullptr;
    switch (effect.mKind) {
    case kButton: {
        // The mods' own button follows only when the plain one was set, and its outcome does not
        // change the result.
        const ESResult result = VHSetEventButton(owner, effect);
        if (result == kVHEventDone)
            VHMod().ApplyLookButton(owner, index, technology);
        return result;
    }
    case kAttribute: {
        // The plain change comes before the mods' one, which runs whatever the first returned.
        const ESResult result = ApplyEventAttribute(owner, effect);
        if (VHMod().HasUnitReplacements())
            VHMod().ApplyEventAttributeToo(owner, index, technology);
        return result;
    }
    case kModel: return VHSetEventUnitModel(owner, technology, effect);
    case kNothing:
    case kNothingEither: return kVHEventDone;
    case kPrerequisite:
        if (tree == nullptr)
            return kVHEventBad;
        tree->SetPrerequisite(effect.mTechnology, technology);
        return kVHEventDone;
    case kObsolete:
        if (tree == nullptr)
            return kVHEventBad;
        tree->MakeObsolete(effect.mTechnology);
        return kVHEventDone;
    case kResearch: {
        if (tree == nullptr)
            return kVHEventBad;
        // A technology missing from the player's tree counts as done, while a missing tree is bad
        // data.
        VHTechTreeNode* const node = tree->Get(effect.mTechnology);
        return node != nullptr ? static_cast<ESResult>(node->ResearchNode()) : kVHEventDone;
    }
    case 11:
        // The sound is heard on the machine of the player whose technology it is.
        if (SoundOf(effect.mSoundID) == nullptr)
            return kVHEventBad;
        VHPlayForLocalPlayer(owner, SoundOf(effect.mSoundID));
        return kVHEventDone;
    case 12:
    case 13:
    case 14: return VHSetEventTechTreeMedia(owner, effect);
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21: return SetEventUnitSound(owner, technology, effect);
    case kConvert:
        // No conversion while the tech tree researches up to a starting epoch or a load runs.
        if (!gEventsEnabled || gLoadingSavedGame.load())
            return kVHEventDone;
        // With unit replacements active the mods do the whole conversion and VHConvertEventUnits
        // is not called.
        if (VHMod().HasUnitReplacements())
            return VHMod().ConvertEventUnits(PlayerFor(nullptr, playerIndex), effect.mUnitClass,
                                             effect.mNewUnitClass);
        return VHConvertEventUnits(playerIndex, effect);
    // Kind 0 ends here, which is what the zeroed records past the end of the effect file hold, so
    // an event that names one does nothing.
    default: return kVHEventNothing;
    }
}
