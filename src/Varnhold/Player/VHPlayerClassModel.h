// A player's class shown with another model: the player's upgrade of the class takes it, and the
// player's units of the class in play change from the old model to it while the class's media are
// loaded (scenario effects that set a model, and mods' looks).
#pragma once

class VHGraphicObject;
class VHPlayer;

void VHChangeClassModel(VHPlayer& player, unsigned long unitType, VHGraphicObject* model);
