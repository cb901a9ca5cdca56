/*
 * Edits one scenario effect at a time by passing the work to the family editor that mCurrentFamily
 * selects, while the list commands go to the scenario manager. All families draw on one set of
 * shared controls, so the old family must release them through VirtualC before mCurrentFamily
 * changes and the new one shows its own. Load and Store move the name, description and type
 * between record and screen and leave the operands to the family. Events reach the family with a
 * record only while mLoaded is set.
 */
#include "VHSETSEffect.h"

#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSEffectFamily.h"
#include "VHSETSEffectType.h"
#include "VHSETSUICBPlayer.h"
#include "VHSETriggerScreen.h"
#include "VHSMEffect.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"

VHSETSEffect::VHSETSEffect(VHSETriggerScreen& screen, unsigned long& counter) : mScreen(screen)
{
    // The maker enters the controls it adds in mOwned, from which the destructor deletes them.
    VHSEControlMaker maker(screen.GetForm(), counter, mOwned);
    mControls = std::make_unique<VHSETSEffectControls>(screen, maker);
    mTypeLabel = maker.Label(kVHSETSEffectTypeLabelID, VHSEText(30352), VHSEBox(329, 336, 200, 20),
                             kVHSETSEffectGroup);
    mTypeBox = new VHSETSComboBox(kVHSETSEffectTypeBoxID, kUIComboLabelStyle,
                                  std::vector<UWideString>(), nullptr, VHSEBox(329, 359, 200, 20),
                                  400, screen.GetForm(), maker.NextSlot(), 64, 1);
    mTypeBox->SetTextColor(kVHSEYellow);
    maker.Add(mTypeBox, kVHSETSEffectGroup);
    std::vector<UWideString> families;
    for (long text = 29321; text <= 29326; ++text)
        families.push_back(VHSEText(text));
    VHSEFillCombo(mTypeBox, families);
    // Bound after the filling, so the first fill cannot count as a change of family.
    VHSETSBind(mTypeBox, kUITriggerSelectionChanged, new VHSEEChangeEffectType());
    VHSEShow(mTypeLabel, false);
    VHSEShow(mTypeBox, false);
    // Made last, because each family is handed this editor, whose controls and type box exist by
    // now.
    for (uint64_t family = 0; family < kVHSETSEffectFamilies; ++family)
        mFamilies[family] = VHSETSMakeEffectFamily(family, *this);
}

VHSETSEffect::~VHSETSEffect()
{
    // Members would otherwise be destroyed after this body, when the controls the families work on
    // are already deleted.
    for (auto& family : mFamilies)
        family.reset();
    // The form lets go of the controls before they are deleted, so it is not left with dangling
    // pointers. mControls goes later but only holds plain pointers and does not touch them.
    VHSEDetachControls(mScreen.GetForm(), mOwned);
    for (UIControl* const control : mOwned)
        delete control;
}

// Gives null without a manager or for a row past the last effect. Row 0 is effect 1, so with four
// effects in the manager row 2 is the last valid one.
VHSMEffect* VHSETSEffect::Record() const
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    const uint64_t index = mSelectedIndex + 1;
    if (manager == nullptr || index >= manager->mEffects.size())
        return nullptr;
    return manager->mEffects[index];
}

void VHSETSEffect::Sort()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->SortEffects();
}

void VHSETSEffect::MoveUp()
{
    // The manager counts effects from the fixed one, hence the + 1: row 2 moves effect 3.
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveEffectUp(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::MoveDown()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->MoveEffectDown(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::Delete()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DeleteEffect(static_cast<unsigned long>(mSelectedIndex + 1));
    // The shown operands belonged to the deleted effect, so the family takes its controls off the
    // panel.
    if (VHSETSEffectType* const family = Current())
        family->VirtualC(mControls.get());
}

void VHSETSEffect::Duplicate()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->DuplicateEffect(static_cast<unsigned long>(mSelectedIndex + 1));
}

void VHSETSEffect::New()
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->NewEffect();
}

void VHSETSEffect::GetNames(std::vector<UWideString>& names)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetUserEffectNames(names);
}

void VHSETSEffect::Show()
{
    VHSEShow(mTypeLabel, true);
    VHSEShow(mTypeBox, true);
}

void VHSETSEffect::Hide()
{
    VHSEShow(mTypeLabel, false);
    VHSEShow(mTypeBox, false);
}

void VHSETSEffect::Activate()
{
    const VHSEPlayerScreen* const players = VHSEGetPlayerScreen(mScreen.GetForm());
    const long count = players != nullptr ? static_cast<long>(players->GetPlayerCount()) : 2;
    // Set before the family's Show below, so that it works with the present number of players;
    // without a player screen the count is 2.
    for (VHSETSUICBPlayer* const box : mControls->mPlayers)
        box->mPlayerCount = count;
    Show();
    if (mCurrentFamily > 0)
        VHSETSSelect(mTypeBox, static_cast<int64_t>(mCurrentFamily - 1), false);
    if (VHSETSEffectType* const family = Current())
        family->Show(mControls.get());
    mScreen.HideText();
    mScreen.ShowAlphaSort();
}

void VHSETSEffect::Load()
{
    VHSMEffect* const effect = Record();
    if (effect == nullptr)
        return;
    mScreen.ShowText();
    mScreen.GetNameBox()->SetText(effect->mName);
    mScreen.GetDescriptionBox()->SetText(effect->mDescription);
    // Must come before mCurrentFamily changes, since Current() looks the family up by it. It also
    // runs when the family stays the same, so each load starts from released controls.
    if (VHSETSEffectType* const old = Current())
        old->VirtualC(mControls.get());
    // A family beyond the known ones is shown as none, and stored back unchanged.
    mCurrentFamily = effect->mType < kVHSETSEffectFamilies ? effect->mType : 0;
    // The type box follows without its event, so that a load never changes the family itself.
    if (mCurrentFamily > 0)
        VHSETSSelect(mTypeBox, static_cast<int64_t>(mCurrentFamily - 1), false);
    // Show comes first because it fills the boxes in which Load then selects lines.
    if (VHSETSEffectType* const family = Current()) {
        family->Show(mControls.get());
        family->Load(effect, mControls.get());
    }
}

void VHSETSEffect::Store()
{
    VHSMEffect* const effect = Record();
    if (effect == nullptr)
        return;
    effect->mName = mScreen.GetNameBox()->GetText();
    effect->mDescription = mScreen.GetDescriptionBox()->GetText();
    if (VHSETSEffectType* const family = Current())
        family->Store(effect, mControls.get());
    // The test is on the type the record already has: a type of 9 is shown as family 0 but stays 9
    // in the record.
    if (effect->mType < kVHSETSEffectFamilies)
        effect->mType = mCurrentFamily;
}

void VHSETSEffect::ChangeEffectType()
{
    const int64_t line = VHSETSChosen(mTypeBox);
    if (line < 0)
        return;
    const uint64_t family = static_cast<uint64_t>(line) + 1;
    // Choosing the shown family again keeps its controls, and with them operands not stored yet.
    if (family == mCurrentFamily)
        return;
    if (VHSETSEffectType* const old = Current())
        old->VirtualC(mControls.get());
    mCurrentFamily = family;
    VHSETSEffectType* const shown = Current();
    if (shown == nullptr)
        return;
    shown->Show(mControls.get());
    // The new family starts from the record's operands when an effect is loaded. The record's
    // mType is not touched here; Store writes it.
    if (VHSMEffect* const effect = mLoaded ? Record() : nullptr)
        shown->Load(effect, mControls.get());
}

void VHSETSEffect::ChangeEffectAction()
{
    // The family still gets the call when nothing is loaded, so its ChangeAction has to accept a
    // null effect.
    if (VHSETSEffectType* const family = Current())
        family->ChangeAction(mLoaded ? Record() : nullptr, mControls.get());
}

// Runs on each choice in the operand and player boxes. It changes only the name; the operands
// reach the record with a store.
void VHSETSEffect::RefreshControls()
{
    VHSMEffect* const effect = mLoaded ? Record() : nullptr;
    if (effect == nullptr)
        return;
    if (VHSETSEffectType* const family = Current())
        family->UpdateName(effect, mControls.get());
}

// Both places are written because Store copies the name box into the record: with the record alone
// changed, the next store would bring the old name back.
void VHSETSEffect::SetAutomaticName(VHSMEffect* effect, const UWideString& name)
{
    effect->mName = name;
    mScreen.GetNameBox()->SetText(name);
}
