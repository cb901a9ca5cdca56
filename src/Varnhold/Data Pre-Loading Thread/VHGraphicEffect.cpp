/*
 * Turns rows of effect records into linked effect objects, and passes loads and unloads from an
 * effect to its graphic objects and on to its linked effects. LoadTable builds the rows, then
 * turns link indexes into pointers, then cuts cycles, so that the recursion in Load and Unload
 * ends. GetMedia answers with the effect's own media or draws one from the per-kind lists that
 * SortMediaByKind fills. The media table has to be in place before LoadTable and SortMediaByKind
 * run, because both look media up in it.
 */
#include "VHGraphicEffect.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

#include "ESVerify.h"
#include "FSFile.h"
#include "FSFileSpec.h"
#include "VHDbGameServices.h"
#include "VHDbTableFile.h"
#include "VHGraphicObject.h"

// Indexed by row, with null for a skipped row, since links name effects by row.
std::vector<VHGraphicEffect*> VHGraphicEffect::sEffects;
// Borrowed pointers: the lists take no reference and delete nothing.
std::vector<VHMedia*> VHGraphicEffect::sMediaByKind[kVHGraphicObjectKindCount];
std::set<long> VHGraphicEffect::sIDs;

// The links start as null because a linked row may come later in the table; ResolveLinks fills
// them once all rows exist.
VHGraphicEffect::VHGraphicEffect(const VHDTRecords::VHGraphicEffectRecord* record)
    : mMedia(VHMedia::Get(static_cast<uint32_t>(record->mMediaIndex))), mLinkedEffects{nullptr,
                                                                                       nullptr,
                                                                                       nullptr},
      mLinkIndexes{static_cast<uint32_t>(record->mLinkedEffectIndex1),
                   static_cast<uint32_t>(record->mLinkedEffectIndex2),
                   static_cast<uint32_t>(record->mLinkedEffectIndex3)},
      mHeight(record->mHeight), mStartSize(record->mStartSize),
      mAlpha(record->mAlpha), mParams{record->mParam1,  record->mParam2, record->mParam3,
                                      record->mParam4,  record->mParam5, record->mParam6,
                                      record->mParam7,  record->mParam8, record->mParam9,
                                      record->mParam10, record->mParam11},
      mEmitPositionSpread(record->mEmitPositionSpread), mKind(record->mKind),
      mTagPointKind(record->mTagPointKind), mID(record->mID), mIntParam1(record->mIntParam1),
      mIntParam2(record->mIntParam2), mIntParam3(record->mIntParam3), mTime1(record->mTime1),
      mTime2(record->mTime2), mDuration(record->mDuration), mNameStringId(record->mNameStringId),
      mUseCount(0), mDetailLevel(record->mDetailLevel), mFlag1(record->mFlag1 != 0),
      mFlag2(record->mFlag2 != 0), mEndsWithUnitOrDuration(record->mEndsWithUnitOrDuration != 0),
      mIsScenarioListed(record->mIsScenarioListed != 0), mIsEmitFlat(record->mIsEmitFlat != 0)
{}

VHGraphicEffect::~VHGraphicEffect() = default;

long VHGraphicEffect::LoadMedia()
{
    Load(false);
    return 0;
}

long VHGraphicEffect::UnloadMedia()
{
    Unload();
    return 0;
}

const std::vector<VHMedia*>* VHGraphicEffect::KindList() const
{
    // A kind outside the grouped kinds names no graphic objects.
    if (mKind < 0 || mKind >= kVHGraphicObjectKindCount)
        return nullptr;
    return &sMediaByKind[mKind];
}

const std::vector<VHMedia*>& VHGraphicEffect::GetMediaOfKind(long kind)
{
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::vector<VHMedia*> kNone;
    return kind >= 0 && kind < kVHGraphicObjectKindCount ? sMediaByKind[kind] : kNone;
}

namespace {

long SimulationDraw(const long lo, const long hi)
{
    return VHDbServices().GetSimulationRandom(lo, hi);
}

} // namespace

VHMedia* VHGraphicEffect::GetMedia() const
{
    return GetMedia(&SimulationDraw);
}

VHMedia* VHGraphicEffect::GetMedia(long (*const draw)(long lo, long hi)) const
{
    // The effect's own media wins without calling draw, so such an effect uses up no random
    // number.
    if (mMedia != nullptr)
        return mMedia;
    const std::vector<VHMedia*>* const list = KindList();
    if (list == nullptr || list->empty())
        return nullptr;
    const long last = static_cast<long>(list->size()) - 1;
    long i = draw(0, last);
    // An out-of-range draw is clamped: with 5 objects last is 4, so a draw of 7 gives 4 and -2
    // gives 0.
    if (i < 0)
        i = 0;
    if (i > last)
        i = last;
    return (*list)[static_cast<size_t>(i)];
}

// Links are followed once per path, so an effect reached through two others gets two uses; Unload
// walks the same links and takes both back.
void VHGraphicEffect::Load(bool recordIfNotPreloaded)
{
    ++mUseCount;
    if (mMedia != nullptr) {
        // This has to come before LoadMedia, which adds a user to the count that
        // RecordNotPreloaded compares with 0.
        if (recordIfNotPreloaded)
            RecordNotPreloaded();
        mMedia->LoadMedia();
    } else if (const std::vector<VHMedia*>* list = KindList()) {
        // A later draw can pick any object of the kind, so the whole list is loaded.
        for (VHMedia* media : *list)
            media->LoadMedia();
    }
    for (VHGraphicEffect* linked : mLinkedEffects) {
        if (linked != nullptr)
            linked->Load(recordIfNotPreloaded);
    }
}

void VHGraphicEffect::Unload()
{
    --mUseCount;
    if (mMedia != nullptr) {
        mMedia->UnloadMedia();
    } else if (const std::vector<VHMedia*>* list = KindList()) {
        for (VHMedia* media : *list)
            media->UnloadMedia();
    }
    for (VHGraphicEffect* linked : mLinkedEffects) {
        if (linked != nullptr)
            linked->Unload();
    }
}

void VHGraphicEffect::RecordNotPreloaded() const
{
    const VHGraphicObject* const object = dynamic_cast<const VHGraphicObject*>(mMedia);
    if (object != nullptr && object->GetUseCount() == 0)
        sIDs.insert(static_cast<long>(mID));
}

ESResult VHGraphicEffect::LoadTable(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(VHDTRecords::VHGraphicEffectRecord));
    if (result == keseOK) {
        // The old table goes only after the new row count was read, so a failure before this point
        // leaves it in place.
        UnloadTable();
        sEffects.assign(count, nullptr);
        for (uint32_t row = 0; row < count; ++row) {
            VHDTRecords::VHGraphicEffectRecord record{};
            result = reader.ReadRecord(&record, sizeof record);
            // A row with an id below 1 stays null but keeps its place, so the row indexes in the
            // links still fit.
            if (result == keseOK && record.mID >= 1)
                sEffects[row] = new VHGraphicEffect(&record);
        }
    }
    ResolveLinks();
    CutLinkCycles();
    return result;
}

void VHGraphicEffect::ResolveLinks()
{
    for (VHGraphicEffect* effect : sEffects) {
        if (effect == nullptr)
            continue;
        for (unsigned long i = 0; i < kVHLinkedEffectCount; ++i) {
            const uint32_t index = effect->mLinkIndexes[i];
            // An index past the end means no link: a stored -1 has become 4294967295 and gives
            // null.
            effect->mLinkedEffects[i] = index < sEffects.size() ? sEffects[index] : nullptr;
        }
    }
}

// Load and Unload follow links without a visited set, so a cycle would recurse without end: a
// depth-first walk in table order drops every link that leads back to an effect still on its path.
void VHGraphicEffect::CutLinkCycles()
{
    enum : uint8_t
    {
        kOnPath = 1,
        kDone = 2
    };
    // Looking up an effect not seen yet inserts 0, which is why the named states start at 1.
    std::unordered_map<const VHGraphicEffect*, uint8_t> state;
    // An entry pairs an effect with the number of its next link to try.
    std::vector<std::pair<VHGraphicEffect*, unsigned long>> path;
    for (VHGraphicEffect* start : sEffects) {
        if (start == nullptr || state[start] != 0)
            continue;
        state[start] = kOnPath;
        path.push_back({start, 0});
        while (!path.empty()) {
            VHGraphicEffect* const effect = path.back().first;
            const unsigned long link = path.back().second;
            if (link == kVHLinkedEffectCount) {
                state[effect] = kDone;
                path.pop_back();
                continue;
            }
            // Counted up before anything is pushed, because push_back may move the entries and the
            // walk has to resume at the following link.
            ++path.back().second;
            VHGraphicEffect* const next = effect->mLinkedEffects[link];
            if (next == nullptr)
                continue;
            uint8_t& nextState = state[next];
            // With A linking to B and B back to A, the walk from A pushes B, finds A still on the
            // path and clears B's link, while A's link to B stays. A link to an effect already
            // done is kept, so two effects can share a third.
            if (nextState == kOnPath) {
                ESReportMessage("Graphic effect %ld: its link %lu to effect %ld closes a cycle and "
                                "is dropped.\n",
                                static_cast<long>(effect->mID), link + 1,
                                static_cast<long>(next->mID));
                effect->mLinkedEffects[link] = nullptr;
            } else if (nextState == 0) {
                nextState = kOnPath;
                path.push_back({next, 0});
            }
        }
    }
}

void VHGraphicEffect::UnloadTable()
{
    // Gives up the table's own reference, the one an effect is created with.
    for (VHGraphicEffect* effect : sEffects) {
        if (effect != nullptr)
            effect->Dereference();
    }
    sEffects.clear();
}

VHGraphicEffect* VHGraphicEffect::Get(unsigned long index)
{
    // The index is a row number, not mID, and a skipped row gives null just as an index past the
    // end does.
    return index < sEffects.size() ? sEffects[index] : nullptr;
}

void VHGraphicEffect::SortMediaByKind()
{
    for (std::vector<VHMedia*>& list : sMediaByKind)
        list.clear();
    for (unsigned long i = 0; i < VHMedia::GetCount(); ++i) {
        // The cast gives null for an empty row as well as for media of another class, so both are
        // passed over.
        const VHGraphicObject* const object = dynamic_cast<const VHGraphicObject*>(VHMedia::Get(i));
        if (object != nullptr && object->mKind >= 0 && object->mKind < kVHGraphicObjectKindCount)
            sMediaByKind[object->mKind].push_back(VHMedia::Get(i));
    }
}

void VHGraphicEffect::DumpIDs(FSFileSpec& file)
{
    if (file.mStream == nullptr)
        return;
    std::fputs("\n\nMEDIA DUMP OF ALL GRAPHIC EFFECTS THAT WERE NOT LOADED CORRECTLY\n\n",
               file.mStream);
    // The set holds an id once however often it was recorded, and lists the ids in ascending
    // order.
    for (long id : sIDs)
        std::fprintf(file.mStream,
                     "The Graphic Effect %ld (name not available in release) was used without "
                     "being preloaded, "
                     "notify a programmer about this.\n",
                     id);
}
