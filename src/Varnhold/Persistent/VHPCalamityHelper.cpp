#include "VHPCalamityHelper.h"

#include "FSFile.h"

ESResult VHPCalamityHelper::Load(unsigned long, unsigned long, FSFile& file)
{
    int calamities = 0;
    unsigned int helpers = 0;
    ESResult result = file.Read(calamities);
    if (result == keseOK && calamities > 0)
        return keseBadData;
    if (result == keseOK)
        result = file.Read(helpers);
    if (result == keseOK && helpers != 0)
        return keseBadData;
    return result;
}

ESResult VHPCalamityHelper::Save(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = file.Write(0);
    if (result == keseOK)
        result = file.Write(0u);
    return result;
}
