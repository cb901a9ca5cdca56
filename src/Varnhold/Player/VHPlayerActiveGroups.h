// A player's active groups in a saved game: every group that one of the player's three lists
// (active, pending, finished) holds, saved once each, and the lists as positions in that table,
// so that a loaded player holds the same groups in the same orders as the saved one.
#pragma once

#include "ESResult.h"

class FSFile;
class VHPlayer;

ESResult VHSavePlayerActiveGroups(const VHPlayer& player, unsigned long major, unsigned long minor,
                                  FSFile& file);
// The groups read replace the player's only when the whole block was read; a damaged or cut
// block is refused (keseBadData or the read's error) and leaves the player's lists as they were.
ESResult VHLoadPlayerActiveGroups(VHPlayer& player, unsigned long major, unsigned long minor,
                                  FSFile& file);
// Clears every active, pending and finished group and empties the three lists, each list
// releasing its references.
void VHReleasePlayerActiveGroups(VHPlayer& player);
// The loaded groups' members, their links and goals, once every unit is loaded.
void VHRepairPlayerActiveGroups(VHPlayer& player, unsigned long major, unsigned long minor);
