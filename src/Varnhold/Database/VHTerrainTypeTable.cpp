/*
 * Fills three static tables of owned pointers: cliff terrains and terrain types from database
 * records, palette colours from the pixels of a 16 x 16 image. Each Load calls its own Unload
 * first, so a reload frees the old entries, and pointers kept from before it dangle. The two
 * database loaders give VHDbReadSlots a lambda that turns one record into one heap object. The
 * palette passes through a temporary surface instead, so the rasterizer and its screen must exist
 * before it loads.
 */
#include <cstring>

#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEPixelFormat.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETargaFile.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHTerrainTable.h"

std::vector<VHCliffTerrainTable*> VHCliffTerrainTable::sCliffTable;
std::vector<VHTerrainTypeTable*> VHTerrainTypeTable::sTable;
std::vector<VHTerrainColorTable*> VHTerrainColorTable::sTable;
int64_t gFirstCliffTerrain = 0;
const char* const kVHTerrainPaletteFile = "textures\\ColorPalette.tga";

namespace {

// Copies the bytes rather than casting the pointer, so the offset need not be aligned. The four
// bytes from the offset on must lie inside the record, since nothing here checks it.
int32_t WordAt(const void* record, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

// Null slots need no test, because deleting null does nothing. The clear leaves no dangling
// pointers behind, so a second call is harmless.
template <typename T>
void DeleteAll(std::vector<T*>& table)
{
    for (size_t i = table.size(); i > 0; --i)
        delete table[i - 1];
    table.clear();
}

} // namespace

VHCliffTerrainTable::VHCliffTerrainTable()
    : mFirstTerrain(0), mLastTerrain(0), mValue116(0), mByte120(0)
{}

VHCliffTerrainTable::~VHCliffTerrainTable() = default;

ESResult VHCliffTerrainTable::Load(FSFileSpec* file)
{
    Unload();
    // Captured by reference so that it lasts from one record to the next: if the records for i =
    // 0, 1 and 2 have mIndex -1, 4 and 7, gFirstCliffTerrain becomes 1 and stays there.
    bool firstFound = false;
    const auto make =
        [&firstFound](uint32_t i,
                      const VHDTRecords::VHCliffTerrainRecord& record) -> VHCliffTerrainTable* {
        if (record.mIndex < 0)
            return nullptr;
        VHCliffTerrainTable* const cliff = new VHCliffTerrainTable();
        // The name field has a fixed size and may be full with no terminator, so the scan is
        // bounded by that size. The zeroed buffer is one byte longer, which ends even a full name.
        size_t length = 0;
        while (length < sizeof record.mName && record.mName[length] != '\0')
            ++length;
        char name[sizeof record.mName + 1] = {};
        std::memcpy(name, record.mName, length);
        cliff->mName = name;
        cliff->mFirstTerrain = record.mFirstTerrain;
        cliff->mLastTerrain = record.mLastTerrain;
        cliff->mValue116 = WordAt(&record, 116);
        cliff->mByte120 = reinterpret_cast<const uint8_t*>(&record)[120];
        if (!firstFound) {
            gFirstCliffTerrain = i;
            firstFound = true;
        }
        return cliff;
    };
    return VHDbReadSlots<VHDTRecords::VHCliffTerrainRecord>(file, sCliffTable, make);
}

void VHCliffTerrainTable::Unload()
{
    DeleteAll(sCliffTable);
}

VHTerrainTypeTable::VHTerrainTypeTable()
    : mColorSetIndex(0), mID(0), mFirstColor(0), mLastColor(0), mNameID(0), mValue120(0),
      mIsInEditor(0)
{}

VHTerrainTypeTable::~VHTerrainTypeTable() = default;

ESResult VHTerrainTypeTable::Load(FSFileSpec* file)
{
    Unload();
    const auto make = [](uint32_t, const VHDTRecords::VHTerrainTypeRecord& record) {
        // Unlike a cliff record, a type record gets an object whatever its values. mColorSetIndex
        // is not read here and keeps the constructor's 0.
        VHTerrainTypeTable* const type = new VHTerrainTypeTable();
        type->mID = record.mID;
        type->mFirstColor = record.mFirstColor;
        type->mLastColor = record.mLastColor;
        type->mNameID = record.mNameID;
        type->mValue120 = WordAt(&record, 120);
        type->mIsInEditor = record.mIsInEditor;
        return type;
    };
    return VHDbReadSlots<VHDTRecords::VHTerrainTypeRecord>(file, sTable, make);
}

void VHTerrainTypeTable::Unload()
{
    DeleteAll(sTable);
}

VHTerrainColorTable::VHTerrainColorTable() : mColor{1.0f, 1.0f, 1.0f} {}

VHTerrainColorTable::~VHTerrainColorTable() = default;

namespace {

constexpr unsigned long kPaletteSide = 16;

// Reads the palette from a loaded, locked surface: colour i is the pixel at row i / 16, column
// i mod 16. Rows beyond the surface's memory are never read; false when the memory is not there.
bool ReadPalette(GESurface& surface)
{
    const unsigned long width = surface.GetWidth();
    const unsigned long height = surface.GetHeight();
    const uint8_t* const memory = static_cast<const uint8_t*>(surface.GetMemoryAddress());
    const unsigned long bytesPerRow = surface.GetBytesPerRow();
    // A pixel takes 4 bytes, so 16 columns need 64 bytes. A row may be longer than that, which is
    // why rows are addressed by bytesPerRow below.
    if (memory == nullptr || width * 4 > bytesPerRow)
        return false;
    const unsigned long colours = width * height;
    // Overwrites the pointers without deleting them, so the table must already be empty; Load sees
    // to that with its Unload.
    VHTerrainColorTable::sTable.assign(colours, nullptr);
    // Brings a channel of 0 to 255 into the range 0 to 1: 51 becomes 0.2.
    const float scale = 1.0f / 255.0f;
    for (unsigned long i = 0; i < colours; ++i) {
        uint32_t pixel = 0;
        // With 64 bytes per row, colour 35 is at row 2, column 3, hence at byte 2 * 64 + 3 * 4 =
        // 140.
        std::memcpy(&pixel, memory + (i / width) * bytesPerRow + (i % width) * 4, sizeof pixel);
        VHTerrainColorTable* const entry = new VHTerrainColorTable();
        entry->mColor.red = static_cast<float>(GEUnpackRed(0, pixel)) * scale;
        entry->mColor.green = static_cast<float>(GEUnpackGreen(0, pixel)) * scale;
        entry->mColor.blue = static_cast<float>(GEUnpackBlue(0, pixel)) * scale;
        VHTerrainColorTable::sTable[i] = entry;
    }
    return true;
}

// Names the palette on the debug output (and so on standard error), then raises the verification.
void PaletteFailure(const char* expression)
{
    ESDebugOut("!The terrain colour palette %s did not load.\n", kVHTerrainPaletteFile);
    ESVerify(__FILE__, __LINE__, expression);
}

} // namespace

ESResult VHTerrainColorTable::Load()
{
    Unload();
    GEScreen* const screen =
        gRasterizer != nullptr ? gRasterizer->GetScreen(gScreenIndex) : nullptr;
    GESurface* surface = nullptr;
    GESurfaceDescription description;
    description.mType = kgeSurfaceSystemMemory;
    description.mWidth = kPaletteSide;
    description.mHeight = kPaletteSide;
    description.mBitDepth = 32;
    ESResult result =
        screen != nullptr ? screen->CreateSurface(description, &surface) : keseNotFound;
    // Success without a surface counts as a failure, so the code below can use the pointer
    // unchecked.
    if (result == keseOK && surface == nullptr)
        result = keseFailed;
    if (result != keseOK) {
        PaletteFailure("theResult == keseOK");
        return result;
    }
    FSFileSpec* palette = nullptr;
    result = GEFindTargaFile(gTextureSearchPath, UString(kVHTerrainPaletteFile), palette);
    if (result != keseOK) {
        // From here on each way out has to give back the surface reference taken by CreateSurface.
        surface->Dereference();
        PaletteFailure("theResult == keseOK");
        return result;
    }
    if (palette == nullptr) {
        surface->Dereference();
        PaletteFailure("theFile != NULL");
        return keseNotFound;
    }
    // A failed load does not return at once: the file object and the surface are released first,
    // and the result is examined afterwards.
    result = surface->Load(*palette, kgeImageTarga);
    delete palette;
    // Stays false when the lock fails, the size differs or the memory is unusable; an otherwise
    // good result then turns into keseBadData.
    bool read = false;
    if (surface->Lock() == keseOK) {
        // Only the 16 x 16 palette is read, whatever size the surface reports.
        if (result == keseOK && surface->GetWidth() == kPaletteSide &&
            surface->GetHeight() == kPaletteSide)
            read = ReadPalette(*surface);
        // Paired with a successful Lock only. The colours have been copied into their own objects,
        // so the table outlives the surface.
        surface->Unlock();
    }
    surface->Dereference();
    // A loaded image whose pixels could not be read is no palette either.
    if (result == keseOK && !read)
        result = keseBadData;
    if (result != keseOK)
        PaletteFailure("theResult == keseOK");
    // On success the table has 256 entries. On failure it is empty, because ReadPalette touches it
    // only after its checks have passed.
    return result;
}

void VHTerrainColorTable::Unload()
{
    DeleteAll(sTable);
}
