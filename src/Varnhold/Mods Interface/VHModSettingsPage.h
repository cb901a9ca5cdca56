// What the Mods page of the Game Settings screen shows and what its controls do, apart from the
// form: the mods in load order (a switched-off one marked to draw red), the selected mod's
// buttons, name, description and help line, twelve setting rows under a scroll bar, and the OK
// caption. The form binding reads a view from here and hands each control's change back.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "VHMod.h"

class VHModManager;

// The page shows twelve setting rows at a time.
constexpr size_t kVHModPageRows = 12;
// A list entry that starts with this character draws in the list's marked colour (red).
constexpr char kVHModPageOffMark = '\x01';

// What one setting row shows.
struct VHModPageRow
{
    enum class Kind
    {
        None,
        ReadOnly,
        Slider,
        Toggle,
        Choice,
        Header,
    };
    Kind mKind = Kind::None;
    std::string mLabel;
    // The value text beside a slider or a read-only value ("On"/"Off" for a toggle).
    std::string mNumber;
    // The tip, with the start-again note of a start-up setting.
    std::string mTip;
    long mSteps = 0;
    long mPosition = 0;
    bool mChecked = false;
    std::vector<std::string> mChoices;
    long mChoice = 0;
};

// What the page shows for the selected mod.
struct VHModPageView
{
    bool mUpShown = false;
    bool mDownShown = false;
    bool mSwitchShown = false;
    bool mSwitchChecked = false;
    std::string mName;
    std::string mInfo;
    std::array<VHModPageRow, kVHModPageRows> mRows;
    bool mScrollShown = false;
    long mScrollLast = 1;
    long mScrollPage = 1;
    long mScrollPosition = 0;
    std::string mHelp;
};

class VHModSettingsPage
{
public:
    explicit VHModSettingsPage(VHModManager& manager) : mManager(manager) {}

    // Each opening of the screen: the mods read again from their files, the first selected.
    void Open();
    void SetInGame(bool inGame) { mInGame = inGame; }
    void SetOtherRestart(bool restart) { mOtherRestart = restart; }

    std::vector<std::string> ListEntries();
    VHModPageView View();
    // The OK button's caption: "Restart" when the change needs a start again outside a game,
    // else `usual`.
    std::string OKCaption(const std::string& usual) const;

    void Choose(size_t mod);
    void SwitchSelected(bool on);
    void MoveUp();
    void MoveDown();
    // The first shown setting; a wheel turn moves it by one, held to the settings there are.
    void Scroll(long first);
    void Wheel(long amount);
    void SetSlider(size_t row, long position);
    void SetToggle(size_t row, bool checked);
    void SetChoice(size_t row, long index);
    // OK: the load order, the settings and the live settings saved and applied; whether the
    // program must start again.
    bool Apply();
    // Cancel: the unsaved changes are dropped.
    void Cancel();
    // Restore defaults: the selected mod's settings.
    void Reset();

    size_t GetSelected() const { return mMod; }
    size_t GetFirst() const { return mFirst; }

    // A slider's steps: (Max - Min) / Step rounded when Step > 0, else 100, held to 1..1000.
    static long SliderSteps(const VHModOption& option);
    static long SliderPosition(const VHModOption& option);
    // The value text of a slider position ("%.6f" of Min + (Max - Min) x position / steps).
    static std::string SliderValue(const VHModOption& option, long position);

private:
    const VHMod* Selected();
    // The last first shown setting for the selected mod.
    size_t LastFirst();
    bool ReadOnly(const VHMod& mod, const VHModOption& option) const;
    VHModOption* RowOption(size_t row);
    void Set(size_t row, const std::string& text);
    void Clamp();

    VHModManager& mManager;
    size_t mMod = 0;
    size_t mFirst = 0;
    std::string mHelp;
    bool mInGame = false;
    bool mOtherRestart = false;
};
