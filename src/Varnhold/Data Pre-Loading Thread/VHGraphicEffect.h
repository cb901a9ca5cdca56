// Graphic effects: the rows of dbgfxeffects (explosions, fire, debris, trails, splashes, lights).
// Each carries the parameters the effect classes read, names the graphic object that shows it or a
// graphic-object kind from which one is drawn with the simulation's random numbers, and links up to
// three further effects that load and unload with it.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "ESResult.h"
#include "UReferenceCounter.h"
#include "VHDTRecords.h"
#include "VHMedia.h"

class FSFile;
class FSFileSpec;

constexpr long kVHGraphicObjectKindCount = 72;
constexpr unsigned long kVHLinkedEffectCount = 3;

class VHGraphicEffect : public UReferenceCounter, public VHMedia
{
public:
    // Reference count 1, use count 0, own media from the media table, links still as row indexes.
    explicit VHGraphicEffect(const VHDTRecords::VHGraphicEffectRecord* record);
    ~VHGraphicEffect() override;

    long LoadMedia() override;   // Load(false), 0
    long UnloadMedia() override; // Unload(), 0

    // The graphic object to show: the own media, else one of the kind's graphic objects drawn with the
    // simulation's generator, or null when the kind has none (or lies outside 0..71).
    VHMedia* GetMedia() const;
    // The same choice with another generator's draw of an index in [lo, hi]: effects pick their
    // graphic object on the presentation side, whose work may differ between machines, so they
    // must not draw from the simulation's generator.
    VHMedia* GetMedia(long (*draw)(long lo, long hi)) const;
    // One more use of the effect's media and of its linked effects' media.
    void Load(bool recordIfNotPreloaded);
    void Unload();
    // Remembers the effect's id when its own media is not loaded.
    void RecordNotPreloaded() const;

    // Reads dbgfxeffects: keseOK or the failing read's result (a row count larger than the file can
    // hold is keseBadData). Links are resolved, and a link that would close a cycle is cut.
    static ESResult LoadTable(FSFile* file);
    static void UnloadTable();
    static VHGraphicEffect* Get(unsigned long index);
    static unsigned long GetCount() { return static_cast<unsigned long>(sEffects.size()); }
    // Groups the media table's graphic objects by their kind.
    static void SortMediaByKind();
    static const std::vector<VHMedia*>& GetMediaOfKind(long kind);
    static void DumpIDs(FSFileSpec& file);
    static const std::set<long>& GetNotPreloadedIDs() { return sIDs; }

    int64_t GetUseCount() const { return mUseCount; }

    VHMedia* mMedia;
    VHGraphicEffect* mLinkedEffects[kVHLinkedEffectCount];
    uint32_t mLinkIndexes[kVHLinkedEffectCount];
    float mHeight;
    float mStartSize;
    float mAlpha;
    float mParams[11];
    float mEmitPositionSpread;
    int64_t mKind;
    int64_t mTagPointKind;
    int64_t mID;
    int64_t mIntParam1;
    int64_t mIntParam2;
    int64_t mIntParam3;
    int64_t mTime1;
    int64_t mTime2;
    int64_t mDuration;
    int64_t mNameStringId;
    int64_t mUseCount;
    int64_t mDetailLevel;
    bool mFlag1;
    bool mFlag2;
    bool mEndsWithUnitOrDuration;
    bool mIsScenarioListed;
    bool mIsEmitFlat;

private:
    static void ResolveLinks();
    static void CutLinkCycles();
    const std::vector<VHMedia*>* KindList() const;

    static std::vector<VHGraphicEffect*> sEffects;
    static std::vector<VHMedia*> sMediaByKind[kVHGraphicObjectKindCount];
    static std::set<long> sIDs;
};
