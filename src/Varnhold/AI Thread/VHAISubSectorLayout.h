// The numbering and linking of the path sub-sectors in a saved game. A game's analysis numbers
// the sub-sectors of a rebuilt sector from the ids the rebuild freed, and links them into their
// neighbours' lists in the rebuild's order, while an analysis built afresh numbers and links them
// in its scan's order. The graph search walks neighbours in list order and tells nodes apart by
// id, so a loaded game whose analysis was built afresh would search differently. The saved game
// keeps each sub-sector's id, one of its tiles, its tile count, its neighbours and its links in
// order, and the free ids; once the loaded game's analysis is built, sub-sectors with the same
// tiles take the saved ids, neighbours and links.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;

struct VHAISubSectorRecord
{
    struct Link
    {
        uint16_t mKey = 0;
        uint16_t mFirst = 0;
        uint16_t mSecond = 0;
        bool operator==(const Link&) const = default;
    };
    uint16_t mID = 0;
    U2DPoint<long> mTile;
    uint32_t mTileCount = 0;
    std::vector<uint16_t> mNeighbors;
    std::vector<Link> mLinks;
    bool operator==(const VHAISubSectorRecord&) const = default;
};

struct VHAISubSectorLayout
{
    uint16_t mLastID = 0;
    std::vector<uint16_t> mFreeIDs;
    // In id order.
    std::vector<VHAISubSectorRecord> mSubSectors;
    bool operator==(const VHAISubSectorLayout&) const = default;
};

// The layout of gContinentManager's sub-sectors.
VHAISubSectorLayout VHAISubSectorLayoutNow();
// The last id, the free ids, then the sub-sectors. Counts the bytes left cannot hold are refused
// (keseBadData), a cut block gives the read's error, and the result is left empty on either.
ESResult VHAISaveSubSectorLayout(const VHAISubSectorLayout& layout, FSFile& file);
ESResult VHAILoadSubSectorLayout(FSFile& file, VHAISubSectorLayout& layout);
// Gives gContinentManager's sub-sectors the layout when its sub-sectors are those of the layout
// (each saved tile in a sub-sector of the saved tile count, one sub-sector per record, and no
// other sub-sector); false, with nothing changed, otherwise. Neighbour and link ids name saved
// sub-sectors.
bool VHAIApplySubSectorLayout(const VHAISubSectorLayout& layout);

// The layout a loaded game's world chunk read, waiting for its map analysis; empty when the file
// kept none.
inline VHAISubSectorLayout gVHAILoadedSubSectorLayout;
