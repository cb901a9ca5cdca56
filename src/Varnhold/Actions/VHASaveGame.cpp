/*
 * Saves under the current time and acts on the result: anything but keseOK returns early, so the
 * form closes only after success.
 */
#include "VHASaveGame.h"

#include "TMTime.h"
#include "VHSaveLoad.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

void VHASaveGame::Virtual4()
{
    const ESResult result = SaveGame(mFileName, TMGetTime(), mFlag, mFolder);
    if (result != keseOK) {
        if (gUIManager != nullptr)
            gUIManager->DisplayMessage(gLoadSaveErrorMessage, 1, nullptr, nullptr, true);
        return;
    }
    if (gUserInterface != nullptr)
        gUserInterface->CloseForm(nullptr);
}
