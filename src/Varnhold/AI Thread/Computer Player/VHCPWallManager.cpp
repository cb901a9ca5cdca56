#include "VHCPWallManager.h"

#include "VHCPBlockIO.h"

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager() = default;

void VHCPWallManager::AddGates(VHComplexUnit*) {}

void VHCPWallManager::BuildWall(const U2DPoint<long>&, const U2DPoint<long>&, long, bool) {}

void VHCPWallManager::Update(unsigned long) {}

void VHCPWallManager::UnitAdded(VHComplexUnit*) {}

void VHCPWallManager::UnitLost(VHComplexUnit*, bool) {}

void VHCPWallManager::UnitsSwapped(const std::vector<VHPUnitSwap>&) {}

ESResult VHCPWallManager::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHCPSaveBlock(*this, major, minor, file);
}

ESResult VHCPWallManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHCPLoadBlock(*this, major, minor, file);
}

void VHCPWallManager::Save(unsigned long, unsigned long, VHCPBlockWriter& out) const
{
    SaveAt(out.Room(kSavedBytes));
}

void VHCPWallManager::Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply)
{
    const unsigned char* const at = in.Bytes(kSavedBytes);
    if (apply && at != nullptr)
        ReadAt(at);
}
