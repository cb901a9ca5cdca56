// The attack subgroup kinds. The least form, which the air kinds still are,
// collects the enemy units inside the scan rectangle and asks the path service for a plain route
// with the subgroup's movement mask. The land kind (and the helicopter kind derived from it) has
// its own routes, filter and state machine (VHCPASGLand.h), and so have the fleets
// and the sea transports (VHCPASGSea.h, VHCPASGSeaTransport.h).
#pragma once

#include "VHCPASGLand.h"
#include "VHCPASGLeastKind.h"
#include "VHCPASGSea.h"
#include "VHCPASGSeaTransport.h"

class VHCPASGHelicopter : public VHCPASGLand
{
public:
    using VHCPASGLand::VHCPASGLand;
    // Through the helicopter filter, every unit found a primary target.
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
};

class VHCPASGAir : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
    // Through the air filter, every unit found a primary target.
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    // Keeps the locations the airplanes can reach from their base; the least form keeps all.
    virtual void FilterReachableLocations(std::vector<VHCPILocation>& locations);
};

class VHCPASGAirTransport : public VHCPASGAir
{
public:
    using VHCPASGAir::VHCPASGAir;
};
