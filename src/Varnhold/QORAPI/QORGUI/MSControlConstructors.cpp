// Construction and destruction of the dialog container.
#include "Dialog.h"

namespace QORAPI {

Dialog::Dialog()
{
    // Focused from the start, the dialog is a focus root: a child asking for the focus gets it at
    // once instead of the request going to the dialog's parent.
    SetComponentFlags(kComponentWantFocus | kComponentGrabBG | kComponentHasFocus, true);
}

Dialog::~Dialog()
{
    mDlgDefaultButton = nullptr;
}

} // namespace QORAPI
