// Graphic objects: the rows of dbgraphics, the look of one kind of thing in the world: a main model
// and texture, fourteen animation slots (each with its own model, texture, frame range, timing and up
// to two sounds) and a shadow model. The table is read at start; the models, textures and sounds load
// when the first user asks and are released with the last (the media use-count protocol).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "GEGeometry.h"
#include "UString.h"
#include "VHDTRecords.h"
#include "VHDatabaseLock.h"
#include "VHGraphicObjectParts.h"
#include "VHMedia.h"

class FSFile;
class FSFileSpec;
class GEModel;
class GETexture;
class VHOrbital;
class VHSoundObject;
class VHTagPointList;
class VHWheel;
struct GETextureDescription;

constexpr unsigned long kVHGraphicSlotCount = 14;
constexpr unsigned long kVHMainFrameMap = 14; // the frame map of the main model
constexpr int64_t kVHSlot0HoldTime = 300000;

class VHGraphicObject : public VHMedia
{
public:
    typedef std::map<unsigned long, long> FrameMap;
    typedef std::map<GEModel*, VHTagPointList*> TagPointsByModel;
    // The replaceable entry of CollectTagPoints (a native mod may put its own function there).
    typedef void (*CollectTagPointsFunction)(VHGraphicObject* object, unsigned long slot,
                                             GEModel* model,
                                             const GETransformation& transformation);

    VHGraphicObject();
    // An object still in use releases everything whatever its number of users.
    ~VHGraphicObject() override;
    VHGraphicObject(const VHGraphicObject&) = delete;
    VHGraphicObject& operator=(const VHGraphicObject&) = delete;

    // One more user; the first loads the models, textures and sounds. 0, or 9 when a named slot model
    // or the shadow model could not be loaded (the object stays loaded with what did load).
    long LoadMedia() override;
    // One user less; the last releases everything. 0.
    long UnloadMedia() override;

    // Loads one texture into `texture` when it is still null and the name is not empty, and sets its
    // stage settings.
    void LoadTexture(const UString& name, GETexture*& texture,
                     const GETextureDescription& description, bool unused);

    // Reads dbgraphics into the media table: keseOK, or the failing read's result (a row count larger
    // than the file can hold is keseBadData).
    static ESResult LoadTable(FSFile* file);

    // Parts and tag points of the loaded models.
    void CollectParts(GEModel* model, const GETransformation& transformation);
    void CollectTagPoints(unsigned long slot, GEModel* model,
                          const GETransformation& transformation);
    static void CollectTagPointsBody(VHGraphicObject* object, unsigned long slot, GEModel* model,
                                     const GETransformation& transformation);
    static CollectTagPointsFunction sCollectTagPoints;
    // The tag points of that kind in the slot's model, or null.
    VHTagPointList* GetTagPoints(unsigned long slot, long kind) const;
    // keseOK and the part's position in the turret list, or keseNotFound (index unchanged).
    ESResult FindTurretPart(const GEModel* model, unsigned long& index) const;
    void SetGroupColor(const GEColor& color, unsigned long slot);
    unsigned long GetWheelCount() const { return static_cast<unsigned long>(mWheels.size()); }

    // The frame maps of the slots that share frames, as LoadMedia prepares them: maps 0.. by first
    // appearance of a slot model name, map 14 for slots using the main model.
    void BuildFrameMaps(FrameMap (&maps)[kVHGraphicSlotCount + 1],
                        unsigned long (&slotMap)[kVHGraphicSlotCount]) const;

    int64_t GetUseCount() const { return mUse.GetCount(); }
    bool IsLoading() const { return mUse.IsLoading(); }

    // Parts (owned).
    std::vector<VHTurretPart*> mTurretParts;
    std::vector<VHOrbital*> mOrbitals;
    std::vector<VHWheel*> mWheels;
    std::vector<VHColorGroup*> mColorGroups[kVHGraphicSlotCount];
    VHTagPointList* mWeaponMounts[kVHGraphicSlotCount];
    std::map<int64_t, TagPointsByModel*> mTagPoints;
    GE3DPoint mAttackPoint;
    std::vector<void*> mSpareList;
    GE3DPoint mAttackFramePoint;
    GE3DPoint mStatusBarPoint;

    // Names (owned, null when the table gave none).
    UString* mFileName;
    UString* mTextureName;
    UString* mShadowModelName;
    UString* mShadowTextureName;
    UString* mModelNames[kVHGraphicSlotCount];
    UString* mTextureNames[kVHGraphicSlotCount];

    // Media, null while unloaded.
    GETexture* mTextures[kVHGraphicSlotCount];
    GEModel* mModels[kVHGraphicSlotCount];
    GEModel* mMainModel;
    GETexture* mMainTexture;
    GEModel* mShadowModel;
    GETexture* mShadowTexture;
    VHSoundObject* mSound1[kVHGraphicSlotCount];
    VHSoundObject* mSound2[kVHGraphicSlotCount];

    // From the record.
    int64_t mValue668;
    int64_t mKind;
    float mMipMapBias;
    float mOpacity;
    float mAlphaReference;
    int64_t mMediaIndex;
    int64_t mValue112;
    int64_t mValue116;
    int64_t mValue676;
    int64_t mNumMipLevelsToDrop;
    int64_t mHoldTime[kVHGraphicSlotCount];
    int64_t mFirstFrame[kVHGraphicSlotCount];
    int64_t mLastFrame[kVHGraphicSlotCount];
    int64_t mFrameTime[kVHGraphicSlotCount];
    int64_t mSound1Frame[kVHGraphicSlotCount];
    int64_t mSound2Frame[kVHGraphicSlotCount];
    int64_t mFrameCount[kVHGraphicSlotCount];
    int64_t mValue664;
    int64_t mValue652;
    int64_t mMaxMipLevelsToDrop;
    bool mIsSpeedScaled[kVHGraphicSlotCount];
    uint8_t mValue656;
    bool mIsDrawn;
    bool mHasAlpha;
    bool mLoops[kVHGraphicSlotCount];
    bool mSharesFrames[kVHGraphicSlotCount];
    bool mCreateMipMaps;
    // 1 while the media are loaded (set as a load ends, cleared as the media go); the renderer
    // draws nothing of an object that is not loaded.
    uint8_t mLoaded = 0;
    // The level-of-detail factor its models are drawn with.
    float mDetailFactor = 1.0f;

    static VHDatabaseLock sDatabaseLock;

private:
    void LoadModels(long& result);
    void ReleaseMedia();
    void ClearParts();
    void AddKindEntries(GEModel* model, GEModel* top, unsigned long index, const UString& name);

    VHMediaUse mUse;
};

// Copies one record into an object (a null object: nothing).
void VHLoadGraphicObjectRecord(VHGraphicObject* object,
                               const VHDTRecords::VHGraphicObjectRecord* record);
// Deletes every object of the media table and empties it.
void VHDeleteMediaTable();
// Lists the objects in use, with their use counts, to the open text file.
void VHDumpGraphicObjectTable(FSFileSpec& file);

// The events system's built-in graphic objects, cleared before the table is read.
extern VHGraphicObject* gVHEventGraphicObjects[4];
