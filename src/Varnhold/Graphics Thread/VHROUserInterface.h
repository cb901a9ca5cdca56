// The interface's own layer, last on the render-object stack: it copies the UI manager's shown
// forms as the frame starts, keeps the scene from being drawn under the game screen's opaque
// panels by clearing their depth to 0 as the scene starts, draws the forms' polygons over the
// scene with the scene layers' fog and alpha test put back afterwards, and draws their text once
// the frame is done.
#pragma once

#include "GEViewport.h"
#include "VHRenderObject.h"

class UIManager;

class VHROUserInterface : public VHRenderObject
{
public:
    explicit VHROUserInterface(UIManager* manager = nullptr) : mManager(manager) {}
    void FrameStarting() override;
    void SceneStarting() override;
    void RenderScene() override;
    void FrameDone() override;

private:
    UIManager* mManager;
};

// The game screen's unit panel shows something (the local player has a selection or a single
// selected unit).
extern bool gUnitPanelActive;
// The viewport the forms are drawn through: the whole render surface.
extern GEViewport gUIViewport;
// The UI state of the main game form while a cinematic runs.
constexpr long kVHCinematicUIState = 17;

// The lower right panel's and the unit panel's rectangles in a window of a size, over a view
// rectangle.
GERectangle VHLowerRightPanel(unsigned long width, unsigned long height, const GERectangle& view);
GERectangle VHUnitPanel(unsigned long width, unsigned long height, const GERectangle& view);
