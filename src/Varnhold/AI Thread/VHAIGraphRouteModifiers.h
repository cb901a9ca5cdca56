// The graph route modifiers of the computer player and of units that avoid enemies: for one route
// search over path sub-sectors they decide which sub-sector may be entered and what a step costs,
// making routes dearer through enemy influence, walls, gates and unwanted terrain. The attack
// subgroups' planners copy the subgroup's weights when they are made; the subgroup's owner and
// its task's target come through the computer-player seam.
#pragma once

#include <cstdint>

#include "VHAIGraphPathGoalModifier.h"
#include "VHCPASGFlags.h"
#include "VHCPASGWeights.h"

class VHCPAttackSubGroup;
class VHPlayer;
struct VHAIAStarGraphNode;

// A value times a weight: unchanged for exactly 1.0; otherwise the product in double precision,
// converted to single precision and rounded to the nearest whole number (halves to even); a
// result outside the signed 32-bit range becomes -2147483648.
int64_t VHAIWeigh(int64_t value, float weight);
// The same rounding of a product already taken.
int64_t VHAIRoundWeighted(double product);
// 10 when the sectors of the node's sub-sector and of next share a sector row or column, else 14.
uint64_t VHAISectorStep(const VHAIAStarGraphNode* node, const VHAIPathSubSector* next);

class VHAIGPGModiferUseInfluenceCostsBase : public VHAIGraphPathGoalModifierBase
{
public:
    VHAIGPGModiferUseInfluenceCostsBase(uint64_t player, uint64_t influencePlayer,
                                        const VHCPASGWeights& weights);
    VHAIGPGModiferUseInfluenceCostsBase(uint64_t player, uint64_t influencePlayer);

    // Enemies: the enemy influence of mPlayer in next's cell plus 1; otherwise the influence of
    // mInfluencePlayer there plus 1 (1 outside the table).
    virtual uint64_t GetInfluenceCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next,
                                      bool enemies);
    // The entry rule of the planners: the kind allowed (a gate by its own test), then a passable
    // link from `from`.
    bool CanEnterCommon(VHAIPathSubSector* next, VHAIPathSubSector* from, bool wallPlanner);
    virtual bool GateLetsThrough(VHAIPathSubSector* gate);

    VHCPASGWeights mWeights;
    uint64_t mPlayer;
    uint64_t mInfluencePlayer;
};

class VHAIGPModifierEnemyAvoidance : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    explicit VHAIGPModifierEnemyAvoidance(uint64_t player);

    // The step, plus 350 where enemies have influence in the 3 x 3 cells around next.
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;
};

class VHAIGPGModifierLandAttackSubGroupRoutePlanner : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    VHAIGPGModifierLandAttackSubGroupRoutePlanner(VHCPAttackSubGroup* subGroup,
                                                  uint16_t startContinent, uint16_t goalContinent,
                                                  bool ignoreContinents,
                                                  const VHCPASGWeights& weights);

    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;
    // 3750 for a wall of the owner or an ally of the owner in the slot, else 750.
    int64_t WallValue(int64_t slot) const;

    VHCPAttackSubGroup* mSubGroup; // not counted
    uint16_t mStartContinent;
    uint16_t mGoalContinent;
    uint8_t mIgnoreContinents;
    uint8_t mCheckWalls;
};

// The sea, helicopter and airplane planners share one cost: the sector step plus the influence
// times weight [4], at least 1.
class VHAIGPGModifierSeaRoutePlanner : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    VHAIGPGModifierSeaRoutePlanner(uint64_t player, VHCPAttackSubGroup* subGroup,
                                   const VHCPASGWeights& weights);
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;

    VHCPAttackSubGroup* mSubGroup; // not counted
};

class VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner
    : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner(VHCPAttackSubGroup* subGroup,
                                                        const VHCPASGWeights& weights);
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;

    VHCPAttackSubGroup* mSubGroup; // not counted
};

class VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner(VHCPAttackSubGroup* subGroup,
                                                      const VHCPASGWeights& weights);
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;

    VHCPAttackSubGroup* mSubGroup; // not counted
};

class VHAIGPGModifierComputerPlayerWallPlanner : public VHAIGPGModiferUseInfluenceCostsBase
{
public:
    VHAIGPGModifierComputerPlayerWallPlanner(uint64_t player, uint64_t influencePlayer);

    // 1 within a sector, else the sector step; influence is not used.
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;
    bool GateLetsThrough(VHAIPathSubSector* gate) override;
    // Whether the gates on the sub-sector's tiles let the player's wall line through.
    virtual bool IsGateOpen(VHAIPathSubSector* subSector, unsigned long player);
};

// The short route check of a land attack subgroup: the land planner's entry test and influence
// cost, with a step cost of its own: 10 along a sector row or column, else 14; doubled into a wall
// sub-sector and once more when a link from the current sub-sector has a wall end whose other end
// is a wall or of a kind that the mask forbids.
class VHAIGPGModifierLandWallAvoider : public VHAIGPGModifierLandAttackSubGroupRoutePlanner
{
public:
    VHAIGPGModifierLandWallAvoider(VHCPAttackSubGroup* subGroup, const VHCPASGWeights& weights,
                                   const VHCPASGFlags& mask);

    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;

    VHCPASGFlags mMask;
};
