#include "VHTerrainTable.h"

#include <cstdio>
#include <string>

#include "FSFileSpec.h"
#include "GETerrainMesh.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "GETextureSet.h"
#include "VHButtonObject.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHDbTableHost.h"

std::vector<VHTerrainTable*> VHTerrainTable::sTable;
VHDatabaseLock VHTerrainTable::sDatabaseLock;
int64_t gDefaultTerrain = -1;

namespace {

constexpr unsigned long kTerrainRecordSize = sizeof(VHDTRecords::VHTerrainRecord);
// A terrain row is at least its record and the count of its texture name.
constexpr uint64_t kTerrainRowBytes = kTerrainRecordSize + 4;

// The text of a fixed record field up to its NUL (or its end).
UString FieldText(const char* field, size_t size)
{
    size_t length = 0;
    while (length < size && field[length] != '\0')
        ++length;
    return UString(std::string(field, length).c_str());
}

// name with `suffix` inserted before its last '.', or appended when it has none.
UString SuffixedName(const UString& name, const std::string& suffix)
{
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return UString((text + suffix).c_str());
    return UString((text.substr(0, dot) + suffix + text.substr(dot)).c_str());
}

// Most unit classes one range pair may name; a wider pair is damaged (0 to 4294967295 would ask
// for gigabytes) and names none.
constexpr uint32_t kMaxAmbientRange = 65536;
// Most unit classes the pairs of one whole table may name together, so that a table of many wide
// pairs cannot ask for memory out of proportion to its size (1,400 rows of three pairs each would
// otherwise hold 275 million ids).
constexpr uint64_t kMaxAmbientClassesPerTable = 65536;

// Appends the ids of a pair; false, appending nothing, when they would pass the table's budget.
bool AppendAmbientRange(std::vector<int64_t>& classes, uint32_t first, uint32_t last,
                        uint64_t& budget)
{
    if (first == 0 || last == 0 || first > last || last - first >= kMaxAmbientRange)
        return true;
    const uint64_t count = uint64_t{last} - first + 1;
    if (count > budget)
        return false;
    budget -= count;
    for (uint64_t id = first; id <= last; ++id)
        classes.push_back(static_cast<int64_t>(id));
    return true;
}

void DeleteTerrains()
{
    for (size_t i = VHTerrainTable::sTable.size(); i > 0; --i)
        delete VHTerrainTable::sTable[i - 1];
    VHTerrainTable::sTable.clear();
}

} // namespace

VHTerrainTable::VHTerrainTable()
    : mColor{1.0f, 1.0f, 1.0f}, mPreviewTexture(nullptr), mPreviewButton(nullptr),
      mTextures(nullptr), mFirstTextureIndex(0), mTextureCount(0),
      mTextureSetIndex(-1), // no set until the world map registers one
      mWaterAnimationPeriod(0), mTextureID(0), mID(0), mNameID(0), mTextureTileCoverage(0),
      mTerrainType(0), mColumns(0), mRows(0), mColorType(-1), mAmbientUnitChance(0), mWaterDepth(0),
      mIsWater(0), mIsInEditor(0), mHasAlpha(0), mIsAmbientsOnly(0)
{}

VHTerrainTable::~VHTerrainTable()
{
    delete[] mTextures;
}

ESResult VHTerrainTable::Load(FSFileSpec* file)
{
    Unload();
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    gDefaultTerrain = -1;
    uint32_t count = 0;
    result = reader.ReadCount(count, kTerrainRowBytes);
    if (result != keseOK)
        return result;
    sTable.assign(count, nullptr);
    int64_t firstTexture = 0;
    uint64_t ambientBudget = kMaxAmbientClassesPerTable;
    bool ambientsFit = true;
    for (uint32_t i = 0; i < count; ++i) {
        VHTerrainTable* const terrain = new VHTerrainTable();
        terrain->mFirstTextureIndex = firstTexture;
        VHDTRecords::VHTerrainRecord record = {};
        result = reader.ReadString(terrain->mTextureName);
        if (result == keseOK)
            result = reader.ReadRecord(&record, kTerrainRecordSize);
        terrain->mName = FieldText(record.mName, sizeof record.mName);
        terrain->mColor = GEColor{static_cast<float>(record.mRed / 255.0),
                                  static_cast<float>(record.mGreen / 255.0),
                                  static_cast<float>(record.mBlue / 255.0)};
        terrain->mWaterAnimationPeriod = record.mWaterAnimationPeriod;
        terrain->mTextureID = record.mTextureID;
        terrain->mID = record.mID;
        terrain->mNameID = record.mNameID;
        terrain->mTextureTileCoverage = record.mTextureTileCoverage;
        terrain->mTerrainType = record.mTerrainType;
        terrain->mColumns = record.mColumns;
        terrain->mRows = record.mRows;
        terrain->mColorType = record.mColorType;
        terrain->mAmbientUnitChance = record.mAmbientUnitChance;
        terrain->mWaterDepth = record.mWaterDepth;
        terrain->mIsWater = record.mIsWater;
        terrain->mIsInEditor = record.mIsInEditor;
        terrain->mHasAlpha = record.mHasAlpha;
        terrain->mIsAmbientsOnly = record.mIsAmbientsOnly;
        for (int k = 0; k < 3 && ambientsFit; ++k) {
            ambientsFit = AppendAmbientRange(terrain->mAmbientUnitClasses, record.mFirst[k],
                                             record.mLast[k], ambientBudget);
        }
        if (gDefaultTerrain == -1 && !terrain->mName.IsEmpty() && terrain->mID != -1)
            gDefaultTerrain = terrain->mID;
        // A damaged size (negative, or beyond any real terrain) gives no textures at all.
        const bool sane = record.mColumns > 0 && record.mRows > 0 && record.mColumns <= 256 &&
                          record.mRows <= 256;
        terrain->mTextureCount = sane ? static_cast<int64_t>(record.mColumns) * record.mRows : 0;
        firstTexture += terrain->mTextureCount;
        sTable[i] = terrain;
    }
    // A table whose pairs name more classes than any real one is damaged.
    return ambientsFit ? result : keseBadData;
}

void VHTerrainTable::Unload()
{
    // Previews still held (the editor's page not yet gone) are given back too, not leaked.
    VHReleaseTerrainPreviews();
    for (VHTerrainTable* const terrain : sTable) {
        if (terrain != nullptr)
            terrain->ReleaseTextures();
    }
    DeleteTerrains();
}

VHTerrainTable* VHTerrainTable::Get(long index)
{
    if (static_cast<unsigned long>(index) >= sTable.size())
        return nullptr;
    VHTerrainTable* const terrain = sTable[static_cast<unsigned long>(index)];
    return terrain != nullptr && !terrain->IsAbsent() ? terrain : nullptr;
}

GETexture* VHTerrainTable::LoadTexture(const UString& name)
{
    if (gTextureManager == nullptr)
        return nullptr;
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    description.mMipSkip = gTerrainMIPLevelsToDrop;
    description.mAlpha = mHasAlpha != 0;
    description.mFullMipChain = 1;
    GETexture* const texture = gTextureManager->LoadTexture(name, description);
    if (texture == nullptr)
        return nullptr;
    // The reference the manager hands out is the terrain's own, dropped again on release; taking
    // another would keep every terrain texture alive for good.
    texture->SetFrame(0);
    texture->SetStageAlphaMode(2, kgeAllStages);
    texture->SetStageColorMode(2, kgeAllStages);
    texture->SetStageMinFilterMode(1, kgeAllStages);
    texture->SetStageMagFilterMode(1, kgeAllStages);
    texture->SetStageMipMapBias(-1.0f, kgeAllStages);
    texture->SetStageTextureAddressingMode(0, kgeAllStages);
    texture->SetStageMipFilterMode(gTrilinearFilter ? 2 : 1, kgeAllStages);
    return texture;
}

void VHTerrainTable::LoadTextures()
{
    const int64_t count = mTextureCount;
    GETexture** const textures = new GETexture*[count > 0 ? count : 1]();
    for (int64_t i = 0; i < count; ++i)
        textures[i] = LoadTexture(SuffixedName(mTextureName, "_" + std::to_string(count - i)));
    delete[] mTextures;
    mTextures = textures;
}

void VHTerrainTable::FillTextureSet(GETextureSet* set) const
{
    if (set == nullptr || mTextures == nullptr || mTextureCount == 0)
        return;
    for (int64_t row = 0; row < mRows; ++row) {
        for (int64_t column = 0; column < mColumns; ++column) {
            set->SetTexture(static_cast<unsigned long>(mColumns - 1 - column),
                            static_cast<unsigned long>(row), mTextures[row * mColumns + column]);
        }
    }
}

void VHTerrainTable::ReleaseTextures()
{
    if (mTextures == nullptr)
        return;
    for (int64_t i = 0; i < mTextureCount; ++i) {
        if (mTextures[i] != nullptr)
            mTextures[i]->Dereference();
    }
    delete[] mTextures;
    mTextures = nullptr;
}

void VHTerrainTable::Load(GETerrainMesh& mesh)
{
    if (!mUse.AddUser(sDatabaseLock))
        return;
    LoadTextures();
    {
        VHDatabaseLockHold hold(sDatabaseLock);
        FillTextureSet(mesh.GetTextureSet(static_cast<long>(mTextureSetIndex)));
    }
    mUse.EndLoading(sDatabaseLock, true);
}

void VHTerrainTable::AttachTextures(GETextureSet* set)
{
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mUse.GetCount() != 0)
        FillTextureSet(set);
}

void VHTerrainTable::Unload(GETerrainMesh& mesh)
{
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (!mUse.DropUser())
        return;
    GETextureSet* const set = mesh.GetTextureSet(static_cast<long>(mTextureSetIndex));
    if (set != nullptr && mTextureCount > 0) { // a damaged size has no cells of its own
        for (int64_t row = 0; row < mRows; ++row) {
            for (int64_t column = 0; column < mColumns; ++column)
                set->SetTexture(static_cast<unsigned long>(column), static_cast<unsigned long>(row),
                                nullptr);
        }
    }
    ReleaseTextures();
}

void VHTerrainTable::DumpAllLoadedMedia(FSFileSpec& file)
{
    FILE* const stream = file.mStream;
    if (stream == nullptr)
        return;
    std::fputs("\n\n**********Terrain Table*********\n\n", stream);
    for (VHTerrainTable* const terrain : sTable) {
        if (terrain == nullptr || terrain->IsAbsent())
            continue;
        if (terrain->GetUseCount() != 0)
            std::fprintf(stream, "\t%s has a media count of %ld\n", terrain->mName.GetText(),
                         static_cast<long>(terrain->GetUseCount()));
        if (terrain->mPreviewTexture != nullptr)
            std::fprintf(stream, "\t%s was loaded for list box display\n",
                         terrain->mName.GetText());
    }
}

namespace {

// The button of a terrain's first ambient unit class, when that class exists.
VHButtonObject* PreviewButton(const VHTerrainTable& terrain)
{
    if (terrain.mAmbientUnitClasses.empty())
        return nullptr;
    VHUnitClass* const unitClass =
        VHDbTables().GetUnitClass(static_cast<long>(terrain.mAmbientUnitClasses.front()));
    return unitClass != nullptr ? VHDbTables().GetUnitClassButton(unitClass) : nullptr;
}

} // namespace

void VHLoadTerrainPreviews()
{
    for (VHTerrainTable* const terrain : VHTerrainTable::sTable) {
        if (terrain == nullptr || terrain->IsAbsent() || terrain->mPreviewTexture != nullptr ||
            terrain->mPreviewButton != nullptr)
            continue;
        terrain->mPreviewTexture = terrain->LoadTexture(SuffixedName(terrain->mTextureName, "_1"));
        terrain->mPreviewButton = PreviewButton(*terrain);
        if (terrain->mPreviewButton != nullptr)
            terrain->mPreviewButton->Acquire();
    }
}

void VHReleaseTerrainPreviews()
{
    for (VHTerrainTable* const terrain : VHTerrainTable::sTable) {
        if (terrain == nullptr)
            continue;
        if (terrain->mPreviewTexture != nullptr)
            terrain->mPreviewTexture->Dereference();
        terrain->mPreviewTexture = nullptr;
        if (terrain->mPreviewButton != nullptr)
            terrain->mPreviewButton->Release();
        terrain->mPreviewButton = nullptr;
    }
}
