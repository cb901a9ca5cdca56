// What scripts ask and change of a player's technologies and units: a player's tech tree node of
// a technology id, whether the player researched it and sees it, hiding and showing it with the
// technologies linked to it, and turning a player's units of one class into another. The changes
// are refused outside the simulation's handlers and in the scenario editor, so that every machine
// of a game makes the same ones in the same turn.
#pragma once

#include <string>

class VHPlayer;
class VHTechTreeNode;

VHTechTreeNode* VHModFindTechnology(VHPlayer* player, long technology);
bool VHModGetTechnologyState(long number, long technology, bool& researched, bool& shown);
bool VHModShowTechnology(long number, long technology, bool show, std::string& refusal);
bool VHModConvertUnits(long number, long from, long to, std::string& refusal);
// Whether the technology makes the class that replaces another for the player while that one is
// made by another technology: such a technology stays hidden.
bool VHModIsReplacingUnitTechnology(long number, long technology);
// A convert-units effect of a player's units of class `from` into `to` that follows the player's
// applied replacements: units go into the class that replaces `to`, and the player's units of the
// class that replaces `from` convert too. The effect's result (0 when either run converted units).
unsigned long VHModConvertEventUnits(VHPlayer* player, long from, long to);
