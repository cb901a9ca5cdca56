/*
 * Places a number box and a check box beside the object box and carries their values to and from
 * the effect record, while the choice of the object itself stays with the family.
 */
#include "VHSETSETLogObject.h"

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSMEffect.h"

void VHSETSETLogObject::Show(VHSETSEffectControls* c)
{
    // Only read here: the family places this box in ShowOwn and releases it in HideOwn. It must
    // have its rectangle before this runs, and VirtualC leaves it out of its list.
    const UIControl* const object = c->mScenarioCombos[1];
    const float x = VHSETSERight(object) + 5.0f;
    const float top = object->GetRectangle().top;
    VHSETSELabel(c->mLabels[3], 13008, x, 473, 100, 21);
    c->ShowNumber(c->mDigits[0], 0);
    VHSETSEPlace(c->mDigits[0], x, top, 60);
    const float snapX = VHSETSERight(c->mDigits[0]) + 50.0f;
    VHSETSELabel(c->mLabels[4], 20573, snapX, 473, 100, 21);
    c->mChecks[0]->SetText(UWideString(""), nullptr);
    VHSETSEPlace(c->mChecks[0], snapX, top, 20);
}

void VHSETSETLogObject::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    c->LoadNumber(c->mDigits[0], effect->mAttributeValue);
    VHSETSESetChecked(c->mChecks[0], effect->mUsePercent);
}

void VHSETSETLogObject::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    effect->mAttributeValue = c->StoredNumber(c->mDigits[0]);
    effect->mUsePercent = c->mChecks[0]->GetChecked();
}

void VHSETSETLogObject::VirtualC(VHSETSEffectControls* c)
{
    c->Release({c->mLabels[3], c->mLabels[4], c->mChecks[0], c->mDigits[0]});
}
