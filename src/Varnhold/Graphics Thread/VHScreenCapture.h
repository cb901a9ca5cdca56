// A request for a picture from the graphics thread (message 1285): a screenshot of the game
// screen, or a picture of the whole map at a chosen width. The requester (the interface thread)
// makes and frees the record, posts it and waits for mCaptureComplete; the graphics thread names
// a free file in the start-up folder (the data root), draws the picture, writes it as BMP or JPEG
// and sets the event. mResult tells the requester whether a file was written.
#pragma once

#include <cstdint>
#include <functional>

#include "ESResult.h"
#include "UString.h"

class GESurface;
class TSEvent;

struct VHScreenCapture
{
    // -1 for a screenshot of the screen; else the requested picture width in pixels, which the
    // picture may lower.
    int64_t mWidth = -1;
    // Whether the interface is drawn over the game in the picture (a screenshot only).
    bool mWithInterface = true;
    // The post-game picture: always JPEG, named by date.
    bool mPostGame = false;
    // The picture: the screen's render surface for a screenshot (not owned); a surface made for
    // a map picture, which the requester releases.
    GESurface* mCaptureSurface = nullptr;
    // Set once the request has been handled, whatever its outcome; may be null.
    TSEvent* mCaptureComplete = nullptr;
    // keseOK when the picture was drawn and written; otherwise no file is left behind.
    ESResult mResult = keseOK;
    // The name of the file written (or that would have been), in the start-up folder.
    UString mFileName;
};

// The month (1 to 12), day of the month and year a post-game picture is named by.
struct VHScreenShotDate
{
    unsigned long mMonth = 1;
    unsigned long mDay = 1;
    unsigned long mYear = 2000;
};

// The file name of picture number n: "VH" and n in at least three digits, or for a post-game
// picture "VHPostGame-" month-day-year-n (n in at least three digits); ".jpg" or ".bmp".
UString VHScreenShotName(bool postGame, bool jpeg, const VHScreenShotDate& date, unsigned long n);

// How a map picture is cut into tiles, each drawn as one orthographic frame of the viewport.
struct VHMapPictureLayout
{
    // The picture's size in pixels.
    int64_t mWidth = 0;
    int64_t mHeight = 0;
    // The camera zoom the tiles are drawn at.
    float mZoom = 1.0f;
    // A tile's size in pixels, and the columns and rows of tiles covering the picture.
    float mTileWidth = 0.0f;
    float mTileHeight = 0.0f;
    unsigned long mColumns = 1;
    unsigned long mRows = 1;
    // The fractions of a tile the last column and row cover; a fraction of 0.001 or less counts
    // as a whole tile.
    float mLastColumn = 0.0f;
    float mLastRow = 0.0f;
};

// The layout of a picture of the requested width over a map of the size (in tiles), seen at
// pitch factor c (the cosine of the camera's pitch plus a quarter turn) through a viewport of
// the size: a map wider than high lowers the width first; then the zoom steps down by 0.1 from 1
// until a tile fits the viewport, and below zoom 0 the width halves and the zoom starts again at
// 1. extentAt(zoom) gives the view's horizontal world extent at a zoom (it moves the camera
// there).
VHMapPictureLayout VHLayOutMapPicture(int64_t requestedWidth, float mapWidth, float mapHeight,
                                      float c, float viewWidth, float viewHeight,
                                      const std::function<float(float)>& extentAt);
