// The attack subgroup kinds, least forms: each collects the enemy units inside the scan rectangle
// that some member can attack and asks the path service for a plain route with the subgroup's
// movement mask. Their own state machines, filters and route planners come with their full forms.
#pragma once

#include "VHCPAttackSubGroup.h"

class VHCPASGLeastKind : public VHCPAttackSubGroup
{
public:
    using VHCPAttackSubGroup::VHCPAttackSubGroup;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    // Takes a finished route; waits for its units, gathers them, moves to its task in formation,
    // fights what it scans on the way and holds at the task; without units it gives up.
    void Update(unsigned long now) override;
};

class VHCPASGLand : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
};

class VHCPASGHelicopter : public VHCPASGLand
{
public:
    using VHCPASGLand::VHCPASGLand;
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
