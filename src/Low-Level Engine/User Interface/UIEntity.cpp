/*
 * Looks up a key code's entity in the global system keyboard, answering null on failure.
 */
#include "UIEntity.h"

#include "ISKeyboard.h"

ISEntity* UIKeyboardEntity(const unsigned long code)
{
    ISEntity* entity = nullptr;
    if (gISKeyboard == nullptr || gISKeyboard->GetEntity(code, entity) != keseOK)
        return nullptr;
    return entity;
}
