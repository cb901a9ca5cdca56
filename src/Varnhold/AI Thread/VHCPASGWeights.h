// The route weights of an attack subgroup, copied by the graph route modifiers: [0] resource
// tiles, [1] water, [2] gates, [3] walls, [4] influence, [5] cliffs, [10] space; the others are
// not read by path finding. Every weight is 1.0 by default.
#pragma once

constexpr unsigned long kVHCPASGWeightCount = 15;

struct VHCPASGWeights
{
    float mWeights[kVHCPASGWeightCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                           1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

static_assert(sizeof(VHCPASGWeights) == 60);
