/*
 * Loads a grid of textures, wraps each in a bitmap and draws them stretched over the form's
 * screen. Bitmaps and textures sit in two parallel arrays stored row by row, where null marks an
 * empty cell. Loading fills both, drawing hands them to the shared grid routine, and unloading
 * drops the references; loading again or destroying the object unloads first.
 */
#include "UIFullBackground.h"

#include "GEBitmap.h"
#include "GETexture.h"
#include "UIBackground.h"
#include "UIManager.h"

UIFullBackground::UIFullBackground(const UString& name, const unsigned long columns,
                                   const unsigned long rows, UIForm* const form,
                                   const unsigned long designWidth,
                                   const unsigned long designHeight)
    : mName(name), mForm(form), mBitmaps(columns * rows, nullptr),
      mTextures(columns * rows, nullptr), mNumCols(columns), mNumRows(rows),
      mDesignWidth(designWidth), mDesignHeight(designHeight)
{}

UIFullBackground::~UIFullBackground()
{
    // In a destructor this virtual call runs this class's version, not an override in a derived
    // class.
    UnloadBackground();
}

void UIFullBackground::LoadBackground(const GETextureDescription& description)
{
    UnloadBackground();
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    // The manager's own texture manager is preferred, with the global one as fallback; without
    // either, the cells stay empty.
    GETextureManager* const textures = manager != nullptr && manager->GetTextureManager() != nullptr
                                           ? manager->GetTextureManager()
                                           : gTextureManager;
    if (textures == nullptr)
        return;
    const unsigned long screen = manager != nullptr ? manager->GetScreen() : 0;
    for (unsigned long row = 0; row < mNumRows; ++row)
        for (unsigned long column = 0; column < mNumCols; ++column) {
            // File names count from 1 but the arrays from 0: with 3 columns, row 1 and column 2
            // load the file numbered 2 and 3 into index 1 * 3 + 2 = 5.
            GETexture* const texture =
                textures->LoadTexture(UIGridFileName(mName, row + 1, column + 1), description);
            if (texture == nullptr)
                continue;
            UISetBackgroundStageModes(texture);
            GEBitmap* const bitmap = new GEBitmap();
            bitmap->SetTexture(texture, screen);
            mBitmaps[row * mNumCols + column] = bitmap;
            mTextures[row * mNumCols + column] = texture;
        }
}

void UIFullBackground::UnloadBackground()
{
    for (size_t i = 0; i < mBitmaps.size(); ++i) {
        if (mBitmaps[i] != nullptr)
            mBitmaps[i]->Dereference();
        // Clearing the entries lets this run repeatedly without releasing a reference twice.
        mBitmaps[i] = nullptr;
        if (mTextures[i] != nullptr)
            mTextures[i]->Dereference();
        mTextures[i] = nullptr;
    }
}

GETexture* UIFullBackground::GetTexture(const unsigned long column, const unsigned long row) const
{
    // The column needs its own check, since one past the end would otherwise land in the next row.
    return column < mNumCols && row < mNumRows ? mTextures[row * mNumCols + column] : nullptr;
}

void UIFullBackground::DrawBackground(const GERectangle& clip)
{
    // The first texture sets the size of all cells, so nothing is drawn without it, even if other
    // cells are loaded.
    if (mTextures.empty() || mTextures[0] == nullptr || mDesignWidth == 0 || mDesignHeight == 0 ||
        mForm == nullptr)
        return;
    // A 256 wide texture designed for 800 becomes 1024 / 800 * 256 = 327.68 wide on a 1024 screen.
    const float cellWidth = static_cast<float>(mForm->GetScreenWidth()) /
                            static_cast<float>(mDesignWidth) *
                            static_cast<float>(mTextures[0]->GetWidth());
    const float cellHeight = static_cast<float>(mForm->GetScreenHeight()) /
                             static_cast<float>(mDesignHeight) *
                             static_cast<float>(mTextures[0]->GetHeight());
    UIDrawBackgroundGrid(mForm, mBitmaps.data(), mTextures.data(), mNumCols, mNumRows,
                         GE2DPoint(0.0f, 0.0f), cellWidth, cellHeight, clip, -1.0f);
}
