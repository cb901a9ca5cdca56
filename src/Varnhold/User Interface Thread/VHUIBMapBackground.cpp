/*
 * Decodes one image into a system-memory surface and copies it, square by square, into textures
 * that become the cells of the inherited grid. LoadBackground starts this when a texture name is
 * set and ignores the result, while LoadPicture can be called directly by code that wants the
 * result. The steps run in a fixed order: find the file, read its size, decode it, then resize the
 * grid and fill it. A failure before the resize returns early, with the grid untouched. Surfaces
 * and textures are reference counted, and LoadPicture gives back its own references before it
 * returns.
 */
#include "VHUIBMapBackground.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIManager.h"
#include "VHSaveLoad.h"

namespace {

// A name ending in ".tga" (any letter case) is a Targa image; any other a JPEG image.
unsigned char ImageFormat(const std::string& name)
{
    // A name shorter than four characters is kept whole, because size() - 4 would wrap to a huge
    // start position and substr would throw. So "MAP.TGA" is judged by ".TGA", while "a.b" cannot
    // match and counts as JPEG.
    std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".tga" ? kgeImageTarga : kgeImageJPEG;
}

// The picture's file: on the game's data path, else in the start-up folder.
ESResult FindPicture(const UString& name, FSFileSpec*& file)
{
    if (VHOpenSaveGameFile(name, UString(""), file) == keseOK && file != nullptr)
        return keseOK;
    FSPath* const startup = new FSPath();
    startup->AddDirectory(FSFileSpec(), false);
    // Cleared again because the first search may have written to it, and the test after the second
    // search relies on null meaning not found.
    file = nullptr;
    ESResult result = startup->FindFile(name, file);
    startup->Dereference();
    // Success without a file is turned into an error, so a caller that sees keseOK can use the
    // pointer unchecked.
    if (result == keseOK && file == nullptr)
        result = keseNotFound;
    return result;
}

ESResult MakeSurface(GEScreen* screen, unsigned long type, unsigned long width,
                     unsigned long height, GESurface*& surface)
{
    // Cleared before any return, so that after a failure the caller can tell by the pointer
    // whether there is a surface to give back.
    surface = nullptr;
    if (screen == nullptr)
        return keseNotFound;
    GESurfaceDescription description;
    description.mType = type;
    description.mWidth = width;
    description.mHeight = height;
    description.mBitDepth = 32;
    const ESResult result = screen->CreateSurface(description, &surface);
    if (result == keseOK && surface == nullptr)
        return keseFailed;
    return result;
}

} // namespace

GETextureManager* VHUIBMapBackground::Textures() const
{
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    return manager != nullptr && manager->GetTextureManager() != nullptr
               ? manager->GetTextureManager()
               : gTextureManager;
}

void VHUIBMapBackground::LoadBackground()
{
    if (!mTextureName.IsEmpty())
        LoadPicture();
}

ESResult VHUIBMapBackground::LoadPicture()
{
    FSFileSpec* file = nullptr;
    ESResult result = FindPicture(mTextureName, file);
    if (result != keseOK)
        return result;
    const unsigned char format = ImageFormat(mTextureName.GetText());
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long depth = 0;
    result = GESurface::GetImageFileAttributes(*file, format, width, height, depth);
    // An empty picture is refused here, since width - 1 and height - 1 below are unsigned and
    // would wrap at zero.
    if (result == keseOK && (width == 0 || height == 0))
        result = keseBadData;
    // A missing manager gives a null screen, which MakeSurface reports as keseNotFound, so past
    // the error check below both pointers are usable.
    GETextureManager* const textures = Textures();
    GEScreen* const screen = textures != nullptr ? textures->GetScreen() : nullptr;
    GESurface* picture = nullptr;
    if (result == keseOK)
        result = MakeSurface(screen, kgeSurfaceSystemMemory, width, height, picture);
    if (result == keseOK)
        result = picture->Load(*file, format);
    // Both reads of the file are over, and deleting it ahead of the check covers success and
    // failure alike.
    delete file;
    if (result != keseOK) {
        if (picture != nullptr)
            picture->Dereference();
        return result;
    }
    // Rounds up, so a partly filled last column or row still gets a cell: a width of 600 gives
    // (600 + 255) / 256 = 3 columns, and 512 gives exactly 2.
    const unsigned long columns = (width + kTileSide - 1) / kTileSide;
    const unsigned long rows = (height + kTileSide - 1) / kTileSide;
    SetNumberColumnsAndRows(columns, rows);
    mTextureRectangle = GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width - 1),
                                               static_cast<float>(height - 1));
    for (unsigned long column = 0; column < columns; ++column)
        for (unsigned long row = 0; row < rows; ++row) {
            const unsigned long left = column * kTileSide;
            const unsigned long top = row * kTileSide;
            // The last tile takes just what remains: at width 600, column 2 starts at 512 and
            // copies min(256, 88) = 88 pixels into a texture that is still 256 wide.
            const auto tileWidth = static_cast<float>(std::min(kTileSide, width - left));
            const auto tileHeight = static_cast<float>(std::min(kTileSide, height - top));
            GESurface* tile = nullptr;
            // A tile that cannot be made costs its own cell alone, and the loop goes on with the
            // rest.
            if (MakeSurface(screen, kgeSurfaceTexture, kTileSide, kTileSide, tile) != keseOK)
                continue;
            const GERectangle source = GERectangle::FromEdges(
                static_cast<float>(left), static_cast<float>(top),
                static_cast<float>(left) + tileWidth, static_cast<float>(top) + tileHeight);
            if (picture->CopyTo(tile, source,
                                GERectangle::FromEdges(0.0f, 0.0f, tileWidth, tileHeight),
                                false) == keseOK) {
                GETexture* const texture = new GETexture(tile, textures);
                SetBitmapTexture(texture, column, row);
                texture->Dereference();
            }
            // Given back whether or not the copy worked; after a good copy the texture made from
            // the surface is already in the grid.
            tile->Dereference();
        }
    picture->Dereference();
    return keseOK;
}
