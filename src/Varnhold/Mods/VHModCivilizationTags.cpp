#include "VHModCivilizationTags.h"

bool VHModUsesCivilizationTags()
{
    return false;
}

void VHModSendCivilizationTags(unsigned char, const std::vector<UWideString>&) {}
