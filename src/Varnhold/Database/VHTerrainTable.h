// The ground of a map: the terrains (dbterrain), the cliff terrains (dbcliffterrain), the terrain
// types (dbterrainType) and the terrain colour palette (256 colours read from an image). A terrain's
// textures load on demand with a use count, since several users of the map share them.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UString.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"

class FSFileSpec;
class GETerrainMesh;
class GETexture;
class GETextureSet;
class VHButtonObject;

// A terrain. A terrain whose mID is negative counts as absent.
class VHTerrainTable
{
public:
    VHTerrainTable();
    virtual ~VHTerrainTable();
    VHTerrainTable(const VHTerrainTable&) = delete;
    VHTerrainTable& operator=(const VHTerrainTable&) = delete;

    // Reads dbterrain into sTable: keseOK, or the last record read's result.
    static ESResult Load(FSFileSpec* file);
    // Gives back every loaded texture and deletes every terrain.
    static void Unload();
    // The terrain at an index; null past the end (a negative index too) or for an absent terrain.
    static VHTerrainTable* Get(long index);
    // Text report of the terrain media in use.
    static void DumpAllLoadedMedia(FSFileSpec& file);

    // Counted load and release of this terrain's textures in its texture set of the mesh.
    void Load(GETerrainMesh& mesh);
    void Unload(GETerrainMesh& mesh);
    // Puts the loaded textures into a texture set (columns mirrored), when any are loaded.
    void AttachTextures(GETextureSet* set);
    // Loads all columns x rows textures (name_n ... name_1) into the texture array.
    void LoadTextures();
    // One texture with the terrain's stage settings, holding the reference the texture manager
    // hands out (the terrain's own); null when the texture manager cannot give it.
    GETexture* LoadTexture(const UString& name);

    bool IsAbsent() const { return mID < 0; }
    int64_t GetUseCount() const { return mUse.GetCount(); }
    bool IsLoading() const { return mUse.IsLoading(); }

    UString mName;
    UString mTextureName;
    GEColor mColor;
    GETexture* mPreviewTexture;
    VHButtonObject* mPreviewButton; // the button acquired with the preview
    GETexture** mTextures;
    int64_t mFirstTextureIndex;
    int64_t mTextureCount;
    int64_t mTextureSetIndex; // -1 until the world map registers the terrain's set
    int64_t mWaterAnimationPeriod;
    int64_t mTextureID;
    int64_t mID;
    int64_t mNameID;
    int64_t mTextureTileCoverage;
    int64_t mTerrainType;
    int64_t mColumns;
    int64_t mRows;
    int64_t mColorType;
    std::vector<int64_t> mAmbientUnitClasses;
    int64_t mAmbientUnitChance;
    int64_t mWaterDepth;
    uint8_t mIsWater;
    uint8_t mIsInEditor;
    uint8_t mHasAlpha;
    uint8_t mIsAmbientsOnly;

    static std::vector<VHTerrainTable*> sTable;
    static VHDatabaseLock sDatabaseLock;

private:
    // Fills the cells of a texture set from the texture array, columns mirrored; lock held.
    void FillTextureSet(GETextureSet* set) const;
    void ReleaseTextures();

    // Outstanding mesh loads and the loading flag.
    VHMediaUse mUse;
};

// The mID of the first terrain with a name and an mID other than -1; -1 when none.
extern int64_t gDefaultTerrain;
// The index of the first used cliff slot of the last cliff table load.
extern int64_t gFirstCliffTerrain;

// The preview textures of the scenario editor's terrain page, and the buttons of the terrains'
// first ambient unit classes.
void VHLoadTerrainPreviews();
void VHReleaseTerrainPreviews();

// A cliff terrain.
class VHCliffTerrainTable
{
public:
    VHCliffTerrainTable();
    virtual ~VHCliffTerrainTable();

    static ESResult Load(FSFileSpec* file);
    static void Unload();

    UString mName;
    int64_t mFirstTerrain;
    int64_t mLastTerrain;
    int64_t mValue116; // the word at record offset 116
    uint8_t mByte120;  // the byte at record offset 120

    // One slot per record; a record with a negative mIndex leaves its slot empty.
    static std::vector<VHCliffTerrainTable*> sCliffTable;
};

// A terrain type: the range of palette colours it draws with. This class also holds the damage
// tables (dbfamily), which are loaded with the combat tables.
class VHTerrainTypeTable
{
public:
    VHTerrainTypeTable();
    virtual ~VHTerrainTypeTable();

    static ESResult Load(FSFileSpec* file);
    static void Unload();

    // dbfamily: the plain damage table and its two copies scaled by the difficulty.
    static ESResult LoadDamageTables(FSFileSpec* file);
    static void ClearDamageTables();

    int64_t mColorSetIndex;
    int64_t mID;
    int64_t mFirstColor;
    int64_t mLastColor;
    int64_t mNameID;
    int64_t mValue120; // the word at record offset 120
    uint8_t mIsInEditor;

    static std::vector<VHTerrainTypeTable*> sTable;
};

// One colour of the terrain colour palette.
class VHTerrainColorTable
{
public:
    VHTerrainColorTable();
    virtual ~VHTerrainColorTable();

    // Reads "textures\ColorPalette.tga" through the rasterizer: keseOK or the failure (which the
    // start-up verifies).
    static ESResult Load();
    static void Unload();

    GEColor mColor;

    static std::vector<VHTerrainColorTable*> sTable;
};

extern const char* const kVHTerrainPaletteFile;
