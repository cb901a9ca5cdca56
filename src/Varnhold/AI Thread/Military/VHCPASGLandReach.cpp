/*
 * Answers whether a unit or a tile can be walked up to, by marking sub-sectors once and then
 * looking the marks up. Reaches hands a unit's tile to ReachesTile, which calls Flood before it
 * reads a mark; IsOpen is the one rule for both the flood's spread and the closed target's
 * exception. The marks are mutable members filled from const methods and are never renewed, so an
 * object answers for the moment of its first question and a later scan needs a new one.
 */
#include "VHCPASGLandReach.h"

#include "VHAIArea.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"

// The subgroup is held by reference and must outlive this object. Top is the larger y: top 40 and
// bottom 20 become 56 and 4.
VHCPASGLandReach::VHCPASGLandReach(const VHCPAttackSubGroup& subGroup,
                                   const U2DRectangle<long>& rectangle)
    : mSubGroup(subGroup),
      mBox(rectangle.mTop + kVHCPLandReachMargin, rectangle.mLeft - kVHCPLandReachMargin,
           rectangle.mRight + kVHCPLandReachMargin, rectangle.mBottom - kVHCPLandReachMargin)
{
}

void VHCPASGLandReach::Flood() const
{
    if (mFlooded)
        return;
    // Set before the early return, so a missing analysis is not looked for again.
    mFlooded = true;
    const VHAIContinentManager* const analysis = gContinentManager;
    if (analysis == nullptr || analysis->mPathSubSectors.empty())
        return;
    mReached.assign(analysis->mPathSubSectors.size(), 0);
    std::vector<const VHAIPathSubSector*> open;
    for (const VHCPAttackSubGroupUnit* const member : mSubGroup.mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || unit->mTransport != nullptr)
            continue;
        const VHAIPathSubSector* const start =
            analysis->GetPathSubSectorAt(const_cast<VHComplexUnit*>(unit));
        // Two members on one sub-sector queue it once.
        if (start == nullptr || start->mID >= mReached.size() || mReached[start->mID] != 0)
            continue;
        // A member stands where it stands, whatever the kind.
        mReached[start->mID] = 1;
        open.push_back(start);
    }
    mKnown = !open.empty();
    // Breadth first; the order of the walk changes nothing in the marks it leaves.
    for (size_t next = 0; next < open.size(); ++next) {
        for (const VHAIPathSubSector* const neighbour : open[next]->mNeighbors) {
            if (neighbour == nullptr || neighbour->mID >= mReached.size() ||
                mReached[neighbour->mID] != 0 || !IsOpen(neighbour))
                continue;
            // Marked when queued, not when visited, so no sub-sector enters the list twice.
            mReached[neighbour->mID] = 1;
            open.push_back(neighbour);
        }
    }
}

bool VHCPASGLandReach::IsKnown() const
{
    Flood();
    return mKnown;
}

bool VHCPASGLandReach::IsOpen(const VHAIPathSubSector* sector) const
{
    if (!mBox.Contains(sector->mLocation))
        return false;
    // Walls and gates are settled before the mask is asked, because VHCPASGLand::BuildMoveMask
    // opens both in it.
    switch (sector->mKind) {
    case kVHTileKindBlocked:
    case kVHTileKindWall:
        return false;
    case kVHTileKindGate:
        return mSubGroup.mPlayer != nullptr &&
               sector->IsPassable(static_cast<long>(mSubGroup.mPlayer->mPlayerNumber));
    default:
        return mSubGroup.mMoveMask.MayEnter(sector->mKind);
    }
}

bool VHCPASGLandReach::IsReached(const VHAIPathSubSector* sector) const
{
    return sector->mID < mReached.size() && mReached[sector->mID] != 0;
}

bool VHCPASGLandReach::Reaches(const VHUnit* unit) const
{
    return unit == nullptr || ReachesTile(VHAIUnitTile(unit));
}

bool VHCPASGLandReach::ReachesTile(const U2DPoint<long>& tile) const
{
    Flood();
    if (!mKnown)
        return true;
    const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(tile);
    if (sector == nullptr || IsReached(sector))
        return true;
    // A wall, a gate or a building is fought from beside it; a unit on ground the members may
    // walk is reached only through its own sub-sector.
    if (IsOpen(sector))
        return false;
    for (const VHAIPathSubSector* const neighbour : sector->mNeighbors) {
        if (neighbour != nullptr && IsReached(neighbour))
            return true;
    }
    return false;
}
