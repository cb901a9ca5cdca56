/*
 * Keeps references to the window and component from posting until delivery, then ends the dialog
 * through that window.
 */
#include "EndDialogEvent.h"

namespace QORAPI {

EndDialogEvent::EndDialogEvent(const int result, Window* const w, Component* const c)
    : mDialogWindow(w), mComponent(c), mResult(result)
{
    mWindow = w;
}

void EndDialogEvent::Deliver()
{
    if (mDialogWindow != nullptr)
        mDialogWindow->EndDialog(mResult, mComponent.get());
}

} // namespace QORAPI
