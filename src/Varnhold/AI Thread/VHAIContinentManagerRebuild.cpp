// The rebuild of the sectors that walls and gates changed. Sector repairs mark nothing yet, so
// nothing is ever pending.
#include "VHAIContinentManager.h"

bool VHAIContinentManager::Rebuild()
{
    return true;
}
