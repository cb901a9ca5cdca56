/*
 * Pops the top form before it displays the text, so the pop cannot take away the message just
 * shown; without a UI manager neither happens.
 */
#include "VHABootClientFromCanceledGame.h"

#include <mutex>

#include "UResourceFile.h"
#include "UWideString.h"
#include "VHHeadlessForm.h"
#include "VHUIManager.h"

void VHABootClientFromCanceledGame::Virtual4()
{
    if (gUIManager == nullptr)
        return;
    if (!mFlag) {
        // The lock spans the look and the pop, which keeps the two together.
        const std::lock_guard<std::recursive_mutex> hold(VHFormStackLock());
        if (gUIManager->GetTopForm() != nullptr)
            gUIManager->Pop();
    }
    if (mMessageID == 0)
        return;
    UWideString text;
    if (gResource == nullptr || gResource->GetString(mMessageID, text) != keseOK)
        return;
    gUIManager->DisplayMessage(text, 1, nullptr, nullptr, true);
}
