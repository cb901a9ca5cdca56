/*
 * Makes the game's own class registrations by calling the message builders' registration.
 */
#include "VHClassRegistry.h"

#include "VHModJoin.h"

void VHRegisterGameClasses()
{
    VHRegisterMessageClasses();
}
