// Gates: five wall pieces of a straight run replaced by five linked gate parts. The chain runs
// from its head to its tail through the parts 4, 0, 3, 1, 2; parts 4 and 0 are the gate posts,
// 3, 1 and 2 the doors, and the tail (2) carries the openness, the lock and the hit points. The
// gate's script opens it for friendly units that want to pass and keeps it shut against enemies;
// the openness moves by 0.2 per tick while it opens or closes.
#pragma once

#include <vector>

#include "U2DPoint.h"
#include "VHComplexUnit.h"
#include "VHUCBuilding.h"
#include "VHUUTileGeometry.h"

class VHPlayer;

constexpr long kVHGateParts = 5;
constexpr long kVHActionGateOpen = 15000;
constexpr long kVHActionGateOpening = 15002;
constexpr long kVHActionGateClosing = 15003;
constexpr float kVHGateOpeningStep = 0.2f;

class VHUCGate : public VHUCBuilding
{
public:
    VHUCGate(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCBuilding(isComplex, record, model)
    {}

    void GateReplaced(VHUnit* oldGate, VHUnit* newGate) override;
    void GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles, long ring,
                             bool append) override;
    bool IsPartLeftOut(VHComplexUnit* unit) override;
    void ActionChanged(VHComplexUnit* unit) override;
    void UnitCreated(VHComplexUnit* unit) override;
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;

    // Part 4 is the head, 0 the head's next part, 3 and 1 the parts after it, 2 the unit itself;
    // null for a missing link or another index.
    static VHComplexUnit* GetPart(VHComplexUnit* unit, long index);
    static VHComplexUnit* GetFourthPart(VHComplexUnit* unit);
    static VHComplexUnit* GetSecondPart(VHComplexUnit* unit);
    static bool IsSidePart(const VHComplexUnit* unit);
    static bool IsMiddlePart(const VHComplexUnit* unit);
    // Units within opening range of the part: an enemy that the gate must stay shut for, and a
    // unit the gate opens for.
    static bool AreEnemiesNear(VHComplexUnit* unit);
    static bool IsPasserNear(VHComplexUnit* unit);
};

// The tiles of the five parts, each a live wall piece of the type, level (raised corners 0 or 2,
// heights within 0.6): true, the pieces in `walls`. Otherwise `walls` is emptied, except that
// five intact pieces on tiles that are not level stay listed.
bool VHDoesWallGateFit(const U2DPoint<long>& centre, long orientation, long wallType,
                       std::vector<VHUnit*>& walls);
bool VHDoesWallGateFitOnUnit(VHUnit* wall, long orientation, long wallType,
                             std::vector<VHUnit*>& walls);
bool VHAreTilesLevel(const VHTileList& tiles);
// Overridable (simulation): replaces the five wall pieces by the parts of the gate of the tech-tree
// node and links them; refused (false) unless five intact pieces of one wall type lie there.
bool VHBuildGate(const U2DPoint<long>& centre, long playerIndex, long technology, long orientation);
bool VHBuildGateBody(const U2DPoint<long>& centre, long playerIndex, long technology,
                     long orientation);
// The orientation of the first live, highlighted wall piece on the tile.
bool VHFindGateWall(const U2DPoint<long>& tile, long& orientation);
// Marks (green) the middle piece of every place where exactly one or three orientations fit.
void VHHighlightGateWalls(long playerIndex, long wallType);
void VHClearGateHighlights(long playerIndex, long wallType);
