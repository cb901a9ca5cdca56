// The mod scripting's civilization tags: whether the running mods use them, and sending a
// player's tags to the game. No mod script runs in this program yet: no mod uses tags and a send
// does nothing.
#pragma once

#include <vector>

#include "UWideString.h"

bool VHModUsesCivilizationTags();
void VHModSendCivilizationTags(unsigned char player, const std::vector<UWideString>& tags);
