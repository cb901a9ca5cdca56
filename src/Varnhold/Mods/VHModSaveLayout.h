// Save layouts: one running mod's native module may take over the saved games' minor version
// (above the game's own 231) and the number of epochs they store; the game then writes that
// version and reads files of it only when that mod wrote them.
#pragma once

#include <string>

#include "VHMod.h"

class FSFile;

constexpr unsigned long kVHModOwnMinorVersion = 231;
// A minor version above the game's that a file without a block may have while no layout stands.
constexpr unsigned long kVHModLastFreeMinorVersion = 250;

// True when the layout now stands; false with the refusal in `refusal`.
bool VHModRegisterSaveLayout(const std::string& modID, unsigned long version, bool readsNoBlock,
                             unsigned long epochCount, std::string& refusal);
void VHModDropSaveLayout(const std::string& modID);
// The running mod whose layout reads files of that minor version that carry no block, or null.
const VHMod* VHModGetOwnerOfSaveWithNoBlock(unsigned long minor);
long VHModSavedEpochCount(unsigned long minor);
long VHModOwnEpochCount();
// Whether the running mods load a file of that minor version, the file positioned after its game
// data (the text says why not, or is empty for the validation's own message).
bool VHModTakesLayout(unsigned long minor, FSFile& file, std::string& refusal);
