/*
 * Holds named values that mods attach to the game, a player or a unit, each property numbered by
 * its place in sProperties and found by key through sIndex. Only values that differ from the
 * default are stored, so the checksum, the dump and the saved block carry just those. Loading
 * takes two steps: VHModReadProperties parses into sSaved, then VHModKeepSavedProperties moves
 * what fits the live declarations into them. sLock is recursive because functions that hold it
 * call others that take it.
 */
#include "VHModManager.h"
#include "VHModProperties.h"

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <map>
#include <atomic>
#include <mutex>

#include "PlatText.h"
#include "VHModBlock.h"
#include "VHModEvents.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

const char* const kVHModPropertyOnWords[3] = {"game", "player", "unit"};
// Indexed by owner kind, so a kind that comes from a saved game is tested against 2 before it is
// used here.
const char* const kVHModOnWords[3] = {"the game", "a player", "a unit"};

namespace {

struct VHModProperty
{
    std::string mModID;
    std::string mName;
    long mOwnerKind = 0;
    long mType = 0;
    double mDefault = 0.0;
    // Marks what VHModDropScriptProperties removes, whichever mod it belongs to.
    bool mByScript = false;
    bool mLive = true;
    // Owner id to value, without those equal to mDefault; a property that is no longer live has
    // none.
    std::map<long, double> mValues;
};

// Ordered by owner kind, then by name byte for byte, then by mod id without regard to case.
struct VHModPropertyKey
{
    std::string mModID;
    long mOwnerKind = 0;
    std::string mName;

    // One mod's "Gold" and "gold" are two properties, while the mod ids "Abc" and "abc" are the
    // same mod. This must agree with the comparisons of mod ids elsewhere, which also ignore case.
    bool operator<(const VHModPropertyKey& other) const
    {
        if (mOwnerKind != other.mOwnerKind)
            return mOwnerKind < other.mOwnerKind;
        const int names = mName.compare(other.mName);
        if (names != 0)
            return names < 0;
        return PlatStrICmp(mModID.c_str(), other.mModID.c_str()) < 0;
    }
};

// A property as the saved game gives it, before it is known whether a running mod declares it with
// the same type.
struct VHModSavedProperty
{
    std::string mModID;
    std::string mName;
    long mOwnerKind = 0;
    long mType = 0;
    std::vector<std::pair<long, double>> mValues;
};

std::recursive_mutex sLock;
std::vector<VHModProperty> sProperties;
std::map<VHModPropertyKey, long> sIndex;
// Atomic so that VHModHasProperties can read it without taking sLock; it equals the number of live
// properties.
std::atomic<long> sDeclaredCount{0};
// Each removed unit's id with the game time of its removal; its values wait here until a removal
// at another time.
std::vector<std::pair<long, long>> sRemovedUnits;
std::vector<VHModSavedProperty> sSaved;

using Guard = std::lock_guard<std::recursive_mutex>;

const char* const kTypeTexts[3] = {"a whole number from -2147483648 to 2147483647",
                                   "a number, finite", "true or false"};

// A long can be wider than 32 bits, but the checksum and the saved block write an owner's id in
// 32.
bool FitsInt32(const long value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

// The pointer leads into sProperties, so it is good only while sLock is held and nothing is
// declared, as push_back may move the elements. Dropped properties and numbers out of range give
// null.
VHModProperty* Live(const long number)
{
    if (number < 0 || static_cast<size_t>(number) >= sProperties.size())
        return nullptr;
    VHModProperty& property = sProperties[static_cast<size_t>(number)];
    return property.mLive ? &property : nullptr;
}

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

// Whole numbers and true/false lose the sign of a zero; a number keeps its bits otherwise.
double Normalised(const long type, const double value)
{
    // -0.0 equals 0.0 but has other bits, and the checksum hashes bits, so equal values could
    // otherwise give different checksums. Adding 0.0 turns -0.0 into 0.0.
    return type == kVHModPropertyNumber ? (value == 0.0 ? 0.0 : value) : value + 0.0;
}

void DropPropertiesOf(const std::string* const modID)
{
    const Guard guard(sLock);
    for (size_t number = 0; number < sProperties.size(); ++number) {
        VHModProperty& property = sProperties[number];
        if (!property.mLive)
            continue;
        // A null `modID` selects the script-declared properties of all mods; otherwise one mod's
        // properties go, by script or not.
        const bool matches = modID != nullptr
                                 ? PlatStrICmp(property.mModID.c_str(), modID->c_str()) == 0
                                 : property.mByScript;
        if (!matches)
            continue;
        // The slot stays so that the numbers of later properties do not shift. Its key leaves the
        // index, so the same name can be declared again and then gets a new number.
        property.mLive = false;
        property.mValues.clear();
        --sDeclaredCount;
        sIndex.erase({property.mModID, property.mOwnerKind, property.mName});
    }
}

// The 32-bit FNV-1a hash: each byte is XORed in before the multiplication, so the order of the
// bytes counts.
class Fnv
{
public:
    void Byte(const uint8_t b) { mHash = (mHash ^ b) * 16777619u; }
    void U32(const uint32_t value)
    {
        // The lowest byte goes first by shifting, so the hash does not depend on the machine's
        // byte order.
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<uint8_t>(value >> shift));
    }
    void Text(const std::string& text)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" hash different bytes.
        U32(static_cast<uint32_t>(text.size()));
        for (const char c : text)
            Byte(static_cast<uint8_t>(c));
    }
    uint32_t mHash = 2166136261u;
};

uint64_t Bits(const double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

bool VHModHasProperties()
{
    return sDeclaredCount.load() != 0;
}

bool VHModIsPropertyValue(const long type, const double value)
{
    // The range is tested before the cast, because casting a double outside it is undefined; NaN
    // fails there too. 2.5 passes the range but casts to 2, so it is refused.
    if (type == kVHModPropertyWhole)
        return value >= -2147483648.0 && value <= 2147483647.0 &&
               value == static_cast<double>(static_cast<int32_t>(value));
    if (type == kVHModPropertyNumber)
        return std::isfinite(value);
    return value == 1.0 || value == 0.0;
}

long VHModDeclareProperty(const VHMod& mod, const long ownerKind, const std::string& name,
                          const long type, const double defaultValue, const bool byScript,
                          std::string& refusal)
{
    if (VHModIsOutsideSimulation()) {
        refusal = "a saved property is declared as the mods start, not from a handler";
        return -1;
    }
    if (!mod.mSimulation) {
        refusal = "a cosmetic mod keeps nothing in a game: it declares no saved property (Kind = "
                  "simulation in its mod.ini for a mod that does)";
        return -1;
    }
    // As unsigned, a negative number becomes a huge one, so one comparison covers both ends. This
    // has to precede the refusals below, which use both numbers as indexes.
    if (static_cast<unsigned long>(ownerKind) > 2 || static_cast<unsigned long>(type) > 2) {
        refusal = "a saved property is on the game, a player or a unit, and a whole number, a "
                  "number or true / false";
        return -1;
    }
    if (name.empty()) {
        refusal = "a saved property has a name";
        return -1;
    }
    // The owner kind is part of the key, so a mod may use one name on the game, on players and on
    // units at once.
    if (VHModFindProperty(mod.mID, ownerKind, name) >= 0) {
        refusal = "the saved property " + Quoted(name) + " of " + kVHModOnWords[ownerKind] +
                  " is declared already";
        return -1;
    }
    if (!VHModIsPropertyValue(type, defaultValue)) {
        refusal = "the saved property " + Quoted(name) + ": its default is " + kTypeTexts[type];
        return -1;
    }
    const Guard guard(sLock);
    VHModProperty property;
    property.mModID = mod.mID;
    property.mName = name;
    property.mOwnerKind = ownerKind;
    property.mType = type;
    property.mDefault = Normalised(type, defaultValue);
    property.mByScript = byScript;
    sProperties.push_back(property);
    ++sDeclaredCount;
    const long number = static_cast<long>(sProperties.size()) - 1;
    sIndex[{mod.mID, ownerKind, name}] = number;
    return number;
}

long VHModFindProperty(const std::string& modID, const long ownerKind, const std::string& name)
{
    const Guard guard(sLock);
    const auto found = sIndex.find({modID, ownerKind, name});
    return found == sIndex.end() ? -1 : found->second;
}

bool VHModIsPropertyOf(const long number, const std::string& modID)
{
    const Guard guard(sLock);
    const VHModProperty* const property = Live(number);
    return property != nullptr && PlatStrICmp(property->mModID.c_str(), modID.c_str()) == 0;
}

long VHModGetPropertyType(const long number)
{
    const Guard guard(sLock);
    const VHModProperty* const property = Live(number);
    return property != nullptr ? property->mType : -1;
}

double VHModGetProperty(const long number, const long ownerID)
{
    const Guard guard(sLock);
    const VHModProperty* const property = Live(number);
    if (property == nullptr)
        return 0.0;
    // An owner with nothing stored reads as the default, whether or not such a player or unit
    // exists.
    const auto found = property->mValues.find(ownerID);
    return found != property->mValues.end() ? found->second : property->mDefault;
}

bool VHModSetProperty(const long number, const long ownerID, const double value,
                      std::string& refusal)
{
    if (VHModIsOutsideSimulation()) {
        refusal =
            "a saved property was written from a handler that is not the simulation's (a "
            "presentation handler, or that of tech_cost, can_afford or can_convert, which the "
            "interface asks too): the players' games would differ";
        return false;
    }
    const Guard guard(sLock);
    VHModProperty* const property = Live(number);
    if (property == nullptr) {
        refusal = "no saved property of that number is declared";
        return false;
    }
    if (!FitsInt32(ownerID)) {
        refusal = "a saved property's owner is a player's number or a unit's id, from -2147483648 "
                  "to 2147483647";
        return false;
    }
    if (ownerID != 0 && property->mOwnerKind == kVHModPropertyOnGame) {
        refusal =
            "the saved property " + Quoted(property->mName) + " is the game's: its owner is 0";
        return false;
    }
    if (!VHModIsPropertyValue(property->mType, value)) {
        refusal =
            "the saved property " + Quoted(property->mName) + " is " + kTypeTexts[property->mType];
        return false;
    }
    const double stored = Normalised(property->mType, value);
    // A value equal to the default is erased: with a default of 5, writing 8 and then 5 leaves the
    // same state as never writing. The checksum thus depends on the values, not on how they came
    // about.
    if (stored == property->mDefault)
        property->mValues.erase(ownerID);
    else
        property->mValues[ownerID] = stored;
    return true;
}

void VHModDropProperties(const std::string& modID)
{
    DropPropertiesOf(&modID);
}

void VHModDropScriptProperties()
{
    DropPropertiesOf(nullptr);
}

void VHModClearPropertyValues()
{
    const Guard guard(sLock);
    for (VHModProperty& property : sProperties)
        property.mValues.clear();
    // Waiting removals belong to the game that ended; kept, they could erase values of units with
    // the same ids in the next one.
    sRemovedUnits.clear();
}

// Values outlive their unit for the rest of the game time in which it is removed. For example,
// units 7 and 8 removed at time 100 keep theirs until unit 9 is removed at 105, which erases both
// and leaves 9 waiting.
void VHModDropUnitProperties(const long unitID, const long gameTime)
{
    const Guard guard(sLock);
    size_t kept = 0;
    for (size_t k = 0; k < sRemovedUnits.size(); ++k) {
        const std::pair<long, long> removed = sRemovedUnits[k];
        if (removed.second == gameTime) {
            // `kept` never passes `k`, so the entries that wait on can move down within the same
            // vector.
            sRemovedUnits[kept++] = removed;
            continue;
        }
        for (VHModProperty& property : sProperties)
            if (property.mOwnerKind == kVHModPropertyOnUnit)
                property.mValues.erase(removed.first);
    }
    sRemovedUnits.resize(kept);
    sRemovedUnits.emplace_back(unitID, gameTime);
}

void VHModKeepLoadedUnits()
{
    const Guard guard(sLock);
    // Used as a set, so a unit with values in several properties is queued once.
    std::map<long, bool> gone;
    for (const VHModProperty& property : sProperties) {
        if (property.mOwnerKind != kVHModPropertyOnUnit)
            continue;
        // A negative id would turn into a large unsigned one, so it is caught before the lookup.
        // Without a world, all the units count as gone.
        for (const auto& value : property.mValues)
            if (gWorld == nullptr || value.first < 0 ||
                gWorld->GetUnit(static_cast<unsigned long>(value.first)) == nullptr)
                gone[value.first] = true;
    }
    // The values are not erased here but queued like those of a unit removed now, and go with a
    // removal at another time.
    const long time = static_cast<long>(VHSimulation().GetGameTime());
    for (const auto& unit : gone)
        sRemovedUnits.emplace_back(unit.first, time);
}

uint32_t VHModGetPropertyChecksum()
{
    const Guard guard(sLock);
    Fnv fnv;
    // Properties are hashed in declaring order, so machines agree only when they declared them in
    // the same order; the map gives the values by rising owner id.
    for (const VHModProperty& property : sProperties) {
        if (!property.mLive)
            continue;
        fnv.Text(property.mModID);
        fnv.Text(property.mName);
        fnv.U32(static_cast<uint32_t>(property.mOwnerKind));
        fnv.U32(static_cast<uint32_t>(property.mValues.size()));
        for (const auto& value : property.mValues) {
            fnv.U32(static_cast<uint32_t>(value.first));
            const uint64_t bits = Bits(value.second);
            fnv.U32(static_cast<uint32_t>(bits));
            fnv.U32(static_cast<uint32_t>(bits >> 32));
        }
    }
    return fnv.mHash;
}

void VHModDumpProperties(std::FILE* const file)
{
    if (file == nullptr)
        return;
    const Guard guard(sLock);
    for (const VHModProperty& property : sProperties) {
        if (!property.mLive)
            continue;
        std::fprintf(file, "OUT OF SYNCH DUMP: Saved property %s.%s of %s has %zu values\n",
                     property.mModID.c_str(), property.mName.c_str(),
                     kVHModOnWords[property.mOwnerKind], property.mValues.size());
        // Seventeen significant digits identify a double exactly, and the hexadecimal beside them
        // shows the bits that the checksum hashed.
        for (const auto& value : property.mValues)
            std::fprintf(
                file, "OUT OF SYNCH DUMP: Saved property %s.%s of %ld is %.17g (%016" PRIx64 ")\n",
                property.mModID.c_str(), property.mName.c_str(), value.first, value.second,
                Bits(value.second));
    }
}

void VHModWriteProperties(std::vector<uint8_t>& output)
{
    const Guard guard(sLock);
    std::vector<uint8_t> body;
    // The count has to match the number of live properties written below, as the reader relies on
    // it to find the end.
    VHModAppendU32(body, static_cast<uint32_t>(sDeclaredCount.load()));
    for (const VHModProperty& property : sProperties) {
        if (!property.mLive)
            continue;
        VHModAppendText(body, property.mModID);
        VHModAppendText(body, property.mName);
        VHModAppendU32(body, static_cast<uint32_t>(property.mOwnerKind));
        VHModAppendU32(body, static_cast<uint32_t>(property.mType));
        VHModAppendU32(body, static_cast<uint32_t>(property.mValues.size()));
        for (const auto& value : property.mValues) {
            const uint64_t bits = Bits(value.second);
            VHModAppendU32(body, static_cast<uint32_t>(value.first));
            VHModAppendU32(body, static_cast<uint32_t>(bits));
            VHModAppendU32(body, static_cast<uint32_t>(bits >> 32));
        }
    }
    // The size is known only once the body is complete, hence the separate buffer.
    // VHModReadProperties expects bytes that start behind this size, at the count.
    VHModAppendU32(output, static_cast<uint32_t>(body.size()));
    output.insert(output.end(), body.begin(), body.end());
}

void VHModReadProperties(const std::vector<uint8_t>& bytes)
{
    // Cleared before the size test, so a block too short to hold a count leaves nothing from an
    // earlier read.
    sSaved.clear();
    if (bytes.size() < 4)
        return;
    VHModBlockReader reader(bytes);
    const uint32_t count = reader.ReadU32();
    for (uint32_t k = 0; k < count && reader.IsGood(); ++k) {
        VHModSavedProperty saved;
        saved.mModID = reader.ReadText();
        saved.mName = reader.ReadText();
        saved.mOwnerKind = static_cast<long>(reader.ReadU32());
        saved.mType = static_cast<long>(reader.ReadU32());
        const uint32_t values = reader.ReadU32();
        // Each value takes 12 bytes: a count beyond what is left is damage, not an allocation.
        if (values > reader.GetLeft() / 12)
            break;
        for (uint32_t v = 0; v < values && reader.IsGood(); ++v) {
            // Going through int32_t keeps the sign where long has 64 bits: 0xFFFFFFFF comes back
            // as -1, not 4294967295.
            const long owner = static_cast<long>(static_cast<int32_t>(reader.ReadU32()));
            const uint64_t low = reader.ReadU32();
            const uint64_t high = reader.ReadU32();
            const uint64_t bits = low | (high << 32);
            double value = 0.0;
            std::memcpy(&value, &bits, sizeof value);
            saved.mValues.emplace_back(owner, value);
        }
        // A property cut off midway is dropped whole, while those read before it stay.
        if (reader.IsGood())
            sSaved.push_back(std::move(saved));
    }
}

void VHModKeepSavedProperties(const bool loaded)
{
    if (loaded) {
        // Values of the game before must go even for properties the save does not mention, which
        // then read as their defaults.
        VHModClearPropertyValues();
        const Guard guard(sLock);
        for (const VHModSavedProperty& saved : sSaved) {
            // A property not found gives -1, which Live turns into null, so it takes the same path
            // as one whose type has changed.
            const long number = VHModFindProperty(saved.mModID, saved.mOwnerKind, saved.mName);
            VHModProperty* const property = Live(number);
            if (property == nullptr || property->mType != saved.mType) {
                gModManager.Log("the saved game's property \"%s\" of %s of the mod %s is dropped: "
                                "no running mod declares it so",
                                saved.mName.c_str(),
                                static_cast<unsigned long>(saved.mOwnerKind) > 2
                                    ? "?"
                                    : kVHModOnWords[saved.mOwnerKind],
                                saved.mModID.c_str());
                continue;
            }
            for (const auto& value : saved.mValues) {
                // A value that does not fit the type, or a game property's value for an owner
                // other than 0, is skipped alone; the property's other values still load.
                if (!VHModIsPropertyValue(property->mType, value.second))
                    continue;
                if (property->mOwnerKind == kVHModPropertyOnGame && value.first != 0)
                    continue;
                const double stored = Normalised(property->mType, value.second);
                // Compared with the default declared now, which may differ from that of the time
                // of saving. Values that equalled the old default were not saved, so they read as
                // the new one.
                if (stored != property->mDefault)
                    property->mValues[value.first] = stored;
            }
        }
    }
    // Emptied whether or not the values were taken, so they cannot be applied to a later game.
    sSaved.clear();
}
