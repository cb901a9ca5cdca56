/*
 * Passes each call straight to the object VHMod() returns and keeps no state here.
 */
#include "VHModSaveBlock.h"

#include "VHModHost.h"

ESResult VHModWriteSaveBlock(FSFile& file)
{
    return VHMod().WriteSaveBlock(file);
}

bool VHModTakesSaveLayout(unsigned long minor, FSFile& file, UWideString& text)
{
    return VHMod().TakesSaveLayout(minor, file, text);
}

bool VHModHasSavedState()
{
    return VHMod().HasSavedState();
}

ESResult VHModReadSavedState(FSFile& file)
{
    // The caller gets keseOK whatever the mods make of the file.
    VHMod().ReadSavedState(file);
    return keseOK;
}

void VHModKeepSavedState(bool loaded)
{
    VHMod().KeepSavedState(loaded);
}
