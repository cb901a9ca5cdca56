#include "VHApplicationRendererHost.h"

#include "GERectangle.h"
#include "GXPresent.h"
#include "VHAScroll.h"
#include "VHRendererHost.h"
#include "VHStartupGraphics.h"
#include "VHUIEScroll.h"
#include "VHUICSelectUnits.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"

namespace {

class VHApplicationRendererHost : public VHRendererHost
{
public:
    void SetGameViewRectangle(const GERectangle& design) override
    {
        VHSetGameViewRectangle(design);
    }
    void SetPointerOverlay(const uint32_t* const pixels, const int width, const int height,
                           const float x, const float y, const bool opaqueOnly) override
    {
        GXSetPointerOverlay(pixels, width, height, x, y, opaqueOnly);
    }
    unsigned long PointerOverlayFrames() override { return GXPointerOverlayFrames(); }
    // The movie's end goes to the user interface, which runs its done event.
    void PostMovieDone(UReferenceCounter* done) override
    {
        if (gUserInterface != nullptr)
            gUserInterface->PostMovieDone(done);
    }
    // The main game form's panel artwork follows the game view's size.
    void ShowAllBackgrounds() override
    {
        if (VHUIFMainGame* const form = MainGame())
            form->ShowAllBackgrounds();
    }
    void HideAllBackgrounds() override
    {
        if (VHUIFMainGame* const form = MainGame())
            form->HideAllBackgrounds();
    }
    void RedrawAllForms() override
    {
        if (gUIManager != nullptr)
            gUIManager->RedrawAll();
    }
    // The frame's scrolling at the screen edges that the pointer touched.
    void ScrollEdges(float dt) override { VHScrollEdges(dt); }
    // The frame's scrolling by the arrow keys still held.
    void ScrollHeldKeys(float dt) override { VHScrollHeldKeys(dt); }
    // The frame's move of the camera that keeps the grabbed ground under the pointer.
    void ScrollGrabGround() override { VHScrollGrabGround(); }
    // The main game form's rubber band while it is armed, as drawn at the last frame copy.
    bool GetSelectionDragRectangle(GERectangle& rectangle) override
    {
        return VHUICSelectUnits::GetArmedBand(rectangle);
    }

private:
    static VHUIFMainGame* MainGame()
    {
        return gUIManager != nullptr ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                                     : nullptr;
    }
};

VHApplicationRendererHost sHost;

} // namespace

void VHInstallApplicationRendererHost()
{
    VHSetRendererHost(&sHost);
}

void VHRemoveApplicationRendererHost()
{
    VHSetRendererHost(nullptr);
}
