// The game interface's seam to the Mods page of the Game Settings screen, which lives above it:
// the screen binds the page as it opens, hides it with its own tabs, applies it with OK (which
// starts the program again outside a game when the page or the screen needs it), drops it with
// Cancel and lets it restore its own defaults. The null host has no page: the screen has no Mods
// tab, OK never asks for a start again and restore-defaults asks its own question.
#pragma once

class UIForm;

class VHModPageHost
{
public:
    virtual ~VHModPageHost();

    // Each opening of the screen, before it shows its first tab.
    virtual void Open(UIForm* screen);
    // Whether the screen was opened during a game; whether another of its settings needs a start
    // again.
    virtual void SetInGame(bool inGame);
    virtual void SetOtherRestart(bool restart);
    // The screen's other tabs hide the page.
    virtual void Hide(UIForm* screen);
    // OK: whether the program must start again for the page's changes.
    virtual bool Apply();
    virtual void Cancel();
    // Restore defaults: whether the page took it (else the screen restores its own settings).
    virtual bool Reset(UIForm* screen);
    // Starts the program again and quits this one.
    virtual void RestartGame();
};

// The installed host (the null one while none is installed); null puts the null one back.
VHModPageHost& VHModPage();
void VHSetModPageHost(VHModPageHost* host);
