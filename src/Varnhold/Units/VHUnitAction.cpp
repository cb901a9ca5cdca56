#include "VHUnitAction.h"

VHUnitScript* VHUnitAction::GetScript(const UString&)
{
    return nullptr;
}
