// The events of the effect editor: its type box and the shown family's kind box, and the
// area-or-object option pairs of the flare and camera kinds, which fill a scenario combo box
// with the areas or the objects.
#pragma once

#include <cstdint>

#include "UIEvent.h"
#include "UWideString.h"

class UITextLabel;
class VHSETSEScenarioComboBox;

// The type box: the effect editor's ChangeEffectType.
class VHSEEChangeEffectType : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The kind box of the shown family: the effect editor's ChangeEffectAction.
class VHSEEChangeEffectAction : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// Fills the box with the areas (the label reads "Area", the box's list kind 4) or the objects
// ("Object", list kind 3), row i being area or object i, and selects row 0 without the box's
// selection event (the event stays bound).
void FillAreaObjectComboBox(UITextLabel* label, VHSETSEScenarioComboBox* box, bool areas);

// Fills the box with the objects (list kind 3), quietly, choosing none.
void FillObjectComboBox(VHSETSEScenarioComboBox* box);

// An option pair's click: the effect controls' prompt and box filled by FillAreaObjectComboBox,
// with the areas when the option that fired is the pair's first. "Use" and "Move" fill 2413 and
// 2462 on 2440's click; "Face" fills 2414 and 2463 on 2442's.
class VHSEEAreaObjectOption : public UIEvent
{
public:
    VHSEEAreaObjectOption(unsigned long labelID, unsigned long boxID, unsigned long areaOptionID)
        : mLabelID(labelID), mBoxID(boxID), mAreaOptionID(areaOptionID)
    {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    const unsigned long mLabelID;
    const unsigned long mBoxID;
    const unsigned long mAreaOptionID;
};
class VHSEEUseAreaObject : public VHSEEAreaObjectOption
{
public:
    VHSEEUseAreaObject() : VHSEEAreaObjectOption(2413, 2462, 2440) {}
};
class VHSEEMoveAreaObject : public VHSEEAreaObjectOption
{
public:
    VHSEEMoveAreaObject() : VHSEEAreaObjectOption(2413, 2462, 2440) {}
};
class VHSEEFaceAreaObject : public VHSEEAreaObjectOption
{
public:
    VHSEEFaceAreaObject() : VHSEEAreaObjectOption(2414, 2463, 2442) {}
};

// The "Clear" and "Add Line" options of the change-text kind: "Clear" hides the line box (2435)
// and its caption (2413), "Add Line" shows them.
class VHSEEClearAddLine : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

// The dialogue's camera scroll slider (2470): its label (2418) reads "Off" at 0, "Snap" at 1 and
// the speed 1 to 10 above.
class VHSETSETMSDCameraScrollChange : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
// The label's text for the slider's position.
UWideString VHSETSCameraScrollText(uint64_t position);

class UIComboBox;
// The place of a game effect: the prompt (2413) reads "Area" or "Object" and the box (2457)
// lists the areas or the objects, none chosen.
void FillPlaceComboBox(bool areas, UITextLabel* label, UIComboBox* box);
// The place options 2440 ("Use Area") and 2441 of the calamity and graphic-effect kinds: the
// place box refilled, its first entry chosen.
class VHSEEPlace : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
