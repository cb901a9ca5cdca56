// The Elevation tab: three tools (Paint Hills, Paint Cliffs, Paint Cliff Paths), a level slider for
// hills (-24 to 40) and one for cliffs (-6 to 10, shown as four hill levels each), the level label
// and the paint surface over the game view. The brush group of the form sets the brush size.
#pragma once

#include <vector>

#include "UISlider.h"
#include "VHUIFSEMainGroup.h"

class UIControl;
class UIRadioButton;
class UITextLabel;
class VHUIFSEBrushGroup;
class VHUIFSEPaintElevation;
class VHUIFScenarioEditor;

constexpr unsigned long kVHSEPaintHillsID = 150;
constexpr unsigned long kVHSEPaintCliffsID = 151;
constexpr unsigned long kVHSEPaintPathsID = 160;
constexpr unsigned long kVHSELevelLabelID = 159;
constexpr unsigned long kVHSEHillSliderID = 157;
constexpr unsigned long kVHSECliffSliderID = 162;
constexpr unsigned long kVHSEElevationPaintID = 161;

// The hill slider: a new position shows its level (maximum - position - 24) in the label.
class VHUIFSEESElevation : public UISlider
{
public:
    VHUIFSEESElevation(const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                       UITextLabel* label);
    void ChangeRange(unsigned long value) override;

private:
    UITextLabel* const mLabel;
};

class VHUIFSEElevation : public VHUIFSEMainGroup
{
public:
    VHUIFSEElevation(VHUIFSEBrushGroup* brush, unsigned long& order, VHUIFScenarioEditor* editor);
    ~VHUIFSEElevation() override;
    VHUIFSEElevation(const VHUIFSEElevation&) = delete;
    VHUIFSEElevation& operator=(const VHUIFSEElevation&) = delete;

    // The pointer's pass while the editor is the top form.
    void Update() override;
    // Inside the game view the brush outlines the tile under the point; outside it is off.
    void MouseMove(const GE2DPoint& point) override;

    // A tool button's click: the controls of its tool shown, the others hidden.
    void ChooseTool(unsigned long id);

    VHUIFSEPaintElevation* GetPaint() const { return mPaint; }
    UIRadioButton* GetTool(unsigned long index) const { return mTools[index]; }
    UISlider* GetHillSlider() const { return mHillSlider; }
    UISlider* GetCliffSlider() const { return mCliffSlider; }
    UITextLabel* GetLevelLabel() const { return mLevel; }

private:
    VHUIFScenarioEditor* const mEditor;
    VHUIFSEBrushGroup* const mBrush;
    std::vector<UIControl*> mControls;
    UIRadioButton* mTools[3] = {};
    UITextLabel* mHeadings[2] = {};
    UITextLabel* mLevel = nullptr;
    VHUIFSEESElevation* mHillSlider = nullptr;
    UISlider* mCliffSlider = nullptr;
    VHUIFSEPaintElevation* mPaint = nullptr;
};

// The label's number for the cliff slider: 40 - 4 x position.
long VHSECliffLabel(const UISlider& slider);
