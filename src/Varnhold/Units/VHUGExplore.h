// The explore goal (kind 10): the unit goes to tiles its player has not seen yet. On each
// 11002 "FindUnexploredArea" the goal searches square rings around the unit, five rings further
// out per attempt, for a tile the player does not see and the unit can stand on and reach;
// tiles that proved useless are remembered. When nothing is left in range the unit goes to a
// random point of its continent. The goal never finishes by itself.
#pragma once

#include "U2DSparseArrayPointContainer.h"
#include "VHUnitGoal.h"

class GE3DPoint;

constexpr long kVHActionExplore = 11002;
constexpr unsigned long kVHConditionNoUnexploredAreasLeft = 8009;
constexpr unsigned long kVHConditionSearchingForAreaToExplore = 11003;

class VHUGExplore : public VHUnitGoal
{
public:
    explicit VHUGExplore(bool playerInitiated);
    ~VHUGExplore() override;

    VHUnitGoal* Clone() override;
    void DumpOutOfSynch(std::FILE* file) override;
    int64_t GetOutOfSynchChecksum() override;
    void GetDebugText(UWideString& text) override;
    void GetGoalLocation(GE3DPoint& point) override;
    long GetStartAction() override;
    void Step(VHComplexUnit* unit) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    bool EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    void ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) override {}
    bool Suits(VHUnit* unit) override;

    // True when a destination was chosen; false when the next attempt searches further out.
    bool FindNextTile(VHComplexUnit* unit);
    // The centre of the target tile; z is left as it is.
    void GetTileCenter(GE3DPoint& point) const;
    void AppendDebugLabel(UWideString& text) const;
    bool GetNoUnexploredAreas() const { return mNoUnexploredAreas; }
    bool GetNoNonVisibleAreas() const { return mNoNonVisibleAreas; }

    U2DSparseArrayPointContainer mBadTiles;
    long mTileX;
    long mTileY;
    long mSearchRadius;
    bool mNoUnexploredAreas;
    bool mNoNonVisibleAreas;

    static const char* const sData;

private:
    // Whether the ring tile is a destination worth walking to; useless tiles are remembered.
    bool TryTile(VHComplexUnit* unit, const U2DPoint<long>& origin, const U2DPoint<long>& tile);
    // A random point of the unit's continent (of any continent for flyers).
    void ChooseRandomDestination(VHComplexUnit* unit);
};
