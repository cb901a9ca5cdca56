/*
 * Edits the four media effects through one set of controls that the kinds share. For each kind
 * Show places and empties the controls, Load fills them from the record, Store writes them back
 * and VirtualC releases them. Load relies on the lists and captions that Show has prepared.
 * Several kinds use the same text box, label or number box for different purposes, so a kind has
 * to release what it showed before another takes over. The dialogue and the chat message share the
 * recipient helpers, and the constructor hands the kinds and their layout to the family base.
 */
#include "VHSETSETMedia.h"

#include <memory>
#include <vector>

#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSEffectMiniMap.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"

namespace {

// "Any Human", "All Human" and the players.
constexpr uint64_t kRecipientsMask = 138;

// Joins the two texts with nothing between them, so a space or line break has to be part of the
// texts themselves.
UWideString FileNameCaption()
{
    return UWideString((VHSETextOf(VHSEText(30373)) + VHSETextOf(VHSEText(30374))).c_str());
}

void ShowRecipients(VHSETSEffectControls* c)
{
    VHSETSELabel(c->mLabels[2], 20523, 220, 448, 176, 21);
    VHSETSUICBPlayer* const player = c->mPlayers[0];
    // The mask is set before FillList so that the list is built for these recipients. The filling
    // runs inside VHSETSQuietly so that it is not taken for a choice by the user.
    player->mPlayerStyle = kRecipientsMask;
    VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->FillList(); });
    VHSETSEPlace(player, 220, VHSETSEBottom(c->mLabels[2]) + 3.0f, 175);
}

void LoadRecipients(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // The record holds the player unsigned. The cast to long turns a value with all bits set back
    // into -1 before the box looks for it.
    VHSETSQuietly(c->mPlayers[0], kUITriggerSelectionChanged, [&]() {
        VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(effect->mRecipients));
    });
}

void StoreRecipients(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // The chosen row only tells whether there is a choice at all. What is stored is the player
    // that the box reports for it, not the row number, and without a choice the record keeps its
    // recipients.
    if (VHSETSChosen(c->mPlayers[0]) >= 0)
        effect->mRecipients = static_cast<uint64_t>(c->mPlayers[0]->GetSelectedPlayer());
}

void ReleaseRecipients(VHSETSEffectControls* c)
{
    // Without a choice, so that a second store of the effect (the screen stores the shown effect
    // again when another row is chosen) keeps the recipients instead of reading the box anew.
    VHSETSUICBPlayer* const player = c->mPlayers[0];
    VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->SetSelectedPlayer(-1); });
    // The box is shared with kinds of other families that set a mask of their own, so this kind's
    // mask does not stay behind.
    player->mPlayerStyle = 0;
    c->Release({c->mLabels[2], c->mPlayers[0]});
}

// The file name passes through as typed: Load and Store copy it without a check, and an empty box
// stores an empty name.
class PlaySound : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        c->mLabels[2]->SetText(FileNameCaption(), true);
        VHSETSEPlace(c->mLabels[2], 220, 473, 251, 21);
        c->mText->SetText(UWideString());
        VHSETSEPlace(c->mText, 220, 498, 250);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        c->mText->SetText(effect->mFileName);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mFileName = c->mText->GetText();
    }
    void VirtualC(VHSETSEffectControls* c) override { c->Release({c->mLabels[2], c->mText}); }
};

// Picks one of the scenario's texts and either clears it or adds a line to it. The first radio
// button stands for clearing, the second for adding, and the line's caption and box are visible
// only for adding.
class ChangeText : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[2], 30370, 220, 473, 151, 21);
        UIComboBox* const target = c->mChoices[1];
        // Both bounds are included, so the box has three rows. The row is the value kept in
        // mTextTarget: row 1 is text 29551 and is stored as 1.
        VHSETSQuietly(target, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(target, 29550, 29552); });
        VHSETSEPlace(target, 220, 498, 150);
        UIRadioButton* const clear = c->mRadios[0];
        UIRadioButton* const add = c->mRadios[1];
        clear->SetText(VHSEText(30371), nullptr);
        add->SetText(VHSEText(30372), nullptr);
        VHSETSEPlace(clear, VHSETSERight(target) + 10.0f, 473, 125);
        VHSETSEPlace(add, clear->GetRectangle().left, VHSETSEBottom(clear) + 1.0f, 125);
        for (UIRadioButton* const option : {clear, add})
            VHSETSBind(option, kUITriggerChecked, new VHSEEClearAddLine());
        const float below = VHSETSEBottom(target) + 5.0f;
        VHSETSELabel(c->mLabels[3], 30376, 220, below, 151, 21);
        c->mText->SetText(UWideString());
        VHSETSEPlace(c->mText, clear->GetRectangle().left, below, 250);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mTextTarget));
        // Checked without the click, whose showing and hiding is done here.
        VHSETSECheck(c->mRadios[effect->mClearText ? 0 : 1]);
        // The caption and the box are switched together, as the line means nothing while the text
        // is being cleared.
        VHSEShow(c->mText, !effect->mClearText);
        VHSEShow(c->mLabels[3], !effect->mClearText);
        if (!effect->mClearText)
            c->mText->SetText(effect->mTextLine);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // No text chosen: the record keeps its own, so that no text -1 is changed in the game.
        if (const int64_t line = VHSETSChosen(c->mChoices[1]); line >= 0)
            effect->mTextTarget = static_cast<uint64_t>(line);
        effect->mClearText = c->mRadios[0]->GetChecked();
        // For a clearing effect Load leaves the box empty, so the record's line is not overwritten
        // from it here.
        if (!effect->mClearText)
            effect->mTextLine = c->mText->GetText();
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release(
            {c->mLabels[2], c->mChoices[1], c->mRadios[0], c->mRadios[1], c->mLabels[3], c->mText});
    }
};

// Combines recipients, a sound file, a message, a duration, an object and the camera scroll. The
// slider stands one above mValue1, because its range starts at 0 while the record starts at -1:
// position 0 is stored as -1, position 1 as 0 and position 11 as 10.
class SendDialogue : public VHSETSEffectType
{
public:
    explicit SendDialogue(VHSETSEffect& editor) : mMiniMap(editor) {}

    void Show(VHSETSEffectControls* c) override
    {
        // The recipients come first, since the message column further down is placed from the
        // right edge of the player box. The later controls hang on one another in the same way, so
        // the order of these steps matters.
        ShowRecipients(c);
        c->mLabels[5]->SetText(FileNameCaption(), true);
        VHSETSEPlace(c->mLabels[5], 220, 522, 176, 21);
        c->mText->SetText(UWideString());
        VHSETSEPlace(c->mText, 220, VHSETSEBottom(c->mLabels[5]) + 2.0f, 175);
        VHSETSELabel(c->mLabels[4], 30368, VHSETSERight(c->mPlayers[0]) + 10.0f, 448, 226, 21);
        c->mNotes[1]->SetText(UWideString());
        VHSETSEPlace(c->mNotes[1], c->mLabels[4]->GetRectangle().left,
                     VHSETSEBottom(c->mLabels[4]) + 3.0f, 225, 80);
        UITextLabel* const scroll = c->mLabels[7];
        VHSETSELabel(scroll, 20572, VHSETSERight(c->mLabels[4]) + 5.0f, 448, 161, 21);
        UISlider* const slider = c->mSliders[0];
        const float left = scroll->GetRectangle().left;
        slider->SetRange(0, 11);
        slider->SetCurrentRangeValue(0);
        VHSETSEPlace(slider, left, VHSETSEBottom(scroll) + 1.0f, 111, 21);
        // Bound after the slider has been put back to 0, so that this reset does not run the
        // event. VirtualC takes it off again.
        VHSETSBind(slider, kUITriggerValueChanged, new VHSETSETMSDCameraScrollChange());
        UITextLabel* const speed = c->mLabels[8];
        speed->SetText(VHSETSCameraScrollText(slider->GetCurrentValue()), true);
        speed->SetTextAlignment(kUITextRight);
        VHSETSEPlace(speed, VHSETSERight(slider) + 1.0f, slider->GetRectangle().top, 50, 21);
        VHSETSELabel(c->mLabels[3], 30369, left, VHSETSEBottom(speed) + 5.0f, 161, 21);
        VHSETSESetNumber(c->mDigits[0], 0);
        VHSETSEPlace(c->mDigits[0], left, VHSETSEBottom(c->mLabels[3]) + 1.0f, 60);
        VHSETSELabel(c->mLabels[6], 30302, 10, 522, 201, 21);
        VHSETSEScenarioComboBox* const object = c->mScenarioCombos[1];
        // Filled before Load, which selects the record's object by its row in this list.
        FillObjectComboBox(object);
        VHSETSEPlace(object, 10, VHSETSEBottom(c->mLabels[6]) + 2.0f, 200);
        mMiniMap.Hide();
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        LoadRecipients(effect, c);
        VHSETSESetNumber(c->mDigits[0], static_cast<int64_t>(effect->mDuration));
        c->mNotes[1]->SetText(effect->mMessageText);
        VHSETSESelect(c->mScenarioCombos[1], static_cast<int64_t>(effect->mObject));
        c->mText->SetText(effect->mFileName);
        // -1 (off) and below stand at the slider's start.
        const int64_t position = effect->mValue1 < -1 ? 0 : effect->mValue1 + 1;
        // A stored 4 puts the slider at 5. A stored -7 puts it at 0, and a later Store then writes
        // -1 in its place.
        c->mSliders[0]->SetCurrentRangeValue(static_cast<long>(position));
        // The caption is taken from the slider and not from the record, so it matches the position
        // the slider really has.
        c->mLabels[8]->SetText(VHSETSCameraScrollText(c->mSliders[0]->GetCurrentValue()), true);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // Without a chosen row the record keeps its object; a -1 cast to unsigned would otherwise
        // become a huge index.
        if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
            effect->mObject = static_cast<uint64_t>(line);
        StoreRecipients(effect, c);
        effect->mDuration = static_cast<uint64_t>(VHSETSENumber(c->mDigits[0]));
        effect->mMessageText = c->mNotes[1]->GetText();
        effect->mFileName = c->mText->GetText();
        effect->mValue1 = static_cast<int64_t>(c->mSliders[0]->GetCurrentValue()) - 1;
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        // The event is taken off before the slider is released, so that a later user of the slider
        // does not run the camera scroll caption.
        c->mSliders[0]->SetTriggerEvent(kUITriggerValueChanged, nullptr);
        ReleaseRecipients(c);
        c->Release({c->mLabels[3], c->mDigits[0], c->mLabels[4], c->mNotes[1], c->mText,
                    c->mLabels[5], c->mLabels[6], c->mScenarioCombos[1], c->mSliders[0],
                    c->mLabels[7], c->mLabels[8]});
        // Pairs with the Hide at the end of Show; leaving out either one would leave the minimap
        // in the wrong state for the next kind.
        mMiniMap.Restore();
    }

private:
    VHSETSEffectMiniMap mMiniMap;
};

// Shares the recipients and the duration box with the dialogue but writes its message in
// mNotes[0], where the dialogue uses mNotes[1]. It leaves the minimap alone.
class SendChat : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        ShowRecipients(c);
        VHSETSELabel(c->mLabels[3], 30369, 220, VHSETSEBottom(c->mPlayers[0]) + 5.0f, 176, 21);
        VHSETSESetNumber(c->mDigits[0], 0);
        VHSETSEPlace(c->mDigits[0], 220, VHSETSEBottom(c->mLabels[3]) + 3.0f, 60);
        VHSETSELabel(c->mLabels[4], 30368, VHSETSERight(c->mPlayers[0]) + 10.0f, 448, 251, 21);
        c->mNotes[0]->SetText(UWideString());
        VHSETSEPlace(c->mNotes[0], c->mLabels[4]->GetRectangle().left,
                     VHSETSEBottom(c->mLabels[4]) + 3.0f, 250, 80);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        LoadRecipients(effect, c);
        VHSETSESetNumber(c->mDigits[0], static_cast<int64_t>(effect->mDuration));
        c->mNotes[0]->SetText(effect->mMessageText);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        StoreRecipients(effect, c);
        effect->mDuration = static_cast<uint64_t>(VHSETSENumber(c->mDigits[0]));
        effect->mMessageText = c->mNotes[0]->GetText();
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        ReleaseRecipients(c);
        c->Release({c->mLabels[3], c->mDigits[0], c->mLabels[4], c->mNotes[0]});
    }
};

// The position in this list is the kind's number in mMediaAction, from 0 for the sound to 3 for
// the chat message. Reordering the list would make existing records open as another kind, so a new
// kind belongs at the end.
std::vector<std::unique_ptr<VHSETSEffectType>> MediaKinds(VHSETSEffect& editor)
{
    std::vector<std::unique_ptr<VHSETSEffectType>> kinds;
    kinds.push_back(std::make_unique<PlaySound>());
    kinds.push_back(std::make_unique<ChangeText>());
    kinds.push_back(std::make_unique<SendDialogue>(editor));
    kinds.push_back(std::make_unique<SendChat>());
    return kinds;
}

VHSETSEffectFamilyLayout MediaLayout()
{
    VHSETSEffectFamilyLayout layout;
    layout.mHeadingText = 30367;
    layout.mFirstKindText = kVHSETSMediaKindText;
    layout.mKindField = &VHSMEffect::mMediaAction;
    return layout;
}

} // namespace

VHSETSETMedia::VHSETSETMedia(VHSETSEffect& editor)
    : VHSETSEffectFamily(editor, MediaLayout(), MediaKinds(editor))
{}
