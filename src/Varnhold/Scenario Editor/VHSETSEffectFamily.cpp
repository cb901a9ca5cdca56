/*
 * Runs the part of the effect editor that is common to a family of effect kinds, and passes the
 * rest on to the editor of the current kind. Show fills the kind box, Load picks the kind from the
 * record and binds the box's event, ChangeAction swaps kinds, and Store writes back and lets the
 * kind go. mCurrentKind ties these together: it is at once the index into mKinds, the line of the
 * kind box and the value of the record's kind field. Kinds share one set of controls, so the old
 * kind must release them before the next one shows.
 */
#include "VHSETSEffectFamily.h"

#include <string>

#include "UIButton.h"
#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHSMEffect.h"

// Takes ownership of the kind editors. Their order must match both the kind numbers in the record
// and the run of texts from mFirstKindText on. The new event's reference is held until the
// destructor gives it back.
VHSETSEffectFamily::VHSETSEffectFamily(VHSETSEffect& editor, const VHSETSEffectFamilyLayout& layout,
                                       std::vector<std::unique_ptr<VHSETSEffectType>> kinds)
    : mEditor(editor), mLayout(layout), mKinds(std::move(kinds)),
      mChangeEvent(new VHSEEChangeEffectAction())
{}

VHSETSEffectFamily::~VHSETSEffectFamily()
{
    mKinds.clear();
    mChangeEvent->Dereference();
}

void VHSETSEffectFamily::Show(VHSETSEffectControls* c)
{
    VHSETSELabel(c->mLabels[0], mLayout.mHeadingText, 4, 448, mLayout.mHeadingWidth, 21);
    VHSETSELabel(c->mLabels[1], 30354, 10, 473, 201, 21);
    UIComboBox* const kinds = c->mCombos[0];
    // Filled quietly, or the refill could pass for a change of kind. With a first text of 100 and
    // four kinds the lines are texts 100 to 103.
    VHSETSQuietly(kinds, kUITriggerSelectionChanged, [&]() {
        VHSETSEFillTexts(kinds, mLayout.mFirstKindText,
                         mLayout.mFirstKindText + static_cast<long>(mKinds.size()) - 1);
    });
    VHSETSEPlace(kinds, 10, 498, 200);
    ShowOwn(c);
}

void VHSETSEffectFamily::ShowOwn(VHSETSEffectControls* c)
{
    if (!mLayout.mHasPlayer)
        return;
    VHSETSELabel(c->mLabels[2], 20523, 220, 473, 176, 21);
    VHSETSUICBPlayer* const player = c->mPlayers[0];
    player->mPlayerStyle = mLayout.mPlayerMask;
    VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->FillList(); });
    VHSETSEPlace(player, 220, 498, 175);
}

// Expects the kind box already filled by Show. A null effect leaves the box's event unbound and no
// kind shown.
void VHSETSEffectFamily::Load(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (effect == nullptr)
        return;
    const uint64_t kind = effect->*mLayout.mKindField;
    // A kind the family does not know shows as the first; the record keeps its own until the
    // kind box is changed.
    mCurrentKind = kind < mKinds.size() ? kind : 0;
    UIComboBox* const kinds = c->mCombos[0];
    // The event is taken off while the line is set, so loading a record does not run ChangeAction,
    // and is bound again for the user's own changes.
    kinds->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    VHSETSESelect(kinds, static_cast<int64_t>(kind));
    kinds->SetTriggerEvent(kUITriggerSelectionChanged, mChangeEvent);
    if (VHSETSEffectType* const editor = GetKind(mCurrentKind)) {
        editor->Show(c);
        LoadOwn(effect, c);
        editor->Load(effect, c);
    }
}

void VHSETSEffectFamily::LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (mLayout.mHasPlayer)
        VHSETSQuietly(c->mPlayers[0], kUITriggerSelectionChanged, [&]() {
            VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(effect->mPlayers));
        });
}

// Besides writing the record this ends the kind's showing and unbinds the box, even for a null
// effect. VirtualC releases the kind as well, so a kind editor must bear a second VirtualC after a
// Store.
void VHSETSEffectFamily::Store(VHSMEffect* effect, VHSETSEffectControls* c)
{
    UIComboBox* const kinds = c->mCombos[0];
    const int64_t line = VHSETSChosen(kinds);
    // With no valid line chosen, the record's kind field and mCurrentKind both stay as they are.
    if (effect != nullptr && line >= 0 && static_cast<uint64_t>(line) < mKinds.size()) {
        effect->*mLayout.mKindField = static_cast<uint64_t>(line);
        mCurrentKind = static_cast<uint64_t>(line);
    }
    if (effect != nullptr)
        StoreOwn(effect, c);
    // The kind stores before it lets go of its controls, which puts them back as made.
    if (VHSETSEffectType* const editor = GetKind(mCurrentKind)) {
        if (effect != nullptr)
            editor->Store(effect, c);
        editor->VirtualC(c);
    }
    kinds->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
}

void VHSETSEffectFamily::StoreOwn(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // With no player chosen the record keeps its players.
    if (mLayout.mHasPlayer && VHSETSChosen(c->mPlayers[0]) >= 0)
        effect->mPlayers = static_cast<uint64_t>(c->mPlayers[0]->GetSelectedPlayer());
}

void VHSETSEffectFamily::VirtualC(VHSETSEffectControls* c)
{
    c->Release({c->mLabels[0], c->mLabels[1], c->mCombos[0]});
    c->mCombos[0]->SetTriggerEvent(kUITriggerSelectionChanged, nullptr);
    HideOwn(c);
    if (VHSETSEffectType* const editor = GetKind(mCurrentKind))
        editor->VirtualC(c);
}

void VHSETSEffectFamily::HideOwn(VHSETSEffectControls* c)
{
    if (mLayout.mHasPlayer) {
        c->mPlayers[0]->mPlayerStyle = 0;
        c->Release({c->mLabels[2], c->mPlayers[0]});
    }
}

void VHSETSEffectFamily::ChangeAction(VHSMEffect* effect, VHSETSEffectControls* c)
{
    const int64_t line = VHSETSChosen(c->mCombos[0]);
    if (line < 0 || static_cast<uint64_t>(line) >= mKinds.size())
        return;
    // The old kind is released while mCurrentKind still names it; after the next assignment it
    // could no longer be found. The record's kind field is left to Store.
    if (VHSETSEffectType* const old = GetKind(mCurrentKind))
        old->VirtualC(c);
    mCurrentKind = static_cast<uint64_t>(line);
    VHSETSEffectType* const editor = GetKind(mCurrentKind);
    editor->Show(c);
    if (effect != nullptr) {
        editor->Load(effect, c);
        UpdateName(effect, c);
    }
}

bool VHSETSHasAutomaticName(const VHSMEffect* effect)
{
    if (effect == nullptr)
        return false;
    const std::string name = VHSETextOf(effect->mName);
    return !name.empty() && name[0] == '<';
}

// A null effect ends here too, because VHSETSHasAutomaticName answers false for it.
void VHSETSEffectFamily::UpdateName(VHSMEffect* effect, VHSETSEffectControls* c)
{
    if (VHSETSHasAutomaticName(effect))
        mEditor.SetAutomaticName(effect, AutomaticName(effect, c));
}

// With a first text of 100, kind 2 reads text 102; if that were "Play Sound" the word would be
// "Play".
UWideString VHSETSEffectFamily::KindWord() const
{
    std::string text =
        VHSETextOf(VHSEText(mLayout.mFirstKindText + static_cast<long>(mCurrentKind)));
    const size_t blank = text.find(' ');
    if (blank != std::string::npos && blank > 0)
        text.resize(blank);
    return UWideString(text.c_str());
}

// An override must keep the leading "<", because that mark is how UpdateName knows it may replace
// the name next time.
UWideString VHSETSEffectFamily::AutomaticName(VHSMEffect*, VHSETSEffectControls*)
{
    return UWideString(("<" + VHSETextOf(KindWord()) + ">").c_str());
}

// Hiding and showing go through this one list, so a control added here is also brought back when
// the family is left.
void VHSETSETNoEffect::ShowAll(const bool shown)
{
    VHSEShow(mEditor.GetTypeLabel(), shown);
    VHSEShow(mEditor.GetTypeBox(), shown);
    VHSETriggerScreen& screen = mEditor.GetScreen();
    for (const unsigned long id :
         {kVHSETSNameBoxID, kVHSETSNameLabelID, kVHSETSDuplicateID, kVHSETSDeleteID})
        VHSEShow(screen.GetControl(id), shown);
}

void VHSETSETNoEffect::Show(VHSETSEffectControls*)
{
    ShowAll(false);
}

void VHSETSETNoEffect::VirtualC(VHSETSEffectControls*)
{
    ShowAll(true);
}
