// The graphics thread's screenshots and map pictures (message 1285).
#include <algorithm>
#include <cmath>
#include <limits>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GEViewport.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "UIManager.h"
#include "VHCameraControl.h"
#include "VHFrameLocks.h"
#include "VHGraphics.h"
#include "VHMap.h"
#include "VHPhysics.h"
#include "VHPreferences.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHScreenCapture.h"
#include "VHWorld.h"

namespace {

VHScreenShotDate Today()
{
    PlatLocalTime now{};
    PlatGetLocalTime(&now);
    VHScreenShotDate date;
    date.mMonth = now.month;
    date.mDay = now.day;
    date.mYear = now.year;
    return date;
}

// The ground point on the camera's horizontal axes: `right` and `forward` are the camera's right
// and viewing directions laid flat and made unit.
GE3DPoint OnGround(const GEVector& right, const GEVector& forward, float alongRight,
                   float alongForward)
{
    return GE3DPoint(right.x * alongRight + forward.x * alongForward,
                     right.y * alongRight + forward.y * alongForward, 0.0f);
}

GEVector Flat(const GEVector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0001f ? GEVector(v.x / length, v.y / length, 0.0f) : GEVector(0, 0, 0);
}

// Moves the camera as every step of a map picture does: the zoom or the place, then a change
// and an update without time.
void MoveCamera(VHCameraControl& camera)
{
    camera.SetChanged();
    camera.Update(0.0f);
}

} // namespace

void VHGraphics::SaveScreenShot(VHScreenCapture* const capture)
{
    if (capture == nullptr)
        return;
    const VHScreenShotDate date = Today();
    const bool jpeg =
        capture->mPostGame || (gTakeJPGScreenshots != nullptr && *gTakeJPGScreenshots);
    // The first number whose file does not exist yet; the file is made at once, so that no other
    // picture takes the name meanwhile.
    FSFileSpec file;
    ESResult result = keseAlready;
    for (unsigned long n = 0; result == keseAlready; ++n) {
        file.SetFile(VHScreenShotName(capture->mPostGame, jpeg, date, n));
        result = file.Create();
    }
    capture->mFileName = file.GetFile();
    if (result == keseOK) {
        capture->mResult = keseOK;
        RenderTo(capture);
        result = capture->mResult;
        if (result == keseOK)
            result =
                capture->mCaptureSurface != nullptr
                    ? capture->mCaptureSurface->Save(file, jpeg ? kgeImageJPEG : kgeImageBitmap)
                    : keseFailed;
        file.Close();
        // A picture that was not written leaves no empty or partial file behind.
        if (result != keseOK)
            file.Delete();
    }
    if (result != keseOK)
        ESDebugOut("!The picture %s was not written (result %ld).\n", file.GetFile().GetText(),
                   static_cast<long>(result));
    capture->mResult = result;
    if (capture->mCaptureComplete != nullptr)
        capture->mCaptureComplete->Set();
}

void VHGraphics::RenderTo(VHScreenCapture* const capture)
{
    if (capture == nullptr)
        return;
    const VHFrameLocks locks(mUIManager);
    const bool counting = gB529065;
    gB529065 = true;
    mDrawingPicture = true;
    mPictureLost = false;
    if (capture->mWidth == -1) {
        // The screen as it is (without the pointer, not shown), read from the render surface.
        Render(false, false);
        capture->mCaptureSurface = GetSurface();
        if (mPictureLost)
            capture->mResult = kRTSFrameSurfacesLost;
        else if (capture->mCaptureSurface == nullptr)
            capture->mResult = keseNotFound;
    } else {
        capture->mResult = RenderMapPicture(*capture);
    }
    mDrawingPicture = false;
    VHClearFrameGuards();
    gCameraFollowing.store(false);
    gB529065 = counting;
}

ESResult VHGraphics::RenderMapPicture(VHScreenCapture& capture)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GEScreen* const screen =
        mRasterizer != nullptr ? mRasterizer->GetScreen(mScreenIndex) : nullptr;
    GESurface* const back = GetSurface();
    if (map == nullptr || screen == nullptr || back == nullptr || map->mMapHeight <= 0)
        return keseNotFound;
    VHCameraControl& camera = VHCamera();
    GE3DPoint location;
    camera.GetLocation(1.0f, location);
    const GERectangle viewRectangle = gViewport.mViewRectangle;
    const float zoom = camera.GetZoom();
    const bool orthographic = gOrthographicView;

    // The viewport: the editor's free camera draws through the 800 x 600 game view; otherwise
    // the view of the screen's size.
    float viewWidth = static_cast<float>(back->GetWidth());
    float viewHeight = static_cast<float>(back->GetHeight());
    if (gFreeCamera) {
        gViewport.SetViewRectangle(GERectangle::FromEdges(0.0f, 17.5f, 800.0f, 542.5f));
        viewWidth = 800.0f;
        viewHeight = 600.0f;
    }
    gOrthographicView = true;
    mRasterizer->SetProjectionMode(0, mScreenIndex);
    camera.SetZoom(1.0f);
    MoveCamera(camera);

    const GETransformation view = gWorld->mCameraTransformation;
    const float c = static_cast<float>(std::cos(view.GetPitch() + 1.5707963267948966));
    const VHMapPictureLayout layout = VHLayOutMapPicture(
        capture.mWidth, static_cast<float>(map->mMapWidth), static_cast<float>(map->mMapHeight), c,
        viewWidth, viewHeight, [&](const float at) {
            camera.SetZoom(at);
            MoveCamera(camera);
            return gViewport.mOrthographicRectangle.GetWidth();
        });
    capture.mWidth = layout.mWidth;

    ESResult result = keseOK;
    GESurface* picture = nullptr;
    if (layout.mWidth <= 0 || layout.mHeight <= 0 || !(layout.mTileWidth >= 1.0f) ||
        !(layout.mTileHeight >= 1.0f)) {
        result = keseBadData;
    } else {
        GESurfaceDescription description;
        description.mType = kgeSurfaceSystemMemory;
        description.mWidth = static_cast<unsigned long>(layout.mWidth);
        description.mHeight = static_cast<unsigned long>(layout.mHeight);
        description.mPixelFormat = back->GetPixelFormat();
        description.mBitDepth = back->GetPixelDepth();
        // A surface that cannot be made fails the picture (the game goes on).
        result = screen->CreateSurface(description, &picture);
        if (result == keseOK && picture == nullptr)
            result = keseFailed;
    }
    if (result == keseOK) {
        capture.mCaptureSurface = picture;
        gViewport.SetViewRectangle(
            GERectangle::FromEdges(0.0f, 0.0f, layout.mTileWidth, layout.mTileHeight));
        // The mosaic starts where the map's farthest corner towards the top left of the view
        // lies; each tile shows one view extent across, and on the ground as much down (the
        // tile's height is its width times c, the ground's foreshortening under the camera).
        GEVector right;
        GEVector forward;
        view.Apply(GEVector(1.0f, 0.0f, 0.0f), right);
        view.Apply(GEVector(0.0f, 1.0f, 0.0f), forward);
        right = Flat(right);
        forward = Flat(forward);
        const float low = static_cast<float>(map->mMinCoordinateSum) + 1.0f;
        const float high = static_cast<float>(map->mMaxCoordinateSum) + 1.0f;
        const float side = static_cast<float>(map->mMapHeight);
        float leftmost = std::numeric_limits<float>::max();
        float farthest = -std::numeric_limits<float>::max();
        for (const float sum : {low, high})
            for (const float difference : {-side, side}) {
                const float x = (sum + difference) * 0.5f;
                const float y = (sum - difference) * 0.5f;
                leftmost = std::min(leftmost, x * right.x + y * right.y);
                farthest = std::max(farthest, x * forward.x + y * forward.y);
            }
        const float extent = gViewport.mOrthographicRectangle.GetWidth();
        const float firstRight = leftmost + extent * 0.5f;
        float alongForward = farthest - extent * 0.5f;
        float top = 0.0f;
        const float pictureWidth = static_cast<float>(layout.mWidth);
        const float pictureHeight = static_cast<float>(layout.mHeight);
        for (unsigned long row = 0; row < layout.mRows && !mPictureLost; ++row) {
            float height = layout.mTileHeight;
            if (row + 1 == layout.mRows && layout.mLastRow > 0.001f)
                height *= layout.mLastRow;
            float left = 0.0f;
            float alongRight = firstRight;
            for (unsigned long column = 0; column < layout.mColumns && !mPictureLost; ++column) {
                float width = layout.mTileWidth;
                if (column + 1 == layout.mColumns && layout.mLastColumn > 0.001f)
                    width *= layout.mLastColumn;
                camera.SetLocation(OnGround(right, forward, alongRight, alongForward), true, false);
                MoveCamera(camera);
                VHClearFrameGuards();
                gCameraFollowing.store(false);
                Render(false, false);
                // Clipped to the picture.
                const float w = std::min(width, pictureWidth - left);
                const float h = std::min(height, pictureHeight - top);
                if (!mPictureLost && w > 0.0f && h > 0.0f) {
                    const ESResult copied = GetSurface()->CopyTo(
                        picture, GERectangle::FromEdges(0.0f, 0.0f, w, h),
                        GERectangle::FromEdges(left, top, left + w, top + h), false);
                    if (result == keseOK)
                        result = copied;
                }
                left += layout.mTileWidth;
                alongRight += extent;
            }
            top += layout.mTileHeight;
            alongForward -= extent;
        }
        if (mPictureLost)
            result = kRTSFrameSurfacesLost;
    }
    // Everything as it was.
    gViewport.SetViewRectangle(viewRectangle);
    gViewport.ComputeOrthographicMatrix();
    gOrthographicView = orthographic;
    mRasterizer->SetProjectionMode(1, mScreenIndex);
    camera.SetZoom(zoom);
    MoveCamera(camera);
    camera.SetLocation(location, true, false);
    MoveCamera(camera);
    return result;
}
