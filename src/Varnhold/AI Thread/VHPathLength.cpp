#include "VHPathLength.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHWorld.h"

long VHGetPathLengthTo(VHComplexUnit* unit, U2DPoint<long>& tile, unsigned long limit, bool)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (unit == nullptr || map == nullptr || map->GetTileAtLocation(tile) == nullptr)
        return kVHNoPathLength;
    const long dx = tile.mX > unit->mTileX ? tile.mX - static_cast<long>(unit->mTileX)
                                           : static_cast<long>(unit->mTileX) - tile.mX;
    const long dy = tile.mY > unit->mTileY ? tile.mY - static_cast<long>(unit->mTileY)
                                           : static_cast<long>(unit->mTileY) - tile.mY;
    const long length = dx > dy ? dx : dy;
    if (static_cast<unsigned long>(length) > limit * kVHPathLengthTilesPerLimit)
        return kVHNoPathLength;
    return length;
}
