/*
 * Answers shore questions about a continent: which shore tiles lie nearest to another continent,
 * next to a given one, or in given path groups. The shore queries walk mShoreTiles from last to
 * first and look up path areas and neighbouring tiles through gContinentManager. The shorter
 * GetShoreInRegion and GetShoreInRegions overloads all end in the three-argument
 * GetShoreInRegions, so a change of the selection belongs there.
 */
#include "VHAIContinent.h"

#include <algorithm>

#include "VHAIContinentManager.h"

namespace {

bool Holds(const std::vector<uint16_t>& groups, uint16_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

bool VHAIContinent::GetClosestPoints(VHAIArea* other, U2DPoint<long>& here, U2DPoint<long>& there)
{
    here = U2DPoint<long>();
    there = U2DPoint<long>();
    VHAIContinent* const continent = dynamic_cast<VHAIContinent*>(other);
    // The cheaper shore comparison needs a continent on the other side and a shore on both;
    // otherwise the tile sets decide.
    if (continent == nullptr || mShoreTiles.empty() || continent->mShoreTiles.empty())
        return VHAIArea::GetClosestPoints(other, here, there);
    bool first = true;
    long best = 0;
    for (size_t i = mShoreTiles.size(); i-- > 0;) {
        const U2DPoint<long> point = continent->mHull.GetClosestOutlinePoint(mShoreTiles[i]);
        const long distance = VHAIDistanceSquared(mShoreTiles[i], point);
        // The strict comparison keeps the first hit of a backward walk, so among equal distances
        // the shore tile with the highest index wins.
        if (first || distance < best) {
            first = false;
            best = distance;
            here = mShoreTiles[i];
            there = point;
        }
    }
    return true;
}

void VHAIContinent::GetShoreNextTo(uint16_t id, std::vector<U2DPoint<long>>& out)
{
    for (size_t i = mShoreTiles.size(); i-- > 0;) {
        const U2DPoint<long>& t = mShoreTiles[i];
        // Id 0 is tested first and therefore works without a manager; other ids then add nothing.
        if (id == 0 ||
            (gContinentManager != nullptr && gContinentManager->IsNextToArea(t.mX, t.mY, id)))
            out.push_back(t);
    }
}

void VHAIContinent::GetShoreInRegion(uint16_t group, std::vector<U2DPoint<long>>& out)
{
    GetShoreInRegions(std::vector<uint16_t>{group}, out, 1);
}

void VHAIContinent::GetShoreInRegion(uint16_t group, std::vector<U2DPoint<long>>& out, long type)
{
    GetShoreInRegions(std::vector<uint16_t>{group}, out, type);
}

void VHAIContinent::GetShoreInRegions(const std::vector<uint16_t>& groups,
                                      std::vector<U2DPoint<long>>& out)
{
    GetShoreInRegions(groups, out, 1);
}

void VHAIContinent::GetShoreInRegions(const std::vector<uint16_t>& groups,
                                      std::vector<U2DPoint<long>>& out, long type)
{
    out.clear();
    // Group 0 acts as a wildcard here, and the shore is copied in its stored order rather than
    // reversed.
    if (groups.empty() || Holds(groups, 0)) {
        out = mShoreTiles;
        return;
    }
    const VHAIContinentManager* const manager = gContinentManager;
    if (manager == nullptr)
        return;
    for (size_t i = mShoreTiles.size(); i-- > 0;) {
        const U2DPoint<long>& t = mShoreTiles[i];
        const VHAIPathArea* const area = manager->GetPathAreaAt(t);
        const uint16_t group = area != nullptr ? area->GetGroupID(type == 3 ? 3 : 1) : 0;
        // A path area with a group settles the tile alone. Only tiles without a group go on to the
        // neighbour test below.
        if (area != nullptr && group != 0) {
            if (Holds(groups, group))
                out.push_back(t);
            continue;
        }
        if (!manager->IsInside(t.mX, t.mY))
            continue;
        const VHAIContinent* const continent =
            manager->GetContinentByID(manager->GetContinentID(t.mX, t.mY));
        // Of the tiles without a group, only those on land continents may qualify through a
        // neighbour.
        if (continent == nullptr || continent->mContinentKind != kVHContinentLand)
            continue;
        for (const auto& offset : kVHAINeighbourOffsets) {
            const U2DPoint<long> n(t.mX + offset[0], t.mY + offset[1]);
            if (!manager->IsInside(n.mX, n.mY))
                continue;
            if (Holds(groups, manager->GetContinent(n, 1))) {
                out.push_back(t);
                // One match is enough; going on would add the tile once per matching neighbour.
                break;
            }
        }
    }
}

void VHAIContinent::AddPathAreaID(uint16_t id)
{
    VHAIInsertSortedID(mPathAreaIDs, id);
}

void VHAIContinent::RemovePathAreaID(uint16_t id)
{
    VHAIRemoveSortedID(mPathAreaIDs, id);
}

void VHAIContinent::SortTiles(bool unique)
{
    // Without unique, duplicates stay in the list.
    if (unique)
        U2DSortUniquePoints(mShoreTiles);
    else
        USort(mShoreTiles.begin(), mShoreTiles.end(), U2DPointLess());
}

VHAIPathArea* VHAIContinent::GetPathAreaAt(const U2DPoint<long>& p) const
{
    if (gContinentManager == nullptr)
        return nullptr;
    // The ids ascend, so where path areas overlap the highest id wins.
    for (size_t i = mPathAreaIDs.size(); i-- > 0;) {
        VHAIPathArea* const area = gContinentManager->GetPathAreaByID(mPathAreaIDs[i]);
        if (area != nullptr && area->Contains(p))
            return area;
    }
    return nullptr;
}
