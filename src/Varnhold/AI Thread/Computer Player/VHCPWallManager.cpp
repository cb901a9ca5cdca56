#include "VHCPWallManager.h"

#include "VHCPBlockIO.h"

VHCPWallManager::VHCPWallManager(VHComputerPlayer* player) : mPlayer(player) {}

VHCPWallManager::~VHCPWallManager() = default;

void VHCPWallManager::AddGates(VHComplexUnit*) {}

void VHCPWallManager::BuildWall(const U2DPoint<long>&, const U2DPoint<long>&, long, bool) {}

void VHCPWallManager::Update(unsigned long) {}

void VHCPWallManager::UnitsSwapped(const std::vector<VHPUnitSwap>&) {}

ESResult VHCPWallManager::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHCPBlockWriter out(file);
    out.Value(mPlannedGate.mX);
    out.Value(mPlannedGate.mY);
    return out.mResult;
}

ESResult VHCPWallManager::Load(unsigned long, unsigned long, FSFile& file)
{
    VHCPBlockReader in(file);
    const long x = static_cast<long>(in.Value());
    const long y = static_cast<long>(in.Value());
    if (in.mResult == keseOK)
        mPlannedGate = U2DPoint<long>(x, y);
    return in.mResult;
}
