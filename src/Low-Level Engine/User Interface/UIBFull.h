// A background of a picture cut into a grid of texture files ("name_row_column.ext", counted from
// 1), or of one picture when the name has no extension and name.png is on the texture path. The
// texture rectangle describes the whole picture, which is stretched over the background's
// rectangle (or the form's, unless the anchoring rules hold the background to its own).
#pragma once

#include <vector>

#include "UIBackground.h"

class UIManager;

class UIBFull : public UITextureBackground
{
public:
    // The grid is columns x rows cells (1 x 1 for a single picture).
    UIBFull(uint64_t backgroundID, const UString& textureName,
            const GETextureDescription& description, const GERectangle& textureRectangle,
            const UILayoutUtility& layout, UIForm* form, uint64_t drawPriority, bool visible,
            unsigned long columns, unsigned long rows);
    ~UIBFull() override;

    void LoadBackground() override;
    void DrawBackground(const GERectangle& clip) override;
    void UnloadBackground() override;
    // Replaces the grid by columns x rows empty cells.
    void SetNumberColumnsAndRows(unsigned long columns, unsigned long rows);
    // Gives cell (column, row) another texture (the background takes its own reference), under
    // the form's background lock.
    virtual void SetBitmapTexture(GETexture* texture, unsigned long column, unsigned long row);

    bool GetSingleFile() const { return mSingleFile; }
    unsigned long GetColumnCount() const { return mNumCols; }
    unsigned long GetRowCount() const { return mNumRows; }
    GETexture* GetTexture(unsigned long column, unsigned long row) const;

    // Whether name.png is on the texture path of the manager's texture manager (the global one
    // when the manager has none).
    static bool HasSinglePicture(const UIManager* manager, const UString& name);

private:
    void ReleaseGrid();

    std::vector<GEBitmap*> mBitmaps;
    std::vector<GETexture*> mTextures;
    unsigned long mNumCols = 0;
    unsigned long mNumRows = 0;
    bool mSingleFile = false;
};
