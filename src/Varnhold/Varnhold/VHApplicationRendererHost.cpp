#include "VHApplicationRendererHost.h"

#include <array>
#include <mutex>

#include "GEFont.h"
#include "GERectangle.h"
#include "GXPresent.h"
#include "UIFontTable.h"
#include "VHAScroll.h"
#include "VHEditorHost.h"
#include "VHLobbyHost.h"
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
    // The lobby over the game: whatever the installed lobby answers.
    bool LobbyIsShown() override { return VHLobby().IsShown(); }
    void LobbyLock() override { VHLobby().Lock(); }
    void LobbyUnlock() override { VHLobby().Unlock(); }
    bool LobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                        uint32_t& serial) override
    {
        return VHLobby().LockFrame(pixels, width, height, pitch, serial);
    }
    void LobbyUnlockFrame() override { VHLobby().UnlockFrame(); }
    void LobbyFitSurface() override { VHLobby().FitSurface(); }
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
    // The main game form's interface state: the interface layer keeps the scene off the panels
    // unless a cinematic runs.
    bool IsSelectedInEditor(const VHUnit* unit) override
    {
        return VHEditor().IsSelectedInEditor(unit);
    }

    // The scenario editor's brush outline.
    bool GetBrushHighlight(float (&rectangle)[4]) override
    {
        return VHEditor().GetBrushHighlight(rectangle);
    }

    long MainGameUIState() override
    {
        const VHUIFMainGame* const form = MainGame();
        return form != nullptr ? form->GetUIState() : -1;
    }
    // The unit labels, through the form that owns the game view, in Tahoma 16, 12 or 10.
    void DrawLabel(const UWideString& text, const int fontSize, const GEColor& color,
                   const GE2DPoint& at, const GERectangle& clip, const bool editor) override
    {
        if (gUIManager != nullptr)
            gUIManager->DrawUnitLabel(text, LabelFont(fontSize), color, at, clip, editor);
    }
    float LabelHeight(const UWideString& text, const int fontSize) override
    {
        const float height = VHUIManager::UnitLabelHeight(text, LabelFont(fontSize));
        return height > 0.0f ? height : VHRendererHost::LabelHeight(text, fontSize);
    }

    // The labels' drawing fonts, made on the graphics thread at their first label from the
    // interface's fonts and kept until the host is removed.
    void ReleaseLabelFonts()
    {
        const std::lock_guard<std::mutex> lock(mFontMutex);
        for (GEFont*& font : mLabelFonts) {
            if (font != nullptr)
                font->Dereference();
            font = nullptr;
        }
    }

private:
    GEFont* LabelFont(const int fontSize)
    {
        const size_t slot = fontSize == 16 ? 0 : (fontSize == 12 ? 1 : 2);
        const std::lock_guard<std::mutex> lock(mFontMutex);
        if (mLabelFonts[slot] == nullptr) {
            const UIFont* const font =
                slot == 0 ? gFontTahoma16 : (slot == 1 ? gFontTahoma12 : gFontTahoma10);
            if (font == nullptr)
                return nullptr;
            // The drawing font of the interface font's face, size and style, as the controls'
            // fonts are made, but the host's own (the font cache belongs to the interface thread).
            mLabelFonts[slot] =
                new GEFont(UString(font->GetFace().GetText()), font->GetSize(), font->GetStyle(),
                           font->GetQuality() != 0 ? kGEFontAntialiased : 0);
        }
        return mLabelFonts[slot];
    }

    static VHUIFMainGame* MainGame()
    {
        return gUIManager != nullptr ? dynamic_cast<VHUIFMainGame*>(gUIManager->GetMainGameForm())
                                     : nullptr;
    }

    std::mutex mFontMutex;
    std::array<GEFont*, 3> mLabelFonts{};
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
    sHost.ReleaseLabelFonts();
}
