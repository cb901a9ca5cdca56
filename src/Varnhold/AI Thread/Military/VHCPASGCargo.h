// What the sea and air transport subgroups share: counting their members' cargo and capacity,
// the danger ratio of their endangered members, and putting a land subgroup's units down at a
// point (members that cannot unload there are scattered around it). Simulation thread.
#pragma once

#include <vector>

#include <cstdint>

class VHCPASGLand;
class VHCPASGTransport;
class VHCPAttackSubGroup;
class VHComplexUnit;
class VHCPAttackSubGroupUnit;
class VHCPILocation;

long VHCPASGCountCargo(const std::vector<VHCPAttackSubGroupUnit*>& members);
long VHCPASGCargoCapacity(const std::vector<VHCPAttackSubGroupUnit*>& members);
// The endangered members' share, at least `carryingFloor` when they carry anyone; 0 when none
// is in danger or there are no members.
double VHCPASGDangerRatio(const std::vector<VHCPAttackSubGroupUnit*>& members,
                          double carryingFloor);
// Each member (from the last) carrying units that may unload at the point is told to; the others
// (and a point the carriers cannot use, which the land subgroup is told to avoid) go to a random
// tile within `scatter` of it, never below coordinate 0. The goals are player-initiated when
// `initiated` is set.
void VHCPASGUnloadAt(VHCPAttackSubGroup& transport, VHCPASGLand* land,
                     const VHCPILocation& location, long scatter, bool initiated);

// The transports' shared steps over the owning subgroup and its transport part.
// With a land subgroup and members: the load state is entered when some land unit is not aboard.
void VHCPASGStartLoading(VHCPAttackSubGroup& owner, VHCPASGTransport& part, int64_t loadState);
// The members' units that still act go to the land subgroup's boarding; the phase is loading.
void VHCPASGLoadCargo(VHCPAttackSubGroup& owner, VHCPASGTransport& part);
// After a member was removed while loading, each member still acting starts loading again,
// unless the world is cleared or a saved game loads.
void VHCPASGReloadAfterLoss(VHCPAttackSubGroup& owner, VHCPASGTransport& part, bool removed);
// The land subgroup lets this transport go and the part lets the land subgroup go.
void VHCPASGDropLand(VHCPASGTransport& part);
// The conditions both transports answer alike (1002 and 4003 the land subgroup has members,
// 2002 none is held, 3009 nothing to carry or a home task, 4000 all aboard, 4001 and 4004
// never, 4002 unloaded); false in `known` for other codes.
bool VHCPASGTransportCondition(const VHCPAttackSubGroup& owner, const VHCPASGTransport& part,
                               int64_t code, bool& known);
