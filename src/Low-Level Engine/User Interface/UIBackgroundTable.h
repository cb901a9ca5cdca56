// The background table in memory: one object per row of "DB\dbuiback.dat" (null for rows with an
// empty name), converted to what backgrounds need (floats, a colour of 0 to 1, the anchored layout),
// and the making of a row's background of the kind its type names.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UILayoutUtility.h"
#include "UString.h"

class FSFileSpec;
class UIBackground;
class UIManager;
struct UIDbDataBackgrounds;

// Background kinds by the row's type; types above 5 are the game's own.
constexpr uint64_t kUIBackgroundBitmap = 0;
constexpr uint64_t kUIBackgroundTiled = 1;
constexpr uint64_t kUIBackgroundFull = 2;
constexpr uint64_t kUIBackgroundLRTiled = 3;
constexpr uint64_t kUIBackgroundTBTiled = 4;
constexpr uint64_t kUIBackgroundStretchedTiled = 5;
// The game's user-defined backgrounds start here.
constexpr uint64_t kUIBackgroundUserDefined = 101;
// The largest grid of a full-screen background.
constexpr int64_t kUIBackgroundMaxCells = 64;

class UIBackgroundTable
{
public:
    UIBackgroundTable() = default;
    explicit UIBackgroundTable(const UIDbDataBackgrounds& row);
    virtual ~UIBackgroundTable() = default;

    // Reads the table into sUIBackgroundArray (replacing it): the result of the table's read, with
    // `error` naming the fault of a damaged table.
    static ESResult Create(FSFileSpec& file, UString* error = nullptr);
    static void DeleteAll();

    // The row's background in its form (which owns it), of the kind of mBackgroundType; the game
    // makes types above 5. Null, with the reason in `error`, when the row names no open form, the
    // game makes nothing of its type, or
    // its values cannot make that kind (a texture rectangle without width or height for tiling,
    // a tile count of 0 or less, a grid of less than 1 or more than kUIBackgroundMaxCells cells
    // a side).
    UIBackground* CreateBackground(UIManager* manager, UString& error) const;

    UILayoutUtility mLayout;
    GERectangle mTextureRectangle;
    GEColor mColor{1.0f, 1.0f, 1.0f};
    UString mTextureFile;
    float mTileWidthPercent = 1.0f;
    float mTileHeightPercent = 1.0f;
    float mOpacity = 1.0f;
    int64_t mID = -1;
    int64_t mBackgroundID = -1;
    int64_t mFormID = -1;
    uint64_t mBackgroundType = 0;
    int64_t mNumCols = 0;
    int64_t mNumRows = 0;
    uint64_t mDrawPriority = 1;
    uint8_t mVisible = 0;
    uint8_t mHasAlpha = 0;
    uint8_t mAttribute1 = 0;
    uint8_t mAttribute2 = 0;
    uint8_t mAttribute3 = 0;

    static inline std::vector<UIBackgroundTable*> sUIBackgroundArray;
};
