// Transport ships: they ferry land units between continents, float at height 0, sail naval paths
// and sink when they die; where they meet their passengers, where they unload and which shores
// they reach follow the continents of the map analysis. The kind adds no data to the unit class.
#pragma once

#include <cstdint>

#include "VHUCTransport.h"

class VHUCNavalTransport : public VHUCTransport
{
public:
    VHUCNavalTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}

    void GroundLocation(GE3DPoint& point) override;
    void LocationToTile(const GE3DPoint& point, long& x, long& y) override;
    // The naval path thinning (VHAdjustNavalPath).
    void AdjustPath(VHComplexUnit* unit, std::vector<GE3DPoint>& points, bool flag) override;
    VHUnit* CreateUnit(long x, long y, unsigned long player, bool mediaLoaded,
                       VHUnit* after) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    bool HasArrived(VHComplexUnit* unit, float distance) override;
    // "DyingAnimationFinished": the ship has gone under.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;

    // The transport's own operations.
    // Passengers on the ship's own water meet it as every transport does; passengers elsewhere
    // meet it at the shore toward them.
    void FindRendezvousTiles(const std::vector<VHComplexUnit*>& units, VHComplexUnit* transport,
                             U2DPoint<long>& transportTile, U2DPoint<long>& passengerTile) override;
    // The shore tile toward the wanted tile, the landing tile from there, and the tile where the
    // cargo goes ashore within the unload range.
    void FindUnloadTiles(VHComplexUnit* transport, const U2DPoint<long>& tile,
                         U2DPoint<long>& shore, U2DPoint<long>& landing,
                         U2DPoint<long>& unload) override;
    // A ship always has room: what may board is decided by the cargo rules.
    bool HasRoom(VHComplexUnit*, VHComplexUnit*) override { return true; }
    // Only units on the map whose continent the ship's water reaches.
    bool CanCarry(VHComplexUnit* transport, VHComplexUnit* passenger) override;
    // Only onto a shore the ship's continent touches, never onto terrain 1, 9 or 12.
    bool CanUnloadAt(VHComplexUnit* transport, long x, long y) override;

    // Whether a ship on continent a reaches continent b: the same continent, or a neighbour of a
    // (other than cliffs) that touches b.
    static bool ContinentsConnect(uint16_t a, uint16_t b);
};
