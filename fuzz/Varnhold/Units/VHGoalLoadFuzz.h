// The round trip of the goal-record fuzz targets: a goal of a kind read from any bytes at the
// newest version; a goal that loads saves again, and what it saves loads and saves once more to
// the same bytes (any difference stops the process).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHUnitGoal.h"

namespace VHFuzz {

inline std::vector<unsigned char> SavedGoalBytes(VHUnitGoal& goal)
{
    FSMemoryFile file(64, true, 1);
    if (goal.Save(2, 0, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

inline std::unique_ptr<VHUnitGoal> LoadedGoal(unsigned char kind, const unsigned char* data,
                                              size_t size)
{
    std::unique_ptr<VHUnitGoal> goal(VHUnitGoal::CreateGoal(kind));
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    if (goal == nullptr || goal->Load(2, 0, file) != keseOK)
        return nullptr;
    return goal;
}

inline void GoalRoundTrip(unsigned char kind, const unsigned char* data, size_t size)
{
    std::unique_ptr<VHUnitGoal> goal = LoadedGoal(kind, data, size);
    if (goal == nullptr)
        return;
    const std::vector<unsigned char> first = SavedGoalBytes(*goal);
    std::unique_ptr<VHUnitGoal> again = LoadedGoal(kind, first.data(), first.size());
    if (again == nullptr || SavedGoalBytes(*again) != first)
        std::abort();
}

} // namespace VHFuzz
