/*
 * Hands the action's stored text to its target, if it has one.
 */
#include "VHSEAChangeLoadText.h"

VHSELoadTextTarget::~VHSELoadTextTarget() = default;

void VHSEAChangeLoadText::Virtual4()
{
    if (mTarget != nullptr)
        mTarget->SetLoadText(mText);
}
