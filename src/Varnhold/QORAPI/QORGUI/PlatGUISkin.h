// Skin sheets: the game's textures, handed over before the lobby opens, patched into the lobby's
// skin pictures as they are decoded. The control pictures (radio buttons, check boxes, close and
// combo buttons, scroll bars) take 20 x 20 cells of the texture "uicontrols"; the 210 x 210 dialog
// pictures get a frame blended from "vhgenericback" or "vhgenericback_gold". Pictures of another
// size, names outside the tables and missing textures keep the picture as decoded.
#pragma once

#include "Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

struct SkinTexture
{
    std::vector<uint32_t> mPixels; // 0xAARRGGBB, rows top to bottom
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

struct SkinCellSheet
{
    const char* mPicture;
    int mCellCount;
    // One two-character code a cell (texture column 0-5, row 0-3), blank separated; "--" keeps
    // the decoded cell.
    const char* mCodes;
};

struct SkinFrameSheet
{
    const char* mPicture;
    const char* mTexture;
    int mLeft;
    int mRight;
    int mTop;
    int mBottom;
};

extern const SkinCellSheet kSkinCells[5];
extern const SkinFrameSheet kSkinFrames[3];

// The cell size of the texture "uicontrols" and of the control pictures, and the size of the
// dialog pictures.
constexpr int kSkinCellSize = 20;
constexpr int kSkinDialogSize = 210;

// Keeps a copy of the texture under the name (exact, case-sensitive), replacing an earlier one.
// Null pointers, a size that is not positive and one whose pixel count overflows 32 bits are
// refused.
void PlatGUISetSkinTexture(const char* name, const unsigned int* pixels, int width, int height);
// Forgets every texture (tests and the lobby's shut-down).
void PlatGUIClearSkinTextures();
// The file name of a picture kept directly in a folder named "skin" (lower case, "/" for "\"),
// else empty.
std::string SkinSheetName(const char* path);
const SkinTexture* FindSkinTexture(const char* name, int minWidth, int minHeight);
// Whether the path names a skin picture whose texture is present.
bool PlatGUISkinWants(const char* path);
// The decoded picture, or a patched 32-bit copy of it.
SmartPtr<RawImage> PlatGUISkinPatch(const char* path, RawImage* raw);

} // namespace QORAPI
