// Button objects: the rows of dbbuttons, the art of the command buttons shown for units, buildings
// and technologies. A row names a texture and the cell of the button's face in it (column and row
// on a 41-pixel grid). The texture loads when the first user acquires the button and is given back
// when the last user releases it.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UString.h"
#include "VHDTRecords.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"

class FSFile;
class FSFileSpec;
class GEBitmap;
class GETexture;
class UIHotKey;
struct GETextureDescription;

constexpr unsigned long kVHButtonCellPixels = 41;
constexpr unsigned long kVHButtonFacePixels = 40;

class VHButtonObject
{
public:
    VHButtonObject();
    virtual ~VHButtonObject();
    VHButtonObject(const VHButtonObject&) = delete;
    VHButtonObject& operator=(const VHButtonObject&) = delete;

    // Acquire and Release.
    virtual long LoadMedia();
    virtual long UnloadMedia();

    // Reads the dbbuttons table file: keseOK, or the failing read's result (a row count larger than
    // the file can hold is keseBadData).
    static ESResult Load(FSFile* file);
    static void Unload();
    static VHButtonObject* Get(unsigned long index);
    static unsigned long GetCount();
    static void DumpAllLoadedMedia(FSFileSpec& file);
    // Reloads the textures of all buttons in use (after a display change): 0 or the first failure.
    static ESResult Reload();

    // One more user; the first loads the texture. 0, or 3 when the texture could not be loaded (the
    // user is then not counted).
    long Acquire();
    // One user less; the last gives the texture back. 0.
    long Release();
    // Loads the texture and computes the cell offsets: 0 or 3.
    long LoadTexture();

    void SetFaceBitmap(GEBitmap* bitmap, const GERectangle& rectangle, unsigned long stage) const;
    void SetPressedBitmap(GEBitmap* bitmap, const GERectangle& rectangle,
                          unsigned long stage) const;

    // The entry mHotKey of the hot-key table, or null.
    UIHotKey* GetHotKey() const;

    // Copies the record's fields (the file name up to its terminating zero).
    void SetFromRecord(const VHDTRecords::VHButtonRecord& record);

    const UString& GetFileName() const { return mFileName; }
    GETexture* GetTexture() const { return mTexture; }
    int64_t GetUseCount() const { return mUse.GetCount(); }

    UString mFileName;
    GETexture* mTexture;
    float mUOffset;
    float mVOffset;
    int64_t mPosition;
    int64_t mHotKey;
    int64_t mColumn;
    int64_t mRow;
    int64_t mID;

    static VHDatabaseLock sDatabaseLock;
    static std::vector<VHButtonObject*> sTable;

private:
    static GETextureDescription Description(int64_t id);
    void SetBitmap(GEBitmap* bitmap, const GERectangle& rectangle, unsigned long stage,
                   bool shifted) const;

    VHMediaUse mUse;
};
