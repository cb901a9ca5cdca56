// Two kinds of the computer-player family. Set AI Variable (kind 5) sets one behaviour of the
// computer-player behaviour table for the chosen computer players: the behaviours the table
// offers to the editor in box 2456, and up to three values, each on a slider within the row's
// range (columns at x 10, 220 and 405: title, "low:high", slider, value): two integers and a
// float in steps of one over the row's divisor. A column whose range is empty hides. The record
// keeps the behaviour in mAIVariable, the integers in mValue1 and mValue2 and the float in
// mFloatValue. Set Favorite Units (kind 6) names the unit classes the players prefer in the air,
// on land and at sea (boxes 2456 to 2458 of the scenario's selectable classes by domain); the
// record keeps their unit types in mObject, mValue1 and mValue2.
#pragma once

#include <cstdint>
#include <vector>

#include "UIEvent.h"
#include "VHSETSEffectType.h"

class VHSETSETSetAIAttribute : public VHSETSEffectType
{
public:
    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;

    // The columns of the behaviour at that entry of box 2456: shown with their ranges, each
    // slider at its low end, or hidden where the range is empty; all hidden for no entry.
    void ShowAttributeRanges(int64_t entry, VHSETSEffectControls* controls);

    const std::vector<int64_t>& GetBehaviors() const { return mBehaviors; }

private:
    // The behaviour number at an entry of the box, -1 for none.
    int64_t BehaviorAt(int64_t entry) const;

    std::vector<int64_t> mBehaviors;
    // The float as loaded, kept by a store while the designer left its behaviour and its slider
    // as loaded: a value between two steps, or one the slider's range cannot show, stays.
    float mLoadedFloat = 0.0f;
    int64_t mLoadedPosition = -1;
    int64_t mLoadedBehavior = -1;
};

// The selection of box 2456: the new behaviour's columns.
class VHSETSETSAAAttributeChange : public UIEvent
{
public:
    VHSETSETSAAAttributeChange(VHSETSETSetAIAttribute& editor, VHSETSEffectControls& controls)
        : mEditor(editor), mControls(controls)
    {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    VHSETSETSetAIAttribute& mEditor;
    VHSETSEffectControls& mControls;
};

class VHSETSETSetFavoriteUnit : public VHSETSEffectType
{
public:
    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;

    // The unit types of the air, land and sea boxes, in their lines' order.
    const std::vector<int64_t>& GetTypes(size_t domain) const { return mTypes[domain]; }

private:
    std::vector<int64_t> mTypes[3];
};

// The divisor of a behaviour row's float slider: below 2 counts as 1.
float VHSETSFloatDivisor(int64_t scale);
