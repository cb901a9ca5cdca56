// One line of controls on the player page's first three sub-pages: the row of one player, or the
// "All Players" row (row 0) from which "Set All Players" copies. The row reads a player's
// resources, epochs, colour, name, civilization, computer-only and shared-sight marks and its
// computer player's switches, keeps what the user edits in its controls, and writes it back when
// the page is stored. It is a plain object: the page makes 17 of them and shows and hides their
// controls per sub-page.
#pragma once

#include <array>
#include <vector>

#include "UIEvent.h"
#include "UWideString.h"

class UICheckBox;
class UIComboBox;
class UIControl;
class UIEditBox;
class UIForm;
class UISlider;
class UITextLabel;
class VHPlayer;
class VHSEControlMaker;
class VHSEPlayerScreen;
class VHUIBColor;

constexpr unsigned long kVHSEPlayerRowGroup = 4;
constexpr unsigned long kVHSEResourceBoxes = 5;
constexpr unsigned long kVHSESwitchCount = 8;
// "Unknown Civilization": a player's civilization that neither a premade one nor a file names.
constexpr long kVHSEUnknownCivilizationText = 30464;

// The start epoch box's selection changed: the end epoch box of the row is listed again from the
// new start, keeping its epoch where it can and moving up to the start otherwise.
class VHSEEChangeStartEpoch : public UIEvent
{
public:
    VHSEEChangeStartEpoch(UIComboBox* start, UIComboBox* end) : mStart(start), mEnd(end) {}
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
    // The end box refilled for start epoch `start`, its absolute end epoch `end` selected (or the
    // start when `end` lies below it).
    static void FillEndEpochs(UIComboBox* endBox, long start, long end);

private:
    UIComboBox* const mStart;
    UIComboBox* const mEnd;
};

class VHSEPlayerRow
{
public:
    // Makes the row's controls at height y for player `number` (0: the All Players row).
    VHSEPlayerRow(VHSEControlMaker& maker, unsigned long& id, float y, long number,
                  VHSEPlayerScreen& page);
    VHSEPlayerRow(const VHSEPlayerRow&) = delete;
    VHSEPlayerRow& operator=(const VHSEPlayerRow&) = delete;

    // Fills the row from the world's player slot (slot 0 and empty slots: the civilization list
    // only).
    void Load(long slot);
    // Writes the row into the player of the slot (nothing for an empty slot).
    void ApplySettings(long slot);
    // The epoch part of the page's store for this row.
    void Save(long slot);
    // Copies the All Players row's values into this row's shown controls.
    void CopyFrom(const VHSEPlayerRow& row);
    void Show(unsigned long subPage, long slot);
    void Hide();

    // The shown parts of sub-page 0 (label, epochs, colour, resources).
    void ShowFirstPage();

    UITextLabel* GetLabel() const { return mLabel; }
    UIEditBox* GetResource(unsigned long index) const { return mResources[index]; }
    UIComboBox* GetStartEpoch() const { return mStartEpoch; }
    UIComboBox* GetEndEpoch() const { return mEndEpoch; }
    VHUIBColor* GetColor() const { return mColor; }
    UIEditBox* GetName() const { return mName; }
    UIComboBox* GetCivilization() const { return mCivilization; }
    UICheckBox* GetComputerOnly() const { return mComputerOnly; }
    UICheckBox* GetSharedSight() const { return mSharedSight; }
    UICheckBox* GetSwitch(unsigned long index) const { return mSwitches[index]; }
    UISlider* GetCitizenSlider() const { return mCitizen; }
    UITextLabel* GetCitizenValue() const { return mCitizenValue; }

private:
    std::vector<UIControl*> AllControls() const;

    VHSEPlayerScreen& mPage;
    UITextLabel* mLabel = nullptr;
    std::array<UIEditBox*, kVHSEResourceBoxes> mResources{};
    UIComboBox* mStartEpoch = nullptr;
    UIComboBox* mEndEpoch = nullptr;
    VHUIBColor* mColor = nullptr;
    UIEditBox* mName = nullptr;
    UIComboBox* mCivilization = nullptr;
    UICheckBox* mComputerOnly = nullptr;
    UICheckBox* mSharedSight = nullptr;
    std::array<UICheckBox*, kVHSESwitchCount> mSwitches{};
    UISlider* mCitizen = nullptr;
    UITextLabel* mCitizenValue = nullptr;
};

// The epoch names (gEpochChoiceCount of them) from `first` on.
std::vector<UWideString> VHSEEpochNames(long first);
// The civilization box's entries: "<NONE>", the premade civilizations' names, then the custom
// files of the user's civilization folder without their ".civ", in name order.
std::vector<UWideString> VHSECivilizationEntries();
