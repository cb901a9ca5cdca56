// Unit replacements carried out in a player's own tech tree: the technology that made the
// replaced class makes the replacing class instead, at its costs, under its name and with its
// button art, from a copy of the technology's data that the player's civilization record owns;
// the replacing class's own technology is made obsolete for the player. Made buttons (one art
// and another button's place and hot key) live for the program's run.
#pragma once

#include <vector>

#include "VHModCivilizations.h"

class VHButtonObject;

// A copy of the base data whose per-producer costs are the source's.
VHModTechnologyCopy VHModCopyTechnologyData(const RTSTechTreeNodeData& base,
                                            const RTSTechTreeNodeData& source);
// The copy now used by the player's technology of `from`; none when no technology of the player
// makes `from`.
VHModTechnologyCopy VHModReplaceTechnology(VHPlayer* player, long from, long to);
// Renames the player's upgrade technologies into `from` (those whose researched event converts
// units into `from` and into no other class) after `to`, each from a copy of its data with the
// name of the text key "<to's name key>_upgrade"; the copies, in the tree's order of ids.
std::vector<VHModTechnologyCopy> VHModRenameUpgrades(VHPlayer* player, long from, long to);
// The key of the string that names an upgrade into a unit: its name's key followed by "_upgrade"
// ("unit_<type>_upgrade" when the name has no key); and the text such a string is given, the
// game's "mod_upgrade_to" text ("Upgrade to %s" without one) filled with the unit's name, in UTF-8
// (an empty name for no name).
std::string VHModUpgradeKey(long nameStringID, long type);
std::string VHModUpgradeText(long nameStringID);
// The button with the look button's art at the base button's position and hot key, made once
// per pair.
VHButtonObject* VHModReplacingButton(VHButtonObject* look, VHButtonObject* base);
// Whether `shown` is the button made of the look button and some base button.
bool VHModIsMadeButton(const VHButtonObject* look, const VHButtonObject* shown);
// Makes the copies of the record's applied replacements again in the player's new tech tree (a
// loaded game's players start from fresh trees).
void VHModRemakeTechnologies(VHPlayer* player, VHModPlayerCivilization& record);
// After an attribute effect (a row of the effect table) ran for the player: each applied
// replacement of the effect's class, or of a class in its unit set whose replacing class is not,
// gets the effect for its replacing class too. Attributes 23, 38 and 39 are not carried over.
void VHModApplyEventAttributeToo(VHPlayer* player, unsigned long effect);
