#include "VHPWorldHelper.h"

#include <memory>

#include "FSFile.h"
#include "VHAIForestRegrowthState.h"
#include "VHAIPendingRepairState.h"
#include "VHAISubSectorLayout.h"
#include "VHGameState.h"
#include "VHPathManager.h"
#include "VHPersistentReading.h"
#include "VHPresentationHost.h"
#include "VHRecordStream.h"
#include "VHWorld.h"
#include "VHWorldAreaEffects.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHPWorldHelper: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sLoadSlot =
    ModSlot<&VHPWorldHelper::LoadBase>::Add("VHPWorldHelper::Load", kVHOverridableSimulation);
VHModOverridable* const sSaveSlot =
    ModSlot<&VHPWorldHelper::SaveBase>::Add("VHPWorldHelper::Save", kVHOverridableSimulation);

} // namespace

namespace {

// The mark of the part after the settings: "ORDR" in the file's bytes.
constexpr std::uint32_t kOrderMark = 0x5244524Fu;
// The mark of the forests' regrowth times after the path service: "FRST".
constexpr std::uint32_t kForestMark = 0x54535246u;
// "RPRS": the path sectors whose repair waits.
constexpr std::uint32_t kRepairMark = 0x53525052u;
// "UNSN": the tiles whose blocking units the map analysis has not taken in, outside the waiting
// sectors (the earlier layout); "UNSA": those tiles, the waiting ones among them.
constexpr std::uint32_t kUnseenMark = 0x4E534E55u;
constexpr std::uint32_t kUnseenAllMark = 0x41534E55u;
// "SUBS": the path sub-sectors' numbering and links.
constexpr std::uint32_t kSubSectorMark = 0x53425553u;
// "CNTC": the placed units' contact lists.
constexpr std::uint32_t kContactMark = 0x43544E43u;
// "ACTV": the world's active list and its request queues.
constexpr std::uint32_t kActiveMark = 0x56544341u;
// "PUSH": the pushes units take in their next move.
constexpr std::uint32_t kPushMark = 0x48535550u;
// "IGNR": the targets units ignore for a while.
constexpr std::uint32_t kIgnoredMark = 0x524E4749u;
// "AEFX": the area effects as the last recomputation left them.
constexpr std::uint32_t kAreaEffectMark = 0x58464541u;
// "CHAT": the chat log's block.
constexpr std::uint32_t kChatMark = 0x54414843u;

} // namespace

VHPWorldHelper::VHPWorldHelper() : FSPersistent(kVHPWorldHelperTag) {}

VHPWorldHelper::VHPWorldHelper(const VHWorld& world)
    : FSPersistent(kVHPWorldHelperTag), mTeams(world.mTeams),
      mNumberOfWondersToWin(static_cast<std::uint32_t>(world.mNumberOfWondersToWin)),
      mTimeOfDay(world.mTimeOfDay), mWaterLevel(0),
      // The world keeps no zoom of its own: the camera's starting zoom is saved.
      mZoom(1.0f), mPopulationLimit(static_cast<std::uint32_t>(world.mPopulationLimit)),
      mGameSpeed(world.mGameSpeed), mVictoryEnabled(world.mVictoryEnabled),
      mUnitImprovementsAllowed(world.mUnitImprovementsAllowed), mTeamsLocked(world.mTeamsLocked),
      mCheatCodesAllowed(world.mCheatCodesAllowed),
      mTownIDCounter(static_cast<std::int32_t>(world.mTownIDCounter)),
      mHerdIDCounter(world.mHerdIDCounter), mSortedUnitIDs(world.GetSortedUnitIDs()),
      mContactLists(VHWorldContactListsOf(world)), mActiveLists(VHWorldActiveListsOf(world)),
      mPushes(VHWorldPushesOf(world)), mIgnoredTargets(VHWorldIgnoredTargetsOf(world)),
      mAreaEffects(VHWorldAreaEffectsOf(world))
{
    VHPresentation().GetChatLog(mChatLog);
}

ESResult VHPWorldHelper::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    mContactLists.reset();
    mActiveLists.reset();
    mPushes.clear();
    mIgnoredTargets.clear();
    mAreaEffects.reset();
    unsigned int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    if (!VHPCountFits(file, count, 4))
        return keseBadData;
    std::vector<VHTeam> teams(count);
    for (unsigned int i = 0; i < count; ++i) {
        result = teams[i].Load(major, minor, file);
        if (result != keseOK)
            return result;
    }
    mTeams = std::move(teams);
    unsigned int wonders = 0;
    unsigned int limit = 0;
    int town = 0;
    signed char water = 0;
    file.Read(wonders);
    file.Read(mTimeOfDay);
    file.Read(water);
    file.Read(mZoom);
    file.Read(limit);
    file.Read(mGameSpeed);
    file.Read(mVictoryEnabled);
    file.Read(mUnitImprovementsAllowed);
    file.Read(mTeamsLocked);
    file.Read(mCheatCodesAllowed);
    file.Read(town);
    result = file.Read(mHerdIDCounter);
    mNumberOfWondersToWin = wonders;
    mWaterLevel = static_cast<std::int8_t>(water);
    mPopulationLimit = limit;
    mTownIDCounter = town;
    // The command-line form state and the main game form have empty saved forms. A chunk that
    // goes on after the settings holds the sorted order and the path service (a chunk of a
    // program that kept neither ends here); the part begins with its mark, and other bytes after
    // the settings are passed over, as the programs before it passed over everything there.
    if (result != keseOK)
        return result;
    // A chunk that ends here has no mark to read. The chat log's block comes first behind its own
    // mark, and the order's part always follows it.
    unsigned int next = 0;
    if (file.Read(next) != keseOK)
        return keseOK;
    mChatLog.clear();
    if (next == kChatMark) {
        result = VHLoadChatLog(file, mChatLog);
        if (result != keseOK)
            return result;
        if (file.Read(next) != keseOK || next != kOrderMark)
            return keseBadData;
    } else if (next != kOrderMark) {
        return keseOK;
    }
    VHRecordReader in(file);
    mSortedUnitIDs.resize(in.Count(4));
    for (std::uint64_t& id : mSortedUnitIDs)
        id = in.U32();
    if (!in.Ok())
        return in.Result();
    auto paths = std::make_unique<VHPathManagerSavedState>();
    result = VHPathManager::LoadState(file, *paths);
    if (result != keseOK)
        return result;
    if (gPathManager != nullptr)
        gPathManager->mSavedState = std::move(paths);
    // A chunk of a program that kept no regrowth times ends with the path service.
    gVHAILoadedForestRegrowth.clear();
    VHRecordReader forests(file);
    if (forests.U32() != kForestMark || !forests.Ok())
        return keseOK;
    result = VHAILoadForestRegrowth(file, gVHAILoadedForestRegrowth);
    // A chunk of a program that kept no waiting repairs ends with the regrowth times.
    gVHAILoadedPendingRepairs.clear();
    gVHAILoadedUnseenBlockers.clear();
    gVHAILoadedUnseenListsWaiting = false;
    gVHAILoadedSubSectorLayout = VHAISubSectorLayout();
    VHRecordReader repairs(file);
    if (result != keseOK || repairs.U32() != kRepairMark || !repairs.Ok())
        return result;
    result = VHAILoadPendingRepairs(file, gVHAILoadedPendingRepairs);
    // A chunk of a program that kept no unseen blockers ends with the waiting repairs.
    VHRecordReader unseen(file);
    if (result != keseOK)
        return result;
    const std::uint32_t unseenMark = unseen.U32();
    if (!unseen.Ok() || (unseenMark != kUnseenMark && unseenMark != kUnseenAllMark))
        return result;
    gVHAILoadedUnseenListsWaiting = unseenMark == kUnseenAllMark;
    result = VHAILoadUnseenBlockerTiles(file, gVHAILoadedUnseenBlockers);
    // A chunk of a program that kept no sub-sector layout ends with the unseen blockers.
    VHRecordReader layout(file);
    if (result != keseOK || layout.U32() != kSubSectorMark || !layout.Ok())
        return result;
    result = VHAILoadSubSectorLayout(file, gVHAILoadedSubSectorLayout);
    // A chunk of a program that kept no contact lists ends with the sub-sector layout.
    VHRecordReader contacts(file);
    if (result != keseOK || contacts.U32() != kContactMark || !contacts.Ok())
        return result;
    // Unit id and contact count; a contact's id.
    const std::uint32_t units = contacts.Count(8);
    std::vector<VHWorldContactList> lists;
    for (std::uint32_t i = 0; i < units && contacts.Ok(); ++i) {
        VHWorldContactList list;
        list.mUnitID = contacts.U32();
        const std::uint32_t ids = contacts.Count(4);
        for (std::uint32_t j = 0; j < ids && contacts.Ok(); ++j)
            list.mContactIDs.push_back(contacts.U32());
        lists.push_back(std::move(list));
    }
    if (!contacts.Ok())
        return contacts.Result();
    mContactLists = std::move(lists);
    // A chunk of a program that kept no active lists ends with the contact lists.
    VHRecordReader active(file);
    if (active.U32() != kActiveMark || !active.Ok())
        return keseOK;
    VHWorldActiveLists read;
    for (std::vector<std::uint64_t>* const ids :
         {&read.mActive, &read.mToActivate, &read.mToDeactivate}) {
        const std::uint32_t size = active.Count(4);
        for (std::uint32_t i = 0; i < size && active.Ok(); ++i)
            ids->push_back(active.U32());
    }
    if (!active.Ok())
        return active.Result();
    mActiveLists = std::move(read);
    // A chunk of a program that kept no pushes ends with the active lists.
    VHRecordReader pushes(file);
    if (pushes.U32() != kPushMark || !pushes.Ok())
        return keseOK;
    // A unit id and the push's two floats.
    const std::uint32_t pushed = pushes.Count(12);
    std::vector<VHWorldPush> readPushes;
    for (std::uint32_t i = 0; i < pushed && pushes.Ok(); ++i) {
        VHWorldPush push;
        push.mUnitID = pushes.U32();
        push.mX = pushes.Float();
        push.mY = pushes.Float();
        readPushes.push_back(push);
    }
    if (!pushes.Ok())
        return pushes.Result();
    mPushes = std::move(readPushes);
    // A chunk of a program that kept no ignored targets ends with the pushes.
    VHRecordReader ignored(file);
    if (ignored.U32() != kIgnoredMark || !ignored.Ok())
        return keseOK;
    // The unit's id, four tiles, the target's id and the expiry time's two halves.
    const std::uint32_t entries = ignored.Count(32);
    std::vector<VHWorldIgnoredTarget> readIgnored;
    for (std::uint32_t i = 0; i < entries && ignored.Ok(); ++i) {
        VHWorldIgnoredTarget entry;
        entry.mUnitID = ignored.U32();
        entry.mOwnTileX = ignored.I32();
        entry.mOwnTileY = ignored.I32();
        entry.mTargetTileX = ignored.I32();
        entry.mTargetTileY = ignored.I32();
        entry.mTargetID = static_cast<std::int64_t>(ignored.U32());
        const std::uint64_t low = ignored.U32();
        const std::uint64_t high = ignored.U32();
        entry.mExpiryTime = static_cast<std::int64_t>((high << 32) | low);
        readIgnored.push_back(entry);
    }
    if (!ignored.Ok())
        return ignored.Result();
    mIgnoredTargets = std::move(readIgnored);
    // A chunk of a program that kept no area effects ends with the ignored targets.
    VHRecordReader effects(file);
    if (effects.U32() != kAreaEffectMark || !effects.Ok())
        return keseOK;
    VHWorldAreaEffects readEffects;
    // A unit's id, the effect's place, its position, its count and the dirty flag.
    const std::uint32_t generated = effects.Count(21);
    for (std::uint32_t i = 0; i < generated && effects.Ok(); ++i) {
        VHWorldGeneratedEffect entry;
        entry.mUnitID = effects.U32();
        entry.mIndex = effects.U32();
        entry.mX = effects.Float();
        entry.mY = effects.Float();
        entry.mCount = effects.I32();
        entry.mDirty = effects.Bool();
        readEffects.mGenerated.push_back(entry);
    }
    auto readRef = [&effects]() {
        VHWorldEffectRef ref;
        ref.mUnitID = effects.U32();
        ref.mIndex = effects.U32();
        return ref;
    };
    const std::uint32_t region = effects.Count(8);
    for (std::uint32_t i = 0; i < region && effects.Ok(); ++i)
        readEffects.mRegion.push_back(readRef());
    // A unit's id and its count of covering effects; each effect's reference.
    const std::uint32_t covered = effects.Count(8);
    for (std::uint32_t i = 0; i < covered && effects.Ok(); ++i) {
        VHWorldCoveredUnit unit;
        unit.mUnitID = effects.U32();
        const std::uint32_t refs = effects.Count(8);
        for (std::uint32_t j = 0; j < refs && effects.Ok(); ++j)
            unit.mEffects.push_back(readRef());
        readEffects.mCovered.push_back(std::move(unit));
    }
    if (effects.Ok())
        mAreaEffects = std::move(readEffects);
    return effects.Result();
}

ESResult VHPWorldHelper::SaveBase(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(mTeams.size()));
    for (size_t i = 0; result == keseOK && i < mTeams.size(); ++i)
        result = mTeams[i].Save(major, minor, file);
    if (result != keseOK)
        return result;
    file.Write(static_cast<unsigned int>(mNumberOfWondersToWin));
    file.Write(mTimeOfDay);
    file.Write(static_cast<signed char>(0));
    file.Write(mZoom);
    file.Write(static_cast<unsigned int>(mPopulationLimit));
    file.Write(mGameSpeed);
    file.Write(mVictoryEnabled);
    file.Write(mUnitImprovementsAllowed);
    file.Write(mTeamsLocked);
    file.Write(mCheatCodesAllowed);
    file.Write(static_cast<int>(mTownIDCounter));
    ESResult last = file.Write(static_cast<unsigned short>(mHerdIDCounter));
    if (last != keseOK || !mKeepsOrder)
        return last;
    last = file.Write(static_cast<unsigned int>(kChatMark));
    if (last == keseOK)
        last = VHSaveChatLog(mChatLog, file);
    if (last != keseOK)
        return last;
    VHRecordWriter out(file);
    out.U32(kOrderMark);
    out.U32(mSortedUnitIDs.size());
    for (const std::uint64_t id : mSortedUnitIDs)
        out.U32(id);
    if (!out.Ok())
        return out.Result();
    // Without a path service nothing waits: the state of an empty one is written.
    const ESResult paths = gPathManager != nullptr
                               ? gPathManager->SaveState(file)
                               : VHPathManager::WriteState(file, VHPathManagerSavedState());
    if (paths != keseOK)
        return paths;
    VHRecordWriter forests(file);
    forests.U32(kForestMark);
    if (!forests.Ok())
        return forests.Result();
    const ESResult regrowth = VHAISaveForestRegrowth(VHAIForestRegrowthTimes(), file);
    if (regrowth != keseOK)
        return regrowth;
    VHRecordWriter repairs(file);
    repairs.U32(kRepairMark);
    if (!repairs.Ok())
        return repairs.Result();
    const ESResult waiting = VHAISavePendingRepairs(VHAIPendingRepairsNow(), file);
    if (waiting != keseOK)
        return waiting;
    VHRecordWriter unseen(file);
    unseen.U32(kUnseenAllMark);
    if (!unseen.Ok())
        return unseen.Result();
    const ESResult blockers = VHAISaveUnseenBlockerTiles(VHAIUnseenBlockerTilesNow(), file);
    if (blockers != keseOK)
        return blockers;
    VHRecordWriter layout(file);
    layout.U32(kSubSectorMark);
    if (!layout.Ok())
        return layout.Result();
    const ESResult subSectors = VHAISaveSubSectorLayout(VHAISubSectorLayoutNow(), file);
    if (subSectors != keseOK)
        return subSectors;
    VHRecordWriter contacts(file);
    // A helper made for loading has none; it writes them empty.
    const std::vector<VHWorldContactList> noContacts;
    const VHWorldActiveLists noActive;
    const std::vector<VHWorldContactList>& contactLists =
        mContactLists ? *mContactLists : noContacts;
    const VHWorldActiveLists& activeLists = mActiveLists ? *mActiveLists : noActive;
    contacts.U32(kContactMark);
    contacts.U32(contactLists.size());
    for (const VHWorldContactList& list : contactLists) {
        contacts.U32(list.mUnitID);
        contacts.U32(list.mContactIDs.size());
        for (const std::uint64_t id : list.mContactIDs)
            contacts.U32(id);
    }
    contacts.U32(kActiveMark);
    for (const std::vector<std::uint64_t>* const ids :
         {&activeLists.mActive, &activeLists.mToActivate, &activeLists.mToDeactivate}) {
        contacts.U32(ids->size());
        for (const std::uint64_t id : *ids)
            contacts.U32(id);
    }
    contacts.U32(kPushMark);
    contacts.U32(mPushes.size());
    for (const VHWorldPush& push : mPushes) {
        contacts.U32(push.mUnitID);
        contacts.Float(push.mX);
        contacts.Float(push.mY);
    }
    contacts.U32(kIgnoredMark);
    contacts.U32(mIgnoredTargets.size());
    for (const VHWorldIgnoredTarget& entry : mIgnoredTargets) {
        contacts.U32(entry.mUnitID);
        contacts.I32(entry.mOwnTileX);
        contacts.I32(entry.mOwnTileY);
        contacts.I32(entry.mTargetTileX);
        contacts.I32(entry.mTargetTileY);
        contacts.U32(static_cast<std::uint64_t>(entry.mTargetID));
        const std::uint64_t expiry = static_cast<std::uint64_t>(entry.mExpiryTime);
        contacts.U32(expiry & 0xFFFFFFFFu);
        contacts.U32(expiry >> 32);
    }
    // A helper that read a chunk without area effects writes none, so that it saves the bytes it
    // read.
    if (!mAreaEffects)
        return contacts.Result();
    const VHWorldAreaEffects& areaEffects = *mAreaEffects;
    contacts.U32(kAreaEffectMark);
    contacts.U32(areaEffects.mGenerated.size());
    for (const VHWorldGeneratedEffect& entry : areaEffects.mGenerated) {
        contacts.U32(entry.mUnitID);
        contacts.U32(entry.mIndex);
        contacts.Float(entry.mX);
        contacts.Float(entry.mY);
        contacts.I32(entry.mCount);
        contacts.Bool(entry.mDirty);
    }
    auto writeRef = [&contacts](const VHWorldEffectRef& ref) {
        contacts.U32(ref.mUnitID);
        contacts.U32(ref.mIndex);
    };
    contacts.U32(areaEffects.mRegion.size());
    for (const VHWorldEffectRef& ref : areaEffects.mRegion)
        writeRef(ref);
    contacts.U32(areaEffects.mCovered.size());
    for (const VHWorldCoveredUnit& unit : areaEffects.mCovered) {
        contacts.U32(unit.mUnitID);
        contacts.U32(unit.mEffects.size());
        for (const VHWorldEffectRef& ref : unit.mEffects)
            writeRef(ref);
    }
    return contacts.Result();
}

void VHPWorldHelper::Restore(VHGameState& state) const
{
    state.mTeams = mTeams;
    state.mGameOptions.mWondersForVictory = mNumberOfWondersToWin;
    state.mGameOptions.mUnitLimit = mPopulationLimit;
    state.mGameOptions.mVictoryAllowed = mVictoryEnabled;
    state.mGameOptions.mCheatCodes = mCheatCodesAllowed;
    state.mTimeOfDay = mTimeOfDay;
    state.mWaterLevel = mWaterLevel;
    state.mZoom = mZoom;
    state.mGameSpeed = mGameSpeed;
    state.mTeamsLocked = mTeamsLocked;
    state.mUnitImprovements = mUnitImprovementsAllowed;
    state.mTownIDCounter = static_cast<std::uint64_t>(static_cast<std::uint32_t>(mTownIDCounter));
    state.mHerdIDCounter = mHerdIDCounter;
    state.mSortedUnitIDs = mSortedUnitIDs;
    gVHLoadedContactLists = mContactLists;
    gVHLoadedActiveLists = mActiveLists;
    gVHLoadedPushes = mPushes;
    gVHLoadedIgnoredTargets = mIgnoredTargets;
    gVHLoadedAreaEffects = mAreaEffects;
    VHPresentation().SetChatLog(mChatLog);
}

ESResult VHPWorldHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return ModSlot<&VHPWorldHelper::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHPWorldHelper::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    return ModSlot<&VHPWorldHelper::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}
