// A map analysis set up through the continent manager's own registration for the tests: the
// tiles of a PathWorld map are flooded (4-connected) into continents by terrain class (land,
// deep water, cliffs, space; the diamond's edge tiles form border continents), each continent
// becomes one path area whose group ids are its continent id, and the path sectors are cut into
// one sub-sector per path area and sector, with neighbours where tiles touch (8-connected).
// An empty analysis instead leaves everything to the build itself (Clear and BuildRegions); the
// fixture maps of the build tests and a text summary of a built analysis live here too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"

namespace VHAIAnalysisTest {

class Analysis : public VHAIContinentManager
{
public:
    // Installs itself as gContinentManager.
    Analysis(VHAIPathTest::PathWorld& world, long sectorSize = 7);
    ~Analysis() override;

    // The areas and sub-sectors as text (the dump of the out-of-sync report).
    std::string Digest() const;

    // Nothing registered: installs itself as gContinentManager with the unit sets loaded.
    struct Empty
    {};
    Analysis(VHAIPathTest::PathWorld& world, Empty);
    // Clear and BuildRegions on the world's map; false when either stopped.
    bool Build();
    // The analysis as text: continents and their kinds, tile totals, path areas by tile kind,
    // hills, forests, choke points with their tiles, sectors and sub-sectors with neighbours and
    // links, group counters, the histogram of the map's tile values and a hash of Digest (every
    // area's tiles). Map tiles are written in ASCII columns and rows of the world.
    std::string Summary() const;

    VHAIPathTest::PathWorld& mWorld;

private:
    void LoadUnitSets();
};

// A map of the build tests: terrain, unit and elevation layers (VHAIPathTestWorld.h) and the
// terrain of the tiles around the ASCII map.
struct FixtureMap
{
    std::string mName;
    VHAIPathTest::Rows mTerrain;
    VHAIPathTest::Rows mUnits;
    VHAIPathTest::Rows mElevation;
    long mBorderTerrain = 9;
};
// open16, island16, twolakes24, walls20, forest20, hills20.
const std::vector<FixtureMap>& FixtureMaps();
// The committed summary file of a fixture map, under the source tree.
std::string SummaryPath(const std::string& name);

} // namespace VHAIAnalysisTest
