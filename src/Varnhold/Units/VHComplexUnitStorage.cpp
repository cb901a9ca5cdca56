// What a storage takes: the resource types a unit may deliver to it.
#include "VHComplexUnit.h"

bool VHComplexUnit::CanTake(VHComplexUnit*, unsigned long resourceType) const
{
    return mResourceType == 1 || mResourceType == static_cast<int64_t>(resourceType);
}
