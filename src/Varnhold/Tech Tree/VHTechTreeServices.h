// The database's questions about epochs, answered from the master tech tree: the epoch count, the
// stable id of a game index and the source of a mod's epoch. The game installs one with
// VHDbSetServices at start-up; the rest of the database's services keep their null answers.
#pragma once

#include "VHDbGameServices.h"

class VHTechTreeServices : public VHDbGameServices
{
public:
    long GetEpochCount() override;
    long GetEpochStableID(long epoch) override;
    long GetModEpochSource(long epoch) override;
};
