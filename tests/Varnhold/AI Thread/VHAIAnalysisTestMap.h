// A map analysis set up through the continent manager's own registration for the tests: the
// tiles of a PathWorld map are flooded (4-connected) into continents by terrain class (land,
// deep water, cliffs, space; the diamond's edge tiles form border continents), each continent
// becomes one path area whose group ids are its continent id, and the path sectors are cut into
// one sub-sector per path area and sector, with neighbours where tiles touch (8-connected).
#pragma once

#include <memory>
#include <string>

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

    VHAIPathTest::PathWorld& mWorld;
};

} // namespace VHAIAnalysisTest
