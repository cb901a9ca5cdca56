// The player values that scenario conditions read and player effects set: resources, population,
// difficulty, the ten variables, tributes and statistics, by their numbers in the scenario file.
#pragma once

#include <cstdint>

namespace VHSMPlayerValue {

// Values 2 to 6 are the resources, 11 to 20 the variables, 21 to 30 the tributes and 31 up the
// statistics.
enum Value : uint64_t
{
    kAnyResource,
    kAllResources,
    kFirstResource,
    kLastResource = 6,
    kCurrentPopulation,
    kPopulationCap,
    kUnitCount,
    kDifficultyLevel,
    kFirstVariable,
    kFirstTribute = 21,
    kFirstStatistic = 31
};
// The resource of values 2 to 6: stone, gold, wood, food, iron.
constexpr long kValueResources[5] = {4, 5, 3, 2, 6};
// The tribute values 21 to 30 by resource: food, wood, stone, gold, iron (sent, then received).
constexpr long kTributeResources[5] = {2, 3, 4, 5, 6};

} // namespace VHSMPlayerValue
