// The attack subgroup kinds. The least form, which the sea, air and transport kinds still are,
// collects the enemy units inside the scan rectangle and asks the path service for a plain route
// with the subgroup's movement mask. The land kind (and the helicopter kind derived from it) has
// its own routes, filter and state machine (VHCPASGLand.h).
#pragma once

#include "VHCPASGLand.h"
#include "VHCPASGLeastKind.h"

class VHCPASGHelicopter : public VHCPASGLand
{
public:
    using VHCPASGLand::VHCPASGLand;
    // Through the helicopter filter, every unit found a primary target.
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
};

class VHCPASGSea : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
    // The fleets count both lists.
    long GetNumTargets() const override;
};

class VHCPASGSubmarine : public VHCPASGSea
{
public:
    using VHCPASGSea::VHCPASGSea;
};

class VHCPASGAir : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
    // Through the air filter, every unit found a primary target.
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
};

class VHCPASGSeaTransport : public VHCPASGSea
{
public:
    using VHCPASGSea::VHCPASGSea;
};

class VHCPASGAirTransport : public VHCPASGAir
{
public:
    using VHCPASGAir::VHCPASGAir;
};
