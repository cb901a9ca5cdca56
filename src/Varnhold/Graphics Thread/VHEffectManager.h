// The effect manager of a game: until the visual effects are part of the program it keeps no
// effects, and its saved form is empty.
#pragma once

#include "FSRestorable.h"
#include "VHWorldManagers.h"

class VHEffectManager : public VHWorldEffectManager, public FSRestorable
{
public:
    ESResult Load(unsigned long, unsigned long, FSFile&) override { return keseOK; }
    ESResult Save(unsigned long, unsigned long, FSFile&) override { return keseOK; }
};
