// The recording rasterizer of the tests, with in-memory screens: a GERasterizer that draws
// nothing and writes down every call made to it, in order, with its values, so that tests of the
// layers above the display back end (user interface, models, renderer) check which calls were
// made, in which order and with which values, never the GPU.
//
// Use: link the static library `VHGraphicsTestSupport` (CMake target; it brings
// `VHGraphicsEngine`) and include "GERecordingRasterizer.h" (the folder tests/Low-Level
// Engine/Graphics Engine is on the include path of its users). Then
//
//     GERecordingRasterizer rasterizer;        // one GERecordingScreen; GERecordingRasterizer(2)
//     rasterizer.Activate();                   // makes it sActiveRasterizer with its screens
//     GEBitmap* bitmap = new GEBitmap();       // 2D requests take their vertex arrays from it
//     rasterizer.Draw(bitmap, 0);
//     const GERecordedCall& call = rasterizer.Last("Draw(GEBitmap)");
//
// Every draw request is recorded with its fields (the vertices of its array at the time of the
// call, the texture of each of its slots, a text's string, colours, location and font), every
// state setter with its values (after which the base stores them, so the screen states read back
// as usual), and every vertex and polygon array the rasterizer made. The screens make
// GEMemorySurface surfaces and answer with the modes they were given (the memory screen's six
// without). The rasterizer is not made gRasterizer; a test that needs that sets it (the
// destructor clears gRasterizer and sActiveRasterizer when they name it).
#pragma once

#include <string>
#include <vector>

#include "GEColor.h"
#include "GEMemoryArrays.h"
#include "GEMemoryRasterizer.h"
#include "GERasterizer.h"
#include "GERectangle.h"
#include "GEVideoMode.h"

// An in-memory screen (GEMemoryScreen: its modes, memory surfaces, capture) whose windows have
// no platform window and whose surface creation can be made to fail.
class GERecordingScreen : public GEMemoryScreen
{
public:
    // The memory screen's modes unless others are given.
    explicit GERecordingScreen(const std::vector<GEVideoMode>& modes = {},
                               const char* name = "Recording Screen");

    ESResult Capture(const GEWindow* window, bool fullscreen) override;
    // A GEMemorySurface of the description on this screen, or mCreateResult and null when a test
    // set a failure.
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override;
    // A GEWindow without a platform window at the origin with that size.
    ESResult CreateAWindow(const GE2DPoint& origin, unsigned long width, unsigned long height,
                           UString& className, UString& title, GEWindow*& window,
                           unsigned long mode, GEWindow* parent) override;
    ESResult Release(const GEWindow* window) override;
    // Counts the calls and answers mRestoreResult.
    ESResult RestoreAllSurfaces() override;

    const GEWindow* mCapturedWindow = nullptr;
    unsigned long mRestoreCount = 0;
    ESResult mRestoreResult = keseOK;
    // What CreateSurface answers; a failure makes no surface.
    ESResult mCreateResult = keseOK;
    // The descriptions CreateSurface was given, in order.
    std::vector<GESurfaceDescription> mSurfaceDescriptions;
};

// One call to the rasterizer.
struct GERecordedCall
{
    // The operation, e.g. "SetFog", "Draw(GEBitmap)", "Draw(GELine)", "Draw(GEText)",
    // "Draw(GEText, clip)", "CreateVertexArray", "BeginScene".
    std::string mName;
    // The screen it named; kNoScreen for the calls that name none.
    unsigned long mScreen = kNoScreen;
    // Its numbers in argument order (flags as 0 or 1, counts, states, floats).
    std::vector<double> mValues;
    // Its colour and rectangle arguments, when it has them.
    GEColor mColor;
    GERectangle mRectangle;
    // The object it was given (request, texture, surface, model, mesh, light, array), or null.
    const void* mObject = nullptr;
    // The surface a text is drawn into or a scene begins on.
    const GESurface* mTarget = nullptr;
    // Draw requests: the vertices of each request's array at the call, one request after the
    // other, and the texture in each request's slot of the named screen (null when empty).
    std::vector<GEMemoryVertexArray::Vertex> mVertices;
    std::vector<const GETexture*> mTextures;
    // Texts: the string, location, colours, alignment, flag and font.
    std::string mText;
    GE2DPoint mLocation;
    GEColor mBackgroundColor;
    unsigned long mAlignment = 0;
    unsigned long mTransparentBackground = 0;
    const GEFont* mFont = nullptr;

    static constexpr unsigned long kNoScreen = ~0ul;
};

// An array the rasterizer made: what it was, how big, and of which kind.
struct GERecordedArray
{
    const void* mArray;
    unsigned long mType; // the vertex kind; 0 for polygon arrays
    unsigned long mCount;
};

class GERecordingRasterizer : public GERasterizer
{
public:
    // A rasterizer named "Recording" with that many screens, each with the modes; Activate finds
    // them all.
    explicit GERecordingRasterizer(unsigned long screens = 1, std::vector<GEVideoMode> modes = {});
    ~GERecordingRasterizer() override;

    // The calls of that name, in order.
    std::vector<const GERecordedCall*> Calls(const std::string& name) const;
    unsigned long Count(const std::string& name) const;
    // The last call of that name; a test failure and an empty call when there is none.
    const GERecordedCall& Last(const std::string& name) const;
    // The names of all calls in order.
    std::vector<std::string> Names() const;
    void ClearCalls() { mCalls.clear(); }

    ESResult ActivateScreen(unsigned long screen, GETextureManager* textures, GEWindow* window,
                            unsigned long backBufferCount, bool zBuffer,
                            unsigned long zFormat) override;
    ESResult ActivateRenderingSurface(unsigned long screen, GETextureManager* textures,
                                      GEWindow* window, unsigned long width,
                                      unsigned long height) override;
    ESResult AddLight(GELight& light, unsigned long screen, unsigned long& slot) override;
    ESResult BeginScene(GESurface* target, unsigned long screen) override;
    ESResult Clear(const GEColor& colour, const GERectangle& rectangle,
                   unsigned long screen) override;
    ESResult ClearZBuffer(float depth, const GERectangle& rectangle, unsigned long screen) override;
    GEPolygonArray* CreatePolygonArray(unsigned long count) override;
    GEVertexArray* CreateVertexArray(unsigned long type, unsigned long count) override;
    // Recorded, then made by the installed movie maker (GESetMovieMaker), as the back end does.
    GEMovie* CreateMovie(const FSFileSpec& file, unsigned long screen) override;
    ESResult Deactivate() override;
    ESResult Draw(GEBitmap* bitmap, unsigned long screen) override;
    ESResult Draw(GELine* lines, unsigned long count, unsigned long screen) override;
    ESResult Draw(GEModel* model, unsigned long screen, float scale, bool orthographic) override;
    ESResult Draw(GEPoint* points, unsigned long count, unsigned long screen) override;
    ESResult Draw(GERhombus* rhombus, unsigned long screen) override;
    ESResult Draw(GEText* text, GESurface* target) override;
    ESResult Draw(GEText* text, const GERectangle& clip, GESurface* target) override;
    ESResult Draw(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    ESResult Draw(GEPolygonArray& polygons, unsigned long polygonCount, GEVertexArray& vertices,
                  unsigned long vertexCount, GETexture* texture, unsigned long screen,
                  bool orthographic) override;
    ESResult Draw3DLine(const GE3DLinePoints& points, GETexture* texture, float width,
                        unsigned long screen, bool orthographic) override;
    ESResult DrawSky(GEModel* model, unsigned long screen, float scale, bool orthographic) override;
    // Lines over the terrain (values: width, orthographic, then each pair's four corners), the
    // terrain grid, a highlight (values: orthographic, opacity, the rectangle's top, left, right,
    // bottom; its colour) and the water.
    ESResult DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines, GETexture* texture,
                           float width, unsigned long screen, bool orthographic) override;
    ESResult DrawTerrainGrid(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    ESResult DrawTerrainHighlight(GETerrainMesh& mesh, const U2DRectangle<long>& tiles,
                                  unsigned long screen, bool orthographic, const GEColor& colour,
                                  float opacity) override;
    ESResult DrawWater(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    // Answers mCanModulateTextureAlpha, and mCaps for a capability listed there (else false).
    bool GetCanModulateTextureAlpha(unsigned long screen) override;
    bool GetCaps(unsigned long capability, unsigned long screen) override;
    bool mCanModulateTextureAlpha = false;
    std::vector<unsigned long> mCaps;
    ESResult EndScene(unsigned long screen) override;
    ESResult RemoveAllLights(unsigned long screen) override;
    ESResult RemoveLight(unsigned long slot, unsigned long screen) override;
    void SetAlphaTesting(unsigned long value, unsigned long screen) override;
    void SetAlphaTestingCompareState(unsigned long value, unsigned long screen) override;
    void SetAlphaTestingRefValue(float value, unsigned long screen) override;
    void SetAmbientColor(const GEColor& colour, unsigned long screen) override;
    void SetAmbientIntensity(float intensity, unsigned long screen) override;
    void SetAntiAliasing(unsigned long value, unsigned long screen) override;
    void SetBlending(unsigned long source, unsigned long destination,
                     unsigned long screen) override;
    void SetColorKeying(unsigned long value, unsigned long screen) override;
    void SetCulling(unsigned long mode) override;
    void SetDebugColor(const GEColor& colour) override;
    void SetDisplayNoTextureMode(bool on, unsigned long screen) override;
    void SetDisplayOverdrawMode(bool on, unsigned long screen) override;
    void SetDithering(unsigned long value, unsigned long screen) override;
    void SetDrawStyle(unsigned long value, unsigned long screen) override;
    void SetFog(unsigned long value, unsigned long screen) override;
    void SetFogColor(const GEColor& colour, unsigned long screen) override;
    void SetFogRange(float start, float end, unsigned long screen) override;
    void SetFogType(unsigned long value, unsigned long screen) override;
    void SetFogValue(float value, unsigned long screen) override;
    void SetLighting(unsigned long value, unsigned long screen) override;
    void SetProjectionMode(unsigned long value, unsigned long screen) override;
    void SetShading(unsigned long value, unsigned long screen) override;
    void SetShadingColorSource(unsigned long value, unsigned long screen) override;
    void SetSpecular(unsigned long value, unsigned long screen) override;
    void SetTexture(GETexture* texture, unsigned long screen) override;
    void SetViewport(const GEViewport& viewport, unsigned long screen) override;
    void SetWaitForVSync(bool on, unsigned long screen) override;
    void SetZBuffer(unsigned long value, unsigned long screen) override;
    void SetZCompare(unsigned long value, unsigned long screen) override;
    ESResult ShowScene(unsigned long screen) override;
    ESResult UpdateLight(unsigned long slot, GELight& light, unsigned long screen) override;
    ESResult ActivateRasterizer() override;
    ESResult CreateTextureHandle(GETexture* texture) override;
    ESResult DestroyTextureHandle(GETexture* texture) override;
    ESResult DrawModelHierarchy(GEModel* model, unsigned long screen, float scale,
                                bool orthographic) override;
    ESResult SetRenderTarget(GESurface* surface, unsigned long screen) override;
    ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                          unsigned long zFormat) override;
    ESResult SetEffect(unsigned long effect, unsigned long value, unsigned long screen) override;
    ESResult Begin2DBatch(unsigned long screen) override;
    ESResult End2DBatch(unsigned long screen) override;
    ESResult SetSunLight(const GEVector& direction, float brightness, float ambient, bool moon,
                         unsigned long screen) override;

    // The screens, owned by the rasterizer (screen i is valid screen i after Activate).
    std::vector<GERecordingScreen*> mScreens;
    std::vector<GERecordedCall> mCalls;
    std::vector<GERecordedArray> mVertexArrays;
    std::vector<GERecordedArray> mPolygonArrays;
    // What ActivateRasterizer answers; a failure adds no screens.
    ESResult mActivateResult = keseOK;
    // What the scene calls answer (9 stands for lost surfaces); each call is recorded either way.
    ESResult mBeginSceneResult = keseOK;
    ESResult mEndSceneResult = keseOK;
    ESResult mShowSceneResult = keseOK;

private:
    GERecordedCall& Record(const char* name, unsigned long screen, std::vector<double> values = {});
    // Records a draw of count requests: each one's vertices and its texture of the screen.
    template <typename Request>
    ESResult RecordRequests(const char* name, Request* requests, unsigned long count,
                            unsigned long screen);
    // Makes the screen's primary and render surfaces at that size and activates it.
    ESResult MakeScreenSurfaces(unsigned long screen, GETextureManager* textures, GEWindow* window,
                                unsigned long width, unsigned long height);
};
