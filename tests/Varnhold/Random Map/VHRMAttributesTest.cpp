// The script attributes: the defaults a script starts from, what each kind of line sets, the
// normalised elevations, the bounds of the features and walls, and the forests' ids made indexes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VHRMScriptTestSupport.h"
#include "VHRandomMapRoot.h"

namespace {

using VHRMTest::MemoryScripts;
using VHRMTest::Read;

using VHRMTest::HasError;

// A record whose unit types are the data root's random-map classes, by their names without
// blanks, in class order.
// The root's unit classes, and its textures as the table's rows 10 and up.
constexpr int64_t kFirstRootTexture = 10;
// The types are added in class order, and a script's unit name resolves to its position in this
// list. Expectations such as 5, 6, 7 and 9 in the data root test depend on that order.
void AddRootUnitTypes(VHRandomMap& map)
{
    for (const VHRandomMapRoot::Class& c : VHRandomMapRoot::Classes()) {
        const std::string name = VHRandomMapRoot::ScriptName(c);
        map.mData.mUnitTypes.push_back({UString(name.c_str()), c.mNumber, c.mSize});
    }
    // Texture rows start at 10 instead of 0, so a test that mixes up a row number and a position
    // in the list fails.
    int64_t index = kFirstRootTexture;
    for (const VHRandomMapRoot::Texture& t : VHRandomMapRoot::Textures())
        map.mData.mTextureNames.push_back({UString(t.mName), index++});
}

} // namespace

TEST(VHRMAttributesTest, AScriptThatSetsNothingYieldsTheDefaultsNormalised)
{
    const auto map = Read({{"Main", ""}});
    const VHRandomMap& m = *map;
    EXPECT_EQ(m.mMaxIntElevation, 20);
    EXPECT_EQ(m.mMinIntElevation, -10);
    // The range from -10 to 20 spans 30, so a raw elevation e is stored as (e + 10) / 30. Raw 0
    // becomes 10/30 and raw 20 becomes 1.
    EXPECT_FLOAT_EQ(m.mElevationNormalizer, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(m.mInitialElevation, 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(m.mFlatElevation, 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(m.mLandElevationThreshold, 10.0f / 30.0f);
    // Raw -1 gives 9/30, and the small amount is taken off after normalising, which keeps the
    // stored value just under that level.
    EXPECT_FLOAT_EQ(m.mShallowsElevation, 9.0f / 30.0f - 0.00001f);
    EXPECT_FLOAT_EQ(m.mMaxResourceElevation, 1.0f);
    EXPECT_FLOAT_EQ(m.mMaxTreeElevation, 1.0f);
    EXPECT_EQ(m.mElevationScale, kVHRMDefaultElevationScale);
    // A failure prints only the row's index, counted from 0: "integer 5" is mNumOuterNeutrals. A
    // row inserted in the middle renumbers those after it.
    const std::pair<int64_t, int64_t> integers[] = {
        {m.mWaterBorder, 7},
        {m.mRiverWidth, 0},
        {m.mShallowsWidth, 0},
        {m.mPlayerFlatClumps, 3},
        {m.mPlayerLandClumps, 3},
        {m.mNumOuterNeutrals, 1},
        {m.mOuterNeutralLandClumps, 3},
        {m.mOuterNeutralFlatClumps, 3},
        {m.mNumInnerNeutrals, 1},
        {m.mInnerNeutralLandClumps, 3},
        {m.mInnerNeutralFlatClumps, 3},
        {m.mForestsPerPlayer, 3},
        {m.mMaxClumpsPerForest, 4},
        {m.mMaxTreeLoopCount, 1000},
        {m.mMaximumTreesPerClump, 10000},
        {m.mResourceToEdgeDistance, 3},
        {m.mResourceToWaterDistance, 3},
        {m.mCliffTexture, -1},
        {m.mMaxLoopCount, 2000},
        {m.mMaxIterationsClumpGrowth, 1000},
        {m.mMapCharacteristics, 0},
        {m.mFilterHeightMap, 1},
        {m.mTestingLandDistribution, 0},
        {m.mTeamGrowth, 0},
        {m.mGenerateShallows, 0},
        {m.mSpecialAreaCount, 0},
        {m.mSpecialAreaSize, 5},
        {m.mSpecialAreaObjects, 5},
    };
    for (size_t i = 0; i < sizeof integers / sizeof integers[0]; ++i)
        EXPECT_EQ(integers[i].first, integers[i].second) << "integer " << i;
    // These are compared exactly because the defaults are stored as they stand, without
    // arithmetic. That includes the angle of 360: the conversion to radians shows only for an
    // angle that a script sets.
    const std::pair<float, float> reals[] = {
        {m.mHeightMapChaos, 1.0f},
        {m.mHeightMapSmoothness, 0.2f},
        {m.mPercentLand, 0.6f},
        {m.mPlayerInnerRadius, 0.5f},
        {m.mPlayerOuterRadius, 0.8f},
        {m.mPlayerPercentFlat, 0.75f},
        {m.mPlayerTreePercentage, 0.4f},
        {m.mPlayerFlatChaos, 0.7f},
        {m.mPlayerLandChaos, 0.7f},
        {m.mMaxAngleBetweenTeamMembers, 360.0f},
        {m.mNeutralInnerRadius, 0.1f},
        {m.mNeutralOuterRadius, 0.4f},
        {m.mOuterNeutralPercentLand, 0.25f},
        {m.mOuterNeutralPercentFlat, 0.9f},
        {m.mOuterNeutralTreePercentage, 0.7f},
        {m.mInnerNeutralPercentLand, 0.25f},
        {m.mInnerNeutralTreePercentage, 0.0f},
        {m.mForestFreeRadius, 10.0f},
        {m.mForestChaosLevel, 0.1f},
        {m.mResourceSeperation, 3.0f},
        {m.mTerrainChaos, 10.0f},
        {m.mConvergentSampleSize, 32.0f},
        {m.mConvergentThreshold, 0.1f},
        {m.mCoastalToDeeperWaterPercentage, 0.0f},
    };
    for (size_t i = 0; i < sizeof reals / sizeof reals[0]; ++i)
        EXPECT_EQ(reals[i].first, reals[i].second) << "real " << i;
    // A texture of -1 means none was chosen for the kind. The maximum distance starts at the
    // largest 64-bit value, so no squared distance can exceed it and the kind is unlimited until a
    // script sets a limit.
    for (unsigned long kind = 0; kind < kVHRMResourceKinds; ++kind) {
        EXPECT_EQ(m.mResourceTerrainTexture[kind], -1);
        EXPECT_EQ(m.mResourcePerPlayer[kind], 0);
        EXPECT_EQ(m.mData.mPlacementLimits[kind].mMaxDistanceSquared, ~uint64_t{0});
    }
    // With no feature placed, the bounds are plain zeros, so an empty script leaves no extreme
    // starting values behind.
    EXPECT_EQ(m.mData.mFeatureMinX, 0.0f);
    EXPECT_EQ(m.mData.mFeatureMaxY, 0.0f);
}

TEST(VHRMAttributesTest, TheTableHoldsTheNinetyEightAttributesOnce)
{
    // The returned record is dropped. The lookups below take a name and no record, so they work on
    // a shared table, and the read comes first so that the table is in place.
    Read({{"Main", ""}});
    // Every name answers its token; a later entry of a known name would change nothing.
    const std::pair<const char*, int64_t> some[] = {
        {"#define", 10},
        {"#include", 15},
        {"UseMapGenerator", 1104},
        {"StringTableID", 1106},
        {"MaxIntElevation", 100},
        {"TestingLandDistribution", 10001},
        {"ElevationScale", 104},
        {"ConvergentThreshold", 1101},
        {"PlaceWorldUnitInRing", 904},
        {"TerrainRegion", 1000},
        {"ResourceSeperation", 814},
    };
    for (const auto& [name, token] : some)
        EXPECT_EQ(VHRMGetAttributeToken(UString(name)), token) << name;
    EXPECT_EQ(VHRMGetAttributeType(UString("PlaceUnit")), kVHRMRealList);
    EXPECT_EQ(VHRMGetAttributeType(UString("PlaceWall")), kVHRMIntegerList);
    EXPECT_EQ(VHRMGetAttributeType(UString("#if")), kVHRMDirective);
    // Offers token 1 and another type for a name already present. The 202 must survive, otherwise
    // this call would also change how later tests in the same process read WaterBorder.
    VHRMAddDefine(UString("WaterBorder"), 1, kVHRMRealList);
    EXPECT_EQ(VHRMGetAttributeToken(UString("WaterBorder")), 202);
}

TEST(VHRMAttributesTest, TheListAttributesKeepTheirRules)
{
    // Good lines stand beside ones that break a rule: an unknown kind or id, a negative count, a
    // repeated id, a missing value. A bad line must leave the results of its good neighbours
    // untouched.
    const auto map = Read({{"Main", "ResourcePerPlayer (7, 3)\n"
                                    "ResourcePerPlayer (Gold, -1)\n"
                                    "ResourcePerPlayer (-1, 4)\n"
                                    "ResourcePerNeutralLand (Berry, 2)\n"
                                    "ResourceTerrainTexture (Stone, 4, 5)\n"
                                    "ResourceTerrainTexture (Fish, 9)\n"
                                    "ResourcePlacementLimit (Gold, 3, 10)\n"
                                    "PlaceResourceInRing (Iron, 4, 8)\n"
                                    "PlaceResourceInRing (9, 4, 8)\n"
                                    "DefineHerd (3, 12, 5, 6, 9)\n"
                                    "DefineHerd (3, 12, 5)\n"
                                    "DefineRandomHerdSet (3, 4)\n"
                                    "HerdPerPlayer (3, 2)\n"
                                    "HerdPerNeutral (3, 0)\n"
                                    "RandomHerdPerPlayer (1)\n"
                                    "RandomHerdPerNeutral (2)\n"
                                    "DeclareRandomMapTerrain (5, 7)\n"
                                    "DeclareRandomMapTerrain (5, 8)\n"
                                    "RandomMapTerrainRange (5, 21, 22, 9)\n"
                                    "RandomMapTerrainRange (6, 0, 1, 9)\n"
                                    "RandomMapTerrainRange (5, -2, 1, 3)\n"
                                    "TerrainRegion (10, 50, 5)\n"
                                    "TerrainRegion (10, 50, 6)\n"
                                    "MapCharacteristics (IslandMap, WaterlessMap)\n"
                                    "MaxAngleBetweenTeamMembers 90\n"
                                    "PlaceUnit (12, 2, 3)\n"
                                    "PlaceWorldUnit (12, 2, 3, 90)\n"
                                    "PlaceUnitInRing (12, 4, 6)\n"
                                    "PlaceWorldUnitInRing (12, 4)\n"
                                    "TeamGrowth 2\n"
                                    "GenerateShallows 2\n"}});
    const VHRandomMapData& d = map->mData;
    // The count of -1 for Gold is refused, so the default of 0 stays. Kind names resolve to
    // indexes: Gold is 1, Berry 3, Fish 5 and Iron 6.
    EXPECT_EQ(map->mResourcePerPlayer[1], 0);
    EXPECT_EQ(map->mResourcePerNeutralLand[3], 2);
    EXPECT_EQ(map->mResourceTerrainTexture[0], -1);
    EXPECT_EQ(map->mResourceTerrainTexture[5], 9);
    // Limits are squared as they are stored, 3 to 9 and 10 to 100, so they can be compared with
    // squared distances without taking a root.
    EXPECT_EQ(d.mPlacementLimits[1].mMinDistanceSquared, 9u);
    EXPECT_EQ(d.mPlacementLimits[1].mMaxDistanceSquared, 100u);
    // Kind 9 is out of range, so only the Iron line adds an entry.
    ASSERT_EQ(d.mRingResources.size(), 1u);
    EXPECT_EQ(d.mRingResources[0].mKind, 6);
    // The second DefineHerd repeats id 3 and lacks both distances. It adds no herd and does not
    // disturb the 6 and 9 of the first.
    ASSERT_EQ(d.mHerds.size(), 1u);
    EXPECT_EQ(d.mHerds[0].mId, 3);
    EXPECT_EQ(d.mHerds[0].mUnitType, 12);
    EXPECT_EQ(d.mHerds[0].mCount, 5);
    EXPECT_EQ(d.mHerds[0].mMinDistance, 6);
    EXPECT_EQ(d.mHerds[0].mMaxDistance, 9);
    EXPECT_EQ(d.mRandomHerdSet, (std::vector<int64_t>{3, 4}));
    // One slot is made per herd, in script order: two for HerdPerPlayer (3, 2), none for the count
    // of 0, one random herd per player and two random per neutral area, 2 + 0 + 1 + 2 = 5.
    ASSERT_EQ(d.mHerdSlots.size(), 5u);
    EXPECT_EQ(d.mHerdSlots[0].mHerd, 3);
    EXPECT_EQ(d.mHerdSlots[1].mPerPlayer, 1);
    EXPECT_EQ(d.mHerdSlots[2].mRandom, 1);
    EXPECT_EQ(d.mHerdSlots[4].mPerPlayer, 0);
    // The second declaration of terrain 5 is ignored, so its base texture remains 7 and not 8.
    ASSERT_EQ(d.mTerrains.size(), 1u);
    EXPECT_EQ(d.mTerrains[0].mTextures[0], 7);
    // Entry = band + 10, since the lowest elevation is -10. The range from -2 to 1 includes both
    // ends and fills entries 8 to 11, so band -3 in entry 7 keeps the base texture.
    EXPECT_EQ(d.mTerrains[0].mTextures[-3 + 10], 7);
    EXPECT_EQ(d.mTerrains[0].mTextures[-2 + 10], 3);
    EXPECT_EQ(d.mTerrains[0].mTextures[1 + 10], 3);
    // Entry 30 is band 20, the highest. The range 21 to 22 lies wholly above it and must not spill
    // into it.
    EXPECT_EQ(d.mTerrains[0].mTextures[30], 7);
    // Only the region of terrain 5 is kept, because terrain 6 was never declared. Its bounds are
    // given in percent and stored as fractions, 10 as 0.1 and 50 as 0.5.
    ASSERT_EQ(d.mTerrainRegions.size(), 1u);
    EXPECT_FLOAT_EQ(d.mTerrainRegions[0].mMinNoise, 0.1f);
    EXPECT_FLOAT_EQ(d.mTerrainRegions[0].mMaxNoise, 0.5f);
    // Both names on the line are combined into one number, so a map can have several
    // characteristics at once.
    EXPECT_EQ(map->mMapCharacteristics, 3);
    // Scripts give angles in degrees and the record holds radians: 90 becomes half of pi.
    EXPECT_FLOAT_EQ(map->mMaxAngleBetweenTeamMembers, 3.1415927f / 2.0f);
    // Four lines place units, but the last one gives a single radius for its ring and is dropped.
    ASSERT_EQ(d.mFeatures.size(), 3u);
    // This PlaceUnit line gives no angle, and the feature then faces pi, not 0.
    EXPECT_FLOAT_EQ(d.mFeatures[0].mAngle, 3.1415927f);
    EXPECT_FLOAT_EQ(d.mFeatures[1].mAngle, 3.1415927f / 2.0f);
    EXPECT_EQ(d.mFeatures[1].mWorld, 1);
    EXPECT_EQ(d.mFeatures[2].mInRing, 1);
    // The two switches treat a value of 2 differently: TeamGrowth turns it into 1,
    // GenerateShallows into 0. Handling both in one shared way would change what existing scripts
    // do.
    EXPECT_EQ(map->mTeamGrowth, 1);
    EXPECT_EQ(map->mGenerateShallows, 0);
}

TEST(VHRMAttributesTest, ElevationsNormaliseAndDependentValuesFollow)
{
    // The range is now 0 to 10, so raw values are divided by 10 and the land threshold of 2
    // becomes 0.2.
    const auto map = Read({{"Main", "MaxIntElevation 10\nMinIntElevation 0\n"
                                    "LandElevationThreshold 2\nMaxTreeElevation 0\n"
                                    "MaxResourceElevation 5\nShallowsElevation 1\n"
                                    "NumInnerNeutrals 0\nInnerNeutralPercentLand 0.5\n"
                                    "NumOuterNeutrals 0\nOuterNeutralPercentLand 0.5\n"
                                    "ResourceToEdgeDistance 0\nElevationScale 2.5\n"}});
    EXPECT_FLOAT_EQ(map->mLandElevationThreshold, 0.2f);
    // The script asks for 0, but the tree limit is raised to the land threshold; below it, no land
    // would be low enough to carry trees. The resource limit of 0.5 is already above the threshold
    // and stays.
    EXPECT_FLOAT_EQ(map->mMaxTreeElevation, 0.2f);
    EXPECT_FLOAT_EQ(map->mMaxResourceElevation, 0.5f);
    EXPECT_FLOAT_EQ(map->mShallowsElevation, 0.1f - 0.00001f);
    // With no neutral areas of a kind, its share of land is forced to 0, whatever the script says.
    // The 0.5 would otherwise set aside land for areas that do not exist.
    EXPECT_EQ(map->mInnerNeutralPercentLand, 0.0f);
    EXPECT_EQ(map->mOuterNeutralPercentLand, 0.0f);
    // The distance to the edge has a minimum of 1, so the script's 0 is raised.
    EXPECT_EQ(map->mResourceToEdgeDistance, 1);
    EXPECT_EQ(map->mElevationScale, 2.5f);
}

TEST(VHRMAttributesTest, FeatureBoundsCoverFootprintsAndWallsAndSkipUnknownTypes)
{
    const MemoryScripts memory(VHRMTest::Files{{"Main", "PlaceUnit (StartTownCenter, -2, -3)\n"
                                                        "PlaceUnit (ScoutRider, 5, 1)\n"
                                                        "PlaceUnitInRing (LookoutTower, 40, 50)\n"
                                                        "PlaceWall (StoneWall, 3, 9, -7, 2)\n"
                                                        "PlaceUnit (Misspelt, 90, 90)\n"
                                                        "PlaceUnit (99, -90, -90)\n"}});
    // The record is built by hand here, not through Read, because the unit types must be in it
    // before the script is read: names such as ScoutRider are looked up in that list.
    const auto map = VHRMTest::MakeRecord();
    AddRootUnitTypes(*map);
    VHRMSetRandomMapValues(map.get(), UString("Main"));
    // The town centre's 4 tiles from (-2, -3); the rider's point; the wall's box.
    EXPECT_EQ(map->mData.mFeatureMinX, -7.0f);
    // The rider at x = 5 sets this side, and the wall from (3, 9) to (-7, 2) sets the lowest x and
    // the highest y. The tower's 40 and 50 are ring radii, not coordinates, and do not count. The
    // two unknown types at 90 and -90 would stretch the box far beyond these values if they were
    // not skipped.
    EXPECT_EQ(map->mData.mFeatureMaxX, 5.0f);
    EXPECT_EQ(map->mData.mFeatureMinY, -3.0f);
    EXPECT_EQ(map->mData.mFeatureMaxY, 9.0f);
    // The misspelt name reads as the unreadable number, a negative index.
    EXPECT_TRUE(HasError("Main (0) : ERROR, unit type -1163005952 of a placed unit is no "
                         "random-map unit type."));
    // A type written as a number is checked against the list too, not only one written as a name.
    EXPECT_TRUE(HasError("Main (0) : ERROR, unit type 99 of a placed unit is no random-map unit "
                         "type."));
}

TEST(VHRMAttributesTest, AvailableForestsBecomeIndexesOfDeclaredForests)
{
    const auto map = Read({{"Main", "DefineForest (9, 4, 1, 2)\nDefineForest (4, 2)\n"
                                    "DefineForest (7, 3, 5)\nAvailableForests (4, 9, 7, 9)\n"}});
    // Three lines define forests, but id 4 has a texture and no tree, so the list holds id 9 at
    // index 0 and id 7 at index 1.
    ASSERT_EQ(map->mData.mForests.size(), 2u);
    EXPECT_EQ(map->mData.mForests[0].mUnitTypes, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(map->mData.mForests[0].mTexture, 4);
    // The ids 4, 9, 7, 9 become 0, 1, 0: the 4 is left out, the order is kept, and the repeated 9
    // stays repeated.
    EXPECT_EQ(map->mData.mAvailableForests, (std::vector<int64_t>{0, 1, 0}));
    // Forest 4 names no tree and is no forest: the script's log says so once for its entry.
    EXPECT_TRUE(HasError("Main (0) : ERROR, forest id 4 of AvailableForests names no defined "
                         "forest; it is left out."));
    // The usable ids must not be reported, so the log has to single out the one that was dropped.
    EXPECT_FALSE(HasError("forest id 9"));
    EXPECT_FALSE(HasError("forest id 7"));
}

TEST(VHRMAttributesTest, HerdSlotsStopAtTheirLimit)
{
    // Each herd takes a slot of its own, so a count this large would use up memory if it were
    // followed. The list stops at the limit and the script's log gets an error.
    const auto map = Read({{"Main", "RandomHerdPerPlayer (999999999999)\n"}});
    EXPECT_EQ(map->mData.mHerdSlots.size(), kVHRMMaxHerdSlots);
    EXPECT_TRUE(HasError("too many herds"));
}

TEST(VHRMAttributesTest, TheDataRootsScriptsReadIntoTheirRecords)
{
    std::map<std::string, std::string> scripts;
    for (const auto& [name, text] : VHRandomMapRoot::Scripts())
        scripts[name] = text;
    const MemoryScripts memory(scripts);
    const auto highlands = VHRMTest::MakeRecord(4, 2, 77);
    // Has to come before the script is read, since its unit and texture names are resolved against
    // these lists.
    AddRootUnitTypes(*highlands);
    VHRMSetRandomMapValues(highlands.get(), UString("Highlands"));
    // The first error is read only when the check fails, because the streamed message is not
    // evaluated on success. Indexing the list is therefore fine even though it is normally empty.
    EXPECT_TRUE(VHRMGetScriptErrors().empty()) << VHRMGetScriptErrors()[0].GetText();
    const VHRandomMapData& h = highlands->mData;
    EXPECT_EQ(highlands->mPercentLand, 0.7f);
    ASSERT_EQ(h.mForests.size(), 2u);
    EXPECT_EQ(h.mForests[0].mUnitTypes, (std::vector<uint64_t>{5, 6})); // OakTree, PalmTree
    // The indexes follow the order in which the script lists the available forests, which here is
    // the reverse of the order of definition.
    EXPECT_EQ(h.mAvailableForests, (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(highlands->mResourcePerPlayer[kVHRMGold], 2);
    EXPECT_EQ(highlands->mResourcePerNeutralLand[kVHRMBerry], 3);
    ASSERT_EQ(h.mHerds.size(), 2u);
    EXPECT_EQ(h.mHerds[0].mUnitType, 7); // WildDeer
    EXPECT_EQ(h.mHerdSlots.size(), 3u);
    ASSERT_EQ(h.mFeatures.size(), 3u);
    EXPECT_EQ(h.mFeatures[0].mUnitType, 9); // StartTownCenter
    EXPECT_EQ(h.mFeatures[2].mInRing, 1);
    // Four players: the wall is placed, and bounds the features.
    ASSERT_EQ(h.mWalls.size(), 1u);
    EXPECT_EQ(h.mFeatureMinX, -6.0f);
    EXPECT_EQ(h.mFeatureMaxX, 6.0f);
    EXPECT_EQ(h.mFeatureMinY, -6.0f);
    EXPECT_EQ(h.mFeatureMaxY, 3.0f);
    // The same script read for two players places no wall, so the wall depends on the player count
    // and not on the script's name or the seed.
    const auto two = VHRMTest::MakeRecord(2, 2, 77);
    AddRootUnitTypes(*two);
    VHRMSetRandomMapValues(two.get(), UString("Highlands"));
    EXPECT_TRUE(two->mData.mWalls.empty());

    // Grass on land, water below the sea's level (bands -10 to -1 are entries 0 to 9).
    ASSERT_EQ(h.mTerrains.size(), 1u);
    EXPECT_EQ(h.mTerrains[0].mTextures[0], kFirstRootTexture + 1);
    EXPECT_EQ(h.mTerrains[0].mTextures[9], kFirstRootTexture + 1);
    // Entry 10 is band 0, the first one at sea level, so the change of texture falls exactly
    // between entries 9 and 10.
    EXPECT_EQ(h.mTerrains[0].mTextures[10], kFirstRootTexture);
    EXPECT_EQ(h.mTerrainRegions.size(), 1u);

    const auto rivers = VHRMTest::MakeRecord(2, 1, 5);
    AddRootUnitTypes(*rivers);
    VHRMSetRandomMapValues(rivers.get(), UString("Rivers"));
    EXPECT_TRUE(VHRMGetScriptErrors().empty()) << VHRMGetScriptErrors()[0].GetText();
    EXPECT_EQ(rivers->mWaterBorder, 5);
    EXPECT_EQ(rivers->mResourcePerPlayer[kVHRMIron], 1);
    // These settings may vary within limits, so the test checks the ends of each range, or the two
    // possible values, instead of one number that would depend on the order of the draws.
    EXPECT_GE(rivers->mPlayerInnerRadius, 0.4f);
    EXPECT_LE(rivers->mPlayerInnerRadius, 0.6f);
    EXPECT_GE(rivers->mMaxLoopCount, 100);
    EXPECT_LE(rivers->mMaxLoopCount, 200);
    EXPECT_TRUE(rivers->mForestsPerPlayer == 2 || rivers->mForestsPerPlayer == 4);
    // Sand on the lowest land band, grass above it.
    ASSERT_EQ(rivers->mData.mTerrains.size(), 1u);
    EXPECT_EQ(rivers->mData.mTerrains[0].mTextures[9], kFirstRootTexture + 1);
    // Entry 10 alone, band 0, has the third root texture; the bands on either side have the second
    // and the first. This catches a range that is one band too wide or shifted by one.
    EXPECT_EQ(rivers->mData.mTerrains[0].mTextures[10], kFirstRootTexture + 2);
    EXPECT_EQ(rivers->mData.mTerrains[0].mTextures[11], kFirstRootTexture);

    // This record gets no unit types or textures, and only plain numbers are checked. Any check on
    // a named unit or texture would need AddRootUnitTypes before the read.
    const auto islands = VHRMTest::MakeRecord(2, 1, 5);
    VHRMSetRandomMapValues(islands.get(), UString("Islands"));
    EXPECT_EQ(islands->mMapCharacteristics, 1);
    EXPECT_EQ(islands->mRiverWidth, 3);
    EXPECT_EQ(islands->mResourcePerPlayer[kVHRMFish], 4);
}
