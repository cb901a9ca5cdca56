/*
 * Works out the names of picture files and the way a picture of the whole map is cut into tiles.
 * Both functions are pure calculations apart from the calls to extentAt, which the layout makes
 * again after each change of zoom or width.
 */
#include "VHScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

UString VHScreenShotName(const bool postGame, const bool jpeg, const VHScreenShotDate& date,
                         const unsigned long n)
{
    const char* const extension = jpeg ? "jpg" : "bmp";
    // The precision in %.3lu pads with zeros and cuts nothing: number 7 gives VH007.jpg, number
    // 1234 gives VH1234.jpg.
    char name[96];
    if (postGame)
        std::snprintf(name, sizeof name, "VHPostGame-%lu-%lu-%lu-%.3lu.%s", date.mMonth, date.mDay,
                      date.mYear, n, extension);
    else
        std::snprintf(name, sizeof name, "VH%.3lu.%s", n, extension);
    return UString(name);
}

VHMapPictureLayout VHLayOutMapPicture(const int64_t requestedWidth, const float mapWidth,
                                      const float mapHeight, const float c, const float viewWidth,
                                      const float viewHeight,
                                      const std::function<float(float)>& extentAt)
{
    VHMapPictureLayout layout;
    // Written as negated comparisons so that a NaN size is refused too; the layout returned then
    // has no pixels.
    if (!(mapWidth > 0.0f) || !(mapHeight > 0.0f) || requestedWidth <= 0)
        return layout;
    const float a = mapWidth / mapHeight;
    int64_t width = requestedWidth;
    // For a map of 400 by 100 with c = 0.5, a is 4 and a request of 1000 becomes 500; the height
    // below is then 4 * 500 * 0.5 = 1000.
    if (a > 1.0f)
        width = static_cast<int64_t>(static_cast<float>(width) / (a * c));
    float zoom = 1.0f;
    auto tileWidth = [&](float extent) {
        return static_cast<float>(width) / mapHeight * extent * 0.70710677f;
    };
    float tileW = tileWidth(extentAt(zoom));
    float tileH = tileW * c;
    // Ends: the zoom steps down to 0 and the width halves down to 0, where a tile has no size.
    while (tileW > viewWidth || tileH > viewHeight) {
        if (zoom > 0.0f) {
            zoom -= 0.1f;
        } else {
            width /= 2;
            zoom = 1.0f;
        }
        tileW = tileWidth(extentAt(zoom));
        tileH = tileW * c;
    }
    layout.mWidth = width;
    layout.mHeight = static_cast<int64_t>(a * static_cast<float>(width) * c);
    layout.mZoom = zoom;
    layout.mTileWidth = tileW;
    layout.mTileHeight = tileH;
    // Leaves one column and one row, and keeps the divisions below from dividing by zero.
    if (!(tileW > 0.0f) || !(tileH > 0.0f))
        return layout;
    const float across = static_cast<float>(layout.mWidth) / tileW;
    const float down = static_cast<float>(layout.mHeight) / tileH;
    // A width of 2500 with tiles of 1000 gives across = 2.5: three columns, the last covering 0.5
    // of a tile.
    layout.mColumns = std::max(1ul, static_cast<unsigned long>(std::ceil(across)));
    layout.mRows = std::max(1ul, static_cast<unsigned long>(std::ceil(down)));
    layout.mLastColumn = across - std::floor(across);
    layout.mLastRow = down - std::floor(down);
    return layout;
}
