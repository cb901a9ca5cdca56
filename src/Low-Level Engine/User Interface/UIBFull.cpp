/*
 * Draws a form's background from a row-major grid of textures, each cell with a bitmap and a
 * texture at the same index. The constructor settles the grid's size, one cell when a whole
 * picture is found, and fills it with empty cells. LoadBackground then loads the files and hands
 * each to SetBitmapTexture, which keeps its own reference, and UnloadBackground empties the cells
 * but keeps the bitmaps for a later load. DrawBackground derives the cell size from the first
 * texture and leaves the drawing to UIDrawBackgroundGrid.
 */
#include "UIBFull.h"

#include <cstring>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEBitmap.h"
#include "GETexture.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIManager.h"

bool UIBFull::HasSinglePicture(const UIManager* const manager, const UString& name)
{
    GETextureManager* const textures = manager != nullptr && manager->GetTextureManager() != nullptr
                                           ? manager->GetTextureManager()
                                           : gTextureManager;
    FSPath* const path = textures != nullptr ? textures->GetTexturePath() : nullptr;
    if (path == nullptr)
        return false;
    FSFileSpec* found = nullptr;
    const std::string file = std::string(name.GetText()) + ".png";
    const ESResult result = path->FindFile(UString(file.c_str()), found);
    // Only the result counts here. When nothing was found the pointer may still be null, and
    // deleting null does nothing.
    delete found;
    return result == keseOK;
}

UIBFull::UIBFull(const uint64_t backgroundID, const UString& textureName,
                 const GETextureDescription& description, const GERectangle& textureRectangle,
                 const UILayoutUtility& layout, UIForm* const form, const uint64_t drawPriority,
                 const bool visible, const unsigned long columns, const unsigned long rows)
    : UITextureBackground(backgroundID, textureName, description, textureRectangle, layout, form,
                          drawPriority, visible)
{
    unsigned long gridColumns = columns;
    unsigned long gridRows = rows;
    // A dot anywhere in the name skips the search, so such a name always keeps the grid it was
    // given. The form must not be null, since its manager is asked here and its lock is taken
    // below.
    if (!mTextureName.IsEmpty() && std::strchr(mTextureName.GetText(), '.') == nullptr &&
        HasSinglePicture(mForm->GetManager(), mTextureName)) {
        mSingleFile = true;
        gridColumns = 1;
        gridRows = 1;
    }
    SetNumberColumnsAndRows(gridColumns, gridRows);
}

UIBFull::~UIBFull()
{
    ReleaseGrid();
}

// Gives back the reference held on each texture and bitmap. It takes no lock itself;
// SetNumberColumnsAndRows already holds the form's background lock around it.
void UIBFull::ReleaseGrid()
{
    // Textures can be null, as cells start empty and a missing file leaves them so, but every cell
    // has a bitmap.
    for (GETexture* const texture : mTextures)
        if (texture != nullptr)
            texture->Dereference();
    for (GEBitmap* const bitmap : mBitmaps)
        bitmap->Dereference();
    mTextures.clear();
    mBitmaps.clear();
}

void UIBFull::SetNumberColumnsAndRows(const unsigned long columns, const unsigned long rows)
{
    TSCriticalSectionLock lock(mForm->GetBackgroundLock());
    ReleaseGrid();
    mNumCols = columns;
    mNumRows = rows;
    // Both lists grow together, so one index, row * mNumCols + column, serves both. With 4
    // columns, column 2 of row 1 is index 6.
    for (unsigned long i = 0; i < columns * rows; ++i) {
        mBitmaps.push_back(new GEBitmap());
        mTextures.push_back(nullptr);
    }
}

GETexture* UIBFull::GetTexture(const unsigned long column, const unsigned long row) const
{
    return column < mNumCols && row < mNumRows ? mTextures[row * mNumCols + column] : nullptr;
}

void UIBFull::SetBitmapTexture(GETexture* const texture, const unsigned long column,
                               const unsigned long row)
{
    TSCriticalSectionLock lock(mForm->GetBackgroundLock());
    if (column >= mNumCols || row >= mNumRows)
        return;
    const unsigned long index = row * mNumCols + column;
    // The new texture is referenced before the old one is released. If both are the same object,
    // the reverse order could destroy it between the two calls.
    if (texture != nullptr)
        texture->Reference();
    if (mTextures[index] != nullptr)
        mTextures[index]->Dereference();
    mTextures[index] = texture;
    const UIManager* const manager = mForm->GetManager();
    mBitmaps[index]->SetTexture(texture, manager != nullptr ? manager->GetScreen() : 0);
}

void UIBFull::LoadBackground()
{
    if (mTextureName.IsEmpty())
        return;
    if (mSingleFile) {
        GETexture* const texture = LoadTexture(mTextureName);
        if (texture == nullptr)
            return;
        SetBitmapTexture(texture, 0, 0);
        // The real size replaces the rectangle given to the constructor. In DrawBackground the
        // texture's size then cancels out, and the one cell covers the whole area.
        mTextureRectangle =
            GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                                   static_cast<float>(texture->GetHeight()));
        // SetBitmapTexture took its own reference, so the one that came with LoadTexture is given
        // back.
        texture->Dereference();
        return;
    }
    // File names count from 1 and cells from 0, hence the subtraction below. A file that fails to
    // load is skipped and the other cells still load.
    for (unsigned long row = 1; row <= mNumRows; ++row)
        for (unsigned long column = 1; column <= mNumCols; ++column) {
            GETexture* const texture = LoadTexture(UIGridFileName(mTextureName, row, column));
            if (texture == nullptr)
                continue;
            SetBitmapTexture(texture, column - 1, row - 1);
            texture->Dereference();
        }
}

void UIBFull::UnloadBackground()
{
    for (unsigned long row = 0; row < mNumRows; ++row)
        for (unsigned long column = 0; column < mNumCols; ++column)
            SetBitmapTexture(nullptr, column, row);
}

void UIBFull::DrawBackground(const GERectangle& clip)
{
    // The first cell's texture sets the size of all cells, so nothing is drawn without it, even
    // when other cells are loaded.
    if (mTextures.empty() || mTextures[0] == nullptr)
        return;
    const GERectangle area =
        UIAnchor::GetIsHeldBackground(static_cast<unsigned long>(mForm->GetID()),
                                      static_cast<unsigned long>(mBackgroundID))
            ? mRectangle
            : mForm->GetRectangle();
    GERectangle visible;
    if (!area.And(clip, visible))
        return;
    const float textureWidth = mTextureRectangle.right - mTextureRectangle.left;
    const float textureHeight = mTextureRectangle.bottom - mTextureRectangle.top;
    // Written as negations so that not-a-number is turned away too, along with the zero that would
    // break the divisions below.
    if (!(textureWidth > 0.0f) || !(textureHeight > 0.0f))
        return;
    // The edges are inclusive, hence the added 1. For an area from 0 to 2047, a picture 1024 wide
    // and a first texture 256 wide, a cell is 2048 / 1024 * 256 = 512 pixels wide.
    const float cellWidth = (area.right - area.left + 1.0f) / textureWidth *
                            static_cast<float>(mTextures[0]->GetWidth());
    const float cellHeight = (area.bottom - area.top + 1.0f) / textureHeight *
                             static_cast<float>(mTextures[0]->GetHeight());
    UIDrawBackgroundGrid(mForm, mBitmaps.data(), mTextures.data(), mNumCols, mNumRows,
                         GE2DPoint(area.left, area.top), cellWidth, cellHeight, visible,
                         mForm->GetOpacity());
}
