#include "VHCPWallManager.h"

#include "VHCPBlockIO.h"

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager() = default;

void VHCPWallManager::AddGates(VHComplexUnit*) {}

void VHCPWallManager::BuildWall(const U2DPoint<long>&, const U2DPoint<long>&, long, bool) {}

void VHCPWallManager::Update(unsigned long) {}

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
    out.Value(mPlannedGate.mX);
    out.Value(mPlannedGate.mY);
}

void VHCPWallManager::Read(unsigned long, unsigned long, VHCPBlockReader& in, bool apply)
{
    const long x = static_cast<long>(in.Value());
    const long y = static_cast<long>(in.Value());
    if (apply)
        mPlannedGate = U2DPoint<long>(x, y);
}
