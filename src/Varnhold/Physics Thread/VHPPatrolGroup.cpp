/*
 * Builds, orders and walks a patrol route made of marker units. Each new marker comes from
 * MakeMarker with a reference that the list then owns, and every way out of the list has to give
 * that reference back and cut the marker's pointer to the route. Walking the route rests on
 * IndexOf, which also accepts units that are not on it. Loading takes two steps: Load keeps only
 * unit ids, and RepairPointers turns them into markers once the world can find its units.
 */
#include "VHPPatrolGroup.h"

#include <algorithm>

#include "FSFile.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

int64_t VHPPatrolGroup::sPatrolGroupID = 0;

namespace {

// The squared distance in tiles from the unit's tile to a tile.
int64_t TileDistanceSquared(const VHComplexUnit* unit, long x, long y)
{
    // Left squared, since the callers only compare distances and the order is the same without the
    // root.
    const int64_t dx = unit->mTileX - x;
    const int64_t dy = unit->mTileY - y;
    return dx * dx + dy * dy;
}

long TileOf(float coordinate)
{
    // The cast drops the fraction toward zero, so -0.5 gives tile 0; AddPoint has to rule out
    // negative coordinates itself.
    return static_cast<long>(coordinate);
}

bool OnTile(const VHComplexUnit* unit, long x, long y)
{
    return unit != nullptr && unit->mTileX == x && unit->mTileY == y;
}

} // namespace

VHPPatrolGroup::VHPPatrolGroup() : mID(sPatrolGroupID++) {}

VHPPatrolGroup::~VHPPatrolGroup()
{
    for (VHComplexUnit* const marker : mPoints) {
        // The link is cut before the kill, so that the marker no longer leads to a route being
        // destroyed. The reference is released last because the marker is used until then.
        if (marker->mPatrolGroup == this)
            marker->mPatrolGroup = nullptr;
        if (marker->mPlayer != nullptr)
            marker->mPlayer->KillUnit(marker, false);
        marker->Release();
    }
    mPoints.clear();
}

VHComplexUnit* VHPPatrolGroup::MakeMarker(float x, float y, unsigned long owner)
{
    VHUnitClass* const markerClass = VHGetUnitClass(kVHUnitTypePathMarker);
    if (markerClass == nullptr)
        return nullptr;
    VHUnit* const unit = markerClass->CreateUnit(TileOf(x), TileOf(y), owner, true, nullptr);
    VHComplexUnit* const marker = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    if (marker == nullptr)
        return nullptr;
    // This is the reference the list holds. A caller that did not insert the marker would have to
    // release it.
    marker->Reference();
    marker->mPatrolGroup = this;
    return marker;
}

void VHPPatrolGroup::InsertAfter(VHComplexUnit* marker, VHComplexUnit* after)
{
    if (marker == nullptr)
        return;
    if (after == nullptr || mPoints.empty()) {
        mPoints.push_back(marker);
        return;
    }
    // For an `after` that is not on the route, IndexOf gives the nearest point, and the marker
    // goes behind that one. With points A, B, C and `after` equal to A, the new marker lands at
    // index 1.
    const long index = IndexOf(after);
    mPoints.insert(mPoints.begin() + index + 1, marker);
}

void VHPPatrolGroup::AddPoint(const GE2DPoint& point, unsigned long owner)
{
    // Without the sign tests a point at -0.5 would be cut to tile 0 and could close a route that
    // starts there.
    if (!mPoints.empty() && point.x >= 0.0f && point.y >= 0.0f &&
        OnTile(mPoints.front(), TileOf(point.x), TileOf(point.y))) {
        mClosed = true;
        return;
    }
    InsertAfter(MakeMarker(point.x, point.y, owner), nullptr);
}

void VHPPatrolGroup::AppendPatrolPoint(const GE3DPoint& point, unsigned long owner)
{
    InsertAfter(MakeMarker(point.x, point.y, owner), nullptr);
}

void VHPPatrolGroup::InsertPatrolPoint(const GE3DPoint& point, unsigned long owner,
                                       VHComplexUnit* after)
{
    InsertAfter(MakeMarker(point.x, point.y, owner), after);
}

void VHPPatrolGroup::InsertPatrolPointAt(const GE2DPoint& point, unsigned long owner,
                                         VHComplexUnit* after)
{
    InsertAfter(MakeMarker(point.x, point.y, owner), after);
}

void VHPPatrolGroup::Forget(VHComplexUnit* marker)
{
    if (marker->mPatrolGroup == this)
        marker->mPatrolGroup = nullptr;
    // The marker may be gone after this, so callers must read what they need from it beforehand.
    marker->Release();
}

// Works in three passes: sort out the old markers, make the missing ones, then put the list in the
// order of the tiles. With tiles A, B, C and markers on C and D, D is killed, C is kept, A and B
// are made, and the list ends as A, B, C. An empty list of tiles kills every marker but leaves the
// route itself in place.
void VHPPatrolGroup::SetPatrolPoints(const std::vector<U2DPoint<long>>& tiles, unsigned long owner)
{
    const auto listed = [&tiles](const VHComplexUnit* marker) {
        for (const U2DPoint<long>& tile : tiles) {
            if (OnTile(marker, tile.mX, tile.mY))
                return true;
        }
        return false;
    };
    std::vector<VHComplexUnit*> kept;
    for (VHComplexUnit* const marker : mPoints) {
        if (listed(marker)) {
            kept.push_back(marker);
            continue;
        }
        // Detached before it is killed, for the same reason as in the destructor. Kept markers are
        // moved over with the reference they already have.
        marker->mPatrolGroup = nullptr;
        marker->Kill(true, false, false);
        if (marker->mPlayer != nullptr)
            marker->mPlayer->KillUnit(marker, false);
        marker->Release();
    }
    mPoints = kept;
    // Tiles without a marker get one; a marker made for a tile outside the map stands elsewhere
    // and is kept with its tile.
    std::vector<std::pair<U2DPoint<long>, VHComplexUnit*>> made;
    for (const U2DPoint<long>& tile : tiles) {
        // Markers made earlier in this loop are in the list too, so a tile given twice finds the
        // first one and gets no second marker.
        const bool occupied =
            std::any_of(mPoints.begin(), mPoints.end(), [&tile](const VHComplexUnit* marker) {
                return OnTile(marker, tile.mX, tile.mY);
            });
        if (occupied)
            continue;
        VHComplexUnit* const marker =
            MakeMarker(static_cast<float>(tile.mX), static_cast<float>(tile.mY), owner);
        if (marker != nullptr) {
            mPoints.push_back(marker);
            made.emplace_back(tile, marker);
        }
    }
    // The list in the order of the tiles, each entry the marker on (or made for) that tile.
    std::vector<VHComplexUnit*> ordered;
    for (const U2DPoint<long>& tile : tiles) {
        VHComplexUnit* found = nullptr;
        // Markers made for a tile are looked up by the requested tile, as their own position may
        // differ from it. Only if there is none does the marker's position decide.
        for (const auto& [madeTile, marker] : made) {
            if (madeTile == tile)
                found = marker;
        }
        for (VHComplexUnit* const marker : mPoints) {
            if (found == nullptr && OnTile(marker, tile.mX, tile.mY))
                found = marker;
        }
        // A marker enters once, at its first tile, even if several tiles lead to it.
        if (found != nullptr && std::find(ordered.begin(), ordered.end(), found) == ordered.end())
            ordered.push_back(found);
    }
    // Markers that no tile claimed go to the end. Leaving them out would lose the list's reference
    // to them.
    for (VHComplexUnit* const marker : mPoints) {
        if (std::find(ordered.begin(), ordered.end(), marker) == ordered.end())
            ordered.push_back(marker);
    }
    mPoints = ordered;
    mClosed = true;
}

void VHPPatrolGroup::RemoveUnit(VHComplexUnit* unit)
{
    const auto found = std::find(mPoints.begin(), mPoints.end(), unit);
    if (found == mPoints.end())
        return;
    mPoints.erase(found);
    // Read before Forget, whose release may delete the unit.
    VHPlayer* const player = unit->mPlayer;
    Forget(unit);
    // The player's reference may be the last: nothing of this route is touched after it.
    if (mPoints.empty() && player != nullptr)
        player->RemovePatrolGroup(this);
}

long VHPPatrolGroup::IndexOf(VHComplexUnit* unit) const
{
    if (mPoints.empty() || unit == nullptr)
        return 0;
    // Membership is tested for the whole list first. A distance search alone could answer with
    // another marker on the same tile.
    for (size_t i = 0; i < mPoints.size(); ++i) {
        if (mPoints[i] == unit)
            return static_cast<long>(i);
    }
    long nearest = 0;
    int64_t best = 0;
    for (size_t i = 0; i < mPoints.size(); ++i) {
        const int64_t distance = TileDistanceSquared(unit, static_cast<long>(mPoints[i]->mTileX),
                                                     static_cast<long>(mPoints[i]->mTileY));
        // The strict comparison keeps the earlier of two equally near points; the test for i == 0
        // gives `best` its first real value.
        if (i == 0 || distance < best) {
            best = distance;
            nearest = static_cast<long>(i);
        }
    }
    return nearest;
}

VHComplexUnit* VHPPatrolGroup::GetNearest(long x, long y) const
{
    VHComplexUnit* nearest = nullptr;
    int64_t best = 0;
    for (VHComplexUnit* const point : mPoints) {
        const int64_t distance = TileDistanceSquared(point, x, y);
        if (nearest == nullptr || distance < best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

VHComplexUnit* VHPPatrolGroup::GetNext(VHComplexUnit* point) const
{
    if (mPoints.empty())
        return nullptr;
    if (point == nullptr)
        return mPoints.front();
    // For a unit that is not on the route this is the nearest point's index, so the unit is sent
    // to the point after the nearest one.
    const size_t index = static_cast<size_t>(IndexOf(point));
    if (index + 1 < mPoints.size())
        return mPoints[index + 1];
    // A route with a single point leads back to that point even when it is open; otherwise the end
    // of an open route gives null.
    return mClosed || mPoints.size() == 1 ? mPoints.front() : nullptr;
}

VHComplexUnit* VHPPatrolGroup::GetPrevious(VHComplexUnit* point) const
{
    if (mPoints.empty())
        return nullptr;
    if (point == nullptr)
        return mPoints.front();
    const long index = IndexOf(point);
    if (index > 0)
        return mPoints[static_cast<size_t>(index - 1)];
    // Reached only at index 0. Unlike GetNext, an open route with a single point gives null here.
    return mClosed ? mPoints.back() : nullptr;
}

bool VHPPatrolGroup::Select(VHPlayer* player, bool select)
{
    bool answer = false;
    if (player == nullptr)
        return answer;
    for (VHComplexUnit* const point : mPoints) {
        answer = player->TrySelectUnit(point, select);
        if (!answer)
            break;
    }
    return answer;
}

ESResult VHPPatrolGroup::Save(unsigned long, unsigned long, FSFile& file) const
{
    // The id and the count are stored as 32 bits, whatever their width in memory.
    const unsigned int id = static_cast<unsigned int>(mID);
    ESResult result = file.Write(id);
    const unsigned int count = static_cast<unsigned int>(mPoints.size());
    if (result == keseOK)
        result = file.Write(count);
    for (size_t i = 0; i < mPoints.size() && result == keseOK; ++i) {
        const unsigned int unitID = static_cast<unsigned int>(mPoints[i]->mUnitID);
        result = file.Write(unitID);
    }
    if (result == keseOK)
        result = file.Write(mClosed);
    return result;
}

ESResult VHPPatrolGroup::Load(unsigned long, unsigned long, FSFile& file)
{
    unsigned int id = 0;
    unsigned int count = 0;
    ESResult result = file.Read(id);
    if (result == keseOK)
        result = file.Read(count);
    std::vector<uint32_t> ids;
    // A count beyond the file's bytes ends at the first short read; nothing is kept then.
    for (unsigned int i = 0; i < count && result == keseOK; ++i) {
        unsigned int unitID = 0;
        result = file.Read(unitID);
        // The list grows with each read instead of being sized from the count, so a damaged count
        // cannot ask for a huge allocation up front.
        ids.push_back(unitID);
    }
    bool closed = false;
    if (result == keseOK)
        result = file.Read(closed);
    if (result != keseOK)
        return result;
    mID = static_cast<int32_t>(id);
    // A group made after the load takes an id no loaded group has.
    if (sPatrolGroupID <= mID)
        sPatrolGroupID = mID + 1;
    mLoadedIDs = std::move(ids);
    mClosed = closed;
    return keseOK;
}

ESResult VHPPatrolGroup::RepairPointers(unsigned long, unsigned long)
{
    // The ids are moved out first, so a second call finds none and adds no marker twice.
    std::vector<uint32_t> ids = std::move(mLoadedIDs);
    mLoadedIDs.clear();
    for (const uint32_t id : ids) {
        RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(id) : nullptr;
        VHUnit* const unit = dynamic_cast<VHUnit*>(found);
        VHComplexUnit* const marker = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        // The id must name the complex unit itself, not a unit that merely refers to one.
        if (marker == nullptr || marker != unit)
            return keseNotFound;
        marker->Reference();
        marker->mPatrolGroup = this;
        mPoints.push_back(marker);
    }
    return keseOK;
}
