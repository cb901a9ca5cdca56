// A threat point of a town: an outline vertex of the town with the enemy and own strength that
// lies nearest to it, and the orderings the defence commander sorts threats, towns and enemies by
// (each a strict "greater", for USort).
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "U2DPoint.h"

class VHPlayer;
class VHTown;

struct VHCPDCTownThreat
{
    U2DPoint<long> mPoint;
    int64_t mEnemy = 0;
    int64_t mOwner = 0;
    int64_t mThreat = 0;
    int64_t mDefense = 0;
};

// Points of the map analysis by row, then column: threat points by vertex, army cells.
struct VHCPDCPointOrder
{
    bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
    {
        return a.mY != b.mY ? a.mY < b.mY : a.mX < b.mX;
    }
};
using VHCPDCThreatPoints = std::map<U2DPoint<long>, VHCPDCTownThreat, VHCPDCPointOrder>;

struct VHCPDCThreatGreater
{
    bool operator()(const VHCPDCTownThreat& a, const VHCPDCTownThreat& b) const
    {
        return a.mThreat > b.mThreat;
    }
};
struct VHCPDCThreatNetGreater
{
    bool operator()(const VHCPDCTownThreat& a, const VHCPDCTownThreat& b) const
    {
        return a.mThreat - a.mDefense > b.mThreat - b.mDefense;
    }
};
struct VHCPDCTownValueGreater
{
    bool operator()(const VHTown* a, const VHTown* b) const;
};
using VHCPDCEnemy = std::pair<VHPlayer*, uint64_t>;
struct VHCPDCEnemyGreater
{
    bool operator()(const VHCPDCEnemy& a, const VHCPDCEnemy& b) const
    {
        return a.second > b.second;
    }
};
