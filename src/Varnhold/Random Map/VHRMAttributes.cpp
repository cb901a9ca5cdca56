/*
 * Turns a map script into the values of a random map record. VHRMSetRandomMapValues drives a run:
 * it fills the script's name tables, sets the defaults, has the script read, then converts and
 * checks what was read. VHRMApplyAttribute stores the values of an attribute, trying its token as
 * a single integer, then as a single real, then as a list. The order of a run matters: defaults
 * overwrite the record and so come before the reading, while elevations stay in script units and
 * forests stay ids until the steps after it.
 */
#include "VHRMAttributes.h"
#include "KVRGenerator.h"

#include <cmath>

#include "VHModOverridables.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"

namespace {

typedef void (*DefinesFunction)();
typedef void (*MapTypesFunction)(const VHRandomMap&);
// Registered during static initialisation together with the built-in body. VHRMInitializeDefines
// calls whatever Get returns, cast to DefinesFunction, so the body and any replacement must have
// exactly that signature; the same holds for the map types below.
VHModOverridable* const sInitializeDefines = gVHModOverridables.Add(
    "VHRMInitializeDefines", kVHOverridableSimulation, &VHRMInitializeDefinesBody);
VHModOverridable* const sInitializeMapTypes = gVHModOverridables.Add(
    "VHRMInitializeMapTypes", kVHOverridableSimulation, &VHRMInitializeMapTypesBody);

// A name of the script language with its token and the form its values take. The numeric tokens
// are the case labels of ApplyInteger, ApplyReal and ApplyList, so a new attribute needs a row
// here and a case in one of those.
struct Attribute
{
    const char* mName;
    int64_t mToken;
    int64_t mType;
};

constexpr int64_t kD = kVHRMDirective;
constexpr int64_t kI = kVHRMIntegerList;
constexpr int64_t kR = kVHRMRealList;

// The size comes from kVHRMAttributeCount, which has to change with the rows: too small a count
// does not compile, and too large a one leaves zeroed rows whose null names
// VHRMInitializeDefinesBody would turn into strings. Rows of type kR have to be handled from the
// floats, the others from the integers; this is why the four placing attributes at the end are kR
// although they are lists.
const Attribute kAttributes[kVHRMAttributeCount] = {
    {"#define", kVHRMDefine, kD},
    {"#if", kVHRMIf, kD},
    {"#elif", kVHRMElif, kD},
    {"#else", kVHRMElse, kD},
    {"#endif", kVHRMEndif, kD},
    {"#include", kVHRMInclude, kD},
    {"UseMapGenerator", kVHRMUseMapGenerator, kD},
    {"StringTableID", kVHRMStringTableID, kD},
    {"MaxIntElevation", 100, kI},
    {"MinIntElevation", 101, kI},
    {"InitialElevation", 102, kI},
    {"FlatElevation", 103, kI},
    {"LandElevationThreshold", 201, kI},
    {"WaterBorder", 202, kI},
    {"RiverWidth", 203, kI},
    {"TeamGrowth", 205, kI},
    {"ShallowsWidth", 206, kI},
    {"MaxShallowConnectionsPerPlayer", 207, kI},
    {"GenerateShallows", 208, kI},
    {"ShallowsElevation", 209, kI},
    {"PlayerFlatClumps", 306, kI},
    {"PlayerLandClumps", 308, kI},
    {"OuterPushFromMapCenter", 310, kI},
    {"InnerPushFromMapCenter", 311, kI},
    {"MinimumStartPositionToMapEdge", 312, kI},
    {"NumOuterNeutrals", 500, kI},
    {"OuterNeutralLandClumps", 505, kI},
    {"OuterNeutralFlatClumps", 507, kI},
    {"NumInnerNeutrals", 600, kI},
    {"InnerNeutralLandClumps", 605, kI},
    {"InnerNeutralFlatClumps", 607, kI},
    {"ForestsPerPlayer", 701, kI},
    {"MaxClumpsPerForest", 703, kI},
    {"MaxTreeLoopCount", 704, kI},
    {"MaximumTreesPerClump", 705, kI},
    {"MaxResourceElevation", 802, kI},
    {"ResourceToEdgeDistance", 803, kI},
    {"ResourceToWaterDistance", 804, kI},
    {"MaxTreeElevation", 813, kI},
    {"CliffTexture", 1002, kI},
    {"MaxLoopCount", 1102, kI},
    {"MaxIterationsClumpGrowth", 1103, kI},
    {"MapCharacteristics", 1105, kI},
    {"FilterHeightMap", 10000, kI},
    {"TestingLandDistribution", 10001, kI},
    {"ElevationScale", 104, kR},
    {"HeightMapChaos", 105, kR},
    {"HeightMapSmoothness", 106, kR},
    {"PercentLand", 200, kR},
    {"CoastalToDeeperWaterPercentage", 204, kR},
    {"LandfillPercentage", 210, kR},
    {"PlayerInnerRadius", 300, kR},
    {"PlayerOuterRadius", 301, kR},
    {"PlayerPercentFlat", 303, kR},
    {"PlayerTreePercentage", 304, kR},
    {"PlayerFlatChaos", 305, kR},
    {"PlayerLandChaos", 307, kR},
    {"MaxAngleBetweenTeamMembers", 309, kR},
    {"NeutralInnerRadius", 400, kR},
    {"NeutralOuterRadius", 401, kR},
    {"OuterNeutralPercentLand", 501, kR},
    {"OuterNeutralPercentFlat", 502, kR},
    {"OuterNeutralTreePercentage", 503, kR},
    {"OuterNeutralLandChaos", 504, kR},
    {"OuterNeutralFlatChaos", 506, kR},
    {"InnerNeutralPercentLand", 601, kR},
    {"InnerNeutralPercentFlat", 602, kR},
    {"InnerNeutralTreePercentage", 603, kR},
    {"InnerNeutralLandChaos", 604, kR},
    {"InnerNeutralFlatChaos", 606, kR},
    {"ForestFreeRadius", 700, kR},
    {"ForestChaosLevel", 702, kR},
    {"ResourceSeperation", 814, kR},
    {"TerrainChaos", 1001, kR},
    {"ConvergentSampleSize", 1100, kR},
    {"ConvergentThreshold", 1101, kR},
    {"ResourcePerPlayer", 800, kI},
    {"ResourcePerNeutralLand", 801, kI},
    {"ResourceTerrainTexture", 815, kI},
    {"ResourcePlacementLimit", 806, kI},
    {"PlaceResourceInRing", 816, kI},
    {"DefineHerd", 807, kI},
    {"DefineRandomHerdSet", 808, kI},
    {"HerdPerPlayer", 809, kI},
    {"HerdPerNeutral", 810, kI},
    {"RandomHerdPerPlayer", 811, kI},
    {"RandomHerdPerNeutral", 812, kI},
    {"AvailableAnimals", 805, kI},
    {"DefineForest", 706, kI},
    {"AvailableForests", 707, kI},
    {"PlaceWall", 901, kI},
    {"DeclareRandomMapTerrain", 1003, kI},
    {"RandomMapTerrainRange", 1004, kI},
    {"TerrainRegion", 1000, kI},
    {"PlaceUnit", 900, kR},
    {"PlaceWorldUnit", 902, kR},
    {"PlaceUnitInRing", 903, kR},
    {"PlaceWorldUnitInRing", 904, kR},
};

struct Keyword
{
    const char* mName;
    int64_t mCode;
};

const Keyword kKeywords[] = {
    {"Between", 100}, {"OneOf", 101}, {"AND", 200},     {"OR", 203},       {"XOR", 204},
    {"NOT", 205},     {"EQ", 206},    {"NEQ", 207},     {"LT", 208},       {"LTEQ", 209},
    {"GT", 210},      {"GTEQ", 211},  {"PERCENT", 212}, {"DEFINED", 1000}, {"NOTDEFINED", 1001},
};

// The fixed named values, in the order they are entered (the first entry of a name wins).
struct Named
{
    const char* mName;
    const char* mText;
};

const Named kFixedMapTypes[] = {
    {"IslandMap", "1"}, {"WaterlessMap", "2"},      {"true", "1"},
    {"false", "0"},     {"Infinity", "0xFFFFFFFF"},
};
// The position in the list is the value a script sees, from 0 for TinyMap to 5 for GiganticMap, so
// a name put in the middle renumbers those behind it.
const char* const kMapSizes[] = {"TinyMap",  "SmallMap", "MediumMap",
                                 "LargeMap", "HugeMap",  "GiganticMap"};
// The values are resource kinds, used as indices into the per-kind arrays once IsKind has passed
// them. Steel and Iron are two names for kind 6.
const Named kResources[] = {{"Stone", "0"},  {"Gold", "1"}, {"Tree", "2"},  {"Berry", "3"},
                            {"Animal", "4"}, {"Fish", "5"}, {"Steel", "6"}, {"Iron", "6"}};
// Numbered by position like the map sizes: PaleoEpoch is 0 and NanoEpoch 13.
const char* const kEpochs[] = {
    "PaleoEpoch",  "StoneEpoch",       "CopperEpoch",      "BronzeEpoch",     "DarkEpoch",
    "MiddleEpoch", "RenaissanceEpoch", "ImperialEpoch",    "IndustrialEpoch", "WW1Epoch",
    "WW2Epoch",    "ModernEpoch",      "InformationEpoch", "NanoEpoch"};

// Radians in one degree; kPi below is half a turn.
constexpr double kDegrees = 0.017453292;
constexpr float kPi = 3.1415927f;

// The cast makes the argument match %ld whatever type int64_t is on the platform.
UString Number(int64_t value)
{
    UString text;
    sprintf(text, "%ld", static_cast<long>(value));
    return text;
}

// Guards the fixed per-kind arrays, which are indexed with numbers straight from the script.
bool IsKind(int64_t kind)
{
    return kind >= 0 && kind < static_cast<int64_t>(kVHRMResourceKinds);
}

// A value the script left out reads as 0, so callers may ask for a position beyond the end of a
// short or empty list.
int64_t At(const std::vector<int64_t>& values, size_t i)
{
    return i < values.size() ? values[i] : 0;
}

// A real truncated to an integer; a value no integer holds becomes -1, which names no unit type.
int64_t Truncate(float value)
{
    // The test is written as a negation so that NaN, which fails both comparisons, is caught too.
    // The limits lie just inside the range of int64_t, beyond which the conversion is undefined:
    // 1e20 gives -1, while 3.9 gives 3.
    if (!(value > -9.2e18f && value < 9.2e18f))
        return -1;
    return static_cast<int64_t>(value);
}

// Adds one slot per herd, so a count of 3 appends three equal slots; a count of zero or less adds
// none.
void AddHerdSlots(VHRandomMap* map, int64_t herd, int64_t count, uint8_t perPlayer, uint8_t random)
{
    std::vector<VHRMResourceSlot>& slots = map->mData.mHerdSlots;
    for (int64_t i = 0; i < count; ++i) {
        // Tested before each slot, so a huge count from the script ends at the limit with a single
        // error, and the slots added up to then stay.
        if (slots.size() >= kVHRMMaxHerdSlots) {
            VHRMScriptError("too many herds, more than %lu.", kVHRMMaxHerdSlots);
            return;
        }
        slots.push_back(VHRMResourceSlot{herd, perPlayer, random});
    }
}

// Searches by id and returns a pointer into the vector, which holds only until the next terrain is
// added. The index is written on a hit alone and may be null when the caller doesn't need it.
VHRMTerrain* FindTerrain(VHRandomMap* map, int64_t id, int64_t* index)
{
    std::vector<VHRMTerrain>& terrains = map->mData.mTerrains;
    for (size_t i = 0; i < terrains.size(); ++i) {
        if (terrains[i].mId == id) {
            if (index != nullptr)
                *index = static_cast<int64_t>(i);
            return &terrains[i];
        }
    }
    return nullptr;
}

// Stores a unit to be placed from its type, x, y and optional angle. The type is an index into the
// record's unit types and is checked later, in VHRMComputeFeatureBounds.
void PlaceFeature(VHRandomMap* map, const std::vector<float>& values, bool world, bool inRing)
{
    // Without a type and both coordinates there is nothing to place; such a list is dropped
    // without an error.
    if (values.size() < 3)
        return;
    VHRMFeature feature;
    feature.mUnitType = Truncate(values[0]);
    feature.mX = values[1];
    feature.mY = values[2];
    // An angle is read when there are exactly four values and is turned from degrees into radians,
    // 90 becoming about 1.5708. Any other length gets half a turn.
    feature.mAngle = values.size() == 4 ? static_cast<float>(values[3] * kDegrees) : kPi;
    feature.mWorld = world ? 1 : 0;
    feature.mInRing = inRing ? 1 : 0;
    map->mData.mFeatures.push_back(feature);
}

// Returns whether the token is one of the single integers, not whether its value makes sense:
// VHRMApplyAttribute goes on to the other groups on false. No range is checked here.
bool ApplyInteger(VHRandomMap* m, int64_t token, int64_t c)
{
    // Most elevations arrive as whole numbers but are kept as floats, because
    // VHRMNormalizeElevations later scales them to fractions. The two bounds themselves stay
    // integers.
    const float real = static_cast<float>(c);
    switch (token) {
    case 100: m->mMaxIntElevation = c; break;
    case 101: m->mMinIntElevation = c; break;
    case 102: m->mInitialElevation = real; break;
    case 103: m->mFlatElevation = real; break;
    case 201: m->mLandElevationThreshold = real; break;
    case 202: m->mWaterBorder = c; break;
    case 203: m->mRiverWidth = c; break;
    // Any positive number turns this flag on, whereas GenerateShallows below is on for exactly 1.
    case 205: m->mTeamGrowth = c > 0; break;
    case 206: m->mShallowsWidth = c; break;
    case 207: m->mMaxShallowConnectionsPerPlayer = c; break;
    case 208: m->mGenerateShallows = c == 1; break;
    case 209: m->mShallowsElevation = real; break;
    case 306: m->mPlayerFlatClumps = c; break;
    case 308: m->mPlayerLandClumps = c; break;
    case 310: m->mOuterPushFromMapCenter = c; break;
    case 311: m->mInnerPushFromMapCenter = c; break;
    case 312: m->mMinimumStartPositionToMapEdge = c; break;
    case 500: m->mNumOuterNeutrals = c; break;
    case 505: m->mOuterNeutralLandClumps = c; break;
    case 507: m->mOuterNeutralFlatClumps = c; break;
    case 600: m->mNumInnerNeutrals = c; break;
    case 605: m->mInnerNeutralLandClumps = c; break;
    case 607: m->mInnerNeutralFlatClumps = c; break;
    case 701: m->mForestsPerPlayer = c; break;
    case 703: m->mMaxClumpsPerForest = c; break;
    case 704: m->mMaxTreeLoopCount = c; break;
    case 705: m->mMaximumTreesPerClump = c; break;
    case 802: m->mMaxResourceElevation = real; break;
    case 803: m->mResourceToEdgeDistance = c; break;
    case 804: m->mResourceToWaterDistance = c; break;
    case 813: m->mMaxTreeElevation = real; break;
    case 1002: m->mCliffTexture = c; break;
    case 1102: m->mMaxLoopCount = c; break;
    case 1103: m->mMaxIterationsClumpGrowth = c; break;
    case 10000: m->mFilterHeightMap = c > 0; break;
    case 10001: m->mTestingLandDistribution = c > 0; break;
    default: return false;
    }
    return true;
}

// The same contract as ApplyInteger, for attributes with one real value.
bool ApplyReal(VHRandomMap* m, int64_t token, float c)
{
    switch (token) {
    case 104: m->mElevationScale = c; break;
    case 105: m->mHeightMapChaos = c; break;
    case 106: m->mHeightMapSmoothness = c; break;
    case 200: m->mPercentLand = c; break;
    case 204: m->mCoastalToDeeperWaterPercentage = c; break;
    case 210: m->mLandfillPercentage = c; break;
    case 300: m->mPlayerInnerRadius = c; break;
    case 301: m->mPlayerOuterRadius = c; break;
    case 303: m->mPlayerPercentFlat = c; break;
    case 304: m->mPlayerTreePercentage = c; break;
    case 305: m->mPlayerFlatChaos = c; break;
    case 307: m->mPlayerLandChaos = c; break;
    // Scripts give degrees and the record then holds radians: 120 is stored as about 2.0944.
    case 309: m->mMaxAngleBetweenTeamMembers = static_cast<float>(c * kDegrees); break;
    case 400: m->mNeutralInnerRadius = c; break;
    case 401: m->mNeutralOuterRadius = c; break;
    case 501: m->mOuterNeutralPercentLand = c; break;
    case 502: m->mOuterNeutralPercentFlat = c; break;
    case 503: m->mOuterNeutralTreePercentage = c; break;
    case 504: m->mOuterNeutralLandChaos = c; break;
    case 506: m->mOuterNeutralFlatChaos = c; break;
    case 601: m->mInnerNeutralPercentLand = c; break;
    case 602: m->mInnerNeutralPercentFlat = c; break;
    case 603: m->mInnerNeutralTreePercentage = c; break;
    case 604: m->mInnerNeutralLandChaos = c; break;
    case 606: m->mInnerNeutralFlatChaos = c; break;
    case 700: m->mForestFreeRadius = c; break;
    case 702: m->mForestChaosLevel = c; break;
    case 814: m->mResourceSeperation = c; break;
    case 1001: m->mTerrainChaos = c; break;
    case 1100: m->mConvergentSampleSize = c; break;
    case 1101: m->mConvergentThreshold = c; break;
    default: return false;
    }
    return true;
}

// Handles the attributes with several values, integers in v and reals in f. A list of the wrong
// length or with an unknown kind or id is ignored without an error, and the length tests are also
// what permits the direct reads of v[2] and beyond.
void ApplyList(VHRandomMap* m, int64_t token, const std::vector<int64_t>& v,
               const std::vector<float>& f)
{
    VHRandomMapData& data = m->mData;
    const size_t n = v.size();
    const int64_t c = At(v, 0);
    const int64_t u = At(v, 1);
    switch (token) {
    // The values are flags joined by OR: IslandMap and WaterlessMap, 1 and 2, give 3. A second use
    // of the attribute replaces the bits of the first.
    case 1105: {
        int64_t bits = 0;
        for (const int64_t value : v)
            bits |= value;
        m->mMapCharacteristics = bits;
        break;
    }
    case 800:
        // No length test is needed, since At supplies 0 for a missing amount. A negative amount
        // leaves the earlier value in place.
        if (IsKind(c) && u >= 0)
            m->mResourcePerPlayer[c] = u;
        break;
    case 801:
        if (IsKind(c) && u >= 0)
            m->mResourcePerNeutralLand[c] = u;
        break;
    case 815:
        if (n == 2 && IsKind(c))
            m->mResourceTerrainTexture[c] = u;
        break;
    case 806:
        // Both limits are stored squared, so 10 and 20 become 100 and 400. Multiplying as unsigned
        // makes an overflow wrap, where a signed one would be undefined.
        if (n == 3 && IsKind(c))
            data.mPlacementLimits[c] = {static_cast<uint64_t>(u) * static_cast<uint64_t>(u),
                                        static_cast<uint64_t>(v[2]) * static_cast<uint64_t>(v[2])};
        break;
    case 816:
        if (n == 3 && IsKind(c))
            data.mRingResources.push_back({c, u, v[2]});
        break;
    case 807:
        // The record's order differs from the script's: the values 1, 2, 3, 4, 5 are stored as 4,
        // 5, 1, 2, 3.
        if (n == 5)
            data.mHerds.push_back({v[3], v[4], c, u, v[2]});
        break;
    case 808: data.mRandomHerdSet = v; break;
    case 809:
        if (n == 2)
            AddHerdSlots(m, c, u, 1, 0);
        break;
    case 810:
        if (n == 2)
            AddHerdSlots(m, c, u, 0, 0);
        break;
    case 811:
        // The one value is the count; a random slot names no herd of its own and carries 0 in that
        // place.
        if (n == 1)
            AddHerdSlots(m, 0, c, 1, 1);
        break;
    case 812:
        if (n == 1)
            AddHerdSlots(m, 0, c, 0, 1);
        break;
    case 805: data.mAvailableAnimals.assign(v.begin(), v.end()); break;
    case 706:
        // An id, a texture and at least one unit type are required. The values 5, 40, 7, 8 define
        // forest 5 with texture 40 and the unit types 7 and 8.
        if (n >= 3) {
            VHRMForest forest;
            forest.mUnitTypes.assign(v.begin() + 2, v.end());
            forest.mId = c;
            forest.mTexture = u;
            data.mForests.push_back(forest);
        }
        break;
    // Kept as ids for now, so a script may list a forest before it defines it; VHRMResolveForests
    // turns them into indices after the reading.
    case 707: data.mAvailableForests = v; break;
    case 901:
        if (n == 5)
            data.mWalls.push_back({u, v[2], v[3], v[4], c});
        break;
    case 1003:
        // The first declaration of an id wins and later ones are ignored, which keeps the ids
        // unique for FindTerrain. Every band starts with the one texture, so bands that no
        // RandomMapTerrainRange covers still have one.
        if (n == 2 && FindTerrain(m, c, nullptr) == nullptr) {
            VHRMTerrain terrain;
            terrain.mId = c;
            for (int64_t& texture : terrain.mTextures)
                texture = u;
            data.mTerrains.push_back(terrain);
        }
        break;
    case 1004:
        // The terrain has to be declared earlier in the script, otherwise the range is dropped.
        if (n == 4) {
            VHRMTerrain* const terrain = FindTerrain(m, c, nullptr);
            const int64_t low = u;
            const int64_t high = v[2];
            // The band limits are checked as a whole before the loop, so a range that reaches
            // outside is dropped rather than cut, and no write leaves mTextures.
            if (terrain != nullptr && kVHRMLowestBand <= low && low <= high &&
                high <= kVHRMHighestBand) {
                // Both ends are included, and the lowest band lies in slot 0. Bands 2 to 4 thus
                // replace three textures.
                for (int64_t band = low; band <= high; ++band)
                    terrain->mTextures[band - kVHRMLowestBand] = v[3];
            }
        }
        break;
    case 1000:
        // The first two values are percentages, 25 becoming 0.25. The region keeps the terrain's
        // position instead of its id, which holds because terrains are only appended until
        // VHRMSetDefaults clears both lists together.
        if (n == 3) {
            int64_t index = 0;
            if (FindTerrain(m, v[2], &index) != nullptr)
                data.mTerrainRegions.push_back({static_cast<float>(static_cast<double>(c) * 0.01),
                                                static_cast<float>(static_cast<double>(u) * 0.01),
                                                index});
        }
        break;
    // The four placing attributes differ just in the two flags, and they read the float list so
    // that positions and angles may have fractions.
    case 900: PlaceFeature(m, f, false, false); break;
    case 902: PlaceFeature(m, f, true, false); break;
    case 903: PlaceFeature(m, f, false, true); break;
    case 904: PlaceFeature(m, f, true, true); break;
    default: break;
    }
}

} // namespace

// Goes through the registered entry so that a replacement takes effect; calling the body directly
// would bypass it.
void VHRMInitializeDefines()
{
    sInitializeDefines->Get<DefinesFunction>()();
}

void VHRMInitializeDefinesBody()
{
    for (const Attribute& attribute : kAttributes)
        VHRMAddDefine(UString(attribute.mName), attribute.mToken, attribute.mType);
}

void VHRMInitializeMapTypes(const VHRandomMap& map)
{
    sInitializeMapTypes->Get<MapTypesFunction>()(map);
}

// Enters the named values a script can use. The order decides clashes, since the first entry of a
// name wins: a unit type called Gold would not displace the resource, and Gold would still be 1.
void VHRMInitializeMapTypesBody(const VHRandomMap& map)
{
    for (const Named& named : kFixedMapTypes)
        VHRMAddMapType(UString(named.mName), UString(named.mText));
    // These three are copied from the record now, so the epoch, player count and map size have to
    // be set before VHRMSetRandomMapValues is called.
    VHRMAddMapType(UString("$StartEpoch"), Number(map.mStartEpoch));
    VHRMAddMapType(UString("$PlayerCount"), Number(map.mPlayerCount));
    VHRMAddMapType(UString("$MapSize"), Number(map.mMapSize));
    for (size_t i = 0; i < sizeof kMapSizes / sizeof kMapSizes[0]; ++i)
        VHRMAddMapType(UString(kMapSizes[i]), Number(static_cast<int64_t>(i)));
    for (const Named& named : kResources)
        VHRMAddMapType(UString(named.mName), UString(named.mText));
    for (size_t i = 0; i < sizeof kEpochs / sizeof kEpochs[0]; ++i)
        VHRMAddMapType(UString(kEpochs[i]), Number(static_cast<int64_t>(i)));
    const std::vector<VHRMNamedEntry>& types = map.mData.mUnitTypes;
    // A unit type's value is its position in mUnitTypes, the same number VHRMComputeFeatureBounds
    // uses to look up the size.
    for (size_t i = 0; i < types.size(); ++i)
        VHRMAddMapType(types[i].mName, Number(static_cast<int64_t>(i)));
    for (const VHRMNamedValue& texture : map.mData.mTextureNames)
        VHRMAddMapType(texture.mName, Number(texture.mIndex));
    for (const VHRMNamedValue& cliff : map.mData.mCliffTextureNames)
        VHRMAddMapType(cliff.mName, Number(cliff.mIndex));
}

void VHRMInitializeKeywords()
{
    for (const Keyword& keyword : kKeywords)
        VHRMAddKeyword(UString(keyword.mName), keyword.mCode);
}

// Gives the record the values that hold where a script is silent. Elevations are in script units
// here, so VHRMNormalizeElevations has to follow. The lists cleared first are ones that attributes
// append to or that a script may leave out, so entries of an earlier run would otherwise remain.
void VHRMSetDefaults(VHRandomMap& m)
{
    VHRandomMapData& data = m.mData;
    data.mRingResources.clear();
    data.mTerrains.clear();
    data.mTerrainRegions.clear();
    data.mAvailableAnimals.clear();
    m.mMaxIntElevation = 20;
    m.mMinIntElevation = -10;
    m.mInitialElevation = 0.0f;
    m.mFlatElevation = 0.0f;
    m.mLandElevationThreshold = 0.0f;
    m.mWaterBorder = 7;
    m.mRiverWidth = 0;
    m.mTeamGrowth = 0;
    m.mShallowsWidth = 0;
    m.mMaxShallowConnectionsPerPlayer = 0;
    m.mGenerateShallows = 0;
    m.mShallowsElevation = -1.0f;
    m.mPlayerFlatClumps = 3;
    m.mPlayerLandClumps = 3;
    m.mOuterPushFromMapCenter = 0;
    m.mInnerPushFromMapCenter = 0;
    m.mMinimumStartPositionToMapEdge = 0;
    m.mNumOuterNeutrals = 1;
    m.mOuterNeutralLandClumps = 3;
    m.mOuterNeutralFlatClumps = 3;
    m.mNumInnerNeutrals = 1;
    m.mInnerNeutralLandClumps = 3;
    m.mInnerNeutralFlatClumps = 3;
    m.mForestsPerPlayer = 3;
    m.mMaxClumpsPerForest = 4;
    m.mMaxTreeLoopCount = 1000;
    m.mMaximumTreesPerClump = 10000;
    m.mMaxResourceElevation = 20.0f;
    m.mResourceToEdgeDistance = 3;
    m.mResourceToWaterDistance = 3;
    m.mMaxTreeElevation = 20.0f;
    m.mCliffTexture = -1;
    m.mMaxLoopCount = 2000;
    m.mMaxIterationsClumpGrowth = 1000;
    m.mMapCharacteristics = 0;
    m.mFilterHeightMap = 1;
    m.mTestingLandDistribution = 0;
    m.mHeightMapChaos = 1.0f;
    m.mHeightMapSmoothness = 0.2f;
    m.mPercentLand = 0.6f;
    m.mCoastalToDeeperWaterPercentage = 0.0f;
    m.mLandfillPercentage = 0.0f;
    m.mPlayerInnerRadius = 0.5f;
    m.mPlayerOuterRadius = 0.8f;
    m.mPlayerPercentFlat = 0.75f;
    m.mPlayerTreePercentage = 0.4f;
    m.mPlayerFlatChaos = 0.7f;
    m.mPlayerLandChaos = 0.7f;
    // The default is kept in degrees: a script that sets none leaves the whole circle open.
    m.mMaxAngleBetweenTeamMembers = 360.0f;
    m.mNeutralInnerRadius = 0.1f;
    m.mNeutralOuterRadius = 0.4f;
    m.mOuterNeutralPercentLand = 0.25f;
    m.mOuterNeutralPercentFlat = 0.9f;
    m.mOuterNeutralTreePercentage = 0.7f;
    m.mOuterNeutralLandChaos = 0.7f;
    m.mOuterNeutralFlatChaos = 0.7f;
    m.mInnerNeutralPercentLand = 0.25f;
    m.mInnerNeutralPercentFlat = 0.9f;
    m.mInnerNeutralTreePercentage = 0.0f;
    m.mInnerNeutralLandChaos = 0.7f;
    m.mInnerNeutralFlatChaos = 0.7f;
    m.mForestFreeRadius = 10.0f;
    m.mForestChaosLevel = 0.1f;
    m.mResourceSeperation = 3.0f;
    m.mTerrainChaos = 10.0f;
    m.mConvergentSampleSize = 32.0f;
    m.mConvergentThreshold = 0.1f;
    for (unsigned long kind = 0; kind < kVHRMResourceKinds; ++kind) {
        m.mResourcePerPlayer[kind] = 0;
        m.mResourcePerNeutralLand[kind] = 0;
        m.mResourceTerrainTexture[kind] = -1;
        data.mPlacementLimits[kind] = VHRMPlacementLimit();
    }
    // None of the attribute tokens handled above writes these three, so no attribute line changes
    // them.
    m.mSpecialAreaCount = 0;
    m.mSpecialAreaSize = 5;
    m.mSpecialAreaObjects = 5;
}

// Stores the values of one attribute, stopping at the first group that knows the token. A token
// must therefore appear in one group only, as an earlier group would hide a later one. One that no
// group knows ends in the default case of ApplyList and changes nothing, and empty lists count as
// 0.
void VHRMApplyAttribute(VHRandomMap* map, int64_t token, const std::vector<int64_t>& longs,
                        const std::vector<float>& floats)
{
    if (ApplyInteger(map, token, At(longs, 0)))
        return;
    if (ApplyReal(map, token, floats.empty() ? 0.0f : floats[0]))
        return;
    ApplyList(map, token, longs, floats);
}

// Maps elevations from script units to fractions, the minimum to 0 and the maximum to 1. With the
// defaults of -10 and 20 the range is 30, so an elevation of 0 becomes 10 / 30, about 0.333. It
// has to run once per reading, as a second pass would scale the fractions again, and the two
// bounds must differ because the range is a divisor.
void VHRMNormalizeElevations(VHRandomMap& m)
{
    const double range =
        static_cast<double>(m.mMaxIntElevation) - static_cast<double>(m.mMinIntElevation);
    const double inv = 1.0 / range;
    const double low = static_cast<double>(m.mMinIntElevation);
    const auto normal = [inv, low](float value) {
        return static_cast<float>(inv * (static_cast<double>(value) - low));
    };
    m.mElevationNormalizer = static_cast<float>(inv);
    m.mFlatElevation = normal(m.mFlatElevation);
    m.mLandElevationThreshold = normal(m.mLandElevationThreshold);
    m.mInitialElevation = normal(m.mInitialElevation);
    // Shallows end up slightly lower than the plain formula gives, so that a shallows elevation
    // equal to the land threshold falls just below it: with the default bounds 0 gives about
    // 0.33332 against 0.33333.
    m.mShallowsElevation =
        static_cast<float>(inv * (static_cast<double>(m.mShallowsElevation) - low) - 0.00001);
    m.mMaxResourceElevation = normal(m.mMaxResourceElevation);
    // Keeps the limit from lying below the land itself; both sides are already fractions here.
    // With the default bounds, a threshold of 5 and a limit of 2 become 0.5 and 0.4, and the limit
    // is raised to 0.5.
    if (m.mMaxResourceElevation < m.mLandElevationThreshold)
        m.mMaxResourceElevation = m.mLandElevationThreshold;
    m.mMaxTreeElevation = normal(m.mMaxTreeElevation);
    if (m.mMaxTreeElevation < m.mLandElevationThreshold)
        m.mMaxTreeElevation = m.mLandElevationThreshold;
}

// Computes the box around the placed units and walls. It starts as the single point 0, 0 and only
// widens, so it includes the origin even when everything lies to one side: units at x 5 and 8 give
// 0 to 8. Without any feature or wall all four bounds are 0.
void VHRMComputeFeatureBounds(VHRandomMap& m)
{
    VHRandomMapData& data = m.mData;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    // Expects each pair in ascending order, because the first value is compared with the minimum
    // alone and the second with the maximum alone.
    const auto widen = [&](float x0, float x1, float y0, float y1) {
        minX = x0 < minX ? x0 : minX;
        maxX = x1 > maxX ? x1 : maxX;
        minY = y0 < minY ? y0 : minY;
        maxY = y1 > maxY ? y1 : maxY;
    };
    for (const VHRMFeature& feature : data.mFeatures) {
        // Units placed in a ring or marked absolute take no part in the box, so their types aren't
        // checked here either.
        if (feature.mInRing != 0 || feature.mAbsolute != 0)
            continue;
        // A unit type the script misspelt names no entry: its feature has no footprint to bound.
        if (feature.mUnitType < 0 ||
            feature.mUnitType >= static_cast<int64_t>(data.mUnitTypes.size())) {
            VHRMScriptError("unit type %ld of a placed unit is no random-map unit type.",
                            static_cast<long>(feature.mUnitType));
            continue;
        }
        // A unit larger than 1 extends from its position towards higher x and y: size 4 at 2, -3
        // covers x 2 to 6 and y -3 to 1. Smaller ones count as a point.
        const float s = static_cast<float>(data.mUnitTypes[feature.mUnitType].mSize);
        if (s > 1.0f)
            widen(feature.mX, feature.mX + s, feature.mY, feature.mY + s);
        else
            widen(feature.mX, feature.mX, feature.mY, feature.mY);
    }
    for (const VHRMWall& wall : data.mWalls) {
        const float x1 = static_cast<float>(wall.mX1);
        const float x2 = static_cast<float>(wall.mX2);
        const float y1 = static_cast<float>(wall.mY1);
        const float y2 = static_cast<float>(wall.mY2);
        // A wall's ends may come in either order, so each axis is sorted before widening.
        widen(x1 < x2 ? x1 : x2, x1 < x2 ? x2 : x1, y1 < y2 ? y1 : y2, y1 < y2 ? y2 : y1);
    }
    data.mFeatureMinX = minX;
    data.mFeatureMaxX = maxX;
    data.mFeatureMinY = minY;
    data.mFeatureMaxY = maxY;
}

// Replaces the ids in mAvailableForests by positions in mForests. With forests 3 and 7 defined in
// that order, the list 7, 3 becomes 1, 0. The list keeps its order and repeats, and an unknown id
// is reported and dropped, so the result may be empty. Running it twice would take the positions
// for ids.
void VHRMResolveForests(VHRandomMap& m)
{
    VHRandomMapData& data = m.mData;
    std::vector<int64_t> resolved;
    for (const int64_t id : data.mAvailableForests) {
        bool found = false;
        // The loop ends at the first match, so of two forests with the same id the earlier one is
        // used.
        for (size_t i = 0; i < data.mForests.size() && !found; ++i) {
            if (data.mForests[i].mId == id) {
                resolved.push_back(static_cast<int64_t>(i));
                found = true;
            }
        }
        if (!found)
            VHRMScriptError("forest id %ld of AvailableForests names no defined forest; it is "
                            "left out.",
                            static_cast<long>(id));
    }
    data.mAvailableForests = resolved;
}

// Runs a whole reading of the script into the record and returns 0 in every case; problems are
// reported through VHRMScriptError instead.
int64_t VHRMSetRandomMapValues(VHRandomMap* map, const UString& script)
{
    ResetPlayerOrder();
    // The name tables are emptied before they are refilled, since the first entry of a name wins
    // and old values such as the player count would otherwise persist.
    VHRMClearTables();
    VHRMInitializeDefines();
    VHRMInitializeMapTypes(*map);
    VHRMInitializeKeywords();
    VHRMSetDefaults(*map);
    VHRMClearIfStack();
    // Cleared before the reading and not after it, so that errors from the reading and from the
    // two checks at the end are kept together.
    VHRMClearScriptErrors();
    VHRMReadScript(map, script);
    VHRMNormalizeElevations(*map);
    // With no inner neutral areas their share of the land has to be 0; the default of 0.25 would
    // otherwise remain although there is no area to use it. The outer ones are treated alike.
    if (map->mNumInnerNeutrals == 0)
        map->mInnerNeutralPercentLand = 0.0f;
    if (map->mNumOuterNeutrals == 0)
        map->mOuterNeutralPercentLand = 0.0f;
    // An explicit 0 is raised to 1, so that setting doesn't place resources right at the edge
    // distance of 0.
    if (map->mResourceToEdgeDistance == 0)
        map->mResourceToEdgeDistance = 1;
    VHRMComputeFeatureBounds(*map);
    VHRMResolveForests(*map);
    return 0;
}
