// The abstract drawing interface between the engine and a display plug-in. The renderer, the
// effects, the user interface and the start-up draw only through it; the display back end
// implements it. A rasterizer serves the screens it found usable when it was activated, each
// named by its index in the list of valid screens. The base keeps that list with the render state
// of each screen as last set, the ambient light, a debug font and text and the lock of 2D drawing.
//
// The bodies here are those of a rasterizer without a display: every state setter stores its
// value in the screen's state (an implementation first passes the value to its device and then
// calls the base), draws draw nothing and answer keseOK, and the arrays it makes keep their data
// in memory. Every operation that names a screen takes the screen index last; the index is
// trusted (callers pass indices of valid screens).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "GE3DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "GEScreen.h"
#include "GEVector.h"
#include "GEViewport.h"
#include "U2DPoint.h"
#include "UString.h"

class FSFileSpec;
class GEBitmap;
class GEFont;
class GELight;
class GELine;
class GEModel;
class GEMovie;
class GEPhysicalModel;
class GEPoint;
class GEPolygonArray;
class GERhombus;
class GESurface;
class GETerrainMesh;
class GEText;
class GETexture;
class GETextureManager;
class GETransformation;
class GEVertexArray;
class GEWindow;
class TSCriticalSection;

// The render state of one valid screen as its setters last set it.
struct GERScreenState
{
    explicit GERScreenState(GEScreen* screen) : mScreen(screen) {}
    // Releases the three surface references and the texture.
    ~GERScreenState();
    GERScreenState(const GERScreenState&) = delete;
    GERScreenState& operator=(const GERScreenState&) = delete;

    GEViewport mViewport;
    GEColor mFogColor{1.0f, 1.0f, 1.0f};
    uint64_t mFogType = 0;
    float mFogValue = 1.0f;
    float mFogStart = 0.0f;
    float mFogEnd = 1.0f;
    // 1 / (end - start).
    float mFogScale = 1.0f;
    GEScreen* mScreen;
    // The displayed surface, the surface the frame is drawn into and the surface last given to
    // SetRenderTarget: one reference each.
    GESurface* mPrimarySurface = nullptr;
    GESurface* mRenderSurface = nullptr;
    GESurface* mRenderTarget = nullptr;
    // One reference.
    GETexture* mTexture = nullptr;
    GEWindow* mWindow = nullptr;
    float mAlphaRefValue = 0.0f;
    // Statistics derived every 12 frames.
    float mFramesPerSecond = 0.0f;
    float mPolygonsPerFrame = 0.0f;
    float mPolygonsPerSecond = 0.0f;
    float mTextureChangesPerFrame = 0.0f;
    // The sixteen render states: they hold no meaningful value until the screen is activated,
    // when the implementation sets them all.
    uint64_t mAlphaTesting = 0;
    uint64_t mAlphaCompareState = 0;
    uint64_t mAntiAliasing = 0;
    uint64_t mBlendSource = 0;
    uint64_t mBlendDestination = 0;
    uint64_t mColorKeying = 0;
    uint64_t mDithering = 0;
    uint64_t mDrawStyle = 0;
    uint64_t mFog = 0;
    uint64_t mLighting = 0;
    uint64_t mProjectionMode = 0;
    uint64_t mShading = 0;
    uint64_t mShadingColorSource = 0;
    uint64_t mSpecular = 0;
    uint64_t mZBuffer = 0;
    uint64_t mZCompare = 0;
    // Statistics counters.
    uint64_t mFramesShown = 0;
    uint64_t mPolygonsDrawn = 0;
    uint64_t mLastEvaluationTime = 0;
    uint64_t mTextureChanges = 0;
    bool mTexturingOn = false;
    bool mActive = false;
    bool mWaitForVSync = true;
};

// A line strip point of Draw3DLine: a point in the world and its texture coordinate along the line.
typedef std::vector<std::pair<GE3DPoint, float>> GE3DLinePoints;
// Pairs of tile corners of DrawGridLines.
typedef std::vector<std::pair<U2DPoint<long>, U2DPoint<long>>> GEGridLines;

class GERasterizer
{
public:
    // The current accumulated transformation and scale of a model hierarchy being drawn.
    struct TransformStack
    {
        GETransformation* mTransformation = nullptr;
        float mScale = 1.0f;
    };

    // Sets the defaults, creates the drawing lock, the debug font and the debug text.
    explicit GERasterizer(const UString& name = UString());
    GERasterizer(const GERasterizer&) = delete;
    GERasterizer& operator=(const GERasterizer&) = delete;

    // Makes a screen drawable: its primary surface (with back buffers when fullscreen), a depth
    // buffer when asked, the device, and every render state at its default.
    virtual ESResult ActivateScreen(unsigned long screen, GETextureManager* textures,
                                    GEWindow* window, unsigned long backBufferCount, bool zBuffer,
                                    unsigned long zFormat);
    // Makes a screen drawable into an off-screen surface of that size instead of the display.
    virtual ESResult ActivateRenderingSurface(unsigned long screen, GETextureManager* textures,
                                              GEWindow* window, unsigned long width,
                                              unsigned long height);
    // Enables a light in a free slot and returns the slot.
    virtual ESResult AddLight(GELight& light, unsigned long screen, unsigned long& slot);
    // Appends a screen state for a usable display.
    virtual ESResult AddValidScreen(GEScreen* screen);
    // Starts a frame drawn into the target.
    virtual ESResult BeginScene(GESurface* target, unsigned long screen);
    // Whether the device can draw with this texture and the current states.
    virtual bool CanDoCurrentState(GETexture* texture, unsigned long screen);
    // Fills a rectangle of the render surface.
    virtual ESResult Clear(const GEColor& colour, const GERectangle& rectangle,
                           unsigned long screen);
    // Fills a rectangle of the depth buffer.
    virtual ESResult ClearZBuffer(float depth, const GERectangle& rectangle, unsigned long screen);
    // A movie that fills the screen, or one drawn into a rectangle; null when it cannot play.
    virtual GEMovie* CreateMovie(const FSFileSpec& file, unsigned long screen);
    virtual GEMovie* CreateMovie(const FSFileSpec& file, unsigned long screen,
                                 const GERectangle& rectangle, bool looping);
    // A polygon array of that many triangles (the caller deletes it).
    virtual GEPolygonArray* CreatePolygonArray(unsigned long count);
    // A vertex array of kGEVertexStandard or kGEVertexColored vertices (the caller deletes it);
    // null for another kind.
    virtual GEVertexArray* CreateVertexArray(unsigned long type, unsigned long count);
    // Releases every screen: deletes the screen states and clears the active flag and
    // sActiveRasterizer.
    virtual ESResult Deactivate();
    virtual ESResult Draw(GEBitmap* bitmap, unsigned long screen);
    virtual ESResult Draw(GELine* lines, unsigned long count, unsigned long screen);
    virtual ESResult Draw(GEModel* model, unsigned long screen, float scale, bool orthographic);
    virtual ESResult Draw(GEPoint* points, unsigned long count, unsigned long screen);
    virtual ESResult Draw(GERhombus* rhombus, unsigned long screen);
    // A text at its own position, and a text clipped to a rectangle.
    virtual ESResult Draw(GEText* text, GESurface* target);
    virtual ESResult Draw(GEText* text, const GERectangle& clip, GESurface* target);
    virtual ESResult Draw(GETerrainMesh& mesh, unsigned long screen, bool orthographic);
    // Indexed triangles.
    virtual ESResult Draw(GEPolygonArray& polygons, unsigned long polygonCount,
                          GEVertexArray& vertices, unsigned long vertexCount, GETexture* texture,
                          unsigned long screen, bool orthographic);
    // A textured line strip in the world.
    virtual ESResult Draw3DLine(const GE3DLinePoints& points, GETexture* texture, float width,
                                unsigned long screen, bool orthographic);
    // Lines over the terrain.
    virtual ESResult DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines,
                                   GETexture* texture, float width, unsigned long screen,
                                   bool orthographic);
    virtual ESResult DrawSky(GEModel* model, unsigned long screen, float scale, bool orthographic);
    virtual ESResult DrawTerrainGrid(GETerrainMesh& mesh, unsigned long screen, bool orthographic);
    virtual ESResult DrawTerrainHighlight(GETerrainMesh& mesh, const U2DRectangle<long>& tiles,
                                          unsigned long screen, bool orthographic,
                                          const GEColor& colour, float opacity);
    virtual ESResult DrawWater(GETerrainMesh& mesh, unsigned long screen, bool orthographic);
    // Ends the frame's drawing.
    virtual ESResult EndScene(unsigned long screen);
    // Free and total display memory in bytes; a failure when it cannot be told.
    virtual ESResult GetAvailableVideoMemory(unsigned long screen, unsigned long& bytes);
    virtual ESResult GetTotalVideoMemory(unsigned long screen, unsigned long& bytes);
    // Whether a capability (an effect id) is available.
    virtual bool GetCaps(unsigned long capability, unsigned long screen);
    // Whether texture alpha may be multiplied with vertex alpha.
    virtual bool GetCanModulateTextureAlpha(unsigned long screen);
    // Whether partial redraws are supported.
    virtual bool GetDirtyRectangleSupport(unsigned long screen);
    // Lights the terrain.
    virtual ESResult Light(GETerrainMesh& mesh, unsigned long screen);
    virtual ESResult RemoveAllLights(unsigned long screen);
    virtual ESResult RemoveLight(unsigned long slot, unsigned long screen);
    virtual void SetAlphaTesting(unsigned long value, unsigned long screen);
    virtual void SetAlphaTestingCompareState(unsigned long value, unsigned long screen);
    virtual void SetAlphaTestingRefValue(float value, unsigned long screen);
    // Stores the colour (for all screens) and the effective colour = colour x intensity.
    virtual void SetAmbientColor(const GEColor& colour, unsigned long screen);
    // Stores the intensity and recomputes the effective colour.
    virtual void SetAmbientIntensity(float intensity, unsigned long screen);
    virtual void SetAntiAliasing(unsigned long value, unsigned long screen);
    virtual void SetBlending(unsigned long source, unsigned long destination, unsigned long screen);
    virtual void SetColorKeying(unsigned long value, unsigned long screen);
    // 0 none, 1 clockwise, 2 counter-clockwise; for all screens.
    virtual void SetCulling(unsigned long mode);
    virtual void SetDebugColor(const GEColor& colour);
    virtual void SetDisplayNoTextureMode(bool on, unsigned long screen);
    virtual void SetDisplayOverdrawMode(bool on, unsigned long screen);
    virtual void SetDithering(unsigned long value, unsigned long screen);
    virtual void SetDrawStyle(unsigned long value, unsigned long screen);
    virtual void SetFog(unsigned long value, unsigned long screen);
    virtual void SetFogColor(const GEColor& colour, unsigned long screen);
    // Stores start, end and the fog scale 1 / (end - start).
    virtual void SetFogRange(float start, float end, unsigned long screen);
    virtual void SetFogType(unsigned long value, unsigned long screen);
    virtual void SetFogValue(float value, unsigned long screen);
    virtual void SetLighting(unsigned long value, unsigned long screen);
    virtual void SetProjectionMode(unsigned long value, unsigned long screen);
    virtual void SetShading(unsigned long value, unsigned long screen);
    virtual void SetShadingColorSource(unsigned long value, unsigned long screen);
    virtual void SetSpecular(unsigned long value, unsigned long screen);
    // Makes the texture (or none) the current one; the state holds one reference.
    virtual void SetTexture(GETexture* texture, unsigned long screen);
    virtual void SetViewport(const GEViewport& viewport, unsigned long screen);
    virtual void SetWaitForVSync(bool on, unsigned long screen);
    virtual void SetZBuffer(unsigned long value, unsigned long screen);
    virtual void SetZCompare(unsigned long value, unsigned long screen);
    // Presents the finished frame.
    virtual ESResult ShowScene(unsigned long screen);
    // Prepares the visible terrain for drawing.
    virtual ESResult TransformToCamera(GETerrainMesh& mesh, GEViewport& viewport, float scale,
                                       bool orthographic, bool force);
    // Changes an enabled light.
    virtual ESResult UpdateLight(unsigned long slot, GELight& light, unsigned long screen);
    // Releases the debug font, deletes the debug text and destroys the drawing lock.
    virtual ~GERasterizer();
    // Finds the usable displays and adds each with AddValidScreen.
    virtual ESResult ActivateRasterizer();
    // Creates the device for the surfaces ActivateScreen or ActivateRenderingSurface made.
    virtual ESResult ActivateTheScreen(unsigned long screen, GESurface* primary, GESurface* render,
                                       GETextureManager* textures, GEWindow* window);
    // Texture residency hooks: a rasterizer that keeps per-texture handles makes and drops them
    // here. The base keeps none and answers keseOK.
    virtual ESResult CreateTextureHandle(GETexture* texture);
    virtual ESResult DemoteTexture(GETexture* texture);
    virtual ESResult DestroyTextureHandle(GETexture* texture);
    virtual ESResult PromoteTexture(GETexture* texture);
    // Draws a model and its children.
    virtual ESResult DrawModelHierarchy(GEModel* model, unsigned long screen, float scale,
                                        bool orthographic);
    // Makes a surface the render surface; the state holds one reference.
    virtual ESResult SetRenderTarget(GESurface* surface, unsigned long screen);
    // Re-creates the render surface for a resized window.
    virtual ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                                  unsigned long zFormat);
    // Switches a scene effect; the base does nothing.
    virtual ESResult SetEffect(unsigned long effect, unsigned long value, unsigned long screen);
    // Bracket a run of 2D draws that may be batched; the base does nothing.
    virtual ESResult Begin2DBatch(unsigned long screen);
    virtual ESResult End2DBatch(unsigned long screen);
    // Sets the sun (or moon) light for shadows; the base does nothing.
    virtual ESResult SetSunLight(const GEVector& direction, float brightness, float ambient,
                                 bool moon, unsigned long screen);

    // Calls ActivateRasterizer; on keseOK sets the active flag and makes this the active
    // rasterizer, otherwise clears both. An active rasterizer keeps the screens it found and only
    // becomes the active one again.
    ESResult Activate();
    // Creates the font's glyph cache (GEFontBitmap) for this rasterizer and screen, rendering its
    // glyphs with this rasterizer's text drawing. Nothing for a font that has a cache already or
    // no platform font, or for a screen without a texture manager. keseOK.
    ESResult CreateFontBitmap(GEFont* font, unsigned long screen);

    // The width in pixels that a model's bounding sphere covers on the screen: the model placed
    // with the transformation and scaled, or a placed physical model. A sphere whose projected
    // size comes out negative counts as two half widths.
    static float GetPixelSize(const GEModel* model, const GEViewport* viewport,
                              const GETransformation& transformation, float scale,
                              bool orthographic);
    static float GetPixelSize(const GEPhysicalModel& model, const GEViewport& viewport,
                              bool orthographic);
    // Whether a model placed with the transformation can be seen in the viewport, and whether it
    // crosses a side of the view volume. A visible model's six clip flags (near, far, top,
    // bottom, left, right) are set on the way; a test that fails returns at once and leaves the
    // flags it has not reached as they were.
    static void IsOrthographicModelVisible(GEModel* model, const GEViewport* viewport,
                                           const GETransformation& transformation, bool& visible,
                                           bool& clipped);
    static void IsPerspectiveModelVisible(GEModel* model, float scale, const GEViewport* viewport,
                                          const GETransformation& transformation, bool& visible,
                                          bool& clipped);

    const UString& GetName() const { return mName; }
    bool GetIsActive() const { return mActive; }
    unsigned long GetScreenCount() const
    {
        return static_cast<unsigned long>(mScreenStates.size());
    }
    // The state and the screen of a valid screen index; null for another index.
    GERScreenState* GetScreenState(unsigned long screen) const
    {
        return screen < mScreenStates.size() ? mScreenStates[screen] : nullptr;
    }
    GEScreen* GetScreen(unsigned long screen) const
    {
        GERScreenState* const state = GetScreenState(screen);
        return state != nullptr ? state->mScreen : nullptr;
    }
    // The displayed surface and the surface a frame is drawn into; null while the screen has none.
    GESurface* GetPrimarySurface(unsigned long screen) const;
    GESurface* GetRenderSurface(unsigned long screen) const;
    TSCriticalSection* GetDrawingAccess() const { return mDrawingAccess; }

    // Every rasterizer that the graphics engine bound at start-up (GEInitialize fills the list,
    // GEShutdown empties it), the activated one, and the transformations of a model hierarchy
    // being drawn.
    static inline std::vector<GERasterizer*> sRasterizers;
    static inline GERasterizer* sActiveRasterizer = nullptr;
    static inline std::vector<TransformStack> sTransformStack;

    GEColor mAmbientColor{1.0f, 1.0f, 1.0f};
    // Ambient colour x ambient intensity.
    GEColor mEffectiveAmbientColor{1.0f, 1.0f, 1.0f};
    // The valid screens; the position is the screen index.
    std::vector<GERScreenState*> mScreenStates;
    // "Arial Bold" of size 9, one reference; the debug text draws in it.
    GEFont* mDebugFont = nullptr;
    GEText* mDebugText = nullptr;
    float mAmbientIntensity = 0.0f;
    // Read by the terrain and water drawing.
    float mWaterAnimationSpeed = 0.0f;
    float mWaterWaveHeight = 0.0f;
    float mSeabedRippleHeight = 0.0f;
    uint64_t mCullingMode = 2;
    // The index of the screen the game draws on.
    unsigned long mCurrentScreen = 0;

protected:
    // A display back end names itself after the device it activated.
    void SetName(const UString& name) { mName = name; }
    // Takes a reference to each surface and keeps them as the screen's primary and render
    // surface (and render target), releasing those it had.
    void SetScreenSurfaces(unsigned long screen, GESurface* primary, GESurface* render);

private:
    TSCriticalSection* mDrawingAccess = nullptr;
    bool mActive = false;
    UString mName;
};

// The running rasterizer (null before the display starts) and the index of its current screen.
inline GERasterizer* gRasterizer = nullptr;
inline unsigned long gScreenIndex = 0;
