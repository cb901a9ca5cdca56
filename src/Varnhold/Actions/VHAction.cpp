/*
 * Passes queued undo and redo requests to the interface, if one exists.
 */
#include "VHAction.h"

#include "VHUserInterface.h"

void VHAUndo::Virtual4()
{
    if (gUserInterface != nullptr)
        gUserInterface->Undo();
}

void VHARedo::Virtual4()
{
    if (gUserInterface != nullptr)
        gUserInterface->Redo();
}
