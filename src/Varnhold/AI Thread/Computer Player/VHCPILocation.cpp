/*
 * Ties a tile to the id and kind of an area and converts between them through the continent
 * manager. Update goes from point to area, with the kind choosing the search, while MoveIntoArea,
 * ResetToArea and IsValid go from the area id to a random point. Both saved forms hold the same
 * five 32-bit values in the same order and take the id from SavedAreaID, which marks an area that
 * is gone. No area pointer is kept between calls.
 */
#include "VHCPILocation.h"

#include "FSFile.h"
#include "VHAIArea.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPBlockIO.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTown.h"
#include "VHWorld.h"

const char* const VHCPILocation::sData = "VHCPILocation-Data";

VHCPILocation& VHCPILocation::Clear()
{
    mPoint = U2DPoint<long>();
    mAreaID = 0;
    mKind = 0;
    mPlayerIndex = 0;
    return *this;
}

void VHCPILocation::SetUnit(const VHUnit* unit)
{
    Clear();
    if (unit != nullptr)
        mPoint = VHAIUnitTile(unit);
}

bool VHCPILocation::IsOnMap() const
{
    const VHMap* const map = VHAIWorldMap();
    return map != nullptr && map->GetTileAtLocation(mPoint) != nullptr;
}

bool VHCPILocation::IsValid()
{
    // A point on the map is accepted without looking at the area. Past this line a known area
    // costs a random draw, so an extra call on an off-map location shifts the simulation's later
    // random numbers.
    if (IsOnMap())
        return true;
    VHAIArea* const area = mAreaID != 0 && gContinentManager != nullptr
                               ? gContinentManager->GetArea(mAreaID)
                               : nullptr;
    if (area == nullptr)
        return false;
    mPoint = area->GetRandomPoint();
    return IsOnMap();
}

bool VHCPILocation::IsAdjacent(const VHCPILocation& other) const
{
    const long dx = mPoint.mX - other.mPoint.mX;
    const long dy = mPoint.mY - other.mPoint.mY;
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

bool VHCPILocation::IsConnected(const VHCPILocation& other) const
{
    const VHAIPathSubSector* const here = GetPathSubSector();
    const VHAIPathSubSector* const there = other.GetPathSubSector();
    // Tested before the comparison below, since two points without a sub-sector would otherwise
    // compare equal as nulls and count as connected.
    if (here == nullptr || there == nullptr)
        return false;
    return here == there || here->HasNeighbor(there);
}

VHAIPathSubSector* VHCPILocation::GetPathSubSector() const
{
    return gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(mPoint) : nullptr;
}

void VHCPILocation::MoveIntoArea()
{
    if (mAreaID == 0 || gContinentManager == nullptr)
        return;
    if (VHAIArea* const area = gContinentManager->GetArea(mAreaID))
        mPoint = area->GetRandomPoint();
}

void VHCPILocation::ResetToArea()
{
    // Without a known area the location stays at (0, 0), with its id and kind unchanged.
    mPoint = U2DPoint<long>();
    MoveIntoArea();
}

namespace {

// The continent under the point, or null.
VHAIArea* ContinentAt(const U2DPoint<long>& point)
{
    // The manager is used unchecked here; Update tests it before its switch.
    const uint16_t id = gContinentManager->GetContinentID(point.mX, point.mY);
    return id != 0 ? gContinentManager->GetContinentByID(id) : nullptr;
}

// The last town of the player in the world slot whose bounds and hull hold the point, or null.
VHAIArea* TownAt(uint64_t slot, const U2DPoint<long>& point)
{
    // The slot can come straight from a saved record, so its range is checked while it is still
    // unsigned, before the cast to long.
    if (gWorld == nullptr || slot >= static_cast<uint64_t>(kRTSWorldPlayerSlots))
        return nullptr;
    const VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
    if (player == nullptr)
        return nullptr;
    // Walked from the back, so where the hulls of two towns both hold the point, the later one in
    // the list wins.
    for (auto town = player->mTowns.rbegin(); town != player->mTowns.rend(); ++town)
        if (*town != nullptr && (*town)->mHull.BoundedContains(point))
            return *town;
    return nullptr;
}

} // namespace

VHCPILocation& VHCPILocation::Update()
{
    // Tiles are addressed on the square grid that holds the map's diamond, so the grid's side
    // bounds both coordinates (compared unsigned: a negative one lies outside).
    const VHMap* const map = VHAIWorldMap();
    const bool onMap = map != nullptr &&
                       static_cast<uint64_t>(mPoint.mX) < static_cast<uint64_t>(map->mGridSize) &&
                       static_cast<uint64_t>(mPoint.mY) < static_cast<uint64_t>(map->mGridSize);
    VHAIArea* found = nullptr;
    if (onMap && gContinentManager != nullptr) {
        switch (mKind) {
        // A bare point over a continent becomes a continent location here, which is why Restore
        // leaves kind 0 alone.
        case 0:
        case kVHAIAreaContinent:
            found = ContinentAt(mPoint);
            if (found != nullptr)
                mKind = kVHAIAreaContinent;
            break;
        case kVHAIAreaChokePoint: found = gContinentManager->GetChokePointAt(mPoint); break;
        case kVHAIAreaForest: found = gContinentManager->GetForestAt(mPoint); break;
        case kVHAIAreaTown:
            // The id is cleared before the search, so a town that is not found leaves id 0 and
            // kind 0. The other searches keep the old id on a miss.
            mAreaID = 0;
            mKind = 0;
            found = TownAt(mPlayerIndex, mPoint);
            if (found == nullptr)
                return *this;
            mKind = kVHAIAreaTown;
            break;
        // Returning here keeps both id and kind; going on with nothing found would turn the army
        // into a bare point, as happens when its point is off the grid.
        case kVHAIAreaArmy:
            // An army is not found by its position.
            return *this;
        case kVHAIAreaHill: found = gContinentManager->GetHillAt(mPoint); break;
        case kVHAIAreaRectangle: found = gContinentManager->GetRectangleAreaAt(mPoint); break;
        // The id becomes that of the continent while the kind stays path area.
        case kVHAIAreaPathArea: found = ContinentAt(mPoint); break;
        default: break;
        }
    }
    if (found != nullptr)
        mAreaID = found->mAreaID;
    else
        mKind = 0;
    return *this;
}

uint64_t VHCPILocation::SavedAreaID() const
{
    // An id that already carries the mark is returned as it is, so saving again changes nothing.
    // Without a manager no area can be looked up and the id goes out unmarked. Example: a town
    // with id 7 that is gone is saved as 0x80000007.
    if (mKind == 0 || mKind == kVHAIAreaArmy || mAreaID == 0 || (mAreaID & kLostAreaMark) != 0 ||
        gContinentManager == nullptr || gContinentManager->GetArea(mAreaID) != nullptr)
        return mAreaID;
    return mAreaID | kLostAreaMark;
}

ESResult VHCPILocation::Load(unsigned long, unsigned long, FSFile& file)
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    // Locals of the saved width receive the values, as the fields themselves are wider; reading
    // directly into a field would ask for another size.
    int x = 0;
    int y = 0;
    unsigned int area = 0;
    int kind = 0;
    unsigned int slot = 0;
    ESResult result = file.Read(x);
    if (result != keseOK)
        return result;
    mPoint.mX = x;
    if ((result = file.Read(y)) != keseOK)
        return result;
    mPoint.mY = y;
    if ((result = file.Read(area)) != keseOK)
        return result;
    mAreaID = area;
    if ((result = file.Read(kind)) != keseOK)
        return result;
    mKind = kind;
    if ((result = file.Read(slot)) != keseOK)
        return result;
    mPlayerIndex = slot;
    return keseOK;
}

ESResult VHCPILocation::Save(unsigned long, unsigned long, FSFile& file) const
{
    if (!file.GetIsOpen())
        return keseNotOpen;
    const int x = static_cast<int>(mPoint.mX);
    const int y = static_cast<int>(mPoint.mY);
    const auto area = static_cast<unsigned int>(SavedAreaID());
    const int kind = static_cast<int>(mKind);
    const auto slot = static_cast<unsigned int>(mPlayerIndex);
    ESResult result = file.Write(x);
    if (result == keseOK)
        result = file.Write(y);
    if (result == keseOK)
        result = file.Write(area);
    if (result == keseOK)
        result = file.Write(kind);
    if (result == keseOK)
        result = file.Write(slot);
    return result;
}

void VHCPILocation::SaveAt(unsigned char* at) const
{
    // The offsets run from 0 to 16 in steps of 4, so the caller must provide kSavedBytes, which is
    // 20. A new field has to change that constant, ReadAt and the file versions too.
    VHCPPutU32At(at, mPoint.mX);
    VHCPPutU32At(at + 4, mPoint.mY);
    VHCPPutU32At(at + 8, static_cast<int64_t>(SavedAreaID()));
    VHCPPutU32At(at + 12, mKind);
    VHCPPutU32At(at + 16, static_cast<int64_t>(mPlayerIndex));
}

void VHCPILocation::ReadAt(const unsigned char* at)
{
    mPoint.mX = VHCPS32At(at);
    mPoint.mY = VHCPS32At(at + 4);
    // Read unsigned, so that a marked id such as 0x80000007 returns as that same value and not
    // sign-extended into the upper 32 bits.
    mAreaID = VHCPU32At(at + 8);
    mKind = VHCPS32At(at + 12);
    mPlayerIndex = VHCPU32At(at + 16);
}

void VHCPILocation::Save(VHCPBlockWriter& out) const
{
    SaveAt(out.Room(kSavedBytes));
}

void VHCPILocation::Read(VHCPBlockReader& in, bool apply)
{
    // The bytes are requested in both passes, whatever apply says; the fields change only in the
    // applying one.
    const unsigned char* const at = in.Bytes(kSavedBytes);
    if (apply && at != nullptr)
        ReadAt(at);
}
