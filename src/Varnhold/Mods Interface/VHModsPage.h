// The Mods page bound to the Game Settings form: the page's controls found on the form by the
// places the interface tables gave them, its events hooked to them, and every fill and change
// handed to the page's behaviour (VHModSettingsPage). The program installs it as the game
// interface's page host; the restart it does starts a new instance and quits this one.
#pragma once

#include <cstdint>
#include <string>

#include "UWideString.h"
#include "VHModPageHost.h"

class UIControl;
class UIForm;
class VHModManager;
class VHModSettingsPage;

class VHModsPage : public VHModPageHost
{
public:
    explicit VHModsPage(VHModManager& manager);
    ~VHModsPage() override;

    void Open(UIForm* screen) override;
    void SetInGame(bool inGame) override;
    void SetOtherRestart(bool restart) override;
    void Hide(UIForm* screen) override;
    bool Apply() override;
    void Cancel() override;
    bool Reset(UIForm* screen) override;
    void RestartGame() override;

    // What the page's events do.
    void ShowTab();
    void ListAction(long action);
    void Wheel(UIForm* form);
    void Scrolled();
    void OptionChanged(long row);

    bool IsBound() const { return mForm != nullptr; }
    bool IsShown() const { return mShown; }
    VHModSettingsPage& GetPage() { return *mPage; }

    // Starts the program again: the platform's start-again, or with VH_TEST_RESTART set only a
    // line saying so. 1 on success, 0 otherwise.
    static int (*sStartAgain)();

private:
    UIControl* At(long pagePlace) const;
    void SetLabel(long pagePlace, const std::string& text);
    void Show(long pagePlace, bool shown);
    void FillList();
    void FillMod();
    void FillRow(size_t row);
    void ShowOKText();
    void Unbind();

    VHModManager& mManager;
    VHModSettingsPage* mPage;
    UIForm* mForm = nullptr;
    bool mShown = false;
    bool mInGame = false;
    bool mOtherRestart = false;
    bool mFilling = false;
    // The OK button's caption when no restart is needed.
    UWideString mUsualOK;
};

// Installs the program's Mods page over the mod manager (the page host of the game interface).
void VHInstallModsPage();
void VHRemoveModsPage();
