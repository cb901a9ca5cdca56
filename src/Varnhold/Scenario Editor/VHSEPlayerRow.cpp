/*
 * Holds one line of the player page and moves its values between the controls and the game: the
 * player object, the option entries of the world and of the game state, the tech tree and the
 * computer player's switches. Row number 0 has no player; it lacks the label, colour, name and two
 * of the check boxes, and its values can be copied to other rows. Loading fills the controls,
 * applying writes back everything but the epochs, and saving writes the epoch range. The controls
 * of all three sub pages exist from the start and are only shown or hidden. The end epoch box
 * lists epochs from the chosen start on, so its selection is an offset from the start and not an
 * epoch number.
 */
#include "VHSEPlayerRow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "UICheckBox.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UIESliderChange.h"
#include "UIFileListBox.h"
#include "UILBString.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationManager.h"
#include "VHComputerPlayerHost.h"
#include "VHGameState.h"
#include "VHPlayer.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSEServices.h"
#include "VHTechTree.h"
#include "VHUIBColor.h"
#include "VHWorld.h"

namespace {

// The first of the five resources (food, wood, stone, gold, iron) in a player's amounts.
constexpr long kFirstResource = 2;
constexpr long kNoneText = 13001;
constexpr long kHumanText = 20552;
constexpr long kPlayerText = 20523;
constexpr float kSwitchX = 182.0f;
constexpr float kSwitchSpacing = 50.0f;

// Slot 0 and slots past the world's table give null, as does a missing world, so a caller with a
// non-null player may use gWorld without testing it.
VHPlayer* PlayerOf(const long slot)
{
    return gWorld != nullptr && slot > 0 && slot < kRTSWorldPlayerSlots ? gWorld->GetPlayer(slot)
                                                                        : nullptr;
}

// A plain function with this signature is needed because its address is handed to
// VHApplyCivilizationFile.
UWideString TextName(const long id)
{
    return VHSEText(id);
}

unsigned long PremadeCount()
{
    std::vector<VHCivilizationEntry> premade;
    gCivilizationManager.GetCivilizations(premade);
    return static_cast<unsigned long>(premade.size());
}

std::string PremadeFileName(const unsigned long index)
{
    std::vector<VHCivilizationEntry> premade;
    gCivilizationManager.GetCivilizations(premade);
    if (index >= premade.size())
        return {};
    // The name sits in a fixed array, so the length is bounded by the array's size in case no
    // terminator is found.
    const char* const name = premade[index].mFileName;
    return std::string(name, strnlen(name, sizeof premade[index].mFileName));
}

UWideString ComboEntry(const UIComboBox* box, const long index)
{
    // The negative test comes first: cast to unsigned, -1 would become a huge index.
    if (box == nullptr || index < 0 || static_cast<unsigned long>(index) >= VHSEComboCount(box))
        return {};
    return box->GetListBox()->GetData(static_cast<uint64_t>(index));
}

long Selection(const UIComboBox* box)
{
    // A missing box reads as -1, which callers treat like a box with nothing selected.
    return box != nullptr ? static_cast<long>(box->GetCurrentSelection()) : -1;
}

bool Checked(const UICheckBox* box)
{
    return box != nullptr && box->GetChecked();
}

void SetChecked(UICheckBox* box, const bool checked)
{
    if (box != nullptr)
        box->SetChecked(checked);
}

void CopyChecked(UICheckBox* to, const UICheckBox* from)
{
    // Only a shown target is changed, so copying between rows leaves the boxes of the other sub
    // pages as they are.
    if (to != nullptr && from != nullptr && to->GetDisplayMode() == 1)
        to->SetChecked(from->GetChecked());
}

bool IsShown(const UIControl* control)
{
    return control != nullptr && control->GetDisplayMode() == 1;
}

} // namespace

std::vector<UWideString> VHSEEpochNames(const long first)
{
    std::vector<UWideString> names;
    // A negative start counts as 0, and a start at or past the epoch count gives an empty list.
    for (long epoch = first < 0 ? 0 : first; epoch < gEpochChoiceCount; ++epoch)
        names.push_back(VHSEGame().GetEpochName(0, epoch));
    return names;
}

std::vector<UWideString> VHSECivilizationEntries()
{
    // The order is a contract with Load and ApplySettings: entry 0 is "none", entries 1 to N are
    // the N premade civilizations in the manager's order, and the user's files follow from N + 1.
    std::vector<UWideString> entries{TextName(kNoneText)};
    std::vector<VHCivilizationEntry> premade;
    gCivilizationManager.GetCivilizations(premade);
    for (const VHCivilizationEntry& entry : premade)
        entries.push_back(TextName(entry.mNameID));
    // The user's own civilizations: the ".civ" files of the user folder below the start-up
    // folder, in name order without their extension.
    FSFileSpec folder;
    folder.SetVolume(gStartupVolume);
    folder.SetDirectory(UString(
        (std::string(gStartupDirectory.GetText() != nullptr ? gStartupDirectory.GetText() : "") +
         VHGetCivilizationDirectory(true).GetText())
            .c_str()));
    FSPath* const path = new FSPath();
    path->AddDirectory(folder, true);
    std::vector<FSFileSpec> files;
    UIListMatchingFiles(path, {UString(kCivKey)}, files);
    path->Dereference();
    for (const UWideString& name : UIFileLines(files, 1, true))
        entries.push_back(name);
    return entries;
}

ESResult VHSEEChangeStartEpoch::ProcessEvent(UIForm*, UIEntity*)
{
    const long start = Selection(mStart);
    const long end = Selection(mEnd);
    if (start < 0 || end < 0)
        return keseOK;
    // The end box still lists epochs from the old start, so its length reveals that start. Were
    // there 15 epochs, 12 entries would mean an old start of 3, and selection 4 would be epoch 4 +
    // (15 - 12) = 7. With a new start of 5, epoch 7 is then selected again as entry 2.
    const long count = static_cast<long>(VHSEComboCount(mEnd));
    FillEndEpochs(mEnd, start, end + (gEpochChoiceCount - count));
    return keseOK;
}

// Takes the end as an epoch number and turns it into an offset in the new list. An end before the
// start falls back to entry 0, the start epoch itself.
void VHSEEChangeStartEpoch::FillEndEpochs(UIComboBox* const endBox, const long start,
                                          const long end)
{
    VHSEFillCombo(endBox, VHSEEpochNames(start));
    VHSESelectQuietly(endBox, end < start ? 0 : end - start);
}

// Builds the controls of all sub pages at once, taking ids from the caller's running counter in
// creation order, so moving or adding a control shifts the ids of those after it. The label is the
// exception, with a fixed id. Pointers that row 0 has no control for must stay null, as the other
// methods test for that.
VHSEPlayerRow::VHSEPlayerRow(VHSEControlMaker& maker, unsigned long& id, const float y,
                             const long number, VHSEPlayerScreen& page)
    : mPage(page)
{
    const bool all = number == 0;
    constexpr unsigned long group = kVHSEPlayerRowGroup;
    if (!all)
        mLabel = maker.Label(
            317, number == 1 ? TextName(kHumanText) : VHSETextNumber(kPlayerText, number),
            VHSEBox(5.0f, y, 100.0f, 24.0f), group);
    for (unsigned long i = 0; i < kVHSEResourceBoxes; ++i) {
        mResources[i] = maker.Edit(
            id++, 6, true, VHSEBox(145.0f + 55.0f * static_cast<float>(i), y, 55.0f, 24.0f), group);
        mResources[i]->SetText(UWideString("1000"));
    }
    mStartEpoch = maker.Combo(id++, VHSEBox(440.0f, y, 175.0f, 20.0f), 400, group);
    mEndEpoch = maker.Combo(id++, VHSEBox(620.0f, y, 175.0f, 20.0f), 400, group);
    VHSEFillCombo(mStartEpoch, VHSEEpochNames(0));
    VHSEFillCombo(mEndEpoch, VHSEEpochNames(0));
    VHSESelectQuietly(mStartEpoch, 0);
    // Row 0 starts with the widest range, from the first epoch to the last; a player's row starts
    // with the first epoch at both ends.
    VHSESelectQuietly(mEndEpoch, all ? static_cast<long>(VHSEComboCount(mEndEpoch)) - 1 : 0);
    // The handler works on both boxes, so it is made once they exist. It is bound after the first
    // selections and leaves its last reference with the start box.
    auto* const changed = new VHSEEChangeStartEpoch(mStartEpoch, mEndEpoch);
    mStartEpoch->SetTriggerEvent(kUITriggerSelectionChanged, changed);
    changed->Dereference();
    if (!all) {
        mColor = maker.Add(
            new VHUIBColor(number, id++, GE2DPoint(110.0f, y), maker.GetForm(), maker.NextSlot()),
            group);
        // Comes after Add, which sets the common opacity and would override an earlier value.
        mColor->SetBgOpacity(1.0f);
        mName = maker.Edit(id++, 50, false, VHSEBox(145.0f, y, 175.0f, 20.0f), group);
        mName->SetBgOpacity(0.5f);
    }
    mCivilization = maker.Combo(id++, VHSEBox(325.0f, y, 175.0f, 20.0f), 400, group);
    if (!all) {
        mComputerOnly = maker.Check(id++, UWideString(""), VHSEBox(519.0f, y, 20.0f, 20.0f), group);
        mSharedSight = maker.Check(id++, UWideString(""), VHSEBox(574.0f, y, 20.0f, 20.0f), group);
    }
    // Box k stands for the switch at place k in the value tables of Load and ApplySettings, so the
    // three must keep one order. The eighth box starts at 182 + 7 * 50 = 532, left of the slider
    // at 570.
    for (unsigned long k = 0; k < kVHSESwitchCount; ++k)
        mSwitches[k] = maker.Check(
            id++, UWideString(""),
            VHSEBox(kSwitchX + kSwitchSpacing * static_cast<float>(k), y, 20.0f, 20.0f), group);
    mCitizen = maker.Slider(id++, VHSEBox(570.0f, y, 116.0f, 20.0f), 0, 100, group);
    mCitizenValue = maker.Label(id++, UWideString("0"), VHSEBox(691.0f, y, 50.0f, 20.0f), group);
    mCitizenValue->SetBgOpacity(0.5f);
    // The slider's handler is given the value label, which therefore has to exist first.
    auto* const slid = new UIESliderChange();
    slid->mLabel = mCitizenValue;
    mCitizen->SetTriggerEvent(kUITriggerValueChanged, slid);
    slid->Dereference();
    // A new row stays invisible until Show picks a sub page.
    Hide();
}

// The list contains nulls for row 0, so whoever walks it must pass over them, as VHSEShow does.
std::vector<UIControl*> VHSEPlayerRow::AllControls() const
{
    std::vector<UIControl*> controls{mLabel};
    controls.insert(controls.end(), mResources.begin(), mResources.end());
    controls.insert(controls.end(), {mStartEpoch, mEndEpoch, mColor, mName, mCivilization,
                                     mComputerOnly, mSharedSight});
    controls.insert(controls.end(), mSwitches.begin(), mSwitches.end());
    controls.insert(controls.end(), {mCitizen, mCitizenValue});
    return controls;
}

void VHSEPlayerRow::Hide()
{
    for (UIControl* const control : AllControls())
        VHSEShow(control, false);
}

void VHSEPlayerRow::ShowFirstPage()
{
    for (UIControl* const control :
         {static_cast<UIControl*>(mLabel), static_cast<UIControl*>(mStartEpoch),
          static_cast<UIControl*>(mEndEpoch), static_cast<UIControl*>(mColor)})
        VHSEShow(control, true);
    for (UIEditBox* const box : mResources)
        VHSEShow(box, true);
}

void VHSEPlayerRow::Show(const unsigned long subPage, const long slot)
{
    // Sub pages share screen space, for example the first resource box and the name box both start
    // at x = 145, so everything is hidden before the chosen set is shown.
    Hide();
    VHPlayer* const player = PlayerOf(slot);
    const bool computer = player != nullptr && VHComputerPlayers().HasComputerPlayer(player);
    switch (subPage) {
    case 0: ShowFirstPage(); break;
    case 1:
        VHSEShow(mLabel, true);
        VHSEShow(mColor, true);
        VHSEShow(mCivilization, true);
        VHSEShow(mName, true);
        // Shared sight needs an existing player, and the computer-only box a computer player as
        // well.
        if (player != nullptr) {
            VHSEShow(mSharedSight, true);
            if (computer)
                VHSEShow(mComputerOnly, true);
        }
        break;
    case 2:
        VHSEShow(mLabel, true);
        VHSEShow(mColor, true);
        // Without a player, as in row 0, the switches are shown so that they can be set for
        // copying. For a player they appear only if a computer runs it.
        if (player == nullptr || computer) {
            for (UICheckBox* const box : mSwitches)
                VHSEShow(box, true);
            VHSEShow(mCitizen, true);
            VHSEShow(mCitizenValue, true);
        }
        break;
    default: break;
    }
}

void VHSEPlayerRow::Load(const long slot)
{
    // Filled before the player test, so that row 0 and empty slots also get the list.
    VHSEFillCombo(mCivilization, VHSECivilizationEntries());
    VHSESelectQuietly(mCivilization, 0);
    VHPlayer* const player = PlayerOf(slot);
    if (player == nullptr)
        return;
    for (unsigned long i = 0; i < kVHSEResourceBoxes; ++i) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%lu",
                      static_cast<unsigned long>(player->mResources[kFirstResource + i]));
        mResources[i]->SetText(UWideString(amount));
    }
    // The option tables have their own size, so a slot beyond them keeps the colour and
    // computer-only controls as they were.
    if (slot - 1 < static_cast<long>(kVHGameOptionPlayerEntries)) {
        mColor->SetColor(gWorld->mGameOptions.mPlayers[slot - 1].mColorIndex);
        SetChecked(mComputerOnly, gGameState.mGameOptions.mPlayers[slot - 1].mComputerOnly);
    }
    SetChecked(mSharedSight, player->mSharedLOS);
    // The start is selected quietly, so its handler does not run and the end list has to be
    // rebuilt here.
    if (const VHTechTree* const tree = player->GetTechTree()) {
        const long current = tree->GetCurrentEpoch();
        VHSESelectQuietly(mStartEpoch, current);
        VHSEEChangeStartEpoch::FillEndEpochs(mEndEpoch, current, tree->GetEndEpoch());
    }
    mName->SetText(player->GetName());
    const std::string file =
        player->mCivilizationFile.GetText() != nullptr ? player->mCivilizationFile.GetText() : "";
    if (!file.empty()) {
        // Premade files are compared first, by file name, and file k is entry k + 1. With 10
        // premade civilizations a match at k = 2 selects entry 3, and the user's entries are
        // searched from 11 on by their shown text. The first match wins, so a premade file goes
        // before a user file of the same name.
        const unsigned long premade = PremadeCount();
        long found = -1;
        for (unsigned long k = 0; k < premade && found < 0; ++k)
            if (PremadeFileName(k) == file)
                found = static_cast<long>(k) + 1;
        for (unsigned long entry = premade + 1; found < 0 && entry < VHSEComboCount(mCivilization);
             ++entry)
            if (VHSETextOf(ComboEntry(mCivilization, static_cast<long>(entry))) == file)
                found = static_cast<long>(entry);
        if (found >= 0) {
            VHSESelectQuietly(mCivilization, found);
        } else if (mCivilization->GetTextLabel() != nullptr) {
            // The selection stays at 0 and only the shown text differs. ApplySettings relies on
            // that text to tell an unknown file from a chosen "none".
            mCivilization->GetTextLabel()->SetText(TextName(kVHSEUnknownCivilizationText), true);
        }
    }
    VHCPSwitches switches;
    if (VHComputerPlayers().GetSwitches(player, switches)) {
        const bool values[kVHSESwitchCount] = {
            switches.mActive,      switches.mCheat,   switches.mAttack, switches.mDefend,
            switches.mBuildRepair, switches.mExplore, switches.mIgnore, switches.mGather};
        for (unsigned long k = 0; k < kVHSESwitchCount; ++k)
            SetChecked(mSwitches[k], values[k]);
        // The cast cuts off the fraction, so a product slightly below a whole number would lose
        // one: 28.99998 would become 28, while with 0.0001 added it becomes 29.
        mCitizen->SetCurrentRangeValue(
            static_cast<long>(switches.mCitizenPercentage * 100.0f + 0.0001f));
        // Read back from the slider, so the label shows the value the slider really holds.
        mCitizenValue->SetText(VHSENumber(static_cast<long>(mCitizen->GetCurrentValue())), true);
    }
}

// Writes the controls to the player and the option tables. The epochs are left out, since Save
// handles them. The page is told of a colour or civilization change only when the value really
// differs.
void VHSEPlayerRow::ApplySettings(const long slot)
{
    VHPlayer* const player = PlayerOf(slot);
    if (player == nullptr)
        return;
    for (unsigned long i = 0; i < kVHSEResourceBoxes; ++i) {
        // An empty box gives 0, because strtoll returns 0 when it finds no digits.
        const std::string text = VHSETextOf(mResources[i]->GetText());
        player->mResources[kFirstResource + i] = std::strtoll(text.c_str(), nullptr, 10);
    }
    const long colorIndex = static_cast<long>(mColor->GetColor());
    const GEColor color = VHGetPlayerColor(static_cast<unsigned long>(colorIndex));
    // Compared before the player's colour is overwritten below, as the change could not be seen
    // afterwards.
    if (color.red != player->mColor.red || color.green != player->mColor.green ||
        color.blue != player->mColor.blue)
        mPage.MarkColorsChanged();
    player->mColor = color;
    player->mDarkColor = GEColor{color.red * 0.6f, color.green * 0.6f, color.blue * 0.6f};
    // The colour index goes into both the world's and the game state's entry, so the two agree;
    // Load reads the colour from the first and computer-only from the second.
    if (slot - 1 < static_cast<long>(kVHGameOptionPlayerEntries)) {
        VHGameOptionPlayerEntry entry = gWorld->mGameOptions.mPlayers[slot - 1];
        entry.mColorIndex = colorIndex;
        gWorld->mGameOptions.mPlayers[slot - 1] = entry;
        VHGameOptionsPlayer options = gGameState.mGameOptions.mPlayers[slot - 1];
        options.mColor = static_cast<uint64_t>(colorIndex);
        options.mComputerOnly = Checked(mComputerOnly);
        gGameState.mGameOptions.mPlayers[slot - 1] = options;
    }
    player->SetName(mName->GetText());
    player->SetSharedLOS(Checked(mSharedSight), gWorld->GetMap());
    bool changed = false;
    const long chosen = Selection(mCivilization);
    const long premade = static_cast<long>(PremadeCount());
    const std::string current =
        player->mCivilizationFile.GetText() != nullptr ? player->mCivilizationFile.GetText() : "";
    if (chosen > 0) {
        // With 10 premade civilizations, choice 3 is premade file 2 and choice 12 is read from the
        // box's own text. This counts on the premade list being the same as when Load filled the
        // box.
        const std::string name = chosen <= premade
                                     ? PremadeFileName(static_cast<unsigned long>(chosen - 1))
                                     : VHSETextOf(ComboEntry(mCivilization, chosen));
        // Applying the file again is skipped when the player already has it.
        if (name != current) {
            player->mCivilizationFile = UString(name.c_str());
            VHApplyCivilizationFile(UString(name.c_str()), player, &TextName);
            changed = true;
        }
    } else if (chosen == 0 && !current.empty() &&
               VHSETextOf(mCivilization->GetShownText()) !=
                   VHSETextOf(TextName(kVHSEUnknownCivilizationText))) {
        // Reached when "none" is selected, the player had a file, and the box does not show the
        // unknown-civilization text. That last test keeps a player's unlisted file from being
        // wiped just because entry 0 is selected beneath it. The purchases are cleared and the
        // points go back to the maximum.
        player->mCivilization.GetPurchasedUpgrades().clear();
        player->mCivilization.SetPoints(player->mCivilization.GetMaxPoints());
        player->mCivilizationFile = UString("");
        changed = true;
    }
    VHCPSwitches switches;
    // The current switches are read first and then changed, so anything in them without a control
    // here is written back as it was.
    if (VHComputerPlayers().GetSwitches(player, switches)) {
        bool* const values[kVHSESwitchCount] = {
            &switches.mActive,      &switches.mCheat,   &switches.mAttack, &switches.mDefend,
            &switches.mBuildRepair, &switches.mExplore, &switches.mIgnore, &switches.mGather};
        for (unsigned long k = 0; k < kVHSESwitchCount; ++k)
            *values[k] = Checked(mSwitches[k]);
        // The reverse of the scaling in Load: a slider value of 29 is stored as about 0.29.
        switches.mCitizenPercentage = static_cast<float>(mCitizen->GetCurrentValue()) * 0.01f;
        VHComputerPlayers().SetSwitches(player, switches);
    }
    if (changed)
        mPage.MarkPlayerChanged(slot, false);
}

void VHSEPlayerRow::Save(const long slot)
{
    VHPlayer* const player = PlayerOf(slot);
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return;
    // A box with nothing selected counts as entry 0.
    const long start = Selection(mStartEpoch) < 0 ? 0 : Selection(mStartEpoch);
    const long end = Selection(mEndEpoch) < 0 ? 0 : Selection(mEndEpoch);
    // Tested while the tree still has its old range, before the reset below.
    if (start != tree->GetCurrentEpoch())
        mPage.MarkPlayerChanged(slot, true);
    // The end selection is an offset: start 3 with entry 4 selected gives the range 3 to 7.
    tree->ResetEpochRange(start, start + end);
}

// Copies values from another row into the controls that are shown in this one, which limits the
// copy to the current sub page. Controls missing in either row are passed over, so copying from
// row 0 leaves names and colours alone.
void VHSEPlayerRow::CopyFrom(const VHSEPlayerRow& row)
{
    if (row.mColor != nullptr && mColor != nullptr && IsShown(mColor))
        mColor->SetColor(row.mColor->GetColor());
    const long start = Selection(row.mStartEpoch);
    if (start >= 0 && IsShown(mStartEpoch)) {
        VHSESelectQuietly(mStartEpoch, start);
        const long end = Selection(row.mEndEpoch);
        // Adding the start turns the source's offset into an epoch number, as FillEndEpochs
        // expects. Start 2 with entry 3 means epoch 5, and the list rebuilt from 2 selects entry 3
        // again. Without the rebuild the list would still begin at this row's old start.
        if (end >= 0 && IsShown(mEndEpoch))
            VHSEEChangeStartEpoch::FillEndEpochs(mEndEpoch, start, start + end);
    }
    const long civilization = Selection(row.mCivilization);
    // An index can be copied because both lists come from VHSECivilizationEntries in the same
    // order.
    if (civilization >= 0 && IsShown(mCivilization))
        VHSESelectQuietly(mCivilization, civilization);
    if (row.mName != nullptr && mName != nullptr && IsShown(mName))
        mName->SetText(row.mName->GetText());
    CopyChecked(mComputerOnly, row.mComputerOnly);
    CopyChecked(mSharedSight, row.mSharedSight);
    for (unsigned long i = 0; i < kVHSEResourceBoxes; ++i)
        if (IsShown(mResources[i]))
            mResources[i]->SetText(row.mResources[i]->GetText());
    for (unsigned long k = 0; k < kVHSESwitchCount; ++k)
        CopyChecked(mSwitches[k], row.mSwitches[k]);
    if (IsShown(mCitizen)) {
        mCitizen->SetCurrentRangeValue(static_cast<long>(row.mCitizen->GetCurrentValue()));
        // The label is set here directly, so it is right whether or not the slider's own handler
        // runs for a value set by code.
        mCitizenValue->SetText(VHSENumber(static_cast<long>(mCitizen->GetCurrentValue())), true);
    }
}
