/*
 * Decides which unit the main panel shows and keeps its command buttons, production buttons, hot
 * keys, status box and portrait in step with it. Refresh compares the selected unit with the
 * remembered ID: a change goes through SetUnit, which sets the command mode, fills the box and
 * calls ShowCommands to lay out the grid, while the same unit goes through Update, which only
 * renews counts, timers and status. The mCommands and mProduction arrays record what each button
 * holds, and Update matches queues against them, so they must be filled together with the
 * controls. Open has to come first, because it creates the status box.
 */
#include "VHUIFMGMainGroup.h"

#include <cstdio>

#include "UIBackground.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UIHotKey.h"
#include "UITextLabel.h"
#include "VHALocalInput.h"
#include "VHButtonObject.h"
#include "VHComplexUnit.h"
#include "VHEpochNumber.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTechTreeNode.h"
#include "VHUICPortrait.h"
#include "VHUIEventFactories.h"
#include "VHUIFMGStatusBox.h"
#include "VHUIFMGStatusButton.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHWorld.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHUIFMGMainGroup: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

// SetUnit and ShowCommands call through these slots and the Base functions are the default bodies,
// so calls made inside this class reach a mod's replacement too.
VHModOverridable* const sSetUnitSlot = ModSlot<&VHUIFMGMainGroup::SetUnitBase>::Add(
    "VHUIFMGMainGroup::SetUnit", kVHOverridablePresentation);
VHModOverridable* const sShowCommandsSlot = ModSlot<&VHUIFMGMainGroup::ShowCommandsBase>::Add(
    "VHUIFMGMainGroup::ShowCommands", kVHOverridablePresentation);

} // namespace

namespace {

constexpr unsigned long kShiftKey = 225;
constexpr long kImprovementNone = 16;
constexpr unsigned long kFirstTimerControl = 208;

// A press or release event of a grid button's hot key.
UIEvent* ButtonEvent(UIControl* control, long pressed)
{
    // The caller owns the returned event's reference and must drop it once the hot key has taken
    // the event.
    VHUIStandInEvent* const event = new VHUIStandInEvent("VHUIEMGHotKeyStatusButton", pressed);
    event->mControl = control;
    return event;
}

bool IsCitizen(const VHUnitClass* unitClass)
{
    return unitClass->mCategory == kVHCategoryLandCitizen ||
           unitClass->mCategory == kVHCategoryNavalCitizen;
}

} // namespace

VHUIFMGMainGroup::VHUIFMGMainGroup(VHUIFMainGame* form) : VHUIFMGGroup(form) {}

// Defined here and not in the header, because destroying the unique_ptr needs the complete status
// box type, which the header only declares.
VHUIFMGMainGroup::~VHUIFMGMainGroup() = default;

UIControl* VHUIFMGMainGroup::Control(const unsigned long slot) const
{
    return mForm != nullptr ? mForm->GetControl(slot) : nullptr;
}

VHUnit* VHUIFMGMainGroup::GetSelectedUnit() const
{
    VHPlayer* const local = VHLocalPlayer();
    if (local == nullptr)
        return nullptr;
    VHSelectedGroup* const selection = local->mSyncedSelection;
    const long count = selection != nullptr ? selection->GetNumUnits() : 0;
    // An empty selection falls back to the viewed unit, which may itself be null.
    if (count == 0)
        return local->mSyncedViewedUnit;
    for (long i = 0; i < count; ++i) {
        VHComplexUnit* const unit = selection->GetUnit(i);
        // Hit points of 0, 40 and 25 give the second unit. When all are 0 the last one is
        // returned, so a dead selection still has a unit to show.
        if (unit->GetHitPoints() != 0 || i == count - 1)
            return unit;
    }
    return nullptr;
}

bool VHUIFMGMainGroup::WantsRefresh()
{
    VHUnit* const chosen = GetSelectedUnit();
    // With nothing shown the stored ID is stale, so only the presence of a unit counts.
    if (mHasUnit == 0)
        return chosen != nullptr;
    // The shown unit is kept as an ID and looked up again at each poll, so the panel holds no unit
    // pointer between frames.
    const RTSUnit* const shown =
        gWorld != nullptr ? gWorld->GetUnit(static_cast<unsigned long>(mShownUnitID)) : nullptr;
    return chosen != shown;
}

void VHUIFMGMainGroup::HideExtraPanels()
{
    if (mForm == nullptr)
        return;
    for (const unsigned long group : {9ul, 8ul})
        if (UIEntityGroup* const entities = mForm->GetEntityGroup(group))
            entities->Disable();
    for (const uint64_t id : {151ul, 152ul})
        if (UIBackground* const background = mForm->GetBackgroundByID(id))
            background->SetVisibility(false);
}

// Works as a small state machine on mHasUnit and mShownUnitID: unit gone, same unit, other unit,
// or first unit after none.
void VHUIFMGMainGroup::Refresh()
{
    VHUnit* const unit = GetSelectedUnit();
    if (UIControl* const cancel = Control(kModeCancelControl)) {
        const bool cinematic = gWorld != nullptr && gWorld->mInCinematic;
        // This must come before any SetUnit below, because ShowCommandsBase reads the cancel
        // control's display mode and offers no buttons while it shows.
        cancel->SetDisplayMode(mForm->GetUIState() != 0 && !cinematic ? 1 : 0);
    }
    if (mHasUnit != 0) {
        if (unit == nullptr) {
            mHasUnit = 0;
            SetUnit(nullptr);
            HideExtraPanels();
        } else if (static_cast<int64_t>(unit->mUnitID) == mShownUnitID) {
            // Reset only sets the flag; the rebuild happens here, when the same unit is still
            // shown. Update follows, because a rebuild clears the queued counts.
            if (mNeedsReset != 0) {
                mNeedsReset = 0;
                SetUnit(unit);
            }
            Update(unit);
        } else {
            // The ID is stored before SetUnit, so a replacement that asks for the shown unit's ID
            // gets the new one.
            mShownUnitID = static_cast<int64_t>(unit->mUnitID);
            SetUnit(unit);
            HideExtraPanels();
        }
    } else if (unit != nullptr) {
        mHasUnit = 1;
        mShownUnitID = static_cast<int64_t>(unit->mUnitID);
        SetUnit(unit);
    }
}

void VHUIFMGMainGroup::SetUnitBase(VHUnit* unit)
{
    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    const VHPlayer* const local = VHLocalPlayer();
    // Only the local player's own complex unit gets buttons. The mode must be set before
    // ShowCommands, which chooses the buttons by it.
    mCommandMode = complex != nullptr && local != nullptr && complex->mPlayer == local
                       ? kVHCommandModeFull
                       : kVHCommandModeNone;
    // Remembered so that Update can tell a unit that died while shown from one that was already
    // dead when it was chosen.
    mShownHitPoints = unit != nullptr ? unit->GetHitPoints() : 0;
    StatusFill(unit);
    mPanelFlag = 0;
    if (mForm != nullptr)
        mForm->UpdateIconBar();
    ShowCommands(unit);
}

void VHUIFMGMainGroup::Update(VHUnit* unit)
{
    for (unsigned long i = 0; i < kProductionControls; ++i) {
        // Counts are added up from zero at each update, so a finished or cancelled entry
        // disappears without being tracked.
        mProduction[i].mQueuedCount = 0;
        UIControl* const control = Control(kFirstProductionControl + i);
        QueuedCountSet(control, 0);
        if (control != nullptr)
            control->SetDirty(true);
    }
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (unit->GetHitPoints() == 0 && mShownHitPoints != 0) {
        // For a dead unit ShowCommands clears the grid and returns before laying anything out,
        // which takes its buttons away.
        ShowCommands(unit);
    } else if (complex != nullptr && complex->mTileX != kRTSOffMap &&
               complex->mPlayer == VHLocalPlayer()) {
        // Runs of equal identifiers in the queue count onto the first button of that
        // technology.
        std::vector<long> queue;
        // A citizen's queue is its build targets, counted by the technology of each target's
        // class; other units use their production queue's identifiers.
        if (IsCitizen(complex->mUnitClass)) {
            for (const VHUnit* const target : complex->mBuildTargets)
                if (target != nullptr && target->mUnitClass != nullptr)
                    queue.push_back(static_cast<long>(target->mUnitClass->mTechnology));
        } else {
            for (const VHProductionEntry& entry : complex->mProductionQueue)
                queue.push_back(static_cast<long>(entry.mID));
        }
        for (size_t start = 0; start < queue.size();) {
            size_t end = start;
            // A queue of 7, 7, 9, 7 splits into runs of 2, 1 and 1. The button of technology 7
            // gets 2 and later 1 more, so it ends at 3.
            while (end < queue.size() && queue[end] == queue[start])
                ++end;
            for (unsigned long i = 0; i < kProductionControls; ++i) {
                Button& button = mProduction[i];
                // A record that holds a command is passed over, and the empty technology value is
                // tested on its own so that a queue entry equal to it can't match an unused
                // button.
                if (button.mCommand < 0 && button.mTechnology != kVHNoTechnology &&
                    button.mTechnology == queue[start]) {
                    button.mQueuedCount += static_cast<long>(end - start);
                    QueuedCountSet(Control(kFirstProductionControl + i), button.mQueuedCount);
                    break;
                }
            }
            start = end;
        }
        // The goal timers run down while the same unit stays shown, so they need renewing here and
        // not only when the grid is laid out.
        if (complex->mUnitClass->mUnitType == kVHUnitTypeAirport)
            ShowSpecialButtons(unit);
        // Stays at this value when the owner has nothing queued for the unit's type; otherwise the
        // front of that queue is passed. The hook's own body ignores it, but an override receives
        // it.
        long improvement = kImprovementNone;
        const auto entry = complex->mPlayer->mQueuedImprovements.find(
            static_cast<long>(complex->mUnitClass->mUnitType));
        if (entry != complex->mPlayer->mQueuedImprovements.end() &&
            !entry->second.mImprovements.empty())
            improvement = static_cast<long>(entry->second.mImprovements.front());
        StatusQueuedImprovements(complex, improvement);
    }
    StatusRefresh(unit);
}

void VHUIFMGMainGroup::AddButtonHotKey(const long hotKeyIndex, UIControl* control,
                                       const bool shifted)
{
    // Index 0 and negative values mean no hot key, and a template without a key is skipped just
    // below.
    UIHotKey* const source =
        hotKeyIndex >= 1 ? UIHotKey::GetTemplate(static_cast<unsigned long>(hotKeyIndex)) : nullptr;
    if (source == nullptr || source->GetKey() == nullptr || mForm == nullptr)
        return;
    // Works on a copy, so the shared template keeps its own events and can serve other buttons.
    UIHotKey key(mForm, *source);
    UIEvent* const press = ButtonEvent(control, 1);
    UIEvent* const release = ButtonEvent(control, 0);
    key.SetJustPressedEvent(press);
    key.SetJustUnpressedEvent(release);
    // The hot keys hold their own references.
    press->Dereference();
    release->Dereference();
    mForm->AddHotKey(key, kHotKeyGroup);
    if (shifted) {
        // Copied after the events were set, so the Shift version presses and releases the same
        // button. It joins the group only if the modifier could be added.
        UIHotKey shift(mForm, key);
        if (shift.AddModifier(kShiftKey))
            mForm->AddHotKey(shift, kHotKeyGroup);
    }
}

void VHUIFMGMainGroup::ShowCommandsBase(VHUnit* unit)
{
    // The whole group goes first; otherwise the keys of the last unit would still act on buttons
    // that are now hidden or hold something else.
    if (mForm != nullptr)
        mForm->RemoveHotKeyGroup(kHotKeyGroup);
    for (unsigned long i = 0; i < kProductionControls; ++i) {
        // Record and control are cleared together, so Update can't put a count on a button left
        // from the last unit.
        mProduction[i] = Button{};
        if (UIControl* const control = Control(kFirstProductionControl + i)) {
            control->SetDisplayMode(0);
            ButtonReleased(control);
        }
    }
    for (unsigned long i = 0; i < kCommandControls; ++i) {
        mCommands[i] = Button{};
        if (UIControl* const control = Control(kFirstCommandControl + i)) {
            control->SetDisplayMode(0);
            ButtonReleased(control);
        }
    }
    for (unsigned long slot = kFirstTimerControl; slot < kFirstTimerControl + 3; ++slot)
        if (UIControl* const control = Control(slot))
            control->SetDisplayMode(0);

    VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    VHPlayer* const local = VHLocalPlayer();
    const UIControl* const cancel = Control(kModeCancelControl);
    // Past this point the unit is complete, alive, commandable and owned by a local human player
    // who isn't observing, and no mode is waiting to be cancelled. Any other case leaves the grid
    // empty.
    if (complex == nullptr || !complex->mIsComplete || complex->GetHitPoints() == 0 ||
        !complex->mIsCommandable || local == nullptr || complex->mPlayer != local ||
        local->mObserver || (cancel != nullptr && cancel->GetDisplayMode() != 0) ||
        !local->IsHuman())
        return;
    // The mods hear of the buttons once they are laid out, on every way out below.
    struct ModsTold
    {
        // The destructor makes the announcement, so each return below is covered. The object is
        // created after the checks above, so an empty grid from those is not announced.
        VHUIFMGMainGroup* mGroup;
        const VHUnit* mUnit;
        ~ModsTold()
        {
            if (VHModHandles(kVHModEventCommandButtons))
                VHMod().AnnounceCommandButtons(mGroup, mUnit);
        }
    } const told{this, unit};
    const VHUnitClass* const unitClass = complex->mUnitClass;
    if (mCommandMode == kVHCommandModeCommands || mCommandMode == kVHCommandModeFull) {
        for (unsigned long k = 0; k < kCommandControls; ++k) {
            // Values outside 2 to 49 leave their slot empty; the other commands keep their own
            // positions and don't move up.
            const long command = static_cast<long>(unitClass->mCommand[k]);
            if (command >= 2 && command <= 49)
                ShowCommandButton(local, unit, command, kFirstCommandControl + k);
        }
    } else if (mCommandMode == kVHCommandModeCancelOnly) {
        // This mode offers command 3 alone in the first slot, and without a hot key.
        mCommands[0].mCommand = 3;
        if (UIControl* const control = Control(kFirstCommandControl)) {
            CommandButtonSet(control, 3);
            control->SetDisplayMode(1);
        }
    }
    // Has to follow the command buttons, because it may hide one that was just shown.
    if (unitClass->mUnitType == kVHUnitTypeAirport)
        ShowSpecialButtons(unit);
    // Only the cancel-only and full modes go on to production buttons; the commands mode ends
    // here.
    if (mCommandMode != kVHCommandModeCancelOnly && mCommandMode != kVHCommandModeFull)
        return;
    VHTechTree* const tree = local->GetTechTree();
    if (tree == nullptr)
        return;
    for (const int64_t entry : unitClass->mAttributes) {
        const long id = static_cast<long>(entry);
        VHTechTreeNode* const node = tree->Get(id);
        // A position of 10000 or more keeps a technology off the grid altogether, unlike the
        // positions from 96 up, which are pulled back below.
        if (node == nullptr || node->mButton == nullptr || node->mButton->mPosition >= 10000 ||
            !node->GetIsAvailable())
            continue;
        // A research queued elsewhere has reserved its node.
        if (node->mQueueable == 0 && !complex->IsResearchQueued(id))
            continue;
        // Positions are held to 0 to 95: 120 becomes 95 and -4 becomes 0. When two technologies
        // land on one position, the later one takes over the record and the control.
        const int64_t position = node->mButton->mPosition < 95 ? node->mButton->mPosition : 95;
        const unsigned long index = static_cast<unsigned long>(position < 0 ? 0 : position);
        Button& button = mProduction[index];
        // The record is filled even when the form lacks the control, so the queue counts in Update
        // stay right.
        button.mTechnology = id;
        button.mUnitType = static_cast<long>(unitClass->mUnitType);
        button.mUnitID = static_cast<int64_t>(complex->mUnitID);
        UIControl* const control = Control(kFirstProductionControl + index);
        if (control == nullptr)
            continue;
        TechButtonSet(control, id, button.mUnitType, button.mUnitID);
        control->SetDisplayMode(1);
        // Production buttons also answer with Shift held, whatever the mode.
        AddButtonHotKey(static_cast<long>(node->mButton->mHotKey), control, true);
    }
}

void VHUIFMGMainGroup::ShowCommandButton(VHPlayer*, VHUnit*, const long command,
                                         const unsigned long slot)
{
    const VHButtonObject* const record =
        command >= 0 ? VHButtonObject::Get(static_cast<unsigned long>(command)) : nullptr;
    if (record == nullptr)
        return;
    // Only the nine grid slots have a record; a command shown on another control is set up without
    // one.
    if (slot >= kFirstCommandControl && slot < kFirstCommandControl + kCommandControls)
        mCommands[slot - kFirstCommandControl].mCommand = command;
    UIControl* const control = Control(slot);
    if (control == nullptr)
        return;
    CommandButtonSet(control, command);
    control->SetDisplayMode(1);
    // Command keys get a Shift version only in the shifted mode, which the own body never sets; it
    // comes in through SetCommandMode.
    AddButtonHotKey(static_cast<long>(record->mHotKey), control,
                    mCommandMode == kVHCommandModeShifted);
}

void VHUIFMGMainGroup::ShowSpecialButtons(VHUnit* unit)
{
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex == nullptr)
        return;
    for (unsigned long timer = 1; timer <= 3; ++timer) {
        UIControl* const control = Control(kFirstTimerControl + timer - 1);
        if (control == nullptr)
            continue;
        // Queues 1 to 3 feed controls 208 to 210, and queue 0 has no timer here. A unit with fewer
        // queues counts as having no time left, which hides the label.
        const int64_t left =
            timer < complex->mGoalQueues.size() ? complex->mGoalQueues[timer].GetTimeLeft() : 0;
        if (left <= 0) {
            control->SetDisplayMode(0);
            continue;
        }
        // Minutes and seconds as the simulation counts them.
        const unsigned long time = static_cast<unsigned long>(left);
        char text[32];
        // 125500 gives "2:05": two whole minutes, then 5500 divided down to 5, with the rest
        // dropped.
        std::snprintf(text, sizeof text, "%ld:%.2ld", static_cast<long>(time / 60000),
                      static_cast<long>((time % 60000) / 1000));
        if (UITextLabel* const label = dynamic_cast<UITextLabel*>(control))
            label->SetText(UWideString(text), true);
        control->SetDisplayMode(1);
    }
    const VHPlayer* const owner = complex->mPlayer;
    // From epoch 10 on, or for another player's unit, the command buttons stay as they were laid
    // out.
    if (owner == nullptr || owner != VHLocalPlayer() || owner->GetTechTree() == nullptr ||
        owner->GetTechTree()->GetCurrentEpoch() >= VHEpochFrom(10))
        return;
    // This only hides the button. It comes back when ShowCommands next lays out the grid after the
    // epoch is reached.
    for (unsigned long k = 0; k < kCommandControls; ++k)
        if (mCommands[k].mCommand == 12)
            if (UIControl* const control = Control(kFirstCommandControl + k))
                control->SetDisplayMode(0);
}

void VHUIFMGMainGroup::Open(VHUIFMainGame* form)
{
    mForm = form;
    // The form is stored first, since an override of this hook may already look up controls
    // through it.
    StatusOpen(form);
    if (mForm != nullptr)
        mForm->RemoveHotKeyGroup(kHotKeyGroup);
    // The next Refresh that finds a unit then takes the first-unit path and fills everything anew.
    mHasUnit = 0;
}

void VHUIFMGMainGroup::CommandButtonSet(UIControl* control, const long command)
{
    // In this and the next three hooks the cast gives null for a missing control or one of another
    // class, so callers may pass whatever the slot holds.
    if (auto* const button = dynamic_cast<VHUIFMGStatusButton*>(control))
        button->SetCommandButton(command);
}

void VHUIFMGMainGroup::TechButtonSet(UIControl* control, const long technology, const long unitType,
                                     const int64_t unitID)
{
    if (auto* const button = dynamic_cast<VHUIFMGStatusButton*>(control))
        button->SetTechButton(technology, unitType, static_cast<long>(unitID));
}

void VHUIFMGMainGroup::ButtonReleased(UIControl* control)
{
    if (auto* const button = dynamic_cast<VHUIFMGStatusButton*>(control))
        button->ReleaseButton();
}

void VHUIFMGMainGroup::QueuedCountSet(UIControl* control, const long count)
{
    if (auto* const button = dynamic_cast<VHUIFMGStatusButton*>(control))
        button->SetQueuedCount(count);
}

// The box takes the form's controls as they are when the panel opens.
void VHUIFMGMainGroup::StatusOpen(VHUIFMainGame* form)
{
    // Opening again replaces the earlier box, so pointers taken from GetStatusBox before that no
    // longer hold.
    mStatusBox = std::make_unique<VHUIFMGStatusBox>(form);
}

void VHUIFMGMainGroup::StatusFill(VHUnit* unit)
{
    if (mStatusBox != nullptr)
        mStatusBox->Fill(unit);
    // The portrait shows with the box's unit and hides without one.
    if (auto* const portrait = dynamic_cast<VHUICPortrait*>(Control(kPortraitControl))) {
        const unsigned long mode = unit != nullptr && unit->GetUnitClass() != nullptr ? 1 : 0;
        // The mode is set only when it differs, so filling the same state again doesn't touch the
        // display mode.
        if (portrait->GetDisplayMode() != mode)
            portrait->SetDisplayMode(mode);
        portrait->SetUnit(unit);
    }
}

void VHUIFMGMainGroup::StatusRefresh(VHUnit* unit)
{
    if (mStatusBox != nullptr)
        mStatusBox->Refresh(unit);
    // The portrait is looked up by slot at each call and not stored, so it follows whatever
    // control the form has there now.
    if (auto* const portrait = dynamic_cast<VHUICPortrait*>(Control(kPortraitControl)))
        portrait->Update();
}

void VHUIFMGMainGroup::StatusQueuedImprovements(VHComplexUnit* unit, long)
{
    if (mStatusBox != nullptr)
        mStatusBox->UpdateQueuedCounts(unit);
}

void VHUIFMGMainGroup::SetUnit(VHUnit* unit)
{
    // SetUnitBase runs unless a mod has replaced it; a replacement takes over setting the mode,
    // filling the box and calling ShowCommands.
    ModSlot<&VHUIFMGMainGroup::SetUnitBase>::Call(sSetUnitSlot, this, unit);
}

void VHUIFMGMainGroup::ShowCommands(VHUnit* unit)
{
    // Both SetUnitBase and the death case in Update come through here, so a replacement has to
    // cope with a null or dead unit.
    ModSlot<&VHUIFMGMainGroup::ShowCommandsBase>::Call(sShowCommandsSlot, this, unit);
}
