/*
 * Keeps the per-screen render state and the lifetime of the objects behind it, and supplies the
 * default bodies that a display back end overrides. Activate runs the virtual ActivateRasterizer,
 * which is where AddValidScreen is meant to fill mScreenStates; ActivateTheScreen then attaches
 * surfaces and a window to one of those states. The setters look a state up by its index and store
 * into it, so they have an effect only between AddValidScreen and Deactivate. Surfaces and
 * textures are held by counted references, which go when the state is deleted.
 */
#include "GERasterizer.h"

#include "ESVerify.h"
#include "GEFont.h"
#include "GEFontBitmap.h"
#include "GEMemoryArrays.h"
#include "GESurface.h"
#include "GEText.h"
#include "GETexture.h"
#include "TSScheduler.h"

namespace {

// Swaps a counted surface reference.
void HoldSurface(GESurface*& slot, GESurface* const surface)
{
    // The new surface is referenced before the old one is released. If both are the same surface
    // and the slot holds its last reference, the other order would destroy it before it was stored
    // again. Null on either side is allowed, so the same function fills, replaces and empties a
    // slot.
    if (surface != nullptr)
        surface->Reference();
    if (slot != nullptr)
        slot->Dereference();
    slot = surface;
}

// The debug text's room in characters.
constexpr unsigned long kDebugTextCapacity = 256;

} // namespace

// A surface that sits in two slots, as the render surface does after SetScreenSurfaces, is
// released once for each slot. The screen and the window are plain pointers without a reference,
// so they are left alone.
GERScreenState::~GERScreenState()
{
    HoldSurface(mPrimarySurface, nullptr);
    HoldSurface(mRenderSurface, nullptr);
    HoldSurface(mRenderTarget, nullptr);
    if (mTexture != nullptr)
        mTexture->Dereference();
}

GERasterizer::GERasterizer(const UString& name) : mName(name)
{
    // The lock is created through the member itself, so mDrawingAccess is what GetDrawingAccess
    // hands out from here on. A failure is reported through ESVerify.
    const ESResult theResult = TSScheduler::CreateCriticalSection(this->mDrawingAccess);
    if (theResult != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mDrawingAccess) == keseOK");
    // The font has to exist before the text that is constructed with it. The reference from its
    // creation belongs to this object and is given back in the destructor.
    mDebugFont = new GEFont(UString("Arial Bold"), 9, 0, kGEFontAntialiased);
    mDebugText = new GEText(kDebugTextCapacity, mDebugFont);
}

// Frees everything the base owns without calling Deactivate. A back end's own part is already
// destroyed when this body runs, and virtual calls made from here reach the base versions, so
// device resources have to be released in the derived destructor.
GERasterizer::~GERasterizer()
{
    // After Deactivate the list is already empty and this loop does nothing.
    for (GERScreenState* const state : mScreenStates)
        delete state;
    mScreenStates.clear();
    // Another rasterizer may have become the active one in the meantime; its pointer must stay.
    if (sActiveRasterizer == this)
        sActiveRasterizer = nullptr;
    // Textures made while this was active must not call back into it once it is gone.
    if (GETexture::sRasterizer == this)
        GETexture::sRasterizer = nullptr;
    // The text goes before the font it was built with.
    delete mDebugText;
    if (mDebugFont != nullptr)
        mDebugFont->Dereference();
    TSScheduler::DestroyCriticalSection(mDrawingAccess);
}

ESResult GERasterizer::Activate()
{
    // An active rasterizer skips the display search. Running it again would append a second state
    // for each screen already found and so give one display two indices. Deactivate clears the
    // flag, after which the next call searches afresh.
    if (mActive) {
        sActiveRasterizer = this;
        return keseOK;
    }
    // The result decides both the flag and the global pointer, and is passed on to the caller
    // unchanged.
    const ESResult theResult = ActivateRasterizer();
    mActive = theResult == keseOK;
    // On failure the global pointer is cleared only if it names this object, so a failed attempt
    // does not displace another rasterizer that is running.
    if (mActive)
        sActiveRasterizer = this;
    else if (sActiveRasterizer == this)
        sActiveRasterizer = nullptr;
    return theResult;
}

// Each way out answers keseOK, also when no cache was made, so the result does not tell whether
// the font can be drawn; font->mFontBitmap does. The cache is tied to the screen of the first
// successful call, and a later call with another screen leaves it as it is.
ESResult GERasterizer::CreateFontBitmap(GEFont* const font, const unsigned long screen)
{
    // A font keeps the first cache made for it; a font without a face has nothing to render, and
    // a screen index without a screen has no texture manager to hold the pages.
    if (font == nullptr || font->mFontBitmap != nullptr || font->mPlatformFont == nullptr)
        return keseOK;
    GEScreen* const device = GetScreen(screen);
    if (device == nullptr || device->mTextureManager == nullptr)
        return keseOK;
    GEFontBitmap* const cache = new GEFontBitmap(this, font, screen);
    // Gives up the reference that came with the creation. From here on the cache lives by
    // references held elsewhere, so the local pointer must not be used again.
    cache->Dereference();
    return keseOK;
}

// The pointer is borrowed: no reference is added for the caller, and it can go stale once the
// surfaces are replaced or the screen state is deleted. A caller that keeps it longer needs its
// own reference.
GESurface* GERasterizer::GetPrimarySurface(const unsigned long screen) const
{
    const GERScreenState* const state = GetScreenState(screen);
    return state != nullptr ? state->mPrimarySurface : nullptr;
}

// Answers the surface given to SetScreenSurfaces, even while SetRenderTarget has directed drawing
// to another one. The pointer is borrowed here too.
GESurface* GERasterizer::GetRenderSurface(const unsigned long screen) const
{
    const GERScreenState* const state = GetScreenState(screen);
    return state != nullptr ? state->mRenderSurface : nullptr;
}

void GERasterizer::SetScreenSurfaces(const unsigned long screen, GESurface* const primary,
                                     GESurface* const render)
{
    GERScreenState* const state = GetScreenState(screen);
    if (state == nullptr)
        return;
    // Each slot counts for itself, so the render surface gains two references, one as render
    // surface and one as render target. This also ends any redirection made earlier with
    // SetRenderTarget. Passing null for both empties all three slots.
    HoldSurface(state->mPrimarySurface, primary);
    HoldSurface(state->mRenderSurface, render);
    HoldSurface(state->mRenderTarget, render);
}

// Unlike the draws, the base version fails: without a display there is nothing to activate, and a
// caller must not go on as if the screen were ready. The screen state is not touched.
ESResult GERasterizer::ActivateScreen(const unsigned long screen, GETextureManager* const textures,
                                      GEWindow* const window, const unsigned long backBufferCount,
                                      const bool zBuffer, const unsigned long zFormat)
{
    (void)screen, (void)textures, (void)window, (void)backBufferCount, (void)zBuffer, (void)zFormat;
    return keseFailed;
}

ESResult GERasterizer::ActivateRenderingSurface(const unsigned long screen,
                                                GETextureManager* const textures,
                                                GEWindow* const window, const unsigned long width,
                                                const unsigned long height)
{
    (void)screen, (void)textures, (void)window, (void)width, (void)height;
    return keseFailed;
}

ESResult GERasterizer::AddLight(GELight& light, const unsigned long screen, unsigned long& slot)
{
    (void)light, (void)screen;
    // The base keeps no lights, so two lights added in a row both receive slot 0. The slot is set
    // all the same, so that the caller never reads an undefined value.
    slot = 0;
    return keseOK;
}

ESResult GERasterizer::AddValidScreen(GEScreen* const screen)
{
    // The new state's index is the number of states before the call: the first screen becomes 0,
    // the next 1. The list owns the state but not the screen it points to. The surfaces stay null
    // until ActivateTheScreen or SetScreenSurfaces supplies them.
    mScreenStates.push_back(new GERScreenState(screen));
    return keseOK;
}

ESResult GERasterizer::BeginScene(GESurface* const target, const unsigned long screen)
{
    (void)target, (void)screen;
    return keseOK;
}

bool GERasterizer::CanDoCurrentState(GETexture* const texture, const unsigned long screen)
{
    (void)texture, (void)screen;
    // Nothing is drawn here, so no combination of texture and states can be refused.
    return true;
}

ESResult GERasterizer::Clear(const GEColor& colour, const GERectangle& rectangle,
                             const unsigned long screen)
{
    (void)colour, (void)rectangle, (void)screen;
    return keseOK;
}

ESResult GERasterizer::ClearZBuffer(const float depth, const GERectangle& rectangle,
                                    const unsigned long screen)
{
    (void)depth, (void)rectangle, (void)screen;
    return keseOK;
}

GEMovie* GERasterizer::CreateMovie(const FSFileSpec& file, const unsigned long screen)
{
    (void)file, (void)screen;
    // Null is the regular answer for a movie that cannot play, and callers have to expect it.
    return nullptr;
}

GEMovie* GERasterizer::CreateMovie(const FSFileSpec& file, const unsigned long screen,
                                   const GERectangle& rectangle, const bool looping)
{
    (void)file, (void)screen, (void)rectangle, (void)looping;
    return nullptr;
}

GEPolygonArray* GERasterizer::CreatePolygonArray(const unsigned long count)
{
    // The array lives in plain memory and does not depend on a screen, so it can be made before
    // any screen is active.
    return new GEMemoryPolygonArray(count);
}

GEVertexArray* GERasterizer::CreateVertexArray(const unsigned long type, const unsigned long count)
{
    // The kind is checked before anything is allocated, so an unknown kind costs nothing and the
    // caller gets null to test for.
    if (type != kGEVertexStandard && type != kGEVertexColored)
        return nullptr;
    return new GEMemoryVertexArray(type, count);
}

// Deleting the states releases their surfaces and textures. Screen indices are void afterwards:
// GetScreenState answers null for each, and the setters that store per screen ignore them. The
// ambient light, the culling mode, the debug font and text and the drawing lock belong to the
// rasterizer and survive until it is destroyed.
ESResult GERasterizer::Deactivate()
{
    for (GERScreenState* const state : mScreenStates)
        delete state;
    // Must follow the deletion at once, as the destructor walks the same list and would otherwise
    // delete the states again.
    mScreenStates.clear();
    if (sActiveRasterizer == this)
        sActiveRasterizer = nullptr;
    mActive = false;
    return keseOK;
}

// The base draws leave the statistics in the screen state alone, so an implementation has to count
// its own polygons.
ESResult GERasterizer::Draw(GEBitmap* const bitmap, const unsigned long screen)
{
    (void)bitmap, (void)screen;
    return keseOK;
}

ESResult GERasterizer::Draw(GELine* const lines, const unsigned long count,
                            const unsigned long screen)
{
    (void)lines, (void)count, (void)screen;
    return keseOK;
}

ESResult GERasterizer::Draw(GEModel* const model, const unsigned long screen, const float scale,
                            const bool orthographic)
{
    (void)model, (void)screen, (void)scale, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::Draw(GEPoint* const points, const unsigned long count,
                            const unsigned long screen)
{
    (void)points, (void)count, (void)screen;
    return keseOK;
}

ESResult GERasterizer::Draw(GERhombus* const rhombus, const unsigned long screen)
{
    (void)rhombus, (void)screen;
    return keseOK;
}

ESResult GERasterizer::Draw(GEText* const text, GESurface* const target)
{
    (void)text, (void)target;
    return keseOK;
}

ESResult GERasterizer::Draw(GEText* const text, const GERectangle& clip, GESurface* const target)
{
    (void)text, (void)clip, (void)target;
    return keseOK;
}

ESResult GERasterizer::Draw(GETerrainMesh& mesh, const unsigned long screen,
                            const bool orthographic)
{
    (void)mesh, (void)screen, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::Draw(GEPolygonArray& polygons, const unsigned long polygonCount,
                            GEVertexArray& vertices, const unsigned long vertexCount,
                            GETexture* const texture, const unsigned long screen,
                            const bool orthographic)
{
    (void)polygons, (void)polygonCount, (void)vertices, (void)vertexCount, (void)texture,
        (void)screen, (void)orthographic;
    // The arrays are only borrowed for the call; the base neither changes nor deletes them.
    return keseOK;
}

ESResult GERasterizer::Draw3DLine(const GE3DLinePoints& points, GETexture* const texture,
                                  const float width, const unsigned long screen,
                                  const bool orthographic)
{
    (void)points, (void)texture, (void)width, (void)screen, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines,
                                     GETexture* const texture, const float width,
                                     const unsigned long screen, const bool orthographic)
{
    (void)mesh, (void)lines, (void)texture, (void)width, (void)screen, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::DrawSky(GEModel* const model, const unsigned long screen, const float scale,
                               const bool orthographic)
{
    (void)model, (void)screen, (void)scale, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::DrawTerrainGrid(GETerrainMesh& mesh, const unsigned long screen,
                                       const bool orthographic)
{
    (void)mesh, (void)screen, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::DrawTerrainHighlight(GETerrainMesh& mesh, const U2DRectangle<long>& tiles,
                                            const unsigned long screen, const bool orthographic,
                                            const GEColor& colour, const float opacity)
{
    (void)mesh, (void)tiles, (void)screen, (void)orthographic, (void)colour, (void)opacity;
    return keseOK;
}

ESResult GERasterizer::DrawWater(GETerrainMesh& mesh, const unsigned long screen,
                                 const bool orthographic)
{
    (void)mesh, (void)screen, (void)orthographic;
    return keseOK;
}

ESResult GERasterizer::EndScene(const unsigned long screen)
{
    (void)screen;
    return keseOK;
}

ESResult GERasterizer::GetAvailableVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    (void)screen;
    // The count is set to zero along with the failure code, so a caller that ignores the result
    // still reads a defined number. The result is what separates an unknown amount from a true
    // zero.
    bytes = 0;
    return keseNotFound;
}

ESResult GERasterizer::GetTotalVideoMemory(const unsigned long screen, unsigned long& bytes)
{
    (void)screen;
    bytes = 0;
    return keseNotFound;
}

bool GERasterizer::GetCaps(const unsigned long capability, const unsigned long screen)
{
    (void)capability, (void)screen;
    // The base claims no capability, whatever id is asked for, so callers fall back to the path
    // that needs none.
    return false;
}

bool GERasterizer::GetCanModulateTextureAlpha(const unsigned long screen)
{
    (void)screen;
    return false;
}

bool GERasterizer::GetDirtyRectangleSupport(const unsigned long screen)
{
    (void)screen;
    return false;
}

ESResult GERasterizer::Light(GETerrainMesh& mesh, const unsigned long screen)
{
    (void)mesh, (void)screen;
    return keseOK;
}

ESResult GERasterizer::RemoveAllLights(const unsigned long screen)
{
    (void)screen;
    return keseOK;
}

ESResult GERasterizer::RemoveLight(const unsigned long slot, const unsigned long screen)
{
    (void)slot, (void)screen;
    return keseOK;
}

void GERasterizer::SetAlphaTesting(const unsigned long value, const unsigned long screen)
{
    // An index without a state is ignored silently, which also covers calls made before activation
    // or after Deactivate. The value is stored as given, without a range check. The other setters
    // that store into a screen state look it up the same way.
    if (GERScreenState* const state = GetScreenState(screen))
        state->mAlphaTesting = value;
}

void GERasterizer::SetAlphaTestingCompareState(const unsigned long value,
                                               const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mAlphaCompareState = value;
}

void GERasterizer::SetAlphaTestingRefValue(const float value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mAlphaRefValue = value;
}

// The colour is shared by all screens, so the index plays no part here. With intensity 0.5 the
// colour (1, 0.5, 0) becomes the effective colour (0.5, 0.25, 0). The intensity starts at 0, so a
// colour set before any intensity gives an effective black. Results are not clamped.
void GERasterizer::SetAmbientColor(const GEColor& colour, const unsigned long screen)
{
    (void)screen;
    mAmbientColor = colour;
    mEffectiveAmbientColor =
        GEColor{colour.red * mAmbientIntensity, colour.green * mAmbientIntensity,
                colour.blue * mAmbientIntensity};
}

void GERasterizer::SetAmbientIntensity(const float intensity, const unsigned long screen)
{
    // The intensity has to be stored first, because the next call multiplies by it. That call is
    // virtual, so a back end that overrides SetAmbientColor also learns of a changed intensity.
    // Its colour argument is mAmbientColor itself, which is then merely assigned to itself.
    mAmbientIntensity = intensity;
    SetAmbientColor(mAmbientColor, screen);
}

void GERasterizer::SetAntiAliasing(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mAntiAliasing = value;
}

void GERasterizer::SetBlending(const unsigned long source, const unsigned long destination,
                               const unsigned long screen)
{
    // Source and destination are one setting and change together.
    if (GERScreenState* const state = GetScreenState(screen)) {
        state->mBlendSource = source;
        state->mBlendDestination = destination;
    }
}

void GERasterizer::SetColorKeying(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mColorKeying = value;
}

void GERasterizer::SetCulling(const unsigned long mode)
{
    // Held by the rasterizer and not by a screen state, so it can be set before any screen exists
    // and outlasts Deactivate.
    mCullingMode = mode;
}

// Nothing is stored, so a back end that shows a debug colour has to keep it itself.
void GERasterizer::SetDebugColor(const GEColor& colour)
{
    (void)colour;
}

void GERasterizer::SetDisplayNoTextureMode(const bool on, const unsigned long screen)
{
    (void)on, (void)screen;
}

void GERasterizer::SetDisplayOverdrawMode(const bool on, const unsigned long screen)
{
    (void)on, (void)screen;
}

void GERasterizer::SetDithering(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mDithering = value;
}

void GERasterizer::SetDrawStyle(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mDrawStyle = value;
}

void GERasterizer::SetFog(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mFog = value;
}

void GERasterizer::SetFogColor(const GEColor& colour, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mFogColor = colour;
}

void GERasterizer::SetFogRange(const float start, const float end, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen)) {
        state->mFogStart = start;
        state->mFogEnd = end;
        // Storing the reciprocal lets a fog factor be found by multiplying. A range from 100 to
        // 500 gives 1 / 400 = 0.0025, so a distance of 300 lies (300 - 100) x 0.0025 = 0.5 of the
        // way through. The two ends must differ.
        state->mFogScale = 1.0f / (end - start);
    }
}

void GERasterizer::SetFogType(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mFogType = value;
}

void GERasterizer::SetFogValue(const float value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mFogValue = value;
}

void GERasterizer::SetLighting(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mLighting = value;
}

void GERasterizer::SetProjectionMode(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mProjectionMode = value;
}

void GERasterizer::SetShading(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mShading = value;
}

void GERasterizer::SetShadingColorSource(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mShadingColorSource = value;
}

void GERasterizer::SetSpecular(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mSpecular = value;
}

void GERasterizer::SetTexture(GETexture* const texture, const unsigned long screen)
{
    GERScreenState* const state = GetScreenState(screen);
    // Setting the current texture again changes no reference and does not count as a change.
    // Starting with none, the calls A, A, null, B raise mTextureChanges by 3.
    if (state == nullptr || state->mTexture == texture)
        return;
    // Referenced before the old texture is released, in the same order as in HoldSurface.
    if (texture != nullptr)
        texture->Reference();
    if (state->mTexture != nullptr)
        state->mTexture->Dereference();
    state->mTexture = texture;
    // The flag follows the pointer, so it is true exactly while a texture is set.
    state->mTexturingOn = texture != nullptr;
    ++state->mTextureChanges;
}

void GERasterizer::SetViewport(const GEViewport& viewport, const unsigned long screen)
{
    // The viewport is copied, so later changes to the caller's object take effect only after
    // another call.
    if (GERScreenState* const state = GetScreenState(screen))
        state->mViewport = viewport;
}

void GERasterizer::SetWaitForVSync(const bool on, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mWaitForVSync = on;
}

void GERasterizer::SetZBuffer(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mZBuffer = value;
}

void GERasterizer::SetZCompare(const unsigned long value, const unsigned long screen)
{
    if (GERScreenState* const state = GetScreenState(screen))
        state->mZCompare = value;
}

ESResult GERasterizer::ShowScene(const unsigned long screen)
{
    (void)screen;
    // The frame counter in the screen state is not advanced here; an implementation that presents
    // frames has to do so.
    return keseOK;
}

ESResult GERasterizer::TransformToCamera(GETerrainMesh& mesh, GEViewport& viewport,
                                         const float scale, const bool orthographic,
                                         const bool force)
{
    (void)mesh, (void)viewport, (void)scale, (void)orthographic, (void)force;
    // The viewport comes by a changeable reference, but the base leaves it and the mesh as they
    // are.
    return keseOK;
}

ESResult GERasterizer::UpdateLight(const unsigned long slot, GELight& light,
                                   const unsigned long screen)
{
    (void)slot, (void)light, (void)screen;
    return keseOK;
}

ESResult GERasterizer::ActivateRasterizer()
{
    // Reached through Activate. The base adds no screen and still succeeds, so a plain
    // GERasterizer becomes active with a screen count of 0.
    return keseOK;
}

ESResult GERasterizer::ActivateTheScreen(const unsigned long screen, GESurface* const primary,
                                         GESurface* const render, GETextureManager* const textures,
                                         GEWindow* const window)
{
    (void)textures;
    // The surfaces are attached before the state is marked active, so an active state already has
    // the ones it was given. The caller keeps its own references, as the state takes separate
    // ones.
    SetScreenSurfaces(screen, primary, render);
    if (GERScreenState* const state = GetScreenState(screen)) {
        // Stored without a reference, so the window has to outlive its use through this state.
        state->mWindow = window;
        state->mActive = true;
    }
    // Also the answer for an index without a state, in which case nothing was stored.
    return keseOK;
}

ESResult GERasterizer::CreateTextureHandle(GETexture* const texture)
{
    (void)texture;
    return keseOK;
}

ESResult GERasterizer::DemoteTexture(GETexture* const texture)
{
    (void)texture;
    return keseOK;
}

ESResult GERasterizer::DestroyTextureHandle(GETexture* const texture)
{
    (void)texture;
    return keseOK;
}

ESResult GERasterizer::PromoteTexture(GETexture* const texture)
{
    (void)texture;
    return keseOK;
}

ESResult GERasterizer::DrawModelHierarchy(GEModel* const model, const unsigned long screen,
                                          const float scale, const bool orthographic)
{
    (void)model, (void)screen, (void)scale, (void)orthographic;
    // The shared sTransformStack is not touched here; only an implementation that walks the
    // children needs it.
    return keseOK;
}

ESResult GERasterizer::SetRenderTarget(GESurface* const surface, const unsigned long screen)
{
    // Only the target slot changes, and GetRenderSurface keeps answering the frame's own surface,
    // so a caller can pass that one back in to end a redirection. Null releases the target and
    // leaves the slot empty.
    if (GERScreenState* const state = GetScreenState(screen))
        HoldSurface(state->mRenderTarget, surface);
    return keseOK;
}

ESResult GERasterizer::ResizeScreen(const unsigned long screen, GEWindow* const window,
                                    const bool zBuffer, const unsigned long zFormat)
{
    (void)screen, (void)window, (void)zBuffer, (void)zFormat;
    // Fails for the same reason as ActivateScreen; the surfaces already held stay in place.
    return keseFailed;
}

ESResult GERasterizer::SetEffect(const unsigned long effect, const unsigned long value,
                                 const unsigned long screen)
{
    (void)effect, (void)value, (void)screen;
    return keseOK;
}

ESResult GERasterizer::Begin2DBatch(const unsigned long screen)
{
    (void)screen;
    return keseOK;
}

ESResult GERasterizer::End2DBatch(const unsigned long screen)
{
    (void)screen;
    return keseOK;
}

ESResult GERasterizer::SetSunLight(const GEVector& direction, const float brightness,
                                   const float ambient, const bool moon, const unsigned long screen)
{
    (void)direction, (void)brightness, (void)ambient, (void)moon, (void)screen;
    return keseOK;
}
