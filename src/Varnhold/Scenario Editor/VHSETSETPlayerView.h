// The script camera kind of the player family (kind 1): the chosen players' camera moves to an
// area or an object (options 2440/2441, prompt 2413, box 2462), faces another area or object
// (2442/2443, 2414, 2463), may follow and track (check boxes 2486 and 2485), and takes a zoom
// (slider 2471, "Current" to "UpFarBack") and a scroll speed (slider 2470, "Snap", "Fast" to
// "Slow"). Its controls fill the right half of the panel: the player caption and box move to
// the left column and the editor form's minimap hides while the kind is shown. The record keeps
// the move in mUseSpotArea, mSpotArea and mSpotObject, the facing in mUseArea, mAIArea and
// mAIObject, follow and track in mOptionA and mOptionB, the speed in mValue1 and the zoom in
// mValue2.
#pragma once

#include "VHSETSEffectMiniMap.h"
#include "VHSETSEffectType.h"

class UIESliderChange;
class UITextLabel;

class VHSETSETPlayerView : public VHSETSEffectType
{
public:
    explicit VHSETSETPlayerView(VHSETSEffect& editor) : mMiniMap(editor) {}

    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;

private:
    VHSETSEffectMiniMap mMiniMap;
};

// The slider events of the zoom (position - 51 named by the fixed texts) and of the scroll speed
// (0 "Snap", 1 "Fast", 100 "Slow"), showing the value in the label.
UIESliderChange* VHSETSZoomChange(UITextLabel* label);
UIESliderChange* VHSETSScrollSpeedChange(UITextLabel* label);
