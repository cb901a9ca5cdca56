/*
 * Splits a rubber-band selection in two: the rectangle is handled at once, and the waiting message
 * is applied and released when the posted action runs.
 */
#include "VHSEALasso.h"

#include "VHMessage.h"
#include "VHSESelection.h"
#include "VHSEServices.h"

void VHSEALasso::Virtual4()
{
    VHMessage* const message = TakeMessage();
    if (message == nullptr)
        return;
    mSelection.ApplyMessage(*message);
    mSelection.UpdateDisplay();
    message->Dereference();
}

void VHSEALasso::SelectInRectangle(const GERectangle& rectangle, int64_t)
{
    mSelection.SelectInRectangle(rectangle, 0, true, true);
    VHSEGame().PostAction(this);
}
