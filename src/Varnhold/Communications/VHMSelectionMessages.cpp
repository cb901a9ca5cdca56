#include "VHMSelectionMessages.h"

#include "VHPlayer.h"

void VHMUnselectAllUnits::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender != nullptr) {
        sender->UnselectAllUnits();
    }
}
