/*
 * Reads graphic objects into the media table and loads or releases their models, textures and
 * sounds as users come and go. LoadTable reads a row's names and record, and
 * VHLoadGraphicObjectRecord copies the record through a table of field offsets. LoadMedia does its
 * work for the first user: it builds the frame maps, loads the main media, lets slots without
 * names share them, and then collects tag points and parts. UnloadMedia hands over to ReleaseMedia
 * when the last user leaves. The use counts of all objects are guarded by one static lock.
 */
#include "VHGraphicObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "GEModelManager.h"
#include "GETextureManager.h"
#include "VHDbTableFile.h"
#include "VHOrbital.h"
#include "VHSoundObject.h"
#include "VHTagPoint.h"
#include "VHWheel.h"

using VHDTRecords::VHGraphicObjectRecord;

VHDatabaseLock VHGraphicObject::sDatabaseLock;
VHGraphicObject* gVHEventGraphicObjects[4] = {nullptr, nullptr, nullptr, nullptr};

namespace {

// The strings in front of a row's record: the row name, the main model and texture names, 14 pairs
// of slot names and the two shadow names, so 1 + 2 + 28 + 2 = 33. It has to follow any change to
// the reads in LoadTable.
constexpr unsigned long kLeadCount = 33;
// The size per row used to check the row count, with a string counted as 4 bytes: 33 * 4 = 132
// bytes plus the record.
constexpr uint64_t kRowBytes = kLeadCount * 4 + sizeof(VHGraphicObjectRecord);
// The largest size_t, which cannot be a real offset in the record.
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr long kNoFrameMap = -1;
// Most frames a shared-frame slot may span: a damaged range (say 0 to 4294967295) would otherwise
// mark billions of frames; such a slot shares nothing and loads its model without a frame map.
constexpr int64_t kMaxSharedFrames = 65536;

// Where a slot's fields lie in the record; kNone for a field the slot does not have.
struct SlotFields
{
    // The initializers below are positional, so this order has to match the macros: five base
    // fields, the hold time, four sound fields, then the speed flag.
    size_t sharesFrames;
    size_t firstFrame;
    size_t lastFrame;
    size_t frameTime;
    size_t loops;
    size_t holdTime;
    size_t sound1Frame;
    size_t sound2Frame;
    size_t sound1Index;
    size_t sound2Index;
    size_t isSpeedScaled;
};

// The record has separately named fields for each slot; pasting the slot number onto the names
// gives offsets that one loop can use.
#define VH_SLOT_BASE(n)                                                                            \
    offsetof(VHGraphicObjectRecord, mSharesFrames##n),                                             \
        offsetof(VHGraphicObjectRecord, mFirstFrame##n),                                           \
        offsetof(VHGraphicObjectRecord, mLastFrame##n),                                            \
        offsetof(VHGraphicObjectRecord, mFrameTime##n), offsetof(VHGraphicObjectRecord, mLoops##n)
#define VH_SLOT_SOUNDS(n)                                                                          \
    offsetof(VHGraphicObjectRecord, mSound1Frame##n),                                              \
        offsetof(VHGraphicObjectRecord, mSound2Frame##n),                                          \
        offsetof(VHGraphicObjectRecord, mSound1Index##n),                                          \
        offsetof(VHGraphicObjectRecord, mSound2Index##n)
#define VH_SLOT(n)                                                                                 \
    {                                                                                              \
        VH_SLOT_BASE(n), offsetof(VHGraphicObjectRecord, mHoldTime##n), VH_SLOT_SOUNDS(n),         \
            offsetof(VHGraphicObjectRecord, mIsSpeedScaled##n)                                     \
    }
// For slots whose record has no sound fields; the loader tests sound1Index for kNone before it
// reads any of the four.
#define VH_SLOT_SILENT(n)                                                                          \
    {                                                                                              \
        VH_SLOT_BASE(n), offsetof(VHGraphicObjectRecord, mHoldTime##n), kNone, kNone, kNone,       \
            kNone, offsetof(VHGraphicObjectRecord, mIsSpeedScaled##n)                              \
    }

// Indexed by slot number, so the order of the entries matters. Slot 0 has no hold time in the
// record, and slots 4 and 5 have no sounds.
const SlotFields kSlotFields[kVHGraphicSlotCount] = {
    {VH_SLOT_BASE(0), kNone, VH_SLOT_SOUNDS(0), offsetof(VHGraphicObjectRecord, mIsSpeedScaled0)},
    VH_SLOT(1),
    VH_SLOT(2),
    VH_SLOT(3),
    VH_SLOT_SILENT(4),
    VH_SLOT_SILENT(5),
    VH_SLOT(6),
    VH_SLOT(7),
    VH_SLOT(8),
    VH_SLOT(9),
    VH_SLOT(10),
    VH_SLOT(11),
    VH_SLOT(12),
    VH_SLOT(13),
};

#undef VH_SLOT_BASE
#undef VH_SLOT_SOUNDS
#undef VH_SLOT
#undef VH_SLOT_SILENT

uint32_t U32At(const VHGraphicObjectRecord* record, size_t offset)
{
    uint32_t value = 0;
    // Copying the bytes avoids reading through a pointer that may be misaligned or of the wrong
    // type.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

int64_t S32At(const VHGraphicObjectRecord* record, size_t offset)
{
    // The cast keeps the sign when the value is widened: four bytes of 0xFF give -1 here, but
    // 4294967295 through U32At.
    return static_cast<int32_t>(U32At(record, offset));
}

uint8_t U8At(const VHGraphicObjectRecord* record, size_t offset)
{
    return reinterpret_cast<const unsigned char*>(record)[offset];
}

bool HasText(const UString* name)
{
    // A missing name and an empty one count alike as no name, which is what makes a slot fall back
    // to the main model or texture.
    return name != nullptr && !name->IsEmpty();
}

void Release(GEModel*& model)
{
    if (model != nullptr)
        model->Dereference();
    // Cleared through the reference, so a second Release does nothing and a later LoadMedia sees
    // that the model has to be loaded again.
    model = nullptr;
}

void Release(GETexture*& texture)
{
    if (texture != nullptr)
        texture->Dereference();
    texture = nullptr;
}

// The manager keeps its own reference of a model; the graphic object takes one for as long as it
// holds the model and gives it back with Release.
GEModel* LoadModel(const UString& name, VHGraphicObject::FrameMap& frameMap)
{
    GEModel* const model =
        gModelManager != nullptr ? gModelManager->LoadModel(name, frameMap) : nullptr;
    if (model != nullptr)
        model->Reference();
    return model;
}

} // namespace

// Everything starts unloaded and unnamed. The kind of -1 fits no kind list, and the media index of
// -1 differs from the 0 by which LoadTable drops a row.
VHGraphicObject::VHGraphicObject()
    : mFileName(nullptr), mTextureName(nullptr), mShadowModelName(nullptr),
      mShadowTextureName(nullptr), mMainModel(nullptr), mMainTexture(nullptr),
      mShadowModel(nullptr), mShadowTexture(nullptr), mValue668(0), mKind(-1), mMipMapBias(0.0f),
      mOpacity(0.01f), mAlphaReference(0.0f), mMediaIndex(-1), mValue112(0), mValue116(0),
      mValue676(0), mNumMipLevelsToDrop(0), mValue664(0), mValue652(0), mMaxMipLevelsToDrop(2),
      mValue656(0), mIsDrawn(true), mHasAlpha(false), mCreateMipMaps(true)
{
    // The media pointers have to be null from the start, because LoadMedia fills only those that
    // are null.
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        mWeaponMounts[slot] = nullptr;
        mModelNames[slot] = nullptr;
        mTextureNames[slot] = nullptr;
        mTextures[slot] = nullptr;
        mModels[slot] = nullptr;
        mSound1[slot] = nullptr;
        mSound2[slot] = nullptr;
        mHoldTime[slot] = 0;
        mFirstFrame[slot] = 0;
        mLastFrame[slot] = 0;
        mFrameTime[slot] = 0;
        mSound1Frame[slot] = 0;
        mSound2Frame[slot] = 0;
        mFrameCount[slot] = 0;
        mIsSpeedScaled[slot] = false;
        mLoops[slot] = false;
        mSharesFrames[slot] = false;
    }
}

VHGraphicObject::~VHGraphicObject()
{
    if (mUse.GetCount() != 0) {
        // Waits for a running load before taking the lock, since the loading side is handed the
        // same lock when it ends its load.
        mUse.WaitWhileLoading();
        {
            VHDatabaseLockHold hold(sDatabaseLock);
            // With the count forced to a single user, the UnloadMedia below drops the last one and
            // releases everything. The inner block ends the hold first, because UnloadMedia takes
            // the lock itself.
            mUse.ForceSingleUser();
        }
        UnloadMedia();
    }
    // Also reached when the media were not loaded; after a release the lists are already empty and
    // nothing is deleted twice.
    ClearParts();
    delete mFileName;
    delete mTextureName;
    delete mShadowModelName;
    delete mShadowTextureName;
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        delete mModelNames[slot];
        delete mTextureNames[slot];
    }
}

void VHLoadGraphicObjectRecord(VHGraphicObject* object, const VHGraphicObjectRecord* record)
{
    if (object == nullptr || record == nullptr)
        return;
    // The number in such a member's name is its byte offset in the record.
    object->mValue668 = S32At(record, 668);
    object->mKind = record->mKind;
    object->mMipMapBias = record->mMipMapBias;
    object->mOpacity = record->mOpacity;
    // The record counts in hundredths: 50 becomes 0.5.
    object->mAlphaReference =
        static_cast<float>(static_cast<double>(record->mAlphaReference) * 0.01);
    object->mMediaIndex = record->mMediaIndex;
    object->mValue112 = S32At(record, 112);
    object->mValue116 = S32At(record, 116);
    object->mValue676 = S32At(record, 676);
    object->mNumMipLevelsToDrop = record->mNumMipLevelsToDrop;
    object->mValue664 = S32At(record, 664);
    object->mValue652 = S32At(record, 652);
    object->mMaxMipLevelsToDrop = record->mMaxMipLevelsToDrop;
    object->mValue656 = U8At(record, 656);
    object->mIsDrawn = record->mIsDrawn != 0;
    object->mHasAlpha = record->mHasAlpha != 0;
    object->mCreateMipMaps = record->mCreateMipMaps != 0;

    // The sound table has to be loaded before this one; with a count of 0 no index passes the
    // tests below and the slots stay silent.
    const unsigned long sounds = VHSoundObject::GetCount();
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        const SlotFields& f = kSlotFields[slot];
        object->mSharesFrames[slot] = U8At(record, f.sharesFrames) != 0;
        object->mFirstFrame[slot] = U32At(record, f.firstFrame);
        object->mLastFrame[slot] = U32At(record, f.lastFrame);
        object->mFrameTime[slot] = U32At(record, f.frameTime);
        object->mLoops[slot] = U8At(record, f.loops) != 0;
        object->mHoldTime[slot] =
            f.holdTime == kNone ? kVHSlot0HoldTime : U32At(record, f.holdTime);
        object->mIsSpeedScaled[slot] = U8At(record, f.isSpeedScaled) != 0;
        object->mSound1[slot] = nullptr;
        object->mSound2[slot] = nullptr;
        // A slot without a sound keeps frame -1, which no frame read through U32At can equal.
        object->mSound1Frame[slot] = -1;
        object->mSound2Frame[slot] = -1;
        if (f.sound1Index != kNone) {
            const uint32_t first = U32At(record, f.sound1Index);
            const uint32_t second = U32At(record, f.sound2Index);
            // Indexes are unsigned, so a stored -1 arrives as 4294967295 and fails this test like
            // any other index past the end.
            if (first < sounds) {
                object->mSound1[slot] = VHSoundObject::Get(first);
                object->mSound1Frame[slot] = U32At(record, f.sound1Frame);
            }
            if (second < sounds) {
                object->mSound2[slot] = VHSoundObject::Get(second);
                object->mSound2Frame[slot] = U32At(record, f.sound2Frame);
            }
        }
        // Both ends belong to the range: frames 10 to 19 make 10. A reversed range such as 5 to 0
        // gives -4, and the full range 0 to 4294967295 still fits in 64 bits.
        object->mFrameCount[slot] = object->mLastFrame[slot] - object->mFirstFrame[slot] + 1;
    }
}

ESResult VHGraphicObject::LoadTable(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    // These pointers are cleared before the old objects are deleted, so they cannot be left
    // pointing at freed memory.
    for (VHGraphicObject*& builtIn : gVHEventGraphicObjects)
        builtIn = nullptr;
    uint32_t count = 0;
    result = reader.ReadCount(count, kRowBytes);
    if (result != keseOK)
        return result;

    // Reached only with a good row count, so a failure before this leaves the old objects in
    // place. Effects keep plain pointers to media, so they have to be built again after this table
    // is replaced.
    VHDeleteMediaTable();
    gMediaTable.assign(count, nullptr);
    for (uint32_t row = 0; row < count; ++row) {
        VHGraphicObject* const object = new VHGraphicObject;
        gMediaTable[row] = object;
        // Read only to move past it; the name is not kept.
        UString rowName;
        reader.ReadString(rowName);
        object->mFileName = new UString;
        reader.ReadString(*object->mFileName);
        object->mTextureName = new UString;
        reader.ReadString(*object->mTextureName);
        for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
            // The reads follow the order of the file, with a slot's texture name before its model
            // name; swapping them would mix up the names.
            object->mTextureNames[slot] = new UString;
            reader.ReadString(*object->mTextureNames[slot]);
            object->mModelNames[slot] = new UString;
            reader.ReadString(*object->mModelNames[slot]);
        }
        object->mShadowModelName = new UString;
        reader.ReadString(*object->mShadowModelName);
        object->mShadowTextureName = new UString;
        reader.ReadString(*object->mShadowTextureName);

        // Zeroed for each row, so nothing from the row before can carry over.
        VHGraphicObjectRecord record{};
        result = reader.ReadRecord(&record, sizeof record);
        if (result == keseOK)
            VHLoadGraphicObjectRecord(object, &record);
        // A media index of 0 marks a row without an object. The entry stays as null rather than
        // being removed, so later rows keep their index.
        if (object->mMediaIndex == 0) {
            delete object;
            gMediaTable[row] = nullptr;
        }
    }
    return result;
}

void VHDeleteMediaTable()
{
    // Deleting a null entry does nothing, and an object still in use releases its media in its
    // destructor.
    for (VHMedia* media : gMediaTable)
        delete media;
    gMediaTable.clear();
}

void VHDumpGraphicObjectTable(FSFileSpec& file)
{
    if (file.mStream == nullptr)
        return;
    std::fputs("\n\n**********Graphic Object Table*********\n\n", file.mStream);
    for (VHMedia* media : gMediaTable) {
        const VHGraphicObject* const object = dynamic_cast<const VHGraphicObject*>(media);
        // Passes over empty rows, media of other classes and objects without users.
        if (object == nullptr || object->GetUseCount() == 0)
            continue;
        std::fprintf(file.mStream, "\t%s (filename) has a media count of %ld\n",
                     object->mFileName != nullptr ? object->mFileName->GetText() : "",
                     static_cast<long>(object->GetUseCount()));
    }
}

void VHGraphicObject::BuildFrameMaps(FrameMap (&maps)[kVHGraphicSlotCount + 1],
                                     unsigned long (&slotMap)[kVHGraphicSlotCount]) const
{
    // The position of a name here is the number of its map, and names are compared by text, so
    // slots naming the same model share one map.
    std::vector<const UString*> mapNames;
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        slotMap[slot] = static_cast<unsigned long>(kNoFrameMap);
        // A range of 4 frames or fewer, which includes a reversed one with its negative count,
        // shares nothing.
        if (mFrameCount[slot] <= 4 || mFrameCount[slot] > kMaxSharedFrames || !mSharesFrames[slot])
            continue;
        unsigned long map = kVHMainFrameMap;
        if (HasText(mModelNames[slot])) {
            size_t i = 0;
            while (i < mapNames.size() && *mapNames[i] != *mModelNames[slot])
                ++i;
            if (i == mapNames.size())
                mapNames.push_back(mModelNames[slot]);
            map = static_cast<unsigned long>(i);
        }
        // At most 14 slots, so a new name always finds a map below 14.
        slotMap[slot] = map;
        const int64_t first = mFirstFrame[slot];
        const int64_t last = mLastFrame[slot];
        const bool even = mFrameCount[slot] % 2 == 0;
        // Marks every second frame from first + 1 with -1. Frames 0 to 4 mark 1 and 3. Frames 0 to
        // 5 mark 1 and 3, then reach the last frame and mark 4 with 1 instead of 5, so a range
        // leaves its own first and last frames unmarked. Where slots overlap in one map, emplace
        // keeps the earlier mark.
        for (int64_t frame = first + 1; frame <= last; frame += 2) {
            if (even && frame == last)
                maps[map].emplace(static_cast<unsigned long>(frame - 1), 1);
            else
                maps[map].emplace(static_cast<unsigned long>(frame), -1);
        }
    }
}

void VHGraphicObject::LoadTexture(const UString& name, GETexture*& texture,
                                  const GETextureDescription& description, bool)
{
    // A texture already held is left as it is, so a repeated call neither replaces it nor loses
    // its reference.
    if (texture != nullptr || name.IsEmpty() || gTextureManager == nullptr)
        return;
    texture = gTextureManager->LoadTexture(name, description);
    if (texture == nullptr)
        return;
    texture->SetStageAlphaMode(2, kgeAllStages);
    texture->SetStageColorMode(2, kgeAllStages);
    texture->SetStageMinFilterMode(1, kgeAllStages);
    texture->SetStageMagFilterMode(1, kgeAllStages);
    texture->SetStageMipMapBias(mMipMapBias, kgeAllStages);
    texture->SetStageTextureAddressingMode(2, kgeAllStages);
    texture->SetStageMipFilterMode(gTrilinearFilter ? 2 : 1, kgeAllStages);
}

long VHGraphicObject::LoadMedia()
{
    // A caller who is not the first user is finished here and skips the work of building the maps.
    if (!mUse.IsFirstUser(sDatabaseLock))
        return 0;
    FrameMap maps[kVHGraphicSlotCount + 1];
    unsigned long slotMap[kVHGraphicSlotCount];
    BuildFrameMaps(maps, slotMap);
    // Asked again because another thread may have become the first user while the maps were built;
    // the local maps are then simply dropped.
    if (!mUse.ClaimFirstUser(sDatabaseLock))
        return 0;

    long result = 0;
    // A main model that fails to load does not change the result; slots without a model name of
    // their own then stay without a model.
    if (mMainModel == nullptr && HasText(mFileName))
        mMainModel = LoadModel(*mFileName, maps[kVHMainFrameMap]);
    if (mShadowModel == nullptr && HasText(mShadowModelName)) {
        FrameMap none;
        mShadowModel = LoadModel(*mShadowModelName, none);
        if (mShadowModel == nullptr)
            result = 9;
    }

    GETextureDescription main;
    main.mVolatility = 1;
    main.mBitDepth = gTexturePixelDepth;
    // The global and the object's own drop are added and capped: 1 + 2 = 3 with a maximum of 2
    // gives 2. A negative sum becomes 0 below, as the skip is unsigned.
    const int64_t drop = std::min<int64_t>(
        static_cast<int64_t>(gTextureMipLevelsToDrop) + mNumMipLevelsToDrop, mMaxMipLevelsToDrop);
    main.mMipSkip = drop > 0 ? static_cast<unsigned long>(drop) : 0;
    main.mAlpha = mHasAlpha;
    main.mFullMipChain = mCreateMipMaps;
    // The shadow texture sets no mip skip, so the drop worked out above does not apply to it.
    GETextureDescription shadow;
    shadow.mVolatility = 1;
    shadow.mBitDepth = gTexturePixelDepth;
    shadow.mAlpha = 1;
    shadow.mFullMipChain = 1;
    if (mTextureName != nullptr)
        LoadTexture(*mTextureName, mMainTexture, main, false);
    if (mShadowTextureName != nullptr)
        LoadTexture(*mShadowTextureName, mShadowTexture, shadow, false);

    const GETransformation identity;
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        if (HasText(mTextureNames[slot])) {
            LoadTexture(*mTextureNames[slot], mTextures[slot], main, false);
        } else if (mTextures[slot] == nullptr && mMainTexture != nullptr) {
            // A slot without a texture name shares the main texture and takes its own reference,
            // because ReleaseMedia releases the pointer of each slot separately. A named texture
            // that fails to load leaves the slot null, without this fallback.
            mTextures[slot] = mMainTexture;
            mMainTexture->Reference();
        }
        if (mModels[slot] == nullptr) {
            if (HasText(mModelNames[slot])) {
                // LoadModel takes the map by non-const reference, so a slot without a map needs a
                // real, empty one.
                FrameMap none;
                const unsigned long map = slotMap[slot];
                // The maps were completed before any model was loaded, so the first load of a name
                // already covers the frames of all slots that share it.
                mModels[slot] =
                    LoadModel(*mModelNames[slot],
                              map == static_cast<unsigned long>(kNoFrameMap) ? none : maps[map]);
                if (mModels[slot] == nullptr)
                    result = 9;
            } else if (mMainModel != nullptr) {
                // As with textures, the slot's share of the main model needs a reference of its
                // own.
                mModels[slot] = mMainModel;
                mMainModel->Reference();
            }
        }
        if (mModels[slot] != nullptr)
            CollectTagPoints(slot, mModels[slot], identity);
    }

    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        if (mSound1[slot] != nullptr)
            mSound1[slot]->LoadMedia();
        if (mSound2[slot] != nullptr)
            mSound2[slot]->LoadMedia();
    }
    if (mMainModel != nullptr)
        CollectParts(mMainModel, identity);
    // Set before the load is declared over, so whoever waited for it finds the object marked as
    // loaded.
    mLoaded = 1;
    // A successful claim has to end here, even when a model failed, because UnloadMedia and the
    // destructor wait while a load is running.
    mUse.EndLoading(sDatabaseLock, true);
    return result;
}

long VHGraphicObject::UnloadMedia()
{
    // The wait comes before the lock for the same reason as in the destructor; the count and the
    // release are then handled under one hold.
    mUse.WaitWhileLoading();
    VHDatabaseLockHold hold(sDatabaseLock);
    if (mUse.DropUser())
        ReleaseMedia();
    return 0;
}

void VHGraphicObject::ReleaseMedia()
{
    // Cleared first, so the object no longer counts as loaded while its pointers go away.
    mLoaded = 0;
    Release(mShadowModel);
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        Release(mTextures[slot]);
        if (mWeaponMounts[slot] != nullptr) {
            mWeaponMounts[slot]->Clear();
            delete mWeaponMounts[slot];
            mWeaponMounts[slot] = nullptr;
        }
        Release(mModels[slot]);
    }
    // Two levels are owned here: a map per kind, and in it a list per model. The models may
    // already be gone after the loop above, but they serve only as keys and are not touched.
    for (auto& byKind : mTagPoints) {
        for (auto& byModel : *byKind.second) {
            byModel.second->Clear();
            delete byModel.second;
        }
        delete byKind.second;
    }
    mTagPoints.clear();
    Release(mMainModel);
    Release(mMainTexture);
    Release(mShadowTexture);
    // The sound pointers stay set, unlike the models and textures: they come from the record, and
    // the next LoadMedia needs them again.
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        if (mSound1[slot] != nullptr)
            mSound1[slot]->UnloadMedia();
        if (mSound2[slot] != nullptr)
            mSound2[slot]->UnloadMedia();
    }
    ClearParts();
}

// Emptying each list after its deletes lets both ReleaseMedia and the destructor call this on the
// same object.
void VHGraphicObject::ClearParts()
{
    for (VHOrbital* orbital : mOrbitals)
        delete orbital;
    mOrbitals.clear();
    for (VHTurretPart* part : mTurretParts)
        delete part;
    mTurretParts.clear();
    for (VHWheel* wheel : mWheels)
        delete wheel;
    mWheels.clear();
    for (unsigned long slot = 0; slot < kVHGraphicSlotCount; ++slot) {
        for (VHColorGroup* group : mColorGroups[slot])
            delete group;
        mColorGroups[slot].clear();
    }
}
