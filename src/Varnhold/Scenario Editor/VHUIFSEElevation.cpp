/*
 * Builds the elevation page and keeps its controls in step with the chosen tool. The hill and
 * cliff sliders occupy the same place and share one level label, so ChooseTool shows at most one
 * of them and rewrites the label from it. The paint surface is given the tool buttons and sliders
 * as pointers, and Update and MouseMove move the shared brush outline with the pointer.
 */
#include "VHUIFSEElevation.h"

#include "UIEvent.h"
#include "UIManager.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHMapView.h"
#include "VHSEPlayerControls.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFSEPaint.h"
#include "VHUIFScenarioEditor.h"

namespace {

constexpr float kToolLeft = 130.0f;
constexpr float kPanelTop = 448.0f;
constexpr float kHeadingLeft = 280.0f;

// The cliff slider's change: the label shows its level.
class VHUIESliderChange : public UIEvent
{
public:
    explicit VHUIESliderChange(UITextLabel* label) : mLabel(label) {}
    ESResult ProcessEvent(UIForm*, UIEntity* entity) override
    {
        // An entity that is not a slider leaves the label as it is.
        if (const auto* const slider = dynamic_cast<const UISlider*>(entity))
            mLabel->SetText(VHSENumber(VHSECliffLabel(*slider)), true);
        return keseOK;
    }

private:
    UITextLabel* const mLabel;
};

} // namespace

// Position 0 gives 40, position 10 gives 0 and position 16 gives -24, the same span as the hill
// slider's. The value is made signed before the multiplication because the result can be negative.
long VHSECliffLabel(const UISlider& slider)
{
    return static_cast<long>(slider.GetCurrentValue()) * -4 + 40;
}

VHUIFSEESElevation::VHUIFSEESElevation(const GERectangle& rectangle, UIForm* form,
                                       const unsigned long formIndex, UITextLabel* label)
    : UISlider(kVHSEHillSliderID, rectangle, 1, form, formIndex, 1), mLabel(label)
{}

// The comparison has to come before the base call, while GetCurrentValue still gives the old
// position. With a maximum of 64, position 30 shows 64 - 30 - 24 = 10. A null label is allowed and
// simply gets no text.
void VHUIFSEESElevation::ChangeRange(const unsigned long value)
{
    if (value != GetCurrentValue() && mLabel != nullptr)
        mLabel->SetText(VHSENumber(static_cast<long>(GetMaximum()) - static_cast<long>(value) - 24),
                        true);
    UISlider::ChangeRange(value);
}

VHUIFSEElevation::VHUIFSEElevation(VHUIFSEBrushGroup* brush, unsigned long& order,
                                   VHUIFScenarioEditor* editor)
    : mEditor(editor), mBrush(brush)
{
    // The maker works on the form's slot counter and on mControls, the list from which the
    // destructor deletes the controls.
    VHSEControlMaker make(editor, order, mControls);
    constexpr unsigned long group = kVHSEElevationGroup;
    const unsigned long ids[3] = {kVHSEPaintHillsID, kVHSEPaintCliffsID, kVHSEPaintPathsID};
    for (unsigned long i = 0; i < 3; ++i) {
        mTools[i] =
            make.Add(new UIRadioButton(ids[i], VHSEText(30465 + static_cast<long>(i)), nullptr,
                                       VHSEBox(kToolLeft, kPanelTop + 20.0f * i, 140.0f, 20.0f),
                                       editor, make.NextSlot(), 1, false, i == 0, false),
                     group);
        // The handler takes the id by value, since it runs long after the loop has ended. It also
        // holds this page's pointer, so the buttons must not outlive the page.
        const unsigned long id = ids[i];
        VHSEBindClick(mTools[i], [this, id] { ChooseTool(id); });
    }
    mHeadings[0] =
        make.Label(152, VHSEText(20018), VHSEBox(kHeadingLeft, kPanelTop, 80.0f, 16.0f), group);
    mHeadings[1] = make.Label(153, VHSEText(20019),
                              VHSEBox(kHeadingLeft, kPanelTop + 16.0f, 80.0f, 16.0f), group);
    // The label must exist before the sliders: the hill slider gets its pointer on construction
    // and the cliff slider's event holds it too. The text given here is replaced at the end of the
    // slider setup.
    mLevel = make.Label(kVHSELevelLabelID, UWideString("krtsmMaxElevationLevel"),
                        VHSEBox(297.0f, 548.0f, 40.0f, 16.0f), group);
    mHillSlider = make.Add(new VHUIFSEESElevation(VHSEBox(297.0f, 484.0f, 20.0f, 62.0f), editor,
                                                  make.NextSlot(), mLevel),
                           group);
    // The range is set before the position. Position 40 of 64 is level 0, as is position 10 of the
    // cliff slider.
    mHillSlider->SetRange(0, 64);
    mHillSlider->SetCurrentRangeValue(40);
    mHillSlider->ChangeRange(40);
    mHillSlider->SetBgColor(GEColor{0.2f, 0.2f, 0.2f});
    mCliffSlider =
        make.Slider(kVHSECliffSliderID, VHSEBox(297.0f, 484.0f, 20.0f, 62.0f), 0, 16, group);
    mCliffSlider->SetCurrentRangeValue(10);
    mCliffSlider->ChangeRange(10);
    mCliffSlider->SetBgColor(GEColor{0.2f, 0.2f, 0.2f});
    // The creator's reference is dropped once the slider has been given the event.
    auto* const change = new VHUIESliderChange(mLevel);
    mCliffSlider->SetTriggerEvent(1000, change);
    change->Dereference();
    // Hidden at first because the hill tool is the checked one and both sliders use the same box.
    VHSEShow(mCliffSlider, false);
    mLevel->SetText(VHSENumber(40 - static_cast<long>(mHillSlider->GetCurrentValue())), true);
    // The paint surface is the group's last control: the page's own controls lie over it.
    mPaint = make.Add(new VHUIFSEPaintElevation(
                          brush, VHSEBox(0.0f, 0.0f, kVHSEDesignWidth, kVHSEPanelTop), editor,
                          make.NextSlot(), mTools[0], mTools[1], mHillSlider, mCliffSlider),
                      group);
    mPaint->SetBgOpacity(0.0f);
}

VHUIFSEElevation::~VHUIFSEElevation()
{
    // Detached first, so that the form holds no pointers to deleted controls.
    VHSEDetachControls(mEditor, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

// Any id other than cliffs or paths counts as hills. The paths tool has no level, so both sliders,
// the headings and the label disappear.
void VHUIFSEElevation::ChooseTool(const unsigned long id)
{
    const bool paths = id == kVHSEPaintPathsID;
    const bool cliffs = id == kVHSEPaintCliffsID;
    VHSEShow(mCliffSlider, cliffs);
    VHSEShow(mHillSlider, !paths && !cliffs);
    VHSEShow(mHeadings[0], !paths);
    VHSEShow(mHeadings[1], !paths);
    VHSEShow(mLevel, !paths);
    // Each slider keeps its position while hidden, so the shared label must be refreshed on a
    // switch: from cliffs at position 10 to hills at position 30 it goes from 0 to 10.
    if (cliffs)
        mLevel->SetText(VHSENumber(VHSECliffLabel(*mCliffSlider)), true);
    else if (!paths)
        mLevel->SetText(VHSENumber(40 - static_cast<long>(mHillSlider->GetCurrentValue())), true);
}

void VHUIFSEElevation::Update()
{
    // Looks up the tile again on each pass, even if the pointer rests. While another form is on
    // top, the brush keeps its last state.
    if (VHSEIsTopForm(mEditor))
        MouseMove(VHMapViewServices().GetPointer());
}

void VHUIFSEElevation::MouseMove(const GE2DPoint& point)
{
    const bool inside = VHSEInGameView(point);
    int64_t x = 0;
    int64_t y = 0;
    GE2DPoint world;
    // The tile is searched for only inside the game view; a point that hits no tile turns the
    // brush off just like one outside.
    if (!inside || !mPaint->FindTile(point, x, y, world)) {
        mBrush->SetActive(false);
        return;
    }
    mBrush->SetActive(true);
    // The tile numbers are whole, so the outline runs evenly to both sides: tile 12 with radius 1
    // gives 11 to 13.
    mBrush->SetHighlight(static_cast<float>(x), static_cast<float>(y), false);
}
