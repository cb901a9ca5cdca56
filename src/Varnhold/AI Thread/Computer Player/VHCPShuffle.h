// The computer player's shuffle of a list: each element from the second on is exchanged with one
// at an index drawn from the simulation's generator up to its own.
#pragma once

#include <utility>
#include <vector>

#include "VHSimulationHost.h"

template <class T>
void VHCPShuffle(std::vector<T>& list)
{
    VHSimulationHost& simulation = VHSimulation();
    for (size_t i = 1; i < list.size(); ++i) {
        const long j = simulation.GetRandom(0L, static_cast<long>(i));
        std::swap(list[i], list[static_cast<size_t>(j)]);
    }
}
