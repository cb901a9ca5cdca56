// Looks carried out: a player's units of a class drawn with another class's graphic, button art
// and scale during the look's epochs. Looks are applied with the traits (current epoch), at each
// epoch the player researches, and when a scenario effect sets a class's button or model. A look
// whose epochs no longer apply is not undone: the class keeps what it shows until another look
// applies or the game sets the class's model.
#pragma once

#include "VHModCivilizations.h"

class VHGraphicObject;

// The first look of the player's traits (in declaration order) that applies to the class in the
// epoch (a stable id), or none.
const VHModLook* VHModFindPlayerLook(long number, long unitClass, long epoch);
// The graphic the class is drawn with in the epoch, or none (logged when found).
VHGraphicObject* VHModGetPlayerLook(VHPlayer* player, long unitClass, long epoch);
void VHModApplyLooks(VHPlayer* player, const VHModPlayerCivilization& record, long epoch);
void VHModApplyEpochLooks(VHPlayer* player, long epoch);
// Shows the look class's button art on the player's technology that makes the class.
void VHModSetLookButton(VHPlayer* player, long unitClass, long lookClass);
// The scale that goes with the graphic the player's class shows now: the look class's when it is
// a look, the class's own when the class shows its own graphic again.
void VHModSetLookScale(VHPlayer* player, long unitClass);
// The look class whose graphic the player's class shows as `graphic`, or -1.
long VHModLookClassOf(long number, long unitClass, const VHGraphicObject* graphic);
// After a scenario effect set the button of a technology: the look of the class it makes.
void VHModApplyLookButton(VHPlayer* player, long technology);
