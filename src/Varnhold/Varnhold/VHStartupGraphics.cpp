// The graphics step of phase 1, the screen changes and the graphics shut-down
// (VHStartupGraphics.h).
#include "VHStartupGraphics.h"

#include "ESVerify.h"
#include "FSPath.h"
#include "GEModelManager.h"
#include "GERasterizer.h"
#include "GETextureManager.h"
#include "GEViewport.h"
#include "GEWindow.h"
#include "RTSMousePointer.h"
#include "UIAnchor.h"
#include "VHButtonObject.h"
#include "UIFontTable.h"
#include "UMFastMath.h"
#include "UResourceFile.h"
#include "UShutdown.h"
#include "VHGraphics.h"
#include "VHMiniMap.h"
#include "VHMouse.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHStartup.h"
#include "VHStartupDisplay.h"
#include "VHUIFMGStatusBox.h"

// Holds the view in design units of a 1600 x 1200 screen, not in pixels. VHResizeGameScreen feeds
// it back into VHSetGameViewRectangle, so storing pixels here would scale them a second time.
GERectangle sGameView = GERectangle::FromEdges(0.0f, 35.0f, 1600.0f, 1085.0f);

// The font globals are null until VHCreateFonts and again after VHReleaseFonts. One whose face
// text or font can't be had stays null, so users can't count on it.
UIFont *gFontArial8 = nullptr, *gFontArial9 = nullptr, *gFontArial10 = nullptr,
       *gFontArial12 = nullptr, *gFontArial14 = nullptr, *gFontArial16 = nullptr,
       *gFontArial18 = nullptr, *gFontArial20 = nullptr, *gFontArial24 = nullptr,
       *gFontArial36 = nullptr, *gFontArial48 = nullptr, *gFontArial72 = nullptr;
UIFont *gFontArialBold8 = nullptr, *gFontArialBold9 = nullptr, *gFontArialBold10 = nullptr,
       *gFontArialBold12 = nullptr, *gFontArialBold14 = nullptr, *gFontArialBold16 = nullptr;
UIFont *gFontTimesNewRoman9 = nullptr, *gFontTimesNewRoman10 = nullptr,
       *gFontTimesNewRoman12 = nullptr, *gFontTimesNewRoman14 = nullptr;
UIFont *gFontCourier8 = nullptr, *gFontCourier10 = nullptr, *gFontCourier12 = nullptr,
       *gFontCourier14 = nullptr;
UIFont *gFontTahoma8 = nullptr, *gFontTahoma9 = nullptr, *gFontTahoma10 = nullptr,
       *gFontTahoma12 = nullptr, *gFontTahoma14 = nullptr, *gFontTahoma16 = nullptr,
       *gFontTahoma18 = nullptr, *gFontTahoma20 = nullptr, *gFontTahoma24 = nullptr,
       *gFontTahoma36 = nullptr, *gFontTahoma48 = nullptr, *gFontTahoma72 = nullptr;

namespace {

// Each row ties a global to its name for error reports, the resource string number of its face,
// its style and its size. A new pair of face and style also needs a row in kReleaseOrder, or
// VHReleaseFonts passes over its fonts.
const VHFontEntry kFonts[] = {
    {&gFontArial8, "gFontArial8", 1, 0, 8},
    {&gFontArial9, "gFontArial9", 1, 0, 9},
    {&gFontArial10, "gFontArial10", 1, 0, 10},
    {&gFontArial12, "gFontArial12", 1, 0, 12},
    {&gFontArial14, "gFontArial14", 1, 0, 14},
    {&gFontArial16, "gFontArial16", 1, 0, 16},
    {&gFontArial18, "gFontArial18", 1, 0, 18},
    {&gFontArial20, "gFontArial20", 1, 0, 20},
    {&gFontArial24, "gFontArial24", 1, 0, 24},
    {&gFontArial36, "gFontArial36", 1, 0, 36},
    {&gFontArial48, "gFontArial48", 1, 0, 48},
    {&gFontArial72, "gFontArial72", 1, 0, 72},
    {&gFontArialBold8, "gFontArialBold8", 1, 1, 8},
    {&gFontArialBold9, "gFontArialBold9", 1, 1, 9},
    {&gFontArialBold10, "gFontArialBold10", 1, 1, 10},
    {&gFontArialBold12, "gFontArialBold12", 1, 1, 12},
    {&gFontArialBold14, "gFontArialBold14", 1, 1, 14},
    {&gFontArialBold16, "gFontArialBold16", 1, 1, 16},
    {&gFontTimesNewRoman9, "gFontTimesNewRoman9", 2, 0, 9},
    {&gFontTimesNewRoman10, "gFontTimesNewRoman10", 2, 0, 10},
    {&gFontTimesNewRoman12, "gFontTimesNewRoman12", 2, 0, 12},
    {&gFontTimesNewRoman14, "gFontTimesNewRoman14", 2, 0, 14},
    {&gFontCourier8, "gFontCourier8", 3, 0, 8},
    {&gFontCourier10, "gFontCourier10", 3, 0, 10},
    {&gFontCourier12, "gFontCourier12", 3, 0, 12},
    {&gFontCourier14, "gFontCourier14", 3, 0, 14},
    {&gFontTahoma8, "gFontTahoma8", 4, 0, 8},
    {&gFontTahoma9, "gFontTahoma9", 4, 0, 9},
    {&gFontTahoma10, "gFontTahoma10", 4, 0, 10},
    {&gFontTahoma12, "gFontTahoma12", 4, 0, 12},
    {&gFontTahoma14, "gFontTahoma14", 4, 0, 14},
    {&gFontTahoma16, "gFontTahoma16", 4, 0, 16},
    {&gFontTahoma18, "gFontTahoma18", 4, 0, 18},
    {&gFontTahoma20, "gFontTahoma20", 4, 0, 20},
    {&gFontTahoma24, "gFontTahoma24", 4, 0, 24},
    {&gFontTahoma36, "gFontTahoma36", 4, 0, 36},
    {&gFontTahoma48, "gFontTahoma48", 4, 0, 48},
    {&gFontTahoma72, "gFontTahoma72", 4, 0, 72},
};

constexpr unsigned long kFontCount = sizeof kFonts / sizeof kFonts[0];
constexpr long kFontQuality = 2;
// The release order of the shut-down: face 2, face 1 regular, face 1 bold, face 3, face 4.
constexpr long kReleaseOrder[][2] = {{2, kUIFontRegular},
                                     {1, kUIFontRegular},
                                     {1, kUIFontBold},
                                     {3, kUIFontRegular},
                                     {4, kUIFontRegular}};

// Leaves 35 units free at the top and 1200 - 1085 = 115 at the bottom of the design screen.
const GERectangle kDefaultGameView = GERectangle::FromEdges(0.0f, 35.0f, 1600.0f, 1085.0f);
constexpr float kDesignWidthScale = 0.000625f;       // 1 / 1600
constexpr float kDesignHeightScale = 0.00083333335f; // 1 / 1200
constexpr unsigned long kZFormat16 = 12;
constexpr unsigned long kZFormat32 = 13;

// The cast relies on VHInitializeDisplay having put mScreenID in range. It also made the
// rasterizer's mCurrentScreen the same number, so this index and VHCurrentScreen mean the same
// screen.
unsigned long ScreenIndex()
{
    return static_cast<unsigned long>(gGamePreferences.mSettings.mScreenID);
}

unsigned long BackBufferCount()
{
    return static_cast<unsigned long>(gGamePreferences.mSettings.mBackBufferCount);
}

unsigned long DepthFormat()
{
    // Every depth other than 16 takes the second format; after VHCheckDisplaySettings only 16 and
    // 32 occur.
    return gGamePreferences.mSettings.mGameBitDepth != 16 ? kZFormat32 : kZFormat16;
}

void ResizeGameWindow(const long width, const long height)
{
    if (gGameWindow != nullptr)
        gGameWindow->Resize(width, height);
}

void BoundMouse()
{
    if (gMouse == nullptr || gGameWindow == nullptr)
        return;
    // New bounds come first, since the clamp then has to bring a pointer left outside a smaller
    // window back in.
    gMouse->SetBounds(0, 0, gGameWindow->GetWidth(), gGameWindow->GetHeight());
    gMouse->ClampPosition();
}

void CreateRenderObjects()
{
    gROTerrain = new VHROTerrain();
    gROGroundShadows = new VHROGroundShadows();
    gROUnits = new VHROUnits();
    gROWater = new VHROWater();
    gROEffects = new VHROEffects();
}

// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing, so objects never made and repeated calls need no test.
template <typename T>
void DeleteRenderObject(T*& object)
{
    delete object;
    object = nullptr;
}

void DeleteRenderObjects()
{
    DeleteRenderObject(gROWater);
    DeleteRenderObject(gROGroundShadows);
    // CreateRenderObjects does not make this object, but it is deleted here with the others.
    DeleteRenderObject(gROUserInterface);
    DeleteRenderObject(gROTerrain);
    DeleteRenderObject(gROUnits);
    DeleteRenderObject(gROEffects);
}

} // namespace

const VHFontEntry* VHGetFontTable(unsigned long& count)
{
    count = kFontCount;
    return kFonts;
}

void VHCreateFonts()
{
    for (const VHFontEntry& entry : kFonts) {
        UWideString face;
        // A missing resource file or face text is reported under the font's name and the loop goes
        // on, so one bad entry doesn't cost the other fonts.
        if (gResource == nullptr || gResource->GetString(entry.mFaceText, face) != keseOK) {
            ESVerify(__FILE__, __LINE__, entry.mName);
            continue;
        }
        *entry.mGlobal =
            UIFontTable::FindOrCreateFont(face, entry.mStyle, kFontQuality, entry.mSize);
        if (*entry.mGlobal == nullptr)
            ESVerify(__FILE__, __LINE__, entry.mName);
    }
}

// Walks the whole table once for each row of kReleaseOrder and gives up one reference per font.
// Setting the global to null keeps a second call from giving up the same reference again.
void VHReleaseFonts()
{
    for (const auto& block : kReleaseOrder)
        for (const VHFontEntry& entry : kFonts)
            if (entry.mFaceText == block[0] && entry.mStyle == block[1] &&
                *entry.mGlobal != nullptr) {
                (*entry.mGlobal)->Dereference();
                *entry.mGlobal = nullptr;
            }
}

// Both VHInitializeGraphics and VHChangeGameScreen call this after ActivateScreen, so a newly
// activated screen gets the full set of states. A state that must outlast a screen change belongs
// here.
void VHApplyFixedRenderState()
{
    const VHGameSettings& settings = gGamePreferences.mSettings;
    GERasterizer* const r = gRasterizer;
    const unsigned long screen = ScreenIndex();
    r->SetFog(0, screen);
    r->SetFogColor(GEColor{0.0f, 0.0f, 0.0f}, screen);
    r->SetFogType(0, screen);
    r->SetAmbientColor(GEColor{1.0f, 1.0f, 1.0f}, screen);
    r->SetAmbientIntensity(0.0f, screen);
    r->SetColorKeying(1, screen);
    r->SetCulling(1);
    r->SetLighting(1, screen);
    r->SetProjectionMode(1, screen);
    r->SetShading(1, screen);
    r->SetSpecular(0, screen);
    r->SetZBuffer(0, screen);
    r->SetZCompare(2, screen);
    r->SetDithering(1, screen);
    // This and the vertical sync below come from the preferences, so a changed setting is picked
    // up at the next call.
    r->SetAntiAliasing(settings.mAntiAliasing, screen);
    VHApplyGraphicsEffects(screen);
    r->SetAlphaTesting(1, screen);
    r->SetAlphaTestingCompareState(6, screen);
    r->SetAlphaTestingRefValue(0.0f, screen);
    r->SetWaitForVSync(settings.mWaitForVSync, screen);
    r->mWaterAnimationSpeed = 3.1415927f;
    r->mWaterWaveHeight = 0.025f;
    r->mSeabedRippleHeight = 0.05f;
}

long VHSetGameViewRectangle(const GERectangle& design)
{
    GERectangle pixels = design;
    // With the free camera the rectangle is used as pixels just as it was given.
    if (!gFreeCamera) {
        // The window's size as it is now: a screen changed since the start (the editor's 800 x
        // 600 and the test play after it) is no longer the configured one.
        const long windowWidth =
            gGameWindow != nullptr ? static_cast<long>(gGameWindow->GetWidth()) : sGameWidth;
        const long windowHeight =
            gGameWindow != nullptr ? static_cast<long>(gGameWindow->GetHeight()) : sGameHeight;
        const float width = static_cast<float>(windowWidth);
        // Horizontally this is a plain proportion: in an 800 wide window the right edge 1600
        // becomes 1600 * 0.000625 * 800 = 800. The vertical edges go through UIAnchor as fractions
        // of the height, for example 35 / 1200, along with both window sizes.
        pixels.left = design.left * kDesignWidthScale * width;
        pixels.right = design.right * kDesignWidthScale * width;
        pixels.top =
            UIAnchor::GetVerticalPoint(design.top * kDesignHeightScale, windowWidth, windowHeight);
        pixels.bottom = UIAnchor::GetVerticalPoint(design.bottom * kDesignHeightScale, windowWidth,
                                                   windowHeight);
        pixels.RoundToNearest();
    }
    // Keeps the unscaled rectangle, so VHGetGameViewRectangle returns what the caller passed in
    // and a later resize can convert it afresh.
    sGameView = design;
    gViewport.SetViewRectangle(pixels);
    gB529066 = false;
    // Setting the view ends camera following and tracking, and this happens on a mere window
    // resize too.
    gCameraFollowing = false;
    gB529068 = false;
    gCameraFollowingSecond = false;
    gCameraTracking = false;
    return keseOK;
}

GERectangle VHGetGameViewRectangle()
{
    return sGameView;
}

// Needs VHInitializeDisplay to have run, as it uses the rasterizer, the screen and the window made
// there. The texture manager is created first because ActivateScreen takes it, and the render
// states are set once the screen is active.
long VHInitializeGraphics()
{
    VHGameSettings& settings = gGamePreferences.mSettings;
    gTextureManager = new GETextureManager(gDataPath);
    gModelManager = new GEModelManager(gDataPath);
    VHSetVideoMode(static_cast<unsigned long>(sGameWidth), static_cast<unsigned long>(sGameHeight),
                   static_cast<unsigned long>(settings.mGameBitDepth), true);
    // Needed even after VHSetVideoMode, which returns without resizing when the mode is already
    // active.
    ResizeGameWindow(sGameWidth, sGameHeight);
    const ESResult theResult = gRasterizer->ActivateScreen(
        ScreenIndex(), gTextureManager, gGameWindow, BackBufferCount(), false, kZFormat16);
    ES_VERIFY(theResult == keseOK);
    VHSetGameViewRectangle(kDefaultGameView);
    VHApplyFixedRenderState();
    CreateRenderObjects();
    VHCreateFonts();
    URegisterShutdown(VHGraphicsShutdown);
    return 1;
}

// Takes the display down completely and builds it up again: everything that uses the device is let
// go, the rasterizer is restarted in the new mode, and then surfaces, states, textures and
// pictures drawn from textures are restored in that order. The models, fonts and render objects
// are not recreated here.
void VHChangeGameScreen(const long width, const long height, const bool flag)
{
    const auto start = std::chrono::steady_clock::now();
    const VHGameSettings& settings = gGamePreferences.mSettings;
    // The precision is noted before the device is restarted and put back at the end, so the game's
    // arithmetic doesn't depend on what the steps between do to it.
    const unsigned long precision = UMGetFloatingPointPrecision();
    // Remembered because the pointer is deleted before the change; it is made again only if there
    // was one. Its thread has to end before the surface it was given goes away.
    const bool hadMousePointer = gMousePointer != nullptr;
    if (hadMousePointer) {
        // The end (1025), then a wait without limit for the thread.
        gMousePointer->Shutdown();
        delete gMousePointer;
        gMousePointer = nullptr;
    }
    if (gMouse != nullptr)
        gMouse->Release();
    GEScreen* screen = VHCurrentScreen();
    // Skipped when this rasterizer isn't the active one. Otherwise the order matters: the window
    // is cleared and released and the batch buffers deleted while the device still exists, and
    // Deactivate comes last.
    if (GERasterizer::sActiveRasterizer == gRasterizer && screen != nullptr) {
        VHClearGameWindow();
        screen->Release(gGameWindow);
        DeleteEffectBatchBuffers();
        gRasterizer->Deactivate();
    }
    ESResult theResult = gRasterizer->Activate();
    ES_VERIFY(theResult == keseOK);
    CreateEffectBatchBuffers();
    // Asked for again, as the pointer from before the restart may no longer be valid.
    screen = VHCurrentScreen();
    ES_VERIFY(screen != nullptr);
    theResult = screen->Capture(gGameWindow, settings.GetFullScreen());
    ES_VERIFY(theResult == keseOK);
    VHSetVideoMode(static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                   static_cast<unsigned long>(settings.mGameBitDepth), true);
    ResizeGameWindow(width, height);
    // The preferences hold percentages: 125 becomes 1.25. Set before the view rectangle below,
    // whose vertical edges are worked out by UIAnchor.
    UIAnchor::SetScale(static_cast<float>(settings.mMenuUIScale) * 0.01f,
                       static_cast<float>(settings.mHUDUIScale) * 0.01f);
    theResult = gRasterizer->ActivateScreen(ScreenIndex(), gTextureManager, gGameWindow,
                                            BackBufferCount(), flag, DepthFormat());
    ES_VERIFY(theResult == keseOK);
    // The render surface belongs to the newly activated screen; the one held until now went with
    // the old device.
    if (gGraphics != nullptr)
        gGraphics->SetSurface(gRasterizer->GetRenderSurface(ScreenIndex()));
    // Goes back to the default view, unlike VHResizeGameScreen, which keeps the current one.
    VHSetGameViewRectangle(kDefaultGameView);
    VHApplyFixedRenderState();
    VHClearGameWindow();
    BoundMouse();
    if (gMouse != nullptr)
        gMouse->Load(gRasterizer->GetScreen(ScreenIndex()));
    if (gTextureManager != nullptr) {
        // Comes before the minimap, the buttons and the status icons, because they are rebuilt
        // from textures that must have their contents again.
        theResult = gTextureManager->RefreshAllTextures();
        ES_VERIFY(theResult == keseOK);
    }
    // A texture drawn by the game rather than read from a file comes back blank from the refresh:
    // the minimap's terrain picture is drawn again (its unit layer is copied in at every pass of
    // its control).
    if (gMiniMap != nullptr)
        gMiniMap->RedrawAll();
    theResult = VHButtonObject::Reload();
    ES_VERIFY(theResult == keseOK);
    // The status box's icons are cut again from their reloaded textures.
    if (VHUIFMGStatusBox::IconsLoaded()) {
        VHUIFMGStatusBox::ReloadIcons();
        VHUIFMGStatusBox::UnloadIcons();
        VHUIFMGStatusBox::LoadIcons();
    }
    if (hadMousePointer)
        gMousePointer = new RTSMousePointer(gMouse, gGameWindow, 0);
    // The new pointer is given the primary surface of the restarted device, since it was created
    // with only the mouse and the window.
    if (gMousePointer != nullptr)
        gMousePointer->PostSetSurface(gRasterizer->GetPrimarySurface(ScreenIndex()));
    UMSetFloatingPointPrecision(precision);
    UMSetFloatingPointRoundingMode(kUMRoundToNearest);
    VHReportTime("display change", start);
}

// The light counterpart of VHChangeGameScreen: the rasterizer stays active and the video mode is
// left alone, so no textures, fonts or states are loaded again. The window is resized first
// because ResizeScreen is given that window.
void VHResizeGameScreen(const long width, const long height, const bool flag)
{
    ResizeGameWindow(width, height);
    const ESResult theResult =
        gRasterizer->ResizeScreen(ScreenIndex(), gGameWindow, flag, DepthFormat());
    ES_VERIFY(theResult == keseOK);
    GEScreen* const screen = VHCurrentScreen();
    if (gGraphics != nullptr && screen != nullptr)
        gGraphics->SetSurface(gRasterizer->GetRenderSurface(ScreenIndex()));
    // Converts the same design rectangle for the new window size. The argument is sGameView
    // itself, which is harmless: the function works on a copy and then assigns the value to
    // itself.
    VHSetGameViewRectangle(sGameView);
    BoundMouse();
}

// Runs from the shut-down list that VHInitializeGraphics registers it with. The video mode and the
// window are given back while the rasterizer is still active, and the managers are deleted after
// the fonts and render objects.
void VHGraphicsShutdown(bool)
{
    if (gModelManager != nullptr)
        gModelManager->RemoveAllModels();
    if (gTextureManager != nullptr)
        gTextureManager->RemoveAllTextures();
    if (GEScreen* const screen = VHCurrentScreen()) {
        // Must come before the window is deleted and the rasterizer deactivated, as both calls
        // need the live screen and Release needs the window.
        screen->SetMode(sOriginalVideoMode);
        screen->Release(gGameWindow);
    }
    VHReleaseFonts();
    gDisplayRasterizers.clear();
    delete gGameWindow;
    gGameWindow = nullptr;
    DeleteEffectBatchBuffers();
    // gRasterizer itself is not deleted or set to null here, so VHCurrentScreen still looks it up
    // afterwards.
    if (gRasterizer != nullptr)
        gRasterizer->Deactivate();
    DeleteRenderObjects();
    delete gTextureManager;
    gTextureManager = nullptr;
    delete gModelManager;
    gModelManager = nullptr;
}
