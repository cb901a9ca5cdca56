// Transports on land (category 16): they carry units of their own continent, meet passengers
// halfway and put their cargo down only on their own continent.
#pragma once

#include "VHUCTransport.h"

class VHUCLandTransport : public VHUCTransport
{
public:
    VHUCLandTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCTransport(isComplex, record, model)
    {}
    ~VHUCLandTransport() override;

    // Unloads every unit of the cargo at once.
    void BadlyHurt(VHUnit* unit) override;
    // The transport update, then the wheels.
    void Update(VHComplexUnit* unit) override;
    // The meeting tile on the line to the nearest passenger, where both arrive at about the same
    // time.
    void FindRendezvousTiles(const std::vector<VHComplexUnit*>& units, VHComplexUnit* transport,
                             U2DPoint<long>& transportTile, U2DPoint<long>& passengerTile) override;
    bool HasRoom(VHComplexUnit* transport, VHComplexUnit* passenger) override;
    // Also needs both units on the map and on the same continent.
    bool CanCarry(VHComplexUnit* transport, VHComplexUnit* passenger) override;
    // Also needs the tile on the transport's continent.
    bool CanUnloadAt(VHComplexUnit* transport, long x, long y) override;
    bool FindBoardingLocation(VHComplexUnit* passenger, VHComplexUnit* transport,
                              const GE3DPoint& point, GE3DPoint& out) override;
    void UnloadAt(VHComplexUnit* transport, long x, long y) override;
};
