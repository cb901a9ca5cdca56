// The base of the scenario editor's seven pages. Each page puts its controls into the editor
// form's entity group of its tab and is told by the form when it becomes current or stops being
// so, every user-interface pass, before a save and when the "Hide UI" box changes. Every
// operation does nothing by default, so that a page not built yet is an empty page.
#pragma once

class GE2DPoint;
class GERectangle;

class VHUIFSEMainGroup
{
public:
    virtual ~VHUIFSEMainGroup() = default;

    // Once per user-interface pass.
    virtual void Update() {}
    // When another tab is selected (not while the form opens or exits).
    virtual void Leave() {}
    // With the whole design rectangle, inside the form's design mapping.
    virtual void Draw(const GERectangle&) {}
    // The game view was hidden (Disable) or shown again (Enable).
    virtual void Disable() {}
    // After Enter, when the form opens and when it resumes after a load.
    virtual void Load() {}
    // When the page becomes current and when the form opens.
    virtual void Enter() {}
    // Before every save: the page's values into the world and the scenario.
    virtual void Store() {}
    virtual void Enable() {}
    // The pointer in window coordinates, or (-1, -1) over the panel or a control.
    virtual void MouseMove(const GE2DPoint&) {}
    // When no editor key was handled and no control holds the keyboard.
    virtual void UpdateKeys() {}
    // A page of sub-pages (the players page) shows one; the sub-page tabs call it.
    virtual void SelectPage(long) {}
};
