/*
 * Fits one set of shared controls to each condition kind in turn: a factory builds an editor
 * object for the kind, and that object lays out, fills, reads and hides the controls its operands
 * need. Show has to come before Load, since it fills the lists that Load selects from; Store
 * copies the controls back into the record, and Hide unbinds what Show bound, leaving the controls
 * to the next kind. Apart from players and technologies, a combo choice is stored as its plain
 * line number, so the order of a filled list is part of the stored format. The builders at the end
 * supply the attribute and technology lists.
 */
#include "VHSETSConditionTypes.h"

#include <string>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "USort.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEvents.h"
#include "VHSETSTrigger.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHSMCondition.h"
#include "VHScenarioManager.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// Player box style 222: any human, any computer, all human, all computer, any but the world,
// and the players.
constexpr uint64_t kConditionPlayerStyle = 222;
// The heading starts at 448 and is 20 high, so 467 is the last row it covers; the rows of several
// kinds are laid out from here.
constexpr float kHeadingBottom = 467.0f;

// Placing also makes the control visible, so a layout that puts two groups on one spot has to hide
// one of them after its last placing call.
void Place(UIControl* control, float x, float y, float width, float height = 20.0f)
{
    control->SetRectangle(VHSEBox(x, y, width, height));
    VHSEShow(control, true);
}

void PlaceCombo(UIComboBox* box, float x, float y, float width)
{
    box->Arrange(VHSEBox(x, y, width, 20.0f), 400);
    VHSEShow(box, true);
}

// The first x past the control, taking its right edge as still inside: an edge at 153 gives 154.
// It reads the rectangle as it stands now, so a control has to be placed before its neighbours are
// laid out from it.
float Right(const UIControl* control)
{
    return control->GetRectangle().right + 1.0f;
}

float Bottom(const UIControl* control)
{
    return control->GetRectangle().bottom + 1.0f;
}

void Heading(VHSETSConditionControls* controls, long text)
{
    controls->mLabels[0]->SetText(VHSEText(text), true);
    Place(controls->mLabels[0], 4.0f, 448.0f, 300.0f);
}

void HideAll(std::initializer_list<UIControl*> controls)
{
    for (UIControl* const control : controls)
        VHSEShow(control, false);
}

void SetNumber(UIEditBox* box, uint64_t number)
{
    box->SetText(VHSENumber(static_cast<long>(number)));
}

void FillPlayers(VHSETSUICBPlayer* box)
{
    box->mPlayerStyle = kConditionPlayerStyle;
    box->FillList();
}

// The chosen line into a field; no choice leaves it.
template <typename T>
void StoreChoice(const UIComboBox* box, T& field)
{
    // Together with LoadChoice this preserves a value the box cannot show: in a box of 3 lines a
    // stored 7 selects nothing, VHSETSChosen then gives -1, and the field stays 7.
    const int64_t line = VHSETSChosen(box);
    if (line >= 0)
        field = static_cast<T>(line);
}

// Any record set to a combo box's line without firing its event; a line the box does not hold
// selects nothing.
void LoadChoice(UIComboBox* box, uint64_t line)
{
    // A value above the signed range turns negative in the cast, which VHSETSSelect treats like
    // any other line out of range.
    VHSETSSelect(box, static_cast<int64_t>(line), false);
}

// The controls are shared, so an event left bound would still fire while another kind uses the
// same control.
void Unbind(UIControl* control, std::initializer_list<uint64_t> triggers)
{
    for (const uint64_t trigger : triggers)
        control->SetTriggerEvent(trigger, nullptr);
}

// Kind 0: the fixed condition; nothing to edit, not even its name.
class AlwaysTrue : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Store(VHSMCondition*, VHSETSConditionControls*) override {}
    void Load(VHSMCondition*, VHSETSConditionControls*) override {}
    void Show(VHSETSConditionControls*) override { ShowCommon(false); }
    void Hide(VHSETSConditionControls*) override { ShowCommon(true); }

private:
    // Runs opposite to the other kinds: Show passes false to hide the type box, its label and four
    // controls of the screen, and Hide passes true to bring them back for the next condition.
    void ShowCommon(bool shown)
    {
        VHSETriggerScreen& screen = mEditor.GetScreen();
        VHSEShow(mEditor.GetTypeBox(), shown);
        VHSEShow(mEditor.GetTypeLabel(), shown);
        for (const unsigned long id : {2011ul, 2012ul, 2006ul, 2007ul})
            VHSEShow(screen.GetControl(id), shown);
    }
};

// Compares a player's attribute either with a fixed amount or with an attribute of a second
// player, as the two radio buttons choose. One event object serves both buttons and is kept for
// the life of this editor.
class PlayerResource : public VHSETSConditionType
{
public:
    explicit PlayerResource(VHSETSCondition& editor)
        : VHSETSConditionType(editor), mEvent(new VHSEEConditionPlayerResource())
    {}
    // Gives up the creating reference, which Show never hands away.
    ~PlayerResource() override { mEvent->Dereference(); }
    PlayerResource(const PlayerResource&) = delete;
    PlayerResource& operator=(const PlayerResource&) = delete;

    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30331);
        VHSETSUICBPlayer* const player = c->mPlayers[0];
        FillPlayers(player);
        PlaceCombo(player, 4.0f, kHeadingBottom + 10.0f, 150.0f);
        c->mLabels[2]->SetText(VHSEText(30334), true);
        Place(c->mLabels[2], Right(player) + 2.0f, player->GetRectangle().top, 10.0f);
        // Both attribute boxes get the same list in the same order, because mAttribute and
        // mOtherAttribute are both line numbers in it.
        const std::vector<UWideString> attributes = VHSETSPlayerAttributeNames();
        VHSEFillCombo(c->mCombos[0], attributes);
        VHSEFillCombo(c->mCombos[2], attributes);
        PlaceCombo(c->mCombos[0], Right(c->mLabels[2]) + 2.0f, player->GetRectangle().top, 125.0f);
        std::vector<UWideString> comparisons;
        // The line is the stored comparison, so text 29310 + n stands for value n: choosing the
        // third line, text 29312, stores 2.
        for (long text = 29310; text <= 29314; ++text)
            comparisons.push_back(VHSEText(text));
        VHSEFillCombo(c->mCombos[1], comparisons);
        PlaceCombo(c->mCombos[1], Right(c->mCombos[0]) + 5.0f, player->GetRectangle().top, 50.0f);
        UIRadioButton* const amountOption = c->mRadios[0];
        UIRadioButton* const playerOption = c->mRadios[1];
        amountOption->SetText(VHSEText(30337), nullptr);
        playerOption->SetText(VHSEText(30336), nullptr);
        Place(amountOption, Right(c->mCombos[1]) + 5.0f, player->GetRectangle().top, 150.0f);
        Place(playerOption, amountOption->GetRectangle().left, Bottom(amountOption) + 5.0f, 150.0f);
        c->mNumbers[0]->SetText(UWideString("0"));
        Place(c->mNumbers[0], Right(amountOption) + 5.0f, amountOption->GetRectangle().top, 60.0f);
        FillPlayers(c->mPlayers[1]);
        // The second player's box lies over the amount box, with the same left and top; ShowGroups
        // decides which of the two is seen.
        PlaceCombo(c->mPlayers[1], c->mNumbers[0]->GetRectangle().left,
                   c->mNumbers[0]->GetRectangle().top, 150.0f);
        PlaceCombo(c->mCombos[2], c->mPlayers[1]->GetRectangle().left,
                   Bottom(c->mPlayers[1]) + 5.0f, 125.0f);
        for (UIRadioButton* const option : {amountOption, playerOption}) {
            // The pair leaves the event's count where it was, so the editor's own reference
            // outlasts the buttons' bindings and the same event can be bound again on the next
            // Show.
            mEvent->Reference();
            option->SetTriggerEvent(kUITriggerChecked, mEvent);
            mEvent->Dereference();
        }
        // The placing calls above have made both groups visible, so a starting option is checked
        // and the second player's group hidden. Load changes both if the record compares players.
        amountOption->Check();
        ShowGroups(*c, false);
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(condition->mPlayer));
        LoadChoice(c->mCombos[0], condition->mAttribute);
        LoadChoice(c->mCombos[1], condition->mComparison);
        SetNumber(c->mNumbers[0], condition->mAmount);
        VHSETSLoadPlayer(c->mPlayers[1], static_cast<long>(condition->mOtherPlayer));
        LoadChoice(c->mCombos[2], condition->mOtherAttribute);
        // ShowGroups is called directly, so the visible group matches the record without relying
        // on the button's event.
        c->mRadios[condition->mCompareWithPlayers ? 1 : 0]->Check();
        ShowGroups(*c, condition->mCompareWithPlayers);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        // GetSelectedPlayer gives a player code, not a line, so VHSETSChosen is asked first; with
        // no choice the record keeps its player.
        if (VHSETSChosen(c->mPlayers[0]) >= 0)
            condition->mPlayer = c->mPlayers[0]->GetSelectedPlayer();
        StoreChoice(c->mCombos[0], condition->mAttribute);
        StoreChoice(c->mCombos[1], condition->mComparison);
        // Both sides are stored whichever option is checked, so the operands of the hidden group
        // survive a switch between amount and player.
        condition->mAmount = static_cast<uint64_t>(VHSETSReadNumber(c->mNumbers[0]->GetText()));
        if (VHSETSChosen(c->mPlayers[1]) >= 0)
            condition->mOtherPlayer = c->mPlayers[1]->GetSelectedPlayer();
        StoreChoice(c->mCombos[2], condition->mOtherAttribute);
        condition->mCompareWithPlayers = c->mRadios[1]->GetChecked();
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll({c->mLabels[0], c->mPlayers[0], c->mLabels[2], c->mCombos[0], c->mCombos[1],
                 c->mRadios[0], c->mRadios[1], c->mNumbers[0], c->mPlayers[1], c->mCombos[2]});
        Unbind(c->mRadios[0], {kUITriggerChecked});
        Unbind(c->mRadios[1], {kUITriggerChecked});
    }

    // The amount box, or the second player's attribute: never both.
    static void ShowGroups(VHSETSConditionControls& c, bool players)
    {
        VHSEShow(c.mNumbers[0], !players);
        VHSEShow(c.mPlayers[1], players);
        VHSEShow(c.mCombos[2], players);
    }

private:
    UIEvent* const mEvent;
};

// A line of the box is an index into mTechnologies, not a technology id, so Load and Store
// translate through that list. The box therefore has to be filled from it in the same order.
class PlayerResearch : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30339);
        FillPlayers(c->mPlayers[0]);
        PlaceCombo(c->mPlayers[0], 4.0f, kHeadingBottom + 10.0f, 150.0f);
        c->mLabels[1]->SetText(VHSEText(30340), true);
        Place(c->mLabels[1], Right(c->mPlayers[0]) + 10.0f, c->mPlayers[0]->GetRectangle().top,
              200.0f);
        // The list is built on the first Show and then kept; the names are looked up again each
        // time.
        if (mTechnologies.empty())
            mTechnologies = VHSETSResearchList();
        std::vector<UWideString> names;
        for (const long id : mTechnologies)
            names.push_back(VHSETSResearchName(id));
        VHSEFillCombo(c->mCombos[0], names);
        PlaceCombo(c->mCombos[0], c->mLabels[1]->GetRectangle().left, Bottom(c->mLabels[1]) + 10.0f,
                   250.0f);
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(condition->mPlayer));
        int64_t line = 0;
        for (size_t k = 0; k < mTechnologies.size(); ++k)
            if (mTechnologies[k] == condition->mTechnology)
                line = static_cast<int64_t>(k);
        VHSETSSelect(c->mCombos[0], line, true);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        if (VHSETSChosen(c->mPlayers[0]) >= 0)
            condition->mPlayer = c->mPlayers[0]->GetSelectedPlayer();
        const int64_t line = VHSETSChosen(c->mCombos[0]);
        // Without a choice the line is -1 and the record keeps its technology.
        if (line >= 0 && static_cast<size_t>(line) < mTechnologies.size())
            condition->mTechnology = mTechnologies[static_cast<size_t>(line)];
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll({c->mLabels[0], c->mPlayers[0], c->mLabels[1], c->mCombos[0]});
    }

private:
    std::vector<long> mTechnologies;
};

// Line n of the box is trigger n, stored in mTrigger as it is. The two check boxes are
// independent, so either flag, both or neither can be stored.
class TriggerAttribute : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30327);
        c->mLabels[1]->SetText(VHSEText(30328), true);
        Place(c->mLabels[1], 14.0f, 473.0f, 290.0f);
        std::vector<UWideString> names;
        // Without a manager the box gets no names; Load then selects nothing, and Store keeps the
        // stored trigger index.
        if (VHScenarioManager* const manager = VHGetScenarioManager())
            manager->GetTriggerNames(names);
        // The box is shared and can list other records, so its kind is set back to triggers
        // together with the names; otherwise the two would disagree.
        c->mScenarioCombos[0]->mListKind = 0;
        VHSEFillCombo(c->mScenarioCombos[0], names);
        PlaceCombo(c->mScenarioCombos[0], 14.0f, 498.0f, 290.0f);
        c->mChecks[0]->SetText(VHSEText(30329), nullptr);
        Place(c->mChecks[0], Right(c->mScenarioCombos[0]) + 10.0f, 498.0f, 100.0f);
        c->mChecks[1]->SetText(VHSEText(30330), nullptr);
        Place(c->mChecks[1], c->mChecks[0]->GetRectangle().left, Bottom(c->mChecks[0]) + 10.0f,
              100.0f);
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        LoadChoice(c->mScenarioCombos[0], condition->mTrigger);
        c->mChecks[0]->SetChecked(condition->mTestTriggerOn);
        c->mChecks[1]->SetChecked(condition->mTestTriggerFired);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        StoreChoice(c->mScenarioCombos[0], condition->mTrigger);
        condition->mTestTriggerOn = c->mChecks[0]->GetChecked();
        condition->mTestTriggerFired = c->mChecks[1]->GetChecked();
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll(
            {c->mLabels[0], c->mLabels[1], c->mScenarioCombos[0], c->mChecks[0], c->mChecks[1]});
    }
};

class Diplomacy : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30342);
        c->mLabels[3]->SetText(VHSEText(20523), true);
        // Captions start at 475 and the boxes at 497, so a caption 20 high, covering 475 to 494,
        // stays clear of the box under it.
        Place(c->mLabels[3], 4.0f, kHeadingBottom + 8.0f, 150.0f);
        FillPlayers(c->mPlayers[0]);
        PlaceCombo(c->mPlayers[0], 4.0f, kHeadingBottom + 30.0f, 150.0f);
        c->mLabels[1]->SetText(VHSEText(30343), true);
        Place(c->mLabels[1], Right(c->mPlayers[0]) + 10.0f, kHeadingBottom + 8.0f, 323.0f);
        FillPlayers(c->mPlayers[1]);
        PlaceCombo(c->mPlayers[1], c->mLabels[1]->GetRectangle().left, kHeadingBottom + 30.0f,
                   150.0f);
        c->mLabels[2]->SetText(VHSEText(30344), true);
        Place(c->mLabels[2], Right(c->mPlayers[1]) + 2.0f, kHeadingBottom + 30.0f, 20.0f);
        VHSEFillCombo(c->mCombos[0], {VHSEText(29510), VHSEText(29511)});
        PlaceCombo(c->mCombos[0], Right(c->mLabels[2]) + 2.0f, kHeadingBottom + 30.0f, 150.0f);
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(condition->mPlayer));
        VHSETSLoadPlayer(c->mPlayers[1], static_cast<long>(condition->mOtherPlayer));
        // A larger stored state reads as "Enemy".
        LoadChoice(c->mCombos[0], condition->mStance > 1 ? 1 : condition->mStance);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        if (VHSETSChosen(c->mPlayers[0]) >= 0)
            condition->mPlayer = c->mPlayers[0]->GetSelectedPlayer();
        if (VHSETSChosen(c->mPlayers[1]) >= 0)
            condition->mOtherPlayer = c->mPlayers[1]->GetSelectedPlayer();
        StoreChoice(c->mCombos[0], condition->mStance);
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll({c->mLabels[0], c->mLabels[3], c->mPlayers[0], c->mLabels[1], c->mPlayers[1],
                 c->mLabels[2], c->mCombos[0]});
    }
};

// Three independent tests (difficulty, time window, hour), each with a check box that governs the
// visibility of its own group. The values of a hidden group are still stored, so unchecking a box
// does not lose them.
class Game : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30345);
        const float row = kHeadingBottom + 10.0f;
        c->mChecks[0]->SetText(VHSEText(30346), nullptr);
        Place(c->mChecks[0], 14.0f, row, 200.0f);
        VHSEFillCombo(c->mCombos[0], {VHSEText(29665), VHSEText(29666), VHSEText(29667)});
        PlaceCombo(c->mCombos[0], 14.0f, Bottom(c->mChecks[0]) + 3.0f, 200.0f);
        c->mChecks[1]->SetText(VHSEText(30347), nullptr);
        Place(c->mChecks[1], Right(c->mCombos[0]) + 10.0f, row, 200.0f);
        const float left = c->mChecks[1]->GetRectangle().left;
        c->mLabels[1]->SetText(VHSEText(30313), true);
        Place(c->mLabels[1], left + 40.0f, Bottom(c->mChecks[1]) + 3.0f, 60.0f);
        c->mLabels[2]->SetText(VHSEText(30314), true);
        Place(c->mLabels[2], Right(c->mLabels[1]) + 10.0f, c->mLabels[1]->GetRectangle().top,
              60.0f);
        c->mNumbers[0]->SetText(UWideString("0"));
        c->mNumbers[1]->SetText(UWideString("0"));
        Place(c->mNumbers[0], c->mLabels[1]->GetRectangle().left, Bottom(c->mLabels[1]), 60.0f);
        Place(c->mNumbers[1], c->mLabels[2]->GetRectangle().left, Bottom(c->mLabels[2]), 60.0f);
        c->mChecks[2]->SetText(VHSEText(30399), nullptr);
        Place(c->mChecks[2], Right(c->mChecks[1]) + 10.0f, row, 200.0f);
        Place(c->mSlider, c->mChecks[2]->GetRectangle().left + 60.0f, Bottom(c->mChecks[2]) + 3.0f,
              100.0f);
        Place(c->mLabels[3], Right(c->mSlider) + 2.0f, c->mSlider->GetRectangle().top, 20.0f);
        // Written here once, because the event bound below only follows later changes of the
        // slider.
        c->mLabels[3]->SetText(VHSENumber(static_cast<long>(c->mSlider->GetCurrentValue())), true);
        VHSETSBind(c->mSlider, kUITriggerValueChanged,
                   new VHSEESliderChange(c->mLabels[3], UWideString("%2.0f"), 1.0f, 0.0f));
        BindDisplay(c->mChecks[0], {c->mCombos[0]});
        BindDisplay(c->mChecks[1], {c->mLabels[1], c->mLabels[2], c->mNumbers[0], c->mNumbers[1]});
        BindDisplay(c->mChecks[2], {c->mSlider, c->mLabels[3]});
        // Everything placed above is visible by now, so this hides the groups whose boxes are
        // unchecked. Show does not set the check boxes itself; Load does, and then calls this
        // again.
        ShowGroups(*c);
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        c->mChecks[0]->SetChecked(condition->mUseDifficulty);
        LoadChoice(c->mCombos[0], condition->mDifficulty);
        c->mChecks[1]->SetChecked(condition->mUseTimeWindow);
        SetNumber(c->mNumbers[0], condition->mMinSeconds);
        SetNumber(c->mNumbers[1], condition->mMaxSeconds);
        c->mChecks[2]->SetChecked(condition->mUseHour);
        // The label is filled from the slider and not from mHour, so it shows the value the slider
        // actually holds.
        c->mSlider->SetCurrentRangeValue(static_cast<long>(condition->mHour));
        c->mLabels[3]->SetText(VHSENumber(static_cast<long>(c->mSlider->GetCurrentValue())), true);
        ShowGroups(*c);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        condition->mUseDifficulty = c->mChecks[0]->GetChecked();
        StoreChoice(c->mCombos[0], condition->mDifficulty);
        condition->mUseTimeWindow = c->mChecks[1]->GetChecked();
        condition->mUseHour = c->mChecks[2]->GetChecked();
        condition->mHour = c->mSlider->GetCurrentValue();
        // Typing 300 and 120 stores 120 and 120, and 60 with 0 stores 0 and 0, while 120 and 300
        // are kept as typed. The stored minimum is thus never above the maximum.
        const auto minimum = static_cast<uint64_t>(VHSETSReadNumber(c->mNumbers[0]->GetText()));
        const auto maximum = static_cast<uint64_t>(VHSETSReadNumber(c->mNumbers[1]->GetText()));
        // A window whose end comes before its start starts at its end.
        condition->mMinSeconds = maximum < minimum ? maximum : minimum;
        condition->mMaxSeconds = maximum;
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll({c->mLabels[0], c->mChecks[0], c->mCombos[0], c->mChecks[1], c->mLabels[1],
                 c->mLabels[2], c->mNumbers[0], c->mNumbers[1], c->mChecks[2], c->mSlider,
                 c->mLabels[3]});
        Unbind(c->mSlider, {kUITriggerValueChanged});
        // The first two boxes also serve TriggerAttribute, where a display event left bound would
        // show or hide this kind's controls on a click.
        for (UICheckBox* const check : c->mChecks)
            Unbind(check, {kUITriggerChecked, kUITriggerUnchecked});
    }

private:
    static void BindDisplay(UICheckBox* check, std::vector<UIControl*> controls)
    {
        // One event serves both triggers. VHSETSBind gives up one reference and the last line
        // another, so the extra Reference is needed to keep the event valid until then; afterwards
        // only the box's bindings hold it.
        auto* const event = new VHSEECheckDisplay(std::move(controls));
        event->Reference();
        check->SetTriggerEvent(kUITriggerChecked, event);
        VHSETSBind(check, kUITriggerUnchecked, event);
        event->Dereference();
    }
    // The groups follow their boxes at once; the boxes' queued events agree when they run.
    static void ShowGroups(VHSETSConditionControls& c)
    {
        VHSEShow(c.mCombos[0], c.mChecks[0]->GetChecked());
        for (UIControl* const control :
             {static_cast<UIControl*>(c.mLabels[1]), static_cast<UIControl*>(c.mLabels[2]),
              static_cast<UIControl*>(c.mNumbers[0]), static_cast<UIControl*>(c.mNumbers[1])})
            VHSEShow(control, c.mChecks[1]->GetChecked());
        VHSEShow(c.mSlider, c.mChecks[2]->GetChecked());
        VHSEShow(c.mLabels[3], c.mChecks[2]->GetChecked());
    }
};

class ChatMessage : public VHSETSConditionType
{
public:
    using VHSETSConditionType::VHSETSConditionType;
    void Show(VHSETSConditionControls* c) override
    {
        Heading(c, 30406);
        // Clears what an earlier condition left in the shared box, until Load puts in the record's
        // own text.
        c->mText->SetText(UWideString(""));
        Place(c->mText, 14.0f, 473.0f, 290.0f);
        VHSETSBind(c->mText, kUITriggerEnter, new VHSEESelectName());
    }
    void Load(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        c->mText->SetText(condition->mText);
    }
    void Store(VHSMCondition* condition, VHSETSConditionControls* c) override
    {
        // An empty text is stored like any other; unlike the combo fields, there is no case that
        // keeps the old value.
        condition->mText = c->mText->GetText();
    }
    void Hide(VHSETSConditionControls* c) override
    {
        HideAll({c->mLabels[0], c->mText});
        Unbind(c->mText, {kUITriggerEnter});
    }
};

UWideString Joined(const std::string& a, const std::string& between, const std::string& b)
{
    return UWideString((a + between + b).c_str());
}

} // namespace

// Kind 1 and any number without a case give null, so a caller has to test the result before using
// it.
std::unique_ptr<VHSETSConditionType> VHSETSMakeConditionType(const uint64_t kind,
                                                             VHSETSCondition& editor)
{
    switch (kind) {
    case kVHSMConditionAlwaysTrue: return std::make_unique<AlwaysTrue>(editor);
    case kVHSMConditionPlayerValue: return std::make_unique<PlayerResource>(editor);
    case kVHSMConditionResearch: return std::make_unique<PlayerResearch>(editor);
    case kVHSMConditionTrigger: return std::make_unique<TriggerAttribute>(editor);
    case kVHSMConditionDiplomacy: return std::make_unique<Diplomacy>(editor);
    case kVHSMConditionGame: return std::make_unique<Game>(editor);
    case kVHSMConditionChat: return std::make_unique<ChatMessage>(editor);
    default: return nullptr;
    }
}

// The line of a name is the stored attribute number: 0 to 10 are texts 29670 to 29680, 11 to 20
// the variables, 21 to 30 two lines per resource, 31 to 60 the next block and 61 to 66 the last
// six. Adding or removing a name anywhere but at the end would shift the meaning of the stored
// numbers after it.
std::vector<UWideString> VHSETSPlayerAttributeNames()
{
    std::vector<UWideString> names;
    for (long text = 29670; text <= 29680; ++text)
        names.push_back(VHSEText(text));
    const std::string variable = VHSETextOf(VHSEText(31200));
    for (long digit = 0; digit <= 9; ++digit)
        names.push_back(Joined(variable, "", std::to_string(digit)));
    for (long resource = 30116; resource <= 30120; ++resource) {
        const std::string name = VHSETextOf(VHSEText(resource));
        names.push_back(Joined(name, " ", VHSETextOf(VHSEText(31702))));
        names.push_back(Joined(name, " ", VHSETextOf(VHSEText(31704))));
    }
    for (long k = 0; k < 30; ++k) {
        const long entry = 31 + k;
        names.push_back(VHSEText(entry == 52 || entry == 53 ? 31230 : 31201 + k));
    }
    for (long text = 29681; text <= 29686; ++text) {
        // Six statistic slots that the built-in table does not name show their number.
        UWideString name = VHSEText(text);
        if (VHSETextOf(name).empty())
            name = Joined(VHSETextOf(VHSEText(31230)), "", "");
        // The number appears only if the substitute text 31230 is empty too. The size is the line
        // about to be added, so the first of the six would read 61.
        if (VHSETextOf(name).empty())
            name = VHSENumber(static_cast<long>(names.size()));
        names.push_back(name);
    }
    return names;
}

// A node tied to a unit class shows that class's name. A negative index, one past the table or an
// empty table slot falls back to the node's own name, and an id without a node or data gives an
// empty string.
UWideString VHSETSResearchName(const long id)
{
    const VHTechTreeNode* const node = gTechTree.Get(id);
    if (node == nullptr || node->mData == nullptr)
        return UWideString("");
    const int64_t unitClass = node->mData->mUnitClass;
    if (unitClass >= 0 && static_cast<uint64_t>(unitClass) < gUnitClassTableSize &&
        gUnitClassTable[unitClass] != nullptr)
        return VHSEText(static_cast<long>(gUnitClassTable[unitClass]->mNameStringID));
    return VHSEText(static_cast<long>(node->mData->mNameID));
}

// Epoch numbers from 0 up join the tree's ids and pass the same filter: an id is dropped if it has
// no node or data, or is not marked for the editor. A node that makes a unit stays only when
// withUnits is true.
std::vector<long> VHSETSResearchList(const bool withUnits)
{
    std::vector<long> ids;
    gTechTree.GetNodeIDs(ids);
    for (long epoch = 0; epoch < gEpochChoiceCount; ++epoch)
        ids.push_back(epoch);
    std::vector<std::pair<UWideString, long>> kept;
    for (const long id : ids) {
        const VHTechTreeNode* const node = gTechTree.Get(id);
        if (node == nullptr || node->mData == nullptr || !node->mData->mShowInEditor ||
            (node->mData->mMakesUnit && !withUnits))
            continue;
        // The name is kept beside its id, so the sort need not look it up for each comparison.
        kept.emplace_back(VHSETSResearchName(id), id);
    }
    // Names first, then ids: the order is whole, so every machine sorts alike.
    USort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        // The strings are compared by character code, not by language rules, so capitals come
        // before small letters. Two entries of the same name with ids 40 and 12 come out as 12,
        // 40.
        const std::string x = VHSETextOf(a.first);
        const std::string y = VHSETextOf(b.first);
        return x != y ? x < y : a.second < b.second;
    });
    std::vector<long> list;
    for (const auto& entry : kept)
        list.push_back(entry.second);
    return list;
}
