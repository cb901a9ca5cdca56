// A full-screen picture made of a grid of texture files ("name_row_column.ext", counted from 1),
// designed for a screen of designWidth x designHeight and scaled to the form's screen, for screens
// that manage their own background.
#pragma once

#include <vector>

#include "GERectangle.h"
#include "GETextureManager.h"
#include "UString.h"

class GEBitmap;
class GETexture;
class UIForm;

class UIFullBackground
{
public:
    UIFullBackground(const UString& name, unsigned long columns, unsigned long rows, UIForm* form,
                     unsigned long designWidth, unsigned long designHeight);
    virtual ~UIFullBackground();
    UIFullBackground(const UIFullBackground&) = delete;
    UIFullBackground& operator=(const UIFullBackground&) = delete;

    // Loads every cell's texture with the interface's stage modes; a cell whose file is missing
    // stays empty and is not drawn.
    virtual void LoadBackground(const GETextureDescription& description);
    virtual void DrawBackground(const GERectangle& clip);
    virtual void UnloadBackground();

    GETexture* GetTexture(unsigned long column, unsigned long row) const;

private:
    UString mName;
    UIForm* mForm;
    std::vector<GEBitmap*> mBitmaps;
    std::vector<GETexture*> mTextures;
    unsigned long mNumCols;
    unsigned long mNumRows;
    unsigned long mDesignWidth;
    unsigned long mDesignHeight;
};
