/*
 * Lays the editor's walls and gates in two stages. Place takes a use of the class's media, queues
 * the request and posts the tool; the later run takes requests from the back of the queue until
 * none is left, builds them through the game's wall code and gives each media use back. A queued
 * request therefore owes one release, paid by the run or by the destructor. A gate run also notes
 * the pieces under it before building, since it has to remove them afterwards.
 */
#include "VHSEAPlaceWall.h"

#include <algorithm>

#include "TSCriticalSection.h"
#include "U2DPoint.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHPlayer.h"
#include "VHSEServices.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCGate.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

constexpr long kAllMedia = 127;

VHPlayer* PlayerOf(const long index)
{
    return gWorld != nullptr ? gWorld->GetPlayer(index) : nullptr;
}

// The use is counted even when the player is not found, so the count follows the queued requests
// and not the media really loaded; ReleaseMedia counts down in the same way.
void LoadMedia(const long player, const long technology, long& uses)
{
    if (VHPlayer* const owner = PlayerOf(player))
        owner->SetUnitClassMedia(VHSETechnologyClass(technology), kAllMedia);
    ++uses;
}

void ReleaseMedia(const long player, const long technology, long& uses)
{
    if (VHPlayer* const owner = PlayerOf(player))
        owner->UnloadUnitClassMedia(VHSETechnologyClass(technology));
    --uses;
}

// The wall pieces standing on the five tiles of a gate centred on a tile, each referenced.
void WallPiecesUnder(const U2DPoint<long>& centre, const long orientation,
                     std::vector<VHComplexUnit*>& pieces)
{
    VHTileList tiles;
    VHGetWallGateTiles(centre, orientation, tiles);
    VHUnitList units;
    VHGetUnitsOn(tiles, units);
    for (VHUnit* const unit : units) {
        VHComplexUnit* const piece = unit->mComplexUnit;
        // mInSet9 picks out the wall pieces. One already in the list is passed over, so a piece
        // holds a single reference here, matching its single Release in RemoveReplacedPieces.
        if (unit->mUnitClass == nullptr || !unit->mUnitClass->mInSet9 || piece == nullptr ||
            std::find(pieces.begin(), pieces.end(), piece) != pieces.end())
            continue;
        piece->Reference();
        pieces.push_back(piece);
    }
}

// A gate replaces the pieces it stands on (all of them when it was built, those it reached when
// it failed on the way): they leave at once, as no tick runs in the paused editor to end their
// removal, else they stayed under the gate and a save wrote them with it.
void RemoveReplacedPieces(const bool built, std::vector<VHComplexUnit*>& pieces)
{
    std::vector<VHPlayer*> owners;
    for (VHComplexUnit* const piece : pieces) {
        VHPlayer* const owner = piece->mPlayer;
        // After a failed build only the pieces whose action is kVHActionRemoved go: if two of five
        // had reached it, those two are killed and three stay. Pieces already queued for deletion
        // are not killed again.
        if (owner != nullptr && !piece->mQueuedForDelete &&
            (built || piece->GetActionID() == kVHActionRemoved)) {
            owner->KillUnit(piece, false);
            if (std::find(owners.begin(), owners.end(), owner) == owners.end())
                owners.push_back(owner);
        }
    }
    // An owner is swept once, after all its pieces have been killed. The references taken in
    // WallPiecesUnder keep the pointers valid until the Release below.
    for (VHPlayer* const owner : owners)
        owner->RemoveKilledUnits();
    for (VHComplexUnit* const piece : pieces)
        piece->Release();
    pieces.clear();
}

} // namespace

long VHSETechnologyClass(const long technology)
{
    const VHTechTreeNode* const node = gTechTree.Get(technology);
    return node != nullptr && node->mData != nullptr ? static_cast<long>(node->mData->mUnitClass)
                                                     : 0;
}

VHSEAPlaceWall::~VHSEAPlaceWall()
{
    for (const VHSEAPlaceWallEntry& entry : mQueue)
        ReleaseMedia(entry.mPlayerIndex, entry.mTechnology, mMediaUses);
}

void VHSEAPlaceWall::Place(const GE2DPoint& from, const GE2DPoint& to, const long playerIndex,
                           const long technology)
{
    LoadMedia(playerIndex, technology, mMediaUses);
    mQueue.push_back({from, to, playerIndex, technology});
    VHSEGame().PostAction(this);
}

void VHSEAPlaceWall::Virtual4()
{
    while (!mQueue.empty()) {
        // Copied, because pop_back destroys the queued element while its values are still needed
        // below.
        const VHSEAPlaceWallEntry entry = mQueue.back();
        mQueue.pop_back();
        VHPlayer* const player = PlayerOf(entry.mPlayerIndex);
        VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
        // The class to build comes from the player's own tech tree. If the player, the node or the
        // class is missing, nothing is laid, yet the media use is still given back.
        const VHTechTreeNode* const node = tree != nullptr ? tree->Get(entry.mTechnology) : nullptr;
        VHUnitClass* const wallClass =
            node != nullptr && node->mData != nullptr
                ? VHGetUnitClass(static_cast<long>(node->mData->mUnitClass))
                : nullptr;
        if (wallClass != nullptr) {
            std::vector<VHComplexUnit*> pieces;
            VHPlanWall(entry.mFrom, entry.mTo, wallClass, player, false, true, pieces);
            // The pieces join the player at once: the paused editor runs no tick.
            player->AddPendingUnits(false, true);
        }
        ReleaseMedia(entry.mPlayerIndex, entry.mTechnology, mMediaUses);
    }
}

VHSEAPlaceGate::~VHSEAPlaceGate()
{
    for (const VHSEAPlaceGateEntry& entry : mQueue)
        ReleaseMedia(entry.mPlayerIndex, entry.mTechnology, mMediaUses);
}

bool VHSEAPlaceGate::Place(const long x, const long y, const long playerIndex,
                           const long technology, const long orientation)
{
    // Without a world or its ghost lock the check is skipped. A null ghost refuses the gate just
    // as an illegal one does, and refusal comes before LoadMedia, so it leaves no use to release.
    if (gWorld != nullptr && gWorld->mGhostLock != nullptr) {
        const TSCriticalSectionLock hold(*gWorld->mGhostLock);
        for (const VHGhostUnit* const ghost : gWorld->mGhostUnits) {
            if (ghost == nullptr || !ghost->mCanPlace)
                return false;
        }
    }
    LoadMedia(playerIndex, technology, mMediaUses);
    mQueue.push_back({x, y, playerIndex, technology, orientation});
    VHSEGame().PostAction(this);
    return true;
}

void VHSEAPlaceGate::Virtual4()
{
    while (!mQueue.empty()) {
        const VHSEAPlaceGateEntry entry = mQueue.back();
        mQueue.pop_back();
        const U2DPoint<long> centre(entry.mTileX, entry.mTileY);
        std::vector<VHComplexUnit*> pieces;
        // Taken before VHBuildGate, so that the list holds what stood there and not what the build
        // puts on the same tiles.
        WallPiecesUnder(centre, entry.mOrientation, pieces);
        const bool built =
            VHBuildGate(centre, entry.mPlayerIndex, entry.mTechnology, entry.mOrientation);
        if (VHPlayer* const player = PlayerOf(entry.mPlayerIndex))
            player->AddPendingUnits(false, true);
        RemoveReplacedPieces(built, pieces);
        ReleaseMedia(entry.mPlayerIndex, entry.mTechnology, mMediaUses);
    }
}
