// The status box's icon atlas: 48 icons cut from three textures. Each texture is a grid of
// 80 x 80 pixel places, row by row from its top-left corner; an icon sits at the top-left corner
// of its place with its own size (most are 80 x 80, the armour and repair pairs' small faces
// 35 x 17, the bar icons 63 x 63, the carried-resource marks 22 x 17). The atlas is made with the
// game media on the pre-loading thread and released with them on the interface thread, which the
// game media's own lock keeps apart.
#include <array>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETextureManager.h"
#include "VHModOverridables.h"
#include "VHUIFMGStatusBox.h"

namespace {

constexpr unsigned long kIconCount = 48;
constexpr unsigned long kIconEntries = 50;
constexpr float kPlace = 80.0f;

// The three textures, in loading order.
constexpr const char* kIconTextures[3] = {"textures\\unit improvements_01",
                                          "textures\\unit improvements_02",
                                          "textures\\unit upgrades_03"};
// Places across each texture's grid.
constexpr unsigned long kIconColumns[3] = {6, 5, 5};

struct VHIconCell
{
    long mIndex = 0;
    // Texels of the source texture.
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mRight = 0.0f;
    float mBottom = 0.0f;
    long mWidth = 0;
    long mHeight = 0;
    unsigned char mFlag = 1;
    // Which of the three textures the cell is cut from.
    unsigned long mTexture = 0;
};

// Cells 28 to 37 come from the third texture, cells 24 to 27 and 42 to 47 from the second and all
// others from the first; within a texture the cells take its places in index order.
constexpr unsigned long TextureOf(const unsigned long cell)
{
    if (cell >= 28 && cell <= 37)
        return 2;
    if ((cell >= 24 && cell <= 27) || cell >= 42)
        return 1;
    return 0;
}

constexpr void CellSize(const unsigned long cell, long& width, long& height)
{
    if (cell == 16 || cell == 17 || (cell >= 20 && cell <= 23)) {
        width = 35;
        height = 17;
    } else if (cell >= 24 && cell <= 27) {
        width = height = 63;
    } else if (cell >= 38 && cell <= 41) {
        width = 22;
        height = 17;
    } else {
        width = height = 80;
    }
}

constexpr std::array<VHIconCell, kIconCount> MakeIconCells()
{
    std::array<VHIconCell, kIconCount> cells{};
    unsigned long places[3] = {0, 0, 0};
    for (unsigned long i = 0; i < kIconCount; ++i) {
        VHIconCell& c = cells[i];
        c.mIndex = static_cast<long>(i);
        c.mTexture = TextureOf(i);
        const unsigned long place = places[c.mTexture]++;
        CellSize(i, c.mWidth, c.mHeight);
        c.mLeft = static_cast<float>(place % kIconColumns[c.mTexture]) * kPlace;
        c.mTop = static_cast<float>(place / kIconColumns[c.mTexture]) * kPlace;
        c.mRight = c.mLeft + static_cast<float>(c.mWidth);
        c.mBottom = c.mTop + static_cast<float>(c.mHeight);
    }
    return cells;
}

constexpr std::array<VHIconCell, kIconCount> sIconCells = MakeIconCells();

struct VHIconEntry
{
    GERectangle mRectangle;
    GEBitmap* mBitmap = nullptr;
};

std::array<VHIconEntry, kIconEntries> sIconBitmaps{};
std::array<GETexture*, 3> sIconTextureRefs{};
bool sIconsLoaded = false;

GETextureDescription IconDescription()
{
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    description.mAlpha = 1;
    return description;
}

void LoadIconsBody()
{
    if (sIconsLoaded)
        return;
    for (unsigned long t = 0; t < sIconTextureRefs.size(); ++t)
        sIconTextureRefs[t] =
            gTextureManager != nullptr
                ? gTextureManager->LoadTexture(kIconTextures[t], IconDescription())
                : nullptr;
    for (unsigned long i = 0; i < kIconCount; ++i) {
        const VHIconCell& cell = sIconCells[i];
        VHIconEntry& entry = sIconBitmaps[i];
        entry.mRectangle = GERectangle::FromEdges(cell.mLeft, cell.mTop, cell.mRight, cell.mBottom);
        GEBitmap* const bitmap = new GEBitmap();
        GETexture* const texture = sIconTextureRefs[cell.mTexture];
        bitmap->SetTexture(texture, gScreenIndex);
        const float width = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
        const float height = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
        if (width > 0.0f && height > 0.0f) {
            const float u0 = cell.mLeft / width;
            const float v0 = cell.mTop / height;
            const float u1 = cell.mRight / width;
            const float v1 = cell.mBottom / height;
            bitmap->SetTextureCoordinates(GETextureCoordinate(u0, v0), GETextureCoordinate(u1, v0),
                                          GETextureCoordinate(u0, v1), GETextureCoordinate(u1, v1));
        }
        // The icon's own size in pixels, whatever the texture's.
        bitmap->mWidth = static_cast<float>(cell.mWidth);
        bitmap->mHeight = static_cast<float>(cell.mHeight);
        bitmap->ComputeRotation();
        entry.mBitmap = bitmap;
    }
    sIconsLoaded = true;
}

void UnloadIconsBody()
{
    for (VHIconEntry& entry : sIconBitmaps) {
        if (entry.mBitmap != nullptr)
            entry.mBitmap->Dereference();
        entry = VHIconEntry();
    }
    for (GETexture*& texture : sIconTextureRefs) {
        if (texture != nullptr)
            texture->Dereference();
        texture = nullptr;
    }
    sIconsLoaded = false;
}

typedef void (*StaticFunction)();

VHModOverridable* const sLoadIconsSlot = gVHModOverridables.Add(
    "VHUIFMGStatusBox::LoadIcons", kVHOverridablePresentation, &LoadIconsBody);
VHModOverridable* const sUnloadIconsSlot = gVHModOverridables.Add(
    "VHUIFMGStatusBox::UnloadIcons", kVHOverridablePresentation, &UnloadIconsBody);

} // namespace

void VHUIFMGStatusBox::LoadIcons()
{
    sLoadIconsSlot->Get<StaticFunction>()();
}

void VHUIFMGStatusBox::UnloadIcons()
{
    sUnloadIconsSlot->Get<StaticFunction>()();
}

ESResult VHUIFMGStatusBox::ReloadIcons()
{
    if (gTextureManager == nullptr)
        return keseOK;
    for (const char* const name : kIconTextures) {
        const ESResult result = gTextureManager->ReloadTexture(name, IconDescription());
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

bool VHUIFMGStatusBox::IconsLoaded()
{
    return sIconsLoaded;
}

GEBitmap* VHUIFMGStatusBox::GetIcon(const unsigned long cell)
{
    return cell < kIconCount ? sIconBitmaps[cell].mBitmap : nullptr;
}
