// The rasterizer of the display back end on the GX layer's DirectDraw-style surfaces and device:
// it finds the displays, activates a screen with its surfaces and device, frames scenes, clears,
// keeps the render target and viewport, fills the shared dynamic vertex buffer, translates the
// engine's render states onto the device (caching what it sent), binds textures, lights and
// effects, and draws the 2D requests, batching quads of one texture. The plug-in makes its
// hardware transform-and-lighting subclass, which creates the device.
#pragma once

#include <vector>

#include "GERasterizer.h"
#include "GERectangle.h"
#include "GXDevice.h"

class DX7Screen;
class GXDirectDraw;
class GXSurface;
class GXVertexBuffer;
class DX7Ground;
struct GETMPolygon;

// The 36-byte vertex of every 2D draw and of the dynamic vertex buffer: position in pixels with y
// downwards (x, y, z), a normal (ignored in 2D), an ARGB colour word (blue in the low byte) and a
// texture coordinate.
struct GXVERTEX_STD_COLOR
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(GXVERTEX_STD_COLOR) == 36, "the coloured vertex is 36 bytes");

// The dynamic vertex buffer's size in vertices; no draw takes more at once.
constexpr unsigned long kDX7VertexBufferSize = 2442;
// Vertex-buffer lock flags: write only with discarded contents, or with no overwrite.
constexpr unsigned long kDX7LockDiscard = 0x2020;
constexpr unsigned long kDX7LockNoOverwrite = 0x1020;
// The device's answer while it is still drawing.
constexpr GXResult kDX7StillDrawing = 0x8876021C;
// A texture's colour or alpha mode that stands for no texture in the caches.
constexpr uint64_t kDX7NoTextureMode = 4;
constexpr ESResult kDX7NoLightSlot = 7;
// The engine's effect ids of the GX scene effects 1 to 11.
constexpr unsigned long kDX7EffectFirst = 256;
constexpr unsigned long kDX7EffectLast = 266;
constexpr unsigned long kDX7EffectNoVisibilityTest = 265;
constexpr ESResult kDX7NoMemory = 13;

struct DX7RScreenState
{
    explicit DX7RScreenState(DX7Screen* screen) : mScreen(screen) {}

    GXVIEWPORT mViewport;
    GXDirectDraw* mDirect3D = nullptr;
    GXDevice* mDevice = nullptr;
    DX7Screen* mScreen;
    GXVertexBuffer* mVertexBuffer = nullptr;
    uint64_t mWriteOffset = 0;
    // The values last sent to the device.
    uint64_t mStage1Disabled = 0;
    GXSurface* mBoundSurface = nullptr;
    uint64_t mColorMode = kDX7NoTextureMode;
    uint64_t mAlphaMode = kDX7NoTextureMode;
    int64_t mColorArg1 = -1;
    int64_t mColorArg2 = -1;
    int64_t mAlphaArg1 = -1;
    int64_t mAlphaArg2 = -1;
    uint64_t mAddressing = 3;
    uint64_t mMinFilter = 3;
    uint64_t mMagFilter = 3;
    uint64_t mMipFilter = 3;
    float mMipBias = 3.4028235e38f;
    int64_t mBlendSource = -16;
    int64_t mBlendDestination = -16;
    uint64_t mDepthTest = 1;
    bool m3DMode = false;
    bool mTransformsDirty = true;
    bool mDepthWrite = true;
    bool mBlending = true;
    bool mCanModulateTextureAlpha = false;
    // Whether the render surface keeps its contents from frame to frame so that only changed
    // parts need drawing: never so here, every frame is drawn whole.
    bool mDirtyRectangles = false;
    DX7Ground* mGround = nullptr;
};

class DX7Rasterizer : public GERasterizer
{
public:
    explicit DX7Rasterizer(const UString& name);
    ~DX7Rasterizer() override;

    ESResult ActivateRasterizer() override;
    ESResult AddValidScreen(GEScreen* screen) override;
    ESResult Deactivate() override;
    ESResult ActivateScreen(unsigned long screen, GETextureManager* textures, GEWindow* window,
                            unsigned long backBufferCount, bool zBuffer,
                            unsigned long zFormat) override;
    ESResult ActivateRenderingSurface(unsigned long screen, GETextureManager* textures,
                                      GEWindow* window, unsigned long width,
                                      unsigned long height) override;
    ESResult ResizeScreen(unsigned long screen, GEWindow* window, bool zBuffer,
                          unsigned long zFormat) override;
    ESResult BeginScene(GESurface* target, unsigned long screen) override;
    ESResult EndScene(unsigned long screen) override;
    ESResult ShowScene(unsigned long screen) override;
    ESResult Clear(const GEColor& colour, const GERectangle& rectangle,
                   unsigned long screen) override;
    ESResult ClearZBuffer(float depth, const GERectangle& rectangle, unsigned long screen) override;
    ESResult SetRenderTarget(GESurface* surface, unsigned long screen) override;
    void SetViewport(const GEViewport& viewport, unsigned long screen) override;
    ESResult GetAvailableVideoMemory(unsigned long screen, unsigned long& bytes) override;
    ESResult GetTotalVideoMemory(unsigned long screen, unsigned long& bytes) override;
    bool GetCaps(unsigned long capability, unsigned long screen) override;
    bool GetCanModulateTextureAlpha(unsigned long screen) override;
    bool GetDirtyRectangleSupport(unsigned long screen) override;
    bool CanDoCurrentState(GETexture* texture, unsigned long screen) override;
    GEMovie* CreateMovie(const FSFileSpec& file, unsigned long screen) override;
    GEMovie* CreateMovie(const FSFileSpec& file, unsigned long screen, const GERectangle& rectangle,
                         bool looping) override;
    GEPolygonArray* CreatePolygonArray(unsigned long count) override;
    GEVertexArray* CreateVertexArray(unsigned long type, unsigned long count) override;
    ESResult CreateTextureHandle(GETexture* texture) override;
    ESResult DestroyTextureHandle(GETexture* texture) override;
    ESResult PromoteTexture(GETexture* texture) override;
    ESResult DemoteTexture(GETexture* texture) override;

    // Render states, the texture stage, lights and effects.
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
    void SetLighting(unsigned long value, unsigned long screen) override;
    void SetShading(unsigned long value, unsigned long screen) override;
    void SetShadingColorSource(unsigned long value, unsigned long screen) override;
    void SetSpecular(unsigned long value, unsigned long screen) override;
    void SetTexture(GETexture* texture, unsigned long screen) override;
    void SetZBuffer(unsigned long value, unsigned long screen) override;
    void SetZCompare(unsigned long value, unsigned long screen) override;
    ESResult AddLight(GELight& light, unsigned long screen, unsigned long& slot) override;
    ESResult UpdateLight(unsigned long slot, GELight& light, unsigned long screen) override;
    ESResult RemoveLight(unsigned long slot, unsigned long screen) override;
    ESResult RemoveAllLights(unsigned long screen) override;
    ESResult SetEffect(unsigned long effect, unsigned long value, unsigned long screen) override;
    ESResult SetSunLight(const GEVector& direction, float brightness, float ambient, bool moon,
                         unsigned long screen) override;

    // 2D drawing and batching.
    ESResult Begin2DBatch(unsigned long screen) override;
    ESResult End2DBatch(unsigned long screen) override;
    ESResult Draw(GEBitmap* bitmap, unsigned long screen) override;
    ESResult Draw(GELine* lines, unsigned long count, unsigned long screen) override;
    ESResult Draw(GEPoint* points, unsigned long count, unsigned long screen) override;
    ESResult Draw(GERhombus* rhombus, unsigned long screen) override;
    ESResult Draw(GEText* text, GESurface* target) override;
    ESResult Draw(GEText* text, const GERectangle& clip, GESurface* target) override;
    using GERasterizer::Draw;

    // Models, the sky, ready-made triangle lists and world-space line strips
    // (DX7RasterizerModel.cpp). A model is drawn as a hierarchy, the top chooses its level of
    // detail by its size on the screen, children draw level 0, and every material of the level
    // becomes one part of the device's part batching.
    ESResult Draw(GEModel* model, unsigned long screen, float detail, bool orthographic) override;
    ESResult DrawSky(GEModel* model, unsigned long screen, float detail,
                     bool orthographic) override;
    ESResult DrawModelHierarchy(GEModel* model, unsigned long screen, float detail,
                                bool orthographic) override;
    ESResult Draw(GEPolygonArray& polygons, unsigned long polygonCount, GEVertexArray& vertices,
                  unsigned long vertexCount, GETexture* texture, unsigned long screen,
                  bool orthographic) override;
    ESResult Draw3DLine(const GE3DLinePoints& points, GETexture* texture, float v,
                        unsigned long screen, bool orthographic) override;
    // Terrain drawing: the chunked ground and water, the lighting and camera transform of the
    // visible terrain, the per-polygon path and the overlays on the terrain.
    ESResult Draw(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    ESResult DrawWater(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    ESResult Light(GETerrainMesh& mesh, unsigned long screen) override;
    // scale: the seconds since the last call; force false: only the water moves this frame.
    ESResult TransformToCamera(GETerrainMesh& mesh, GEViewport& viewport, float scale,
                               bool orthographic, bool force) override;
    ESResult DrawTerrainHighlight(GETerrainMesh& mesh, const U2DRectangle<long>& tiles,
                                  unsigned long screen, bool orthographic, const GEColor& colour,
                                  float opacity) override;
    // The tile grid of the visible window in red, two lines a point, one draw a point.
    ESResult DrawTerrainGrid(GETerrainMesh& mesh, unsigned long screen, bool orthographic) override;
    // Textured red lines between mesh points (at most kDX7GridLinesMost); v is the texture's
    // phase along the lines.
    ESResult DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines, GETexture* texture,
                           float v, unsigned long screen, bool orthographic) override;
    // One polygon list of the per-polygon path (through its slot, DX7RasterizerSlots).
    ESResult DrawTerrainMaterial(GEViewport* viewport, const std::vector<GETMPolygon*>& polygons,
                                 unsigned long screen);
    // The screen's ground, made on first use.
    DX7Ground* GetGround(unsigned long screen);
    // The phase of the water and seabed ripples.
    static float GetWaterTime();
    static void SetWaterTime(float time);

    // The operations of the device-specific subclass.
    virtual bool GetIsScreenValid(DX7Screen* screen);
    virtual ESResult CreateVertexBuffers(unsigned long screen);
    virtual ESResult GetVideoMemory(unsigned long screen, unsigned long& total,
                                    unsigned long& free);

    // The transforms of pixel drawing (y downwards) or of the camera.
    void Set2DMode(unsigned long screen);
    void Set3DMode(unsigned long screen);
    // Locks room for `count` vertices at the write offset of the dynamic vertex buffer (going
    // back to its start, discarding, when they do not fit behind it); the caller writes from
    // vertices + write offset, unlocks, draws and advances the offset.
    ESResult LockVB(unsigned long count, unsigned long screen, GXVERTEX_STD_COLOR*& vertices);
    ESResult UnlockVB(unsigned long screen);
    // Appends a quad to the open 2D batch: 1 when batched, 0 when the caller draws it itself.
    ESResult Add2DBatch(unsigned long screen, GETexture* texture, const float* clamp,
                        const GXVERTEX_STD_COLOR* vertices);
    // Draws the pending quads; the caller holds the drawing lock.
    ESResult Flush2DBatch();
    ESResult DX7DrawText(GEText* text, const tagRECT* clip, GESurface* target);
    unsigned long ComputePolyAreaOfCurrentVB(unsigned long) { return 0; }
    static void ConvertToD3DMatrix(const GETransformation& transformation, GXMATRIX& matrix);

    DX7RScreenState* GetDX7ScreenState(unsigned long screen) const
    {
        return screen < mDX7ScreenStates.size() ? mDX7ScreenStates[screen] : nullptr;
    }
    uint32_t GetDebugColor() const { return mDebugColor; }
    bool GetDrawWithoutVisibilityTest() const { return mDrawWithoutVisibilityTest; }

    // The rasterizer whose display enumeration is running.
    static inline DX7Rasterizer* gEnumeratingRasterizer = nullptr;

protected:
    std::vector<DX7RScreenState*> mDX7ScreenStates;
    uint32_t mDebugColor = 0xFF000040;
    bool mDrawWithoutVisibilityTest = false;

private:
    // Releases the surfaces an activation made before it failed.
    void ReleaseActivationSurfaces(GESurface* primary, GESurface* render, bool ownRender);
    // Binds the texture manager and the screen, and gives the screen's state its surfaces (one
    // reference each), the window and no render target or texture.
    void BindActivatedScreen(unsigned long screen, GETextureManager* textures, GEWindow* window,
                             GESurface* primary, GESurface* render);
    // Sends every render state's default with its stored value forced out of date.
    void ResetRenderStates(unsigned long screen);
    // World identity, the view (the camera's when withCamera, else the axis swap alone) and the
    // projection of the terrain operations.
    void SetTerrainTransforms(unsigned long screen, bool orthographic, bool withCamera);
    // The black ground drawn while no terrain is visible.
    ESResult DrawFallbackGround(unsigned long screen);
    // Draws four vertices of the buffer from the write offset as two triangles.
    ESResult DrawQuad(unsigned long screen, const GXVERTEX_STD_COLOR* vertices, const float* clamp);
};

// The overridable operation of the rasterizer: the slot starts out at the rasterizer's own body.
struct DX7RasterizerSlots
{
    ESResult (*mDrawTerrainMaterial)(DX7Rasterizer& rasterizer, GEViewport* viewport,
                                     const std::vector<GETMPolygon*>& polygons,
                                     unsigned long screen);
};
extern DX7RasterizerSlots gDX7RasterizerSlots;
extern const DX7RasterizerSlots kDX7RasterizerBuiltInSlots;
// The rasterizer's own body of DrawTerrainMaterial.
ESResult DX7BuiltInDrawTerrainMaterial(DX7Rasterizer& rasterizer, GEViewport* viewport,
                                       const std::vector<GETMPolygon*>& polygons,
                                       unsigned long screen);
// The batches of highlighted tiles: at most this many per lock of the dynamic vertex buffer.
constexpr unsigned long kDX7HighlightTilesPerBatch = kDX7VertexBufferSize / 6;
// DrawGridLines draws at most this many lines.
constexpr unsigned long kDX7GridLinesMost = 1200;

// The light slots in use, shared by all screens and rasterizers.
extern uint64_t gLightsInUse[8];

// Where a text of that width starts for its alignment (centred: less half the width, rounded
// towards zero), and the box its image is drawn in: half the line height and two pixels beside
// it, two above and three below, limited to the clip rectangle when there is one.
long DX7TextStart(long x, unsigned long alignment, long width);
tagRECT DX7TextBox(long x, long y, long width, long height, const tagRECT* clip);

// Packs a colour as 0xFF000000 | channels × 255 truncated (the device's clear and fog colours).
uint32_t DX7TruncatedColor(const GEColor& colour);
// The same with each channel rounded to the nearest integer, ties to even.
uint32_t DX7RoundedColor(const GEColor& colour);

// The level of detail a top-level model of `levels` levels draws when it covers `ratio` of the
// reference size (800 pixels across at detail 1): (1 - ratio) x levels rounded to the nearest
// integer, the ratio taken at most 1 and the level at most levels - 1.
unsigned long DX7ModelLevel(float ratio, unsigned long levels);
// A line strip's running texture coordinate folded back into (-1, 1]: above 1 its fraction, at or
// below -1 its distance above the next whole number towards zero.
float DX7FoldLineCoordinate(float v);
