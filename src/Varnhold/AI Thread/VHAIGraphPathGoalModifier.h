// Graph route modifiers: counted rule objects that replace, for one route search, the graph
// goal's default step cost and entry test. The computer player's and the storms' route planners
// derive from this base.
#pragma once

#include <cstdint>

#include "UReferenceCounter.h"

class VHAIAStarPathGraphGoal;
class VHAIPathSubSector;
struct VHAIAStarGraphNode;

class VHAIGraphPathGoalModifierBase : public UReferenceCounter
{
public:
    ~VHAIGraphPathGoalModifierBase() override = default;

    // The step cost from the node to the next sub-sector; the default is the goal's own.
    virtual uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next);
    // Whether next may be entered from from; the default is the goal's own test.
    virtual bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from);

    // The goal the modifier serves (set by the goal's SetModifier).
    VHAIAStarPathGraphGoal* mGoal = nullptr;
};
