#include "VHModSaveBlock.h"

#include "FSFile.h"

ESResult VHModWriteSaveBlock(FSFile& file)
{
    return file.Write(0u);
}

bool VHModTakesSaveLayout(unsigned long minor, FSFile&, UWideString& text)
{
    if (minor < kVHFirstModSaveLayout)
        return true;
    text = UWideString();
    return false;
}

bool VHModHasSavedState()
{
    return false;
}

ESResult VHModReadSavedState(FSFile&)
{
    return keseOK;
}

void VHModKeepSavedState(bool) {}
