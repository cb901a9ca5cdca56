// Path-goal modifiers: counted rule objects that replace, for one tile search, the goal's default
// entry test (CanEnter) and step cost (GetCost). The sea modifiers serve every search of a sea
// unit; the bounded family also watches every node its bounded goal tests (CheckNode). The
// six-argument GetCost of the base and the bodies of the two sea costs are overridable functions
// of kind simulation.
#pragma once

#include <cstdint>

#include "UReferenceCounter.h"

class VHAIAStarBoundedPathGoal;
class VHAIAStarPathfindingGoalBase;
class VHComplexUnit;
class VHTile;
struct VHAIAStarNode;

class VHAIPathGoalModifierBase : public UReferenceCounter
{
public:
    VHAIPathGoalModifierBase() = default;
    ~VHAIPathGoalModifierBase() override = default;

    virtual uint64_t GetCost(long fromX, long fromY, long toX, long toY);
    // Through its overridable slot; the default answers the four-argument cost.
    virtual uint64_t GetCost(long fromX, long fromY, long toX, long toY, long prevX, long prevY);
    virtual bool CanEnter(VHTile* tile, long x, long y, bool final);

    static uint64_t GetCostBody(VHAIPathGoalModifierBase* modifier, long fromX, long fromY,
                                long toX, long toY, long prevX, long prevY);
    // The sea tile rule for the unit of the goal half, or of the bounded goal when it is null.
    static bool IsPassable(VHAIAStarPathfindingGoalBase* goal, VHAIAStarBoundedPathGoal* bounded,
                           VHTile* tile, long x, long y, bool final);
    // Step 4 of the sea tile rule: the tile value against the mover's water state.
    static bool WaterStateAllows(const VHComplexUnit* mover, int8_t value);

    VHAIAStarPathfindingGoalBase* mGoalBase = nullptr;
};

class VHAIPathGoalModifierSea : public VHAIPathGoalModifierBase
{
public:
    uint64_t GetCost(long fromX, long fromY, long toX, long toY, long prevX, long prevY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;

    static uint64_t GetCostBody(VHAIPathGoalModifierSea* modifier, long fromX, long fromY, long toX,
                                long toY, long prevX, long prevY);
    using VHAIPathGoalModifierBase::GetCost;
};

class VHAIBoundedPathGoalModifierBase : public VHAIPathGoalModifierBase
{
public:
    explicit VHAIBoundedPathGoalModifierBase(VHAIAStarBoundedPathGoal* goal = nullptr);

    // Watches a node the goal tested; the answer is not used by the goal.
    virtual bool CheckNode(VHAIAStarNode* node);
    void SetGoal(VHAIAStarBoundedPathGoal* goal);

    VHAIAStarBoundedPathGoal* mBoundedGoal = nullptr;
};

class VHAIBPGModifierSea : public VHAIBoundedPathGoalModifierBase
{
public:
    using VHAIBoundedPathGoalModifierBase::VHAIBoundedPathGoalModifierBase;
    uint64_t GetCost(long fromX, long fromY, long toX, long toY, long prevX, long prevY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;

    static uint64_t GetCostBody(VHAIBPGModifierSea* modifier, long fromX, long fromY, long toX,
                                long toY, long prevX, long prevY);
    using VHAIPathGoalModifierBase::GetCost;
};

// Path lengths that ignore walls: wall units never block, every other rule stays.
class VHAIBPGModifierWallsDoNotBlock : public VHAIBoundedPathGoalModifierBase
{
public:
    uint64_t GetCost(long fromX, long fromY, long toX, long toY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;
    using VHAIPathGoalModifierBase::GetCost;
};

// Whether an attacker can get within its range of a target: the goal moves to the first node in
// range.
class VHAIBPGModifierEnemyIsAttackableByUnit : public VHAIBoundedPathGoalModifierBase
{
public:
    VHAIBPGModifierEnemyIsAttackableByUnit(VHComplexUnit* attacker, VHComplexUnit* target);
    ~VHAIBPGModifierEnemyIsAttackableByUnit() override;

    uint64_t GetCost(long fromX, long fromY, long toX, long toY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;
    bool CheckNode(VHAIAStarNode* node) override;
    using VHAIPathGoalModifierBase::GetCost;

    VHComplexUnit* mAttacker; // counted
    VHComplexUnit* mTarget;   // counted
    float mRangeSquared;
};

// The computer player's wall lines: shallow water is not tested for terrain and resources
// (trees) never block.
class VHAIGPGModifierComputerPlayerWallPather : public VHAIBoundedPathGoalModifierBase
{
public:
    uint64_t GetCost(long fromX, long fromY, long toX, long toY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;
    using VHAIPathGoalModifierBase::GetCost;
};
