// The player page's "Options" sub-page: the mutual diplomacy of every pair of players (a
// triangular grid of buttons, allied or enemies), the game unit limit with its share per player,
// the wonders needed for a wonder victory and four switches (victory allowed, teams locked, cheat
// codes, unit improvements). It reads the world in Load and writes it in Save; mods hear of the
// page's making, loading, saving and closing, and a native handler may add controls below it.
#pragma once

#include <array>
#include <vector>

#include "UIButton.h"
#include "UIESliderChange.h"

class UICheckBox;
class UIControl;
class UISlider;
class UITextLabel;
class VHSEControlMaker;

constexpr unsigned long kVHSEDiplomacyPairs = 120;
constexpr unsigned long kVHSEPerPlayerID = 354;

// The index of pair (i, j), 1 <= i < j <= 16, in row order: row i starts at PairIndex(i).
unsigned long VHSEPairIndex(unsigned long i);
unsigned long VHSEPairIndex(unsigned long i, unsigned long j);

// A diplomacy button: state 0 allied, 1 enemies; a click (its click trigger) switches it.
class VHSEUIBDiplomacy : public UIButton
{
public:
    VHSEUIBDiplomacy(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long slot);
    // The click: enemies become allies, any other state the next one.
    void Toggle();
    long GetState() const { return mState; }
    void SetState(long state);

private:
    void UpdateBitmaps();

    long mState = 1;
};

// The unit limit slider moved: its value and its share per player shown.
class VHSEEGameUnitLimit : public UIESliderChange
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* slider) override;
};

class VHSEGamePage
{
public:
    // Makes the page's controls; the grid's ids come from `id` (1200 on).
    VHSEGamePage(VHSEControlMaker& maker, unsigned long& id);
    ~VHSEGamePage();
    VHSEGamePage(const VHSEGamePage&) = delete;
    VHSEGamePage& operator=(const VHSEGamePage&) = delete;

    void Load();
    void Save();
    void SetPlayerCount(unsigned long count);

    VHSEUIBDiplomacy* GetDiplomacy(unsigned long i, unsigned long j) const
    {
        return mDiplomacy[VHSEPairIndex(i, j)];
    }
    UISlider* GetUnitLimit() const { return mUnitLimit; }
    UITextLabel* GetUnitLimitValue() const { return mUnitLimitValue; }
    UITextLabel* GetPerPlayerValue() const { return mPerPlayerValue; }
    UISlider* GetWonders() const { return mWonders; }
    UICheckBox* GetSwitch(unsigned long index) const { return mSwitches[index]; }
    UITextLabel* GetRowName(unsigned long row) const { return mRowNames[row - 1]; }
    UITextLabel* GetColumnNumber(unsigned long column) const { return mColumnNumbers[column - 2]; }

private:
    std::array<UITextLabel*, 15> mRowNames{};
    std::array<UITextLabel*, 15> mRowNumbers{};
    std::array<UITextLabel*, 15> mColumnNumbers{};
    std::array<VHSEUIBDiplomacy*, kVHSEDiplomacyPairs> mDiplomacy{};
    UISlider* mUnitLimit = nullptr;
    UITextLabel* mUnitLimitValue = nullptr;
    UITextLabel* mPerPlayerValue = nullptr;
    UISlider* mWonders = nullptr;
    UITextLabel* mWondersValue = nullptr;
    std::array<UICheckBox*, 4> mSwitches{};
    unsigned long mPlayerCount = 2;
};
