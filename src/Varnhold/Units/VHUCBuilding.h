// Buildings on land (categories 2 and 19): they stand on their footprint, face their quarter,
// release the aircraft they hold to their rally rows, answer the building triggers of the unit AI,
// erupt as volcanoes and defend themselves when armed. The kind adds no data to the unit class.
#pragma once

#include "VHUUFootprints.h"
#include "VHUnitClass.h"

class VHUCBuilding : public VHUnitClass
{
public:
    VHUCBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // Slots of the base table, in its order.
    void GroundLocation(GE3DPoint& point) override;
    VHUnit* CreateUnitAt(GETransformation& placement, unsigned long player, bool mediaLoaded,
                         VHUnit* after) override;
    // A runway building (unit type 66) is surrounded along its runway; the others as the base.
    void GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles, long ring,
                             bool append) override;
    bool IsBuilding() override { return true; }
    bool IsLandBuilding() override { return true; }
    bool IsPickable() override;
    bool IsSelectable(VHUnit* unit) override;
    long Virtual70() override { return 1; }
    void ActionChanged(VHComplexUnit* unit) override;
    void UnitCreated(VHComplexUnit* unit) override;
    // A building stands in the unit lists of all its footprint tiles and in every building-region
    // cell that its footprint overlaps.
    void AddToRegion(VHUnit* unit) override { VHAddBuildingRegion(unit); }
    void AddToTile(VHUnit* unit) override { VHAddToFootprintTiles(unit); }
    void RemoveFromRegion(VHUnit* unit) override { VHRemoveBuildingRegion(unit); }
    void RemoveFromTile(VHUnit* unit) override { VHRemoveFromFootprintTiles(unit); }
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void Update(VHComplexUnit* unit) override;
    void UpdateEffects(VHComplexUnit* unit) override;

    // The building's own slot: picks the held aircraft to release next into the release slot;
    // true when one was chosen.
    virtual bool SelectUnitToRelease(VHComplexUnit* building);

    // Overridable (simulation): releases the unit of the release slot to the rally orders.
    void ReleaseUnit(VHComplexUnit* building);
    // Overridable (simulation): the update of a building with an attack.
    void UpdateArmed(VHComplexUnit* building);
    // Gives the building an attack-ground goal at a random place near it; false without a volcano.
    bool EruptVolcano(VHComplexUnit* building);
    static long GetFacingQuarter(long x, long y);
    static long GetUnitFacingQuarter(const VHUnit* unit);
    // The nearest living, targetable land building within 19 rings of the target's tile.
    VHUnit* FindNearestTargetBuilding(VHUnit* target);

    // The default bodies of the overridable operations.
    static void BuildingUnitCreatedBody(VHUCBuilding& unitClass, VHComplexUnit* unit);
    static void ReleaseUnitBody(VHUCBuilding& unitClass, VHComplexUnit* building);
    static long BuildingEvaluateConditionBody(VHUCBuilding& unitClass, VHComplexUnit* unit,
                                              unsigned long condition);
    static void BuildingUpdateBody(VHUCBuilding& unitClass, VHComplexUnit* unit);
    static void UpdateArmedBody(VHUCBuilding& unitClass, VHComplexUnit* building);

protected:
    // The building's own answers, for the kinds that start from them.
    void BuildingActionChanged(VHComplexUnit* unit);
    long BuildingCondition(VHComplexUnit* unit, unsigned long condition);
};

// The quarter (0 to 3) that a building at the tile faces: toward the centre of its continent, or
// of the map without continent data. VHGetUnitFacingQuarter: the same for the unit's tile.
long VHGetFacingQuarter(long x, long y);
long VHGetUnitFacingQuarter(const VHUnit* unit);
// The quarter toward the map's centre.
long VHGetMapFacingQuarter(long x, long y, long side);
// The yaw of a facing quarter: 0, pi, -pi/2, pi/2.
float VHGetFacingQuarterYaw(long quarter);
