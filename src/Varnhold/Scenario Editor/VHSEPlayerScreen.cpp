/*
 * Builds the scenario editor's player page and moves its values between gWorld and the controls.
 * The constructor makes every control once; Load then sets the player count and fills the rows and
 * the game page, and SelectPage switches between five sub-pages by enabling one of three control
 * groups. The first three sub-pages share the same player rows, the fourth edits the tech tree of
 * the player chosen in the player box, and the fifth is the game page. Leave ends in Store, which
 * writes the rows to the world's players and then posts reload requests for the slots marked by
 * MarkPlayerChanged. Slot 0 is the "All Players" row, so a count of players is one less than the
 * matching count of slots.
 */
#include "VHSEPlayerScreen.h"

#include "UICheckBox.h"
#include "UIEntityGroup.h"
#include "UITextLabel.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHSEGamePage.h"
#include "VHSELoadThread.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerRow.h"
#include "VHSEServices.h"
#include "VHSETab.h"
#include "VHSEUITechListBox.h"
#include "VHTechTree.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

constexpr long kPlayerText = 20523;
constexpr long kHumanText = 20552;
constexpr long kPlayersText = 20518;
constexpr unsigned long kFirstRowID = 400;
constexpr unsigned long kFirstGameID = 1200;

// A column heading: id, text, x, y, width and sub-page.
struct Heading
{
    unsigned long mID;
    long mText;
    float mX;
    float mY;
    float mWidth;
    unsigned long mPage;
};
// The headings of sub-page 2 alternate between y 50 and y 25 because they are 75 wide but stand
// only 50 apart: 369 covers x 158 to 233 while 370 starts at 208, so on one line they would
// overlap.
constexpr Heading kHeadings[] = {
    {302, 30252, 145.0f, 25.0f, 290.0f, 0}, {303, 30116, 145.0f, 50.0f, 55.0f, 0},
    {304, 30117, 200.0f, 50.0f, 55.0f, 0},  {305, 30118, 255.0f, 50.0f, 55.0f, 0},
    {306, 30119, 310.0f, 50.0f, 55.0f, 0},  {307, 30120, 365.0f, 50.0f, 55.0f, 0},
    {315, 20515, 440.0f, 50.0f, 175.0f, 0}, {363, 20548, 620.0f, 50.0f, 175.0f, 0},
    {319, 20523, 145.0f, 50.0f, 175.0f, 1}, {318, 20524, 325.0f, 50.0f, 175.0f, 1},
    {364, 30455, 505.0f, 25.0f, 48.0f, 1},  {365, 30456, 505.0f, 50.0f, 48.0f, 1},
    {366, 30457, 560.0f, 25.0f, 48.0f, 1},  {367, 30458, 560.0f, 50.0f, 48.0f, 1},
    {369, 20556, 158.0f, 50.0f, 75.0f, 2},  {370, 20557, 208.0f, 25.0f, 75.0f, 2},
    {371, 20558, 258.0f, 50.0f, 75.0f, 2},  {372, 20559, 308.0f, 25.0f, 75.0f, 2},
    {373, 20560, 358.0f, 50.0f, 75.0f, 2},  {374, 20561, 408.0f, 25.0f, 75.0f, 2},
    {375, 20562, 458.0f, 50.0f, 75.0f, 2},  {376, 20563, 508.0f, 25.0f, 75.0f, 2},
    {377, 20564, 570.0f, 50.0f, 175.0f, 2},
};

// The sub-page tabs' ids, left to right (each tab knows its text and sub-page).
constexpr unsigned long kTabIDs[kVHSESubPages] = {300, 349, 368, 301, 346};

// Row 0 stands apart at the top, at 74; the player rows follow 26 apart from 130, so row 1 is at
// 130, row 2 at 156 and row 16 at 520.
float RowY(const unsigned long row)
{
    return row == 0 ? 74.0f : 130.0f + 26.0f * static_cast<float>(row - 1);
}

// The maximum-players box's choice: the scenario takes its number of players.
class VHSEEMaxPlayers : public UIEvent
{
public:
    explicit VHSEEMaxPlayers(VHSEPlayerScreen& page) : mPage(page) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        // The new selection is read back through GetPlayerCount, so entry 0 passes 2;
        // SetPlayerCount then updates the rows, the player box and the world.
        mPage.SetPlayerCount(mPage.GetPlayerCount());
        return keseOK;
    }

private:
    VHSEPlayerScreen& mPage;
};

// "Display Epochs" checked or unchecked: both lists sorted again.
class VHSEEDisplayEpoch : public UIEvent
{
public:
    explicit VHSEEDisplayEpoch(VHSEPlayerScreen& page) : mPage(page) {}
    ESResult ProcessEvent(UIForm*, UIEntity*) override
    {
        mPage.RebuildTechLists();
        return keseOK;
    }

private:
    VHSEPlayerScreen& mPage;
};

// Hands a freshly made event to the control and drops the creator's reference, so a caller must
// neither use the event afterwards nor bind the same one twice.
void Bind(UIControl* control, const uint64_t trigger, UIEvent* event)
{
    control->SetTriggerEvent(trigger, event);
    event->Dereference();
}

} // namespace

// The page is looked up when the event fires, and nothing happens when the form has no player
// page.
ESResult VHUIENewPlayer::ProcessEvent(UIForm*, UIEntity*)
{
    if (VHSEPlayerScreen* const page = VHSEGetPlayerScreen(mForm))
        page->FillTechLists();
    return keseOK;
}

// mSlots counts slot 0 as well, so 8 players arrive here as 9. The world is tested when the action
// runs, since it is posted and not carried out in place.
void VHSEAChangeWorldPlayerCount::Virtual4()
{
    if (gWorld != nullptr)
        gWorld->mMaxPlayers = mSlots;
}

// The box starts without entries; Refresh lists the player counts and selects one.
VHSECBMaxPlayer::VHSECBMaxPlayer(VHSEPlayerScreen& page, const unsigned long slot,
                                 UIForm* const form)
    : UIComboBox(kVHSEMaxPlayersID, kUIComboLabelStyle, std::vector<UWideString>(), nullptr,
                 VHSEBox(5.0f, 47.0f, 125.0f, 20.0f), 16 * 16, form, slot, 64, 1),
      mPage(page)
{
    SetTextColor(kVHSEYellow);
}

VHSEPSSetPlayers::VHSEPSSetPlayers(VHSEPlayerScreen& page, const unsigned long slot,
                                   UIForm* const form)
    : UIButton(324, nullptr, nullptr, nullptr, VHSEBox(5.0f, 100.0f, 100.0f, 25.0f), form, slot, 1)
{
    SetText(VHSEText(20522), nullptr);
    SetTextColor(GEColor{1.0f, 1.0f, 1.0f});
    // The handler keeps a reference to the page, which therefore has to outlive the button; the
    // page deletes its controls in its own destructor.
    VHSEBindClick(this, [&page] { page.CopyFirstPlayerToAll(); });
}

VHSERBUnitTypes::VHSERBUnitTypes(VHSEPlayerScreen& page, const unsigned long id, const long text,
                                 const float y, const unsigned long slot, UIForm* const form)
    : UIRadioButton(id, VHSEText(text), nullptr, VHSEBox(5.0f, y, 140.0f, 24.0f), form, slot, 1,
                    false, id == kVHSEFirstCategoryID, true),
      mPage(page)
{}

// The base class marks the button first, so the lists are refilled after the choice of category
// has changed.
void VHSERBUnitTypes::Check()
{
    UIRadioButton::Check();
    mPage.FillTechLists();
}

// The maker draws form slots from the caller's counter and collects the controls in mControls,
// which owns them. The order of creation therefore fixes the slots. Row ids count up from 400
// through the shared id, each row continuing where the one before stopped. The player box comes
// from the caller and is not owned here.
VHSEPlayerScreen::VHSEPlayerScreen(VHUIFScenarioEditor* const form, unsigned long& slot,
                                   UIComboBox* const playerBox)
    : mForm(form), mPlayerBox(playerBox)
{
    VHSEControlMaker maker(form, slot, mControls);
    CreateHeadings(maker);
    unsigned long id = kFirstRowID;
    for (unsigned long row = 0; row < kVHSEPlayerRows; ++row)
        mRows[row] =
            std::make_unique<VHSEPlayerRow>(maker, id, RowY(row), static_cast<long>(row), *this);
    // The tabs stand in neighbouring slots: they are one radio group.
    float x = 0.0f;
    for (unsigned long page = 0; page < kVHSESubPages; ++page, x += 150.0f) {
        // A tab is made by hand and not through the maker's Add, so it has to be put into
        // mControls here to be detached and deleted with the rest.
        mTabs[page] = new VHSETab(kTabIDs[page], GE2DPoint(x, 0.0f), nullptr, form,
                                  maker.NextSlot(), page == 0);
        mControls.push_back(mTabs[page]);
        // The tabs join all three groups because each sub-page enables a different one, and the
        // tabs belong to every sub-page.
        if (form != nullptr)
            for (const unsigned long group :
                 {kVHSEPlayerRowGroup, kVHSETechTreeGroup, kVHSEGamePageGroup})
                form->AddControl(mTabs[page], group);
    }
    CreateTechTree(maker);
    unsigned long gameID = kFirstGameID;
    mGamePage = std::make_unique<VHSEGamePage>(maker, gameID);
}

// The controls leave the form before anything is destroyed. The rows and the game page go next, as
// the rows only point to controls, and the controls themselves are deleted last.
VHSEPlayerScreen::~VHSEPlayerScreen()
{
    VHSEDetachControls(mForm, mControls);
    mGamePage.reset();
    for (auto& row : mRows)
        row.reset();
    for (UIControl* const control : mControls)
        delete control;
}

// Only the headings from the table are remembered with their sub-page. The labels 347 and 323, the
// maximum-players box and the copy button stay out of mHeadings, so ShowHeadings leaves them alone
// on sub-pages 0 to 2.
void VHSEPlayerScreen::CreateHeadings(VHSEControlMaker& maker)
{
    for (const Heading& heading : kHeadings)
        mHeadings.emplace_back(maker.Label(heading.mID, VHSEText(heading.mText),
                                           VHSEBox(heading.mX, heading.mY, heading.mWidth, 20.0f),
                                           kVHSEPlayerRowGroup),
                               heading.mPage);
    maker.Label(347, VHSEText(20512), VHSEBox(5.0f, 25.0f, 125.0f, 20.0f), kVHSEPlayerRowGroup);
    mMaxPlayers = maker.Add(new VHSECBMaxPlayer(*this, maker.NextSlot(), maker.GetForm()),
                            kVHSEPlayerRowGroup);
    Bind(mMaxPlayers, kUITriggerSelectionChanged, new VHSEEMaxPlayers(*this));
    maker.Label(323, VHSEText(20517), VHSEBox(5.0f, 74.0f, 100.0f, 24.0f), kVHSEPlayerRowGroup);
    auto* const setAll = maker.Add(new VHSEPSSetPlayers(*this, maker.NextSlot(), maker.GetForm()),
                                   kVHSEPlayerRowGroup);
    setAll->SetBgOpacity(1.0f);
}

void VHSEPlayerScreen::CreateTechTree(VHSEControlMaker& maker)
{
    constexpr unsigned long group = kVHSETechTreeGroup;
    maker.Label(325, VHSEText(20523), VHSEBox(5.0f, 50.0f, 140.0f, 20.0f), group);
    maker.Label(326, VHSEText(20530), VHSEBox(5.0f, 200.0f, 140.0f, 20.0f), group);
    maker.Label(327, VHSEText(20528), VHSEBox(245.0f, 50.0f, 250.0f, 20.0f), group);
    maker.Label(328, VHSEText(20529), VHSEBox(545.0f, 50.0f, 250.0f, 20.0f), group);
    float y = 220.0f;
    // Button k takes id kVHSEFirstCategoryID + k and text 20531 + k, so ids and texts must stay
    // consecutive. No other control is made inside the loop, which keeps the buttons in
    // neighbouring slots.
    for (unsigned long k = 0; k < mCategories.size(); ++k, y += 26.0f)
        mCategories[k] = maker.Add(new VHSERBUnitTypes(*this, kVHSEFirstCategoryID + k,
                                                       20531 + static_cast<long>(k), y,
                                                       maker.NextSlot(), maker.GetForm()),
                                   group);
    mEnabled = maker.Add(new VHSEUITechListBox(*this, kVHSEEnabledListID,
                                               VHSEBox(245.0f, 74.0f, 250.0f, 450.0f),
                                               maker.GetForm(), maker.NextSlot()),
                         group);
    y = 240.0f;
    // The four move buttons stand at x 500, between the enabled list, which ends at 495, and the
    // disabled list, which starts at 545; their heights are 240, 271, 302 and 333.
    for (const unsigned long id :
         {kVHSEMoveOneID, kVHSEMoveOneBackID, kVHSEMoveAllID, kVHSEMoveAllBackID}) {
        auto* const button = maker.Add(
            new VHSEBSelect(id, GE2DPoint(500.0f, y), maker.GetForm(), nullptr, maker.NextSlot()),
            group);
        button->SetBgOpacity(1.0f);
        y += 31.0f;
    }
    mDisabled = maker.Add(new VHSEUITechListBox(*this, kVHSEDisabledListID,
                                                VHSEBox(545.0f, 74.0f, 250.0f, 450.0f),
                                                maker.GetForm(), maker.NextSlot()),
                          group);
    mDisplayEpochs = maker.Check(kVHSEDisplayEpochsID, VHSEText(20547),
                                 VHSEBox(5.0f, 370.0f, 150.0f, 20.0f), group);
    // Checking and unchecking each get an event object of their own, because Bind gives up the
    // reference to the one it is passed.
    Bind(mDisplayEpochs, kUITriggerChecked, new VHSEEDisplayEpoch(*this));
    Bind(mDisplayEpochs, kUITriggerUnchecked, new VHSEEDisplayEpoch(*this));
}

// Finds only headings from the table; the id of another label, such as 347, gives null.
UIControl* VHSEPlayerScreen::GetHeading(const unsigned long id) const
{
    for (const auto& [control, page] : mHeadings)
        if (control->GetID() == id)
            return control;
    return nullptr;
}

void VHSEPlayerScreen::ShowHeadings(const unsigned long page)
{
    for (const auto& [control, shownOn] : mHeadings)
        VHSEShow(control, shownOn == page);
}

// Does nothing without a form and skips a group the form does not have. Callers enable exactly one
// of the three.
void VHSEPlayerScreen::SetGroups(const bool players, const bool techTree, const bool game)
{
    if (mForm == nullptr)
        return;
    const std::pair<unsigned long, bool> groups[] = {
        {kVHSEPlayerRowGroup, players}, {kVHSETechTreeGroup, techTree}, {kVHSEGamePageGroup, game}};
    for (const auto& [index, enabled] : groups)
        if (UIEntityGroup* const group = mForm->GetEntityGroup(index)) {
            if (enabled)
                group->Enable();
            else
                group->Disable();
        }
}

// The box's first entry means 2 players, so entry 6 gives 8. Having no selection also counts as 2,
// the smallest choice.
unsigned long VHSEPlayerScreen::GetPlayerCount() const
{
    const long selection = static_cast<long>(mMaxPlayers->GetCurrentSelection());
    return selection < 0 ? 2 : static_cast<unsigned long>(selection) + 2;
}

// The player box does not list slot 0, so entry 0 is slot 1 and entry 3 is slot 4. Without a box
// or a selection the answer is slot 1.
long VHSEPlayerScreen::GetCurrentSlot() const
{
    const long selection =
        mPlayerBox != nullptr ? static_cast<long>(mPlayerBox->GetCurrentSelection()) : 0;
    return (selection < 0 ? 0 : selection) + 1;
}

VHPlayer* VHSEPlayerScreen::GetCurrentPlayer() const
{
    return gWorld != nullptr ? gWorld->GetPlayer(GetCurrentSlot()) : nullptr;
}

// Brings the page to its first sub-page and to the world's player count. Rows 0 to 2 are shown at
// once, since there are never fewer than two players; SetPlayerCount then decides about the player
// rows.
void VHSEPlayerScreen::Refresh()
{
    ShowHeadings(0);
    std::vector<UWideString> counts;
    for (long n = 2; n < kRTSWorldPlayerSlots; ++n)
        counts.push_back(VHSENumberText(n, kPlayersText));
    VHSEFillCombo(mMaxPlayers, counts);
    for (unsigned long row = 0; row < kVHSEPlayerRows; ++row) {
        mRows[row]->Hide();
        if (row <= 2)
            mRows[row]->ShowFirstPage();
    }
    // The world's number includes slot 0 and is held between 3 and kRTSWorldPlayerSlots. With 9
    // slots, entry 6 is selected and SetPlayerCount gets 8; with no world, 3 slots give entry 0
    // and 2 players.
    long slots = gWorld != nullptr ? static_cast<long>(gWorld->mMaxPlayers) : 3;
    if (slots < 3)
        slots = 3;
    if (slots > kRTSWorldPlayerSlots)
        slots = kRTSWorldPlayerSlots;
    VHSESelectQuietly(mMaxPlayers, slots - 3);
    SetPlayerCount(static_cast<unsigned long>(slots - 1));
    BuildTechTypeLists();
}

// Takes the number of players without slot 0. For 8, rows 1 to 8 are shown where the world has a
// player, the later rows are hidden, the player box lists 8 names and the world is sent 9 slots.
// Row 0 is left as it is.
void VHSEPlayerScreen::SetPlayerCount(const unsigned long count)
{
    std::vector<UWideString> players;
    for (unsigned long i = 1; i <= count && i < kVHSEPlayerRows; ++i) {
        // A slot the world leaves empty (an editor entered from a smaller game) keeps its row
        // hidden: it has no player to show or store.
        if (gWorld != nullptr && gWorld->GetPlayer(static_cast<long>(i)) != nullptr)
            mRows[i]->Show(mSubPage, static_cast<long>(i));
        else
            mRows[i]->Hide();
        // An empty slot still gets its entry, because GetCurrentSlot derives the slot from the
        // position in the list.
        players.push_back(i == 1 ? VHSEText(kHumanText)
                                 : VHSETextNumber(kPlayerText, static_cast<long>(i)));
    }
    if (mPlayerBox != nullptr) {
        VHSEFillCombo(mPlayerBox, players);
        VHSESelectQuietly(mPlayerBox, 0);
    }
    for (unsigned long i = count + 1; i < kVHSEPlayerRows; ++i)
        mRows[i]->Hide();
    mGamePage->SetPlayerCount(count);
    // The world's count is changed through a posted action, with one added for slot 0.
    auto* const action = new VHSEAChangeWorldPlayerCount(count + 1);
    VHSEGame().PostAction(action);
    action->Dereference();
}

// Ignores a negative number, one past the last sub-page and the sub-page already shown, so a
// repeated request does no work.
void VHSEPlayerScreen::SelectPage(const long requested)
{
    if (requested < 0)
        return;
    const auto page = static_cast<unsigned long>(requested);
    if (page == mSubPage || page >= kVHSESubPages)
        return;
    mSubPage = page;
    if (page <= 2) {
        SetGroups(true, false, false);
        VHSEShow(mPlayerBox, false);
        ShowHeadings(page);
        const unsigned long last = GetPlayerCount();
        for (unsigned long row = 0; row < kVHSEPlayerRows; ++row) {
            // Row 0 is present even without a world; a player row needs both a number within the
            // chosen count and a player in its slot.
            const bool present = row == 0 || (row <= last && gWorld != nullptr &&
                                              gWorld->GetPlayer(static_cast<long>(row)) != nullptr);
            if (!present)
                mRows[row]->Hide();
            else if (page == 0) {
                // Hiding the whole row first removes controls left visible by another sub-page
                // before the first sub-page's parts are shown.
                mRows[row]->Hide();
                mRows[row]->ShowFirstPage();
            } else {
                mRows[row]->Show(page, static_cast<long>(row));
            }
        }
    } else if (page == 3) {
        SetGroups(false, true, false);
        // The tech tree is edited for one player at a time, so this is the only sub-page that
        // shows the player box.
        VHSEShow(mPlayerBox, true);
    } else {
        SetGroups(false, false, true);
        VHSEShow(mPlayerBox, false);
    }
}

// Refresh settles the count and visibility first. Then all rows are loaded, hidden ones and row 0
// included, not just those within the player count.
void VHSEPlayerScreen::Load()
{
    Refresh();
    for (unsigned long slot = 0; slot < kVHSEPlayerRows; ++slot)
        mRows[slot]->Load(static_cast<long>(slot));
    mGamePage->Load();
}

// mSubPage is set before the tab is checked, so a SelectPage(0) from then on returns early; the
// row group is therefore enabled here directly.
void VHSEPlayerScreen::Enter()
{
    mSubPage = 0;
    mTabs[0]->Check();
    SetGroups(true, false, false);
    if (mPlayerBox != nullptr)
        mPlayerBox->SetLocation(GE2DPoint(5.0f, 74.0f));
}

void VHSEPlayerScreen::Leave()
{
    if (mForm != nullptr)
        for (const unsigned long index : {kVHSETechTreeGroup, kVHSEGamePageGroup})
            if (UIEntityGroup* const group = mForm->GetEntityGroup(index))
                group->Disable();
    VHSEShow(mPlayerBox, false);
    Store();
}

// A slot outside the rows is ignored. The reset mark sticks until PostReloads clears it: a call
// with reset true followed by one with false still posts a reset.
void VHSEPlayerScreen::MarkPlayerChanged(const long slot, const bool reset)
{
    if (slot < 0 || slot >= static_cast<long>(kVHSEPlayerRows))
        return;
    mChanged[static_cast<size_t>(slot)] = 1;
    if (mReset[static_cast<size_t>(slot)] == 0)
        mReset[static_cast<size_t>(slot)] = reset ? 1 : 0;
}

// Starts at 1 because row 0 is the source.
void VHSEPlayerScreen::CopyFirstPlayerToAll()
{
    for (unsigned long slot = 1; slot < kVHSEPlayerRows; ++slot)
        mRows[slot]->CopyFrom(*mRows[0]);
}

// Writes the settings without the rows' epoch part and without posting reloads, and recolours the
// minimap whether or not a colour changed.
void VHSEPlayerScreen::ApplyPlayerSettings()
{
    for (unsigned long slot = 1; slot < kVHSEPlayerRows; ++slot)
        mRows[slot]->ApplySettings(static_cast<long>(slot));
    mGamePage->Save();
    if (gMiniMap != nullptr)
        gMiniMap->Recolor();
}

// The epoch part is saved only for rows within the player count, while ApplySettings runs for all
// player rows and does nothing for empty slots. PostReloads has to come last, since it reads the
// start epochs from the world's players after they were written.
void VHSEPlayerScreen::Store()
{
    const unsigned long last = GetPlayerCount();
    for (unsigned long slot = 1; slot <= last && slot < kVHSEPlayerRows; ++slot)
        mRows[slot]->Save(static_cast<long>(slot));
    for (unsigned long slot = 1; slot < kVHSEPlayerRows; ++slot)
        mRows[slot]->ApplySettings(static_cast<long>(slot));
    mGamePage->Save();
    if (gMiniMap != nullptr && mColorsChanged)
        gMiniMap->Recolor();
    mColorsChanged = false;
    PostReloads();
}

void VHSEPlayerScreen::PostReloads()
{
    VHSELoadThread* const thread = mForm != nullptr ? mForm->GetLoadThread() : nullptr;
    // The epoch is read at the time of posting; a slot without a player or a tech tree gives 0.
    const auto startEpoch = [](const unsigned long slot) {
        const VHPlayer* const player =
            gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(slot)) : nullptr;
        return player != nullptr && player->GetTechTree() != nullptr
                   ? player->GetTechTree()->GetStartEpoch()
                   : 0L;
    };
    // Each kind of request is posted for all changed slots before the next kind begins. With slots
    // 2 and 5 changed the order is 406 for 2 and 5, 403 for 2 and 5, then 407 for 2 and 5, so
    // merging the loops would change the order.
    if (thread != nullptr) {
        for (unsigned long slot = 0; slot < kVHSEPlayerRows; ++slot)
            if (mChanged[slot] != 0)
                thread->Post406(static_cast<long>(slot), startEpoch(slot));
        for (unsigned long slot = 0; slot < kVHSEPlayerRows; ++slot)
            if (mChanged[slot] != 0)
                thread->Post403(static_cast<long>(slot), mReset[slot] != 0);
        for (unsigned long slot = 0; slot < kVHSEPlayerRows; ++slot)
            if (mChanged[slot] != 0)
                thread->Post407(static_cast<long>(slot), startEpoch(slot));
    }
    // The marks are cleared with or without a load thread, so the next store starts with none.
    mChanged.fill(0);
    mReset.fill(0);
}

// Gives null for a null form and also when the page in that place is not a player page, so callers
// must test the result.
VHSEPlayerScreen* VHSEGetPlayerScreen(const VHUIFScenarioEditor* const form)
{
    return form != nullptr ? dynamic_cast<VHSEPlayerScreen*>(form->GetPage(kVHSEPlayersRow))
                           : nullptr;
}
