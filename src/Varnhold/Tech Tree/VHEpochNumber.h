// The numberings of an epoch: its stable id (its row in dbtechtree), its game index (its place in
// the game's chain, which mods may change), an epoch choice of the game options (the choice count
// itself meaning "Random Epoch") and the number a saved game stores. All read the master tree.
#pragma once

#include <string>

long VHEpochNumber(long stableID);
// VHEpochNumber of every stable id below count, into numbers[0 .. count), in one pass over the
// order table.
void VHEpochNumbers(long count, long* numbers);
long VHEpochStableID(long gameIndex);
long VHEpochFrom(long stableID);
long VHEpochAsOriginal(long gameIndex);
long VHEpochToSaved(long choice, long layoutCount);
long VHEpochFromSaved(long saved, long layoutCount);
std::string VHEpochNameFromLabel(const char* label);
