// The scenario editor's player page: the number of players, each player's resources, epochs,
// colour, name, civilization, computer-player switches (sub-pages 0 to 2, one row per player and
// an "All Players" row), the technologies each player may use (sub-page 3) and the mutual
// diplomacy and game-wide options (sub-page 4). It reads the world when loaded and writes the
// players, the game options and the world back only in Store (the tab change runs it under the
// world's write lock); only the number of players is set at once, through a user action. A player
// whose start epoch or civilization changed is reloaded through the load thread after the store.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "UIButton.h"
#include "UIEvent.h"
#include "UIComboBox.h"
#include "UIRadioButton.h"
#include "VHAction.h"
#include "VHSEBSelect.h"
#include "VHSETab.h"
#include "VHUIFSEMainGroup.h"

class UICheckBox;
class UIControl;
class UITextLabel;
class VHPlayer;
class VHSEControlMaker;
class VHSEGamePage;
class VHSEPlayerScreen;
class VHSEPlayerRow;
class VHSEUITechListBox;
class VHUIFScenarioEditor;

constexpr unsigned long kVHSEPlayerRows = 17;
constexpr unsigned long kVHSESubPages = 5;
constexpr unsigned long kVHSETechTreeGroup = 5;
constexpr unsigned long kVHSEGamePageGroup = 8;
// The form's player combo box and the tech tree's controls.
constexpr unsigned long kVHSEPlayerBoxID = 329;
constexpr unsigned long kVHSEEnabledListID = 340;
constexpr unsigned long kVHSEDisabledListID = 341;
constexpr unsigned long kVHSEDisplayEpochsID = 350;
constexpr unsigned long kVHSEFirstCategoryID = 330;
constexpr unsigned long kVHSEMaxPlayersID = 348;

// The form's player combo box chose another player: the tech tree's lists are filled from that
// player's tree.
class VHUIENewPlayer : public UIEvent
{
public:
    explicit VHUIENewPlayer(VHUIFScenarioEditor* form) : mForm(form) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

private:
    VHUIFScenarioEditor* const mForm;
};

// Sets the scenario's player slot count (players + 1) in the world; never undone.
class VHSEAChangeWorldPlayerCount : public VHAction
{
public:
    explicit VHSEAChangeWorldPlayerCount(unsigned long slots) : mSlots(slots) {}
    void Virtual4() override;
    void Virtual8() override {}
    unsigned long GetSlots() const { return mSlots; }

private:
    const unsigned long mSlots;
};

// The maximum-players box: a choice sets the scenario to its number of players.
class VHSECBMaxPlayer : public UIComboBox
{
public:
    VHSECBMaxPlayer(VHSEPlayerScreen& page, unsigned long slot, UIForm* form);

private:
    VHSEPlayerScreen& mPage;
};

// "Set All Players": its click copies the All Players row into every player's row.
class VHSEPSSetPlayers : public UIButton
{
public:
    VHSEPSSetPlayers(VHSEPlayerScreen& page, unsigned long slot, UIForm* form);
};

// The tech tree's category buttons (units, buildings, heroes, technologies).
class VHSERBUnitTypes : public UIRadioButton
{
public:
    VHSERBUnitTypes(VHSEPlayerScreen& page, unsigned long id, long text, float y,
                    unsigned long slot, UIForm* form);
    void Check() override;

private:
    VHSEPlayerScreen& mPage;
};

class VHSEPlayerScreen : public VHUIFSEMainGroup, public VHSETechLists
{
public:
    // Makes every control of the page, taking form slots from `slot` on.
    VHSEPlayerScreen(VHUIFScenarioEditor* form, unsigned long& slot, UIComboBox* playerBox);
    ~VHSEPlayerScreen() override;
    VHSEPlayerScreen(const VHSEPlayerScreen&) = delete;
    VHSEPlayerScreen& operator=(const VHSEPlayerScreen&) = delete;

    void Leave() override;
    void Load() override;
    void Enter() override;
    void Store() override;

    // Shows sub-page `page` (0 to 4); another number changes nothing.
    void SelectPage(long page) override;
    void SetPlayerCount(unsigned long count);
    // The scenario's number of players (2 to 16).
    unsigned long GetPlayerCount() const;
    // The player the tech tree sub-page edits: slot (player box selection + 1).
    VHPlayer* GetCurrentPlayer() const;
    long GetCurrentSlot() const;
    void Refresh();
    void MarkPlayerChanged(long slot, bool reset);
    void MarkColorsChanged() { mColorsChanged = true; }
    void CopyFirstPlayerToAll();
    // Store without the epochs and the reloads.
    void ApplyPlayerSettings();

    // The tech tree sub-page's lists.
    void BuildTechTypeLists();
    void FillTechLists();
    void RebuildTechLists();
    // The lists as the move arrows (VHSEBSelect) see them: the enabled list is the available
    // one, the disabled list the one of technologies the editor made obsolete.
    bool GetSelectedEntry(bool obsoletedList, int64_t& index) override;
    int64_t GetEntryCount(bool obsoletedList) override;
    long GetChosenPlayer() override { return GetCurrentSlot(); }
    // Moves lines first to last of the enabled list (toObsolete) or of the disabled list to the
    // other list; a range outside the list moves nothing.
    void MoveTechnologies(int64_t first, int64_t last, bool toObsolete) override;

    unsigned long GetSubPage() const { return mSubPage; }
    VHSEPlayerRow& GetRow(unsigned long row) const { return *mRows[row]; }
    UIComboBox* GetMaxPlayersBox() const { return mMaxPlayers; }
    UIComboBox* GetPlayerBox() const { return mPlayerBox; }
    VHSEGamePage& GetGamePage() const { return *mGamePage; }
    VHSEUITechListBox* GetEnabledList() const { return mEnabled; }
    VHSEUITechListBox* GetDisabledList() const { return mDisabled; }
    UICheckBox* GetDisplayEpochs() const { return mDisplayEpochs; }
    UIRadioButton* GetCategory(unsigned long index) const { return mCategories[index]; }
    bool IsMarked(long slot) const { return mChanged[static_cast<size_t>(slot)] != 0; }
    bool IsMarkedForReset(long slot) const { return mReset[static_cast<size_t>(slot)] != 0; }
    bool GetColorsChanged() const { return mColorsChanged; }
    UIControl* GetHeading(unsigned long id) const;
    // The four category lists of the master tree (units, buildings, heroes, technologies).
    const std::vector<long>& GetCategoryList(unsigned long index) const
    {
        return mCategoryLists[index];
    }

private:
    void CreateHeadings(VHSEControlMaker& maker);
    void CreateTechTree(VHSEControlMaker& maker);
    void ShowHeadings(unsigned long page);
    void SetGroups(bool players, bool techTree, bool game);
    void PostReloads();

    VHUIFScenarioEditor* const mForm;
    UIComboBox* const mPlayerBox;
    std::vector<UIControl*> mControls;
    // Each heading with the sub-page it belongs to.
    std::vector<std::pair<UIControl*, unsigned long>> mHeadings;
    std::array<VHSETab*, kVHSESubPages> mTabs{};
    VHSECBMaxPlayer* mMaxPlayers = nullptr;
    std::array<std::unique_ptr<VHSEPlayerRow>, kVHSEPlayerRows> mRows;
    std::array<UIRadioButton*, 4> mCategories{};
    VHSEUITechListBox* mEnabled = nullptr;
    VHSEUITechListBox* mDisabled = nullptr;
    UICheckBox* mDisplayEpochs = nullptr;
    std::unique_ptr<VHSEGamePage> mGamePage;
    std::array<std::vector<long>, 4> mCategoryLists;
    unsigned long mSubPage = 0;
    std::array<unsigned char, kVHSEPlayerRows> mChanged{};
    std::array<unsigned char, kVHSEPlayerRows> mReset{};
    bool mColorsChanged = false;
};

// The player page of the form, or null.
VHSEPlayerScreen* VHSEGetPlayerScreen(const VHUIFScenarioEditor* form);
