/*
 * Turns rasterizer calls into entries of mCalls, which a test then looks up by name through Calls,
 * Count, Last or Names. An operation typically goes through Record, which appends an entry, and
 * then fills in the colours, pointers, vertices or text that do not fit a list of numbers. Draw
 * and light calls stop there, while state setters go on to the base class so that its stored state
 * stays current. Activation and resizing build memory surfaces in MakeScreenSurfaces and need the
 * screens that ActivateRasterizer registered. Result members such as mBeginSceneResult and
 * mCreateResult let a test choose the answer of a call. The rasterizer owns its GERecordingScreen
 * objects and deletes them in its destructor.
 */
#include "GERecordingRasterizer.h"

#include <gtest/gtest.h>

#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GELine.h"
#include "GEMovie.h"
#include "GEPoint.h"
#include "GERhombus.h"
#include "GESurface.h"
#include "GEText.h"
#include "GETextureManager.h"
#include "GEVertexArray.h"
#include "GEWindow.h"

namespace {

// The size of a screen activated without a window.
constexpr unsigned long kDefaultWidth = 640;
constexpr unsigned long kDefaultHeight = 480;

// Appends to out without clearing it, so several arrays can be gathered into one list by repeated
// calls. A null array adds nothing. The vertices are copied by value, so the recorded ones stay as
// they were at the call even if the array is refilled for the next draw.
void CopyVertices(const GEVertexArray* const vertices,
                  std::vector<GEMemoryVertexArray::Vertex>& out)
{
    if (vertices == nullptr)
        return;
    for (unsigned long index = 0; index < vertices->GetSize(); ++index) {
        GEMemoryVertexArray::Vertex vertex;
        vertices->GetPoint(vertex.mPoint, index);
        vertices->GetNormal(vertex.mNormal, index);
        vertices->GetColor(vertex.mColor, index);
        vertex.mOpacity = vertices->GetOpacity(index);
        vertices->GetTextureCoordinate(vertex.mTextureCoordinate, index);
        out.push_back(vertex);
    }
}

// Copies the fields of the text into the call, so later changes to the request do not alter the
// record. The font is the exception: only its pointer is kept. A null text leaves the call's text
// fields at their defaults.
void CopyText(const GEText* const text, GERecordedCall& call)
{
    if (text == nullptr)
        return;
    // Assigning a null char pointer to a std::string is undefined behaviour, so a text without a
    // string is recorded as an empty one.
    call.mText = text->mText.GetText() != nullptr ? text->mText.GetText() : "";
    call.mLocation = text->mLocation;
    call.mColor = text->mColor;
    call.mBackgroundColor = text->mBackgroundColor;
    call.mAlignment = text->mAlignment;
    call.mTransparentBackground = text->mTransparentBackground;
    call.mFont = text->mFont;
}

// mValues holds doubles and is filled from braced lists, where C++ rejects the narrowing from a
// bool or an integer variable. Flags therefore pass through here and integers through static_cast,
// while floats widen to double and can be listed as they are.
double Flag(const bool value)
{
    return value ? 1.0 : 0.0;
}

} // namespace

GERecordingScreen::GERecordingScreen(const std::vector<GEVideoMode>& modes, const char* const name)
{
    // An empty list leaves mModes as the base constructor set it, so a screen made without
    // arguments still has modes to offer.
    if (!modes.empty())
        mModes = modes;
    mName = name;
}

ESResult GERecordingScreen::Capture(const GEWindow* const window, const bool fullscreen)
{
    // Stored before the base is asked, so the window is noted whatever result the base returns.
    mCapturedWindow = window;
    return GEMemoryScreen::Capture(window, fullscreen);
}

ESResult GERecordingScreen::CreateSurface(GESurfaceDescription& description, GESurface** surface)
{
    // Noted before anything else, so refused requests are listed too, and the entry holds the
    // description as the caller passed it. The base receives the same object by non-const
    // reference.
    mSurfaceDescriptions.push_back(description);
    // The caller's pointer is set to null on the failure path, so it does not keep a stale value
    // that could be taken for a surface.
    if (mCreateResult != keseOK) {
        *surface = nullptr;
        return mCreateResult;
    }
    return GEMemoryScreen::CreateSurface(description, surface);
}

ESResult GERecordingScreen::CreateAWindow(const GE2DPoint& origin, const unsigned long width,
                                          const unsigned long height, UString& /*className*/,
                                          UString& /*title*/, GEWindow*& window,
                                          const unsigned long mode, GEWindow* /*parent*/)
{
    // The window is allocated here and handed to the caller through the reference parameter; this
    // screen keeps no pointer to it. The casts to long drop any fraction of the origin. Class
    // name, title and parent are ignored.
    window = new GEWindow(nullptr, static_cast<long>(origin.x), static_cast<long>(origin.y),
                          static_cast<long>(width), static_cast<long>(height), mode);
    return keseOK;
}

ESResult GERecordingScreen::Release(const GEWindow* const window)
{
    // Releasing some other window leaves the noted capture in place; only the window last passed
    // to Capture clears it.
    if (window == mCapturedWindow)
        mCapturedWindow = nullptr;
    return GEMemoryScreen::Release(window);
}

ESResult GERecordingScreen::RestoreAllSurfaces()
{
    // Counts attempts, including those answered with a failure in mRestoreResult. The base is not
    // called, so no surface is touched.
    ++mRestoreCount;
    return mRestoreResult;
}

GERecordingRasterizer::GERecordingRasterizer(const unsigned long screens,
                                             std::vector<GEVideoMode> modes)
    : GERasterizer(UString("Recording"))
{
    // Each screen gets the same mode list. The screens exist from here on, so a test can set their
    // result members before activation, but they are registered with the base only in
    // ActivateRasterizer.
    for (unsigned long index = 0; index < screens; ++index)
        mScreens.push_back(new GERecordingScreen(modes));
}

GERecordingRasterizer::~GERecordingRasterizer()
{
    // The global is cleared only when it names this object, so destroying one rasterizer does not
    // unset another that a test installed.
    if (gRasterizer == this)
        gRasterizer = nullptr;
    // The base is deactivated while the screens still exist, since ActivateRasterizer gave it
    // pointers to them; deleting them first would leave those pointers dangling during the
    // shutdown. The qualified call skips this class's override, so nothing more is recorded.
    GERasterizer::Deactivate();
    for (GERecordingScreen* const screen : mScreens)
        delete screen;
}

// Names must match exactly: "Draw(GEText)" does not find "Draw(GEText, clip)". The pointers lead
// into mCalls, so they hold only until the next recorded call, which may move the vector's
// storage, or until ClearCalls. Fetch them again after further rasterizer calls.
std::vector<const GERecordedCall*> GERecordingRasterizer::Calls(const std::string& name) const
{
    std::vector<const GERecordedCall*> found;
    for (const GERecordedCall& call : mCalls)
        if (call.mName == name)
            found.push_back(&call);
    return found;
}

unsigned long GERecordingRasterizer::Count(const std::string& name) const
{
    return static_cast<unsigned long>(Calls(name).size());
}

const GERecordedCall& GERecordingRasterizer::Last(const std::string& name) const
{
    // Static because the function returns a reference, which must stay valid after the return when
    // there is no recorded call to refer to.
    static const GERecordedCall none;
    const std::vector<const GERecordedCall*> found = Calls(name);
    if (found.empty()) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with
        // the empty call: no values, no vertices and null pointers. A test that indexes mValues
        // should check its size first.
        ADD_FAILURE() << "no call " << name << " was recorded";
        return none;
    }
    return *found.back();
}

std::vector<std::string> GERecordingRasterizer::Names() const
{
    std::vector<std::string> names;
    for (const GERecordedCall& call : mCalls)
        names.push_back(call.mName);
    return names;
}

// Appends the entry and returns a reference to it for the caller to complete. The next Record may
// reallocate mCalls and invalidate that reference, so a caller must finish with it before running
// anything that could record again. Integers stored as doubles are exact up to 2 to the power of
// 53.
GERecordedCall& GERecordingRasterizer::Record(const char* const name, const unsigned long screen,
                                              std::vector<double> values)
{
    GERecordedCall call;
    call.mName = name;
    call.mScreen = screen;
    call.mValues = std::move(values);
    mCalls.push_back(std::move(call));
    return mCalls.back();
}

// Shared by both activation calls and ResizeScreen. It adds no entry of its own; the caller
// records first, so a request for a screen that does not exist is still listed although it returns
// keseOutOfRange.
ESResult GERecordingRasterizer::MakeScreenSurfaces(const unsigned long screen,
                                                   GETextureManager* const textures,
                                                   GEWindow* const window,
                                                   const unsigned long width,
                                                   const unsigned long height)
{
    GEScreen* const device = GetScreen(screen);
    if (device == nullptr)
        return keseOutOfRange;
    // The link is made in both directions, before the screen is activated with the same manager.
    // With a null manager the screen keeps the one it already had.
    if (textures != nullptr) {
        textures->SetScreen(device);
        device->mTextureManager = textures;
    }
    GESurfaceDescription description;
    description.mWidth = width;
    description.mHeight = height;
    description.mBitDepth = 32;
    // Both surfaces are made directly and not through the screen's CreateSurface, so they do not
    // show up in mSurfaceDescriptions, and a failure set in mCreateResult does not affect
    // activation.
    GESurface* const primary = new GEMemorySurface(description, device);
    GESurface* const render = new GEMemorySurface(description, device);
    const ESResult theResult = ActivateTheScreen(screen, primary, render, textures, window);
    // Gives up this function's own references on success and failure alike. After this, a surface
    // lives only through references taken by others, so neither pointer may be used below.
    primary->Dereference();
    render->Dereference();
    return theResult;
}

ESResult GERecordingRasterizer::ActivateScreen(const unsigned long screen,
                                               GETextureManager* const textures,
                                               GEWindow* const window,
                                               const unsigned long backBufferCount,
                                               const bool zBuffer, const unsigned long zFormat)
{
    // The back buffer count and the depth buffer settings are only recorded; they have no
    // influence on the surfaces made below. For two back buffers and no depth buffer, mValues
    // starts with 2 and 0, followed by the format.
    GERecordedCall& call =
        Record("ActivateScreen", screen,
               {static_cast<double>(backBufferCount), Flag(zBuffer), static_cast<double>(zFormat)});
    // Filled in before the surfaces are made, because any call recorded during activation could
    // invalidate the reference.
    call.mObject = window;
    const unsigned long width = window != nullptr ? window->GetWidth() : kDefaultWidth;
    const unsigned long height = window != nullptr ? window->GetHeight() : kDefaultHeight;
    return MakeScreenSurfaces(screen, textures, window, width, height);
}

// The size comes from the arguments and not from the window, which is recorded and passed on. With
// a null window there is thus no fallback to the default size, unlike in ActivateScreen.
ESResult GERecordingRasterizer::ActivateRenderingSurface(const unsigned long screen,
                                                         GETextureManager* const textures,
                                                         GEWindow* const window,
                                                         const unsigned long width,
                                                         const unsigned long height)
{
    GERecordedCall& call = Record("ActivateRenderingSurface", screen,
                                  {static_cast<double>(width), static_cast<double>(height)});
    call.mObject = window;
    return MakeScreenSurfaces(screen, textures, window, width, height);
}

ESResult GERecordingRasterizer::AddLight(GELight& light, const unsigned long screen,
                                         unsigned long& slot)
{
    // The slot is the number of AddLight calls already in mCalls, so it has to be read before this
    // one is recorded. Three lights in a row get 0, 1 and 2, even when they go to different
    // screens. RemoveLight does not give a slot back, and after ClearCalls the numbering starts
    // again at 0.
    slot = Count("AddLight");
    Record("AddLight", screen, {static_cast<double>(slot)}).mObject = &light;
    return keseOK;
}

ESResult GERecordingRasterizer::BeginScene(GESurface* const target, const unsigned long screen)
{
    Record("BeginScene", screen).mTarget = target;
    return mBeginSceneResult;
}

ESResult GERecordingRasterizer::Clear(const GEColor& colour, const GERectangle& rectangle,
                                      const unsigned long screen)
{
    GERecordedCall& call = Record("Clear", screen);
    call.mColor = colour;
    call.mRectangle = rectangle;
    return keseOK;
}

ESResult GERecordingRasterizer::ClearZBuffer(const float depth, const GERectangle& rectangle,
                                             const unsigned long screen)
{
    Record("ClearZBuffer", screen, {depth}).mRectangle = rectangle;
    return keseOK;
}

GEPolygonArray* GERecordingRasterizer::CreatePolygonArray(const unsigned long count)
{
    // The base makes the array first, so that its address can go into both the call and
    // mPolygonArrays. The two lists are separate: ClearCalls empties mCalls and leaves the array
    // list as it is.
    GEPolygonArray* const array = GERasterizer::CreatePolygonArray(count);
    Record("CreatePolygonArray", GERecordedCall::kNoScreen, {static_cast<double>(count)}).mObject =
        array;
    mPolygonArrays.push_back(GERecordedArray{array, 0, count});
    return array;
}

GEVertexArray* GERecordingRasterizer::CreateVertexArray(const unsigned long type,
                                                        const unsigned long count)
{
    GEVertexArray* const array = GERasterizer::CreateVertexArray(type, count);
    Record("CreateVertexArray", GERecordedCall::kNoScreen,
           {static_cast<double>(type), static_cast<double>(count)})
        .mObject = array;
    // A request that yields no array is still found in mCalls, with a null mObject, but
    // mVertexArrays lists only arrays that exist.
    if (array != nullptr)
        mVertexArrays.push_back(GERecordedArray{array, type, count});
    return array;
}

ESResult GERecordingRasterizer::Deactivate()
{
    Record("Deactivate", GERecordedCall::kNoScreen);
    return GERasterizer::Deactivate();
}

ESResult GERecordingRasterizer::Draw(GEBitmap* const bitmap, const unsigned long screen)
{
    GERecordedCall& call = Record("Draw(GEBitmap)", screen);
    call.mObject = bitmap;
    // A null bitmap leaves mTextures empty, whereas a bitmap without a texture for this screen
    // adds one null entry, so a test can tell the two apart.
    if (bitmap != nullptr) {
        CopyVertices(bitmap->GetVertices(), call.mVertices);
        call.mTextures.push_back(bitmap->GetTexture(screen));
    }
    return keseOK;
}

// Serves the line and point draws, whose request types both offer GetVertices and GetTexture.
// Vertices of all requests run together in mVertices, while mTextures gets one entry per request.
// Two requests with four vertices each give eight vertices and two textures, the second request
// starting at vertex 4.
template <typename Request>
ESResult GERecordingRasterizer::RecordRequests(const char* const name, Request* const requests,
                                               const unsigned long count,
                                               const unsigned long screen)
{
    GERecordedCall& call = Record(name, screen, {static_cast<double>(count)});
    call.mObject = requests;
    // The null test is part of the loop condition, so a null pointer with a count of 3 is recorded
    // with the value 3 but with no vertices or textures.
    for (unsigned long index = 0; requests != nullptr && index < count; ++index) {
        CopyVertices(requests[index].GetVertices(), call.mVertices);
        call.mTextures.push_back(requests[index].GetTexture(screen));
    }
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GELine* const lines, const unsigned long count,
                                     const unsigned long screen)
{
    return RecordRequests("Draw(GELine)", lines, count, screen);
}

ESResult GERecordingRasterizer::Draw(GEModel* const model, const unsigned long screen,
                                     const float scale, const bool orthographic)
{
    Record("Draw(GEModel)", screen, {scale, Flag(orthographic)}).mObject = model;
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GEPoint* const points, const unsigned long count,
                                     const unsigned long screen)
{
    return RecordRequests("Draw(GEPoint)", points, count, screen);
}

ESResult GERecordingRasterizer::Draw(GERhombus* const rhombus, const unsigned long screen)
{
    GERecordedCall& call = Record("Draw(GERhombus)", screen);
    call.mObject = rhombus;
    // The rotation is the only number recorded, so it is mValues[0]; for a null rhombus mValues
    // stays empty. No texture is recorded for this request.
    if (rhombus != nullptr) {
        CopyVertices(rhombus->GetVertices(), call.mVertices);
        call.mRectangle = rhombus->mBounds;
        call.mValues.push_back(rhombus->mRotation);
    }
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GEText* const text, GESurface* const target)
{
    GERecordedCall& call = Record("Draw(GEText)", GERecordedCall::kNoScreen);
    call.mObject = text;
    call.mTarget = target;
    CopyText(text, call);
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GEText* const text, const GERectangle& clip,
                                     GESurface* const target)
{
    // Recorded under a name of its own, so a test can tell whether the clipped or the unclipped
    // overload was used. The clip goes into mRectangle; neither overload names a screen, so
    // mScreen is kNoScreen.
    GERecordedCall& call = Record("Draw(GEText, clip)", GERecordedCall::kNoScreen);
    call.mObject = text;
    call.mTarget = target;
    CopyText(text, call);
    call.mRectangle = clip;
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GETerrainMesh& mesh, const unsigned long screen,
                                     const bool orthographic)
{
    Record("Draw(GETerrainMesh)", screen, {Flag(orthographic)}).mObject = &mesh;
    return keseOK;
}

ESResult GERecordingRasterizer::Draw(GEPolygonArray& polygons, const unsigned long polygonCount,
                                     GEVertexArray& vertices, const unsigned long vertexCount,
                                     GETexture* const texture, const unsigned long screen,
                                     const bool orthographic)
{
    GERecordedCall& call = Record(
        "Draw(GEPolygonArray)", screen,
        {static_cast<double>(polygonCount), static_cast<double>(vertexCount), Flag(orthographic)});
    call.mObject = &polygons;
    // Copies as many vertices as the array reports through GetSize, not just the vertexCount the
    // caller asked to draw. With an array of size 100 and a vertexCount of 4, mVertices has 100
    // entries and mValues[1] is 4. Of the polygon array only the address is kept.
    CopyVertices(&vertices, call.mVertices);
    call.mTextures.push_back(texture);
    return keseOK;
}

ESResult GERecordingRasterizer::Draw3DLine(const GE3DLinePoints& points, GETexture* const texture,
                                           const float width, const unsigned long screen,
                                           const bool orthographic)
{
    // Width and flag come first, then four numbers per point: x, y, z and the point's second
    // member. Point i therefore starts at index 2 + 4 * i, and a line of two points gives ten
    // values. The number of points is not stored but follows from the size.
    std::vector<double> values = {width, Flag(orthographic)};
    for (const auto& point : points) {
        values.push_back(point.first.x);
        values.push_back(point.first.y);
        values.push_back(point.first.z);
        values.push_back(point.second);
    }
    Record("Draw3DLine", screen, std::move(values)).mTextures.push_back(texture);
    return keseOK;
}

ESResult GERecordingRasterizer::DrawSky(GEModel* const model, const unsigned long screen,
                                        const float scale, const bool orthographic)
{
    Record("DrawSky", screen, {scale, Flag(orthographic)}).mObject = model;
    return keseOK;
}

ESResult GERecordingRasterizer::DrawGridLines(GETerrainMesh& mesh, const GEGridLines& lines,
                                              GETexture* const texture, const float width,
                                              const unsigned long screen, const bool orthographic)
{
    // Laid out like Draw3DLine, with four numbers per pair: line i starts at index 2 + 4 * i, and
    // three lines give fourteen values. An empty list leaves just the width and the flag.
    std::vector<double> values = {width, Flag(orthographic)};
    for (const auto& line : lines) {
        values.push_back(static_cast<double>(line.first.mX));
        values.push_back(static_cast<double>(line.first.mY));
        values.push_back(static_cast<double>(line.second.mX));
        values.push_back(static_cast<double>(line.second.mY));
    }
    GERecordedCall& call = Record("DrawGridLines", screen, std::move(values));
    call.mObject = &mesh;
    call.mTextures.push_back(texture);
    return keseOK;
}

ESResult GERecordingRasterizer::DrawTerrainGrid(GETerrainMesh& mesh, const unsigned long screen,
                                                const bool orthographic)
{
    Record("DrawTerrainGrid", screen, {Flag(orthographic)}).mObject = &mesh;
    return keseOK;
}

ESResult GERecordingRasterizer::DrawTerrainHighlight(GETerrainMesh& mesh,
                                                     const U2DRectangle<long>& tiles,
                                                     const unsigned long screen,
                                                     const bool orthographic, const GEColor& colour,
                                                     const float opacity)
{
    // The values do not follow the argument order: opacity is the last argument but sits at index
    // 1, right after the flag, and the tile rectangle takes indexes 2 to 5. The tiles are not
    // copied to mRectangle, which keeps its default.
    GERecordedCall& call =
        Record("DrawTerrainHighlight", screen,
               {Flag(orthographic), opacity, static_cast<double>(tiles.mTop),
                static_cast<double>(tiles.mLeft), static_cast<double>(tiles.mRight),
                static_cast<double>(tiles.mBottom)});
    call.mObject = &mesh;
    call.mColor = colour;
    return keseOK;
}

ESResult GERecordingRasterizer::DrawWater(GETerrainMesh& mesh, const unsigned long screen,
                                          const bool orthographic)
{
    Record("DrawWater", screen, {Flag(orthographic)}).mObject = &mesh;
    return keseOK;
}

// This query and GetCaps add no entry to mCalls, so tests that compare the whole list from Names
// are not affected by how often the code under test asks. Both ignore the screen and give the same
// answer for each.
bool GERecordingRasterizer::GetCanModulateTextureAlpha(const unsigned long)
{
    return mCanModulateTextureAlpha;
}

bool GERecordingRasterizer::GetCaps(const unsigned long capability, const unsigned long)
{
    for (const unsigned long c : mCaps)
        if (c == capability)
            return true;
    return false;
}

GEMovie* GERecordingRasterizer::CreateMovie(const FSFileSpec& file, const unsigned long screen)
{
    Record("CreateMovie", screen);
    // The file is const here, so the movie maker gets a local copy, which ends with this function.
    // The file is not part of the recorded call; only the screen is.
    FSFileSpec copy(file);
    return GEGetMovieMaker().CreateMovie(copy, screen);
}

ESResult GERecordingRasterizer::EndScene(const unsigned long screen)
{
    Record("EndScene", screen);
    // The call is recorded before the chosen result is returned, so a test can simulate a failing
    // scene and still check that the scene was ended.
    return mEndSceneResult;
}

ESResult GERecordingRasterizer::RemoveAllLights(const unsigned long screen)
{
    Record("RemoveAllLights", screen);
    return keseOK;
}

ESResult GERecordingRasterizer::RemoveLight(const unsigned long slot, const unsigned long screen)
{
    Record("RemoveLight", screen, {static_cast<double>(slot)});
    return keseOK;
}

// The state setters: recorded, then stored by the base.
#define GE_RECORD_SETTER(Name, Type)                                                               \
    void GERecordingRasterizer::Name(const Type value, const unsigned long screen)                 \
    {                                                                                              \
        Record(#Name, screen, {static_cast<double>(value)});                                       \
        GERasterizer::Name(value, screen);                                                         \
    }
// The macro turns the method name into the recorded name, so the two cannot drift apart. SetFog(1,
// 0) adds a call named "SetFog" with screen 0 and the single value 1.0, and a bool is stored as 0
// or 1. Recording comes first, so anything the base call might record would follow the setter in
// mCalls. Setters with a colour, a pointer or more than one value do not fit this pattern and are
// written out below.
GE_RECORD_SETTER(SetAlphaTesting, unsigned long)
GE_RECORD_SETTER(SetAlphaTestingCompareState, unsigned long)
GE_RECORD_SETTER(SetAlphaTestingRefValue, float)
GE_RECORD_SETTER(SetAmbientIntensity, float)
GE_RECORD_SETTER(SetAntiAliasing, unsigned long)
GE_RECORD_SETTER(SetColorKeying, unsigned long)
GE_RECORD_SETTER(SetDisplayNoTextureMode, bool)
GE_RECORD_SETTER(SetDisplayOverdrawMode, bool)
GE_RECORD_SETTER(SetDithering, unsigned long)
GE_RECORD_SETTER(SetDrawStyle, unsigned long)
GE_RECORD_SETTER(SetFog, unsigned long)
GE_RECORD_SETTER(SetFogType, unsigned long)
GE_RECORD_SETTER(SetFogValue, float)
GE_RECORD_SETTER(SetLighting, unsigned long)
GE_RECORD_SETTER(SetProjectionMode, unsigned long)
GE_RECORD_SETTER(SetShading, unsigned long)
GE_RECORD_SETTER(SetShadingColorSource, unsigned long)
GE_RECORD_SETTER(SetSpecular, unsigned long)
GE_RECORD_SETTER(SetWaitForVSync, bool)
GE_RECORD_SETTER(SetZBuffer, unsigned long)
GE_RECORD_SETTER(SetZCompare, unsigned long)
#undef GE_RECORD_SETTER

void GERecordingRasterizer::SetAmbientColor(const GEColor& colour, const unsigned long screen)
{
    // The colour goes into mColor and mValues stays empty; the other colour setters below record
    // theirs the same way.
    Record("SetAmbientColor", screen).mColor = colour;
    GERasterizer::SetAmbientColor(colour, screen);
}

void GERecordingRasterizer::SetBlending(const unsigned long source, const unsigned long destination,
                                        const unsigned long screen)
{
    Record("SetBlending", screen, {static_cast<double>(source), static_cast<double>(destination)});
    GERasterizer::SetBlending(source, destination, screen);
}

void GERecordingRasterizer::SetCulling(const unsigned long mode)
{
    // Culling applies to the rasterizer as a whole and not to one screen, so it is recorded with
    // kNoScreen, as is the debug colour.
    Record("SetCulling", GERecordedCall::kNoScreen, {static_cast<double>(mode)});
    GERasterizer::SetCulling(mode);
}

void GERecordingRasterizer::SetDebugColor(const GEColor& colour)
{
    Record("SetDebugColor", GERecordedCall::kNoScreen).mColor = colour;
    GERasterizer::SetDebugColor(colour);
}

void GERecordingRasterizer::SetFogColor(const GEColor& colour, const unsigned long screen)
{
    Record("SetFogColor", screen).mColor = colour;
    GERasterizer::SetFogColor(colour, screen);
}

void GERecordingRasterizer::SetFogRange(const float start, const float end,
                                        const unsigned long screen)
{
    Record("SetFogRange", screen, {start, end});
    GERasterizer::SetFogRange(start, end, screen);
}

void GERecordingRasterizer::SetTexture(GETexture* const texture, const unsigned long screen)
{
    Record("SetTexture", screen).mObject = texture;
    GERasterizer::SetTexture(texture, screen);
}

void GERecordingRasterizer::SetViewport(const GEViewport& viewport, const unsigned long screen)
{
    // Only the address of the viewport is recorded, not its contents at the time of the call. It
    // serves to check which viewport was set; reading through it needs the object to be still
    // alive.
    Record("SetViewport", screen).mObject = &viewport;
    GERasterizer::SetViewport(viewport, screen);
}

ESResult GERecordingRasterizer::ShowScene(const unsigned long screen)
{
    Record("ShowScene", screen);
    return mShowSceneResult;
}

ESResult GERecordingRasterizer::UpdateLight(const unsigned long slot, GELight& light,
                                            const unsigned long screen)
{
    Record("UpdateLight", screen, {static_cast<double>(slot)}).mObject = &light;
    return keseOK;
}

ESResult GERecordingRasterizer::ActivateRasterizer()
{
    Record("ActivateRasterizer", GERecordedCall::kNoScreen);
    // A set failure returns before any screen is registered, but after the attempt has been
    // recorded.
    if (mActivateResult != keseOK)
        return mActivateResult;
    // Registering in the order of mScreens is what makes the screen numbers agree with the indexes
    // of that vector. The base is given plain pointers; the screens remain owned by this class.
    for (GERecordingScreen* const screen : mScreens)
        AddValidScreen(screen);
    return keseOK;
}

ESResult GERecordingRasterizer::CreateTextureHandle(GETexture* const texture)
{
    Record("CreateTextureHandle", GERecordedCall::kNoScreen).mObject = texture;
    return keseOK;
}

ESResult GERecordingRasterizer::DestroyTextureHandle(GETexture* const texture)
{
    Record("DestroyTextureHandle", GERecordedCall::kNoScreen).mObject = texture;
    return keseOK;
}

ESResult GERecordingRasterizer::DrawModelHierarchy(GEModel* const model, const unsigned long screen,
                                                   const float scale, const bool orthographic)
{
    Record("DrawModelHierarchy", screen, {scale, Flag(orthographic)}).mObject = model;
    return keseOK;
}

ESResult GERecordingRasterizer::SetRenderTarget(GESurface* const surface,
                                                const unsigned long screen)
{
    Record("SetRenderTarget", screen).mTarget = surface;
    // The result comes from the base, which also stores the target, so unlike the scene calls this
    // one has no member with which a test could choose the answer.
    return GERasterizer::SetRenderTarget(surface, screen);
}

ESResult GERecordingRasterizer::ResizeScreen(const unsigned long screen, GEWindow* const window,
                                             const bool zBuffer, const unsigned long zFormat)
{
    // The window is attached to the entry in this same statement, so no reference into mCalls is
    // held while the surfaces are made.
    Record("ResizeScreen", screen, {Flag(zBuffer), static_cast<double>(zFormat)}).mObject = window;
    const unsigned long width = window != nullptr ? window->GetWidth() : kDefaultWidth;
    const unsigned long height = window != nullptr ? window->GetHeight() : kDefaultHeight;
    GERScreenState* const state = GetScreenState(screen);
    if (state == nullptr)
        return keseOutOfRange;
    // Resizing makes a new pair of surfaces and activates the screen again with them, passing the
    // texture manager the screen already has. The depth buffer arguments are recorded but not used
    // here.
    return MakeScreenSurfaces(screen, state->mScreen->mTextureManager, window, width, height);
}

ESResult GERecordingRasterizer::SetEffect(const unsigned long effect, const unsigned long value,
                                          const unsigned long screen)
{
    Record("SetEffect", screen, {static_cast<double>(effect), static_cast<double>(value)});
    return keseOK;
}

ESResult GERecordingRasterizer::Begin2DBatch(const unsigned long screen)
{
    Record("Begin2DBatch", screen);
    return keseOK;
}

ESResult GERecordingRasterizer::End2DBatch(const unsigned long screen)
{
    Record("End2DBatch", screen);
    return keseOK;
}

ESResult GERecordingRasterizer::SetSunLight(const GEVector& direction, const float brightness,
                                            const float ambient, const bool moon,
                                            const unsigned long screen)
{
    // Six values: the direction's x, y and z at indexes 0 to 2, then brightness, ambient and the
    // moon flag. The direction is copied as numbers, so the vector may change or go away
    // afterwards.
    Record("SetSunLight", screen,
           {direction.x, direction.y, direction.z, brightness, ambient, Flag(moon)});
    return keseOK;
}
