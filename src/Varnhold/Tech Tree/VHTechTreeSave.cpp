// The tech tree's chunk in saved games and applying what it read.
#include "ESVerify.h"
#include "FSFile.h"
#include "VHEpochNumber.h"
#include "VHGameLayerHost.h"
#include "VHPresentationHost.h"
#include "VHTechTree.h"

// Writes untagged fields that Load reads back by position: epoch count, delay, saved epochs, node
// list, three epoch ids, then each epoch's own data. A change to the order or width of a field
// here needs the same change in Load. The first failed write is kept in result and stops the later
// ones.
ESResult VHTechTree::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(gEpochCount));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mLaterTechDelay));
    if (result == keseOK)
        result = WriteSavedEpochs(file);
    std::vector<long> candidates;
    GetNodeIDs(candidates);
    // Epochs share the id space with technologies, taking ids 0 to gEpochCount - 1, so one list
    // can hold both.
    for (long e = 0; e < gEpochCount; ++e)
        candidates.push_back(e);
    struct Entry
    {
        long id;
        uint8_t researched;
        uint8_t obsolete;
        uint8_t editor;
    };
    // The entries are gathered before any is written because their count precedes them in the
    // file.
    std::vector<Entry> entries;
    for (const long id : candidates) {
        bool researched = false;
        bool obsolete = false;
        bool editor = false;
        if (!GetTechIDState(id, researched, obsolete, editor)) {
            ESVerify(__FILE__, __LINE__, "GetTechIDState(id)");
            continue;
        }
        // A researched node from before the start epoch needs no entry of its own, since
        // ApplySavedState calls ResearchToEpoch for the start epoch. With a start epoch of 3, a
        // researched node of epoch 2 is left out unless it is obsolete or marked, while one of
        // epoch 3 is written.
        if ((researched && GetEpochOf(id) >= mStartEpoch) || obsolete || editor) {
            const bool epoch = id >= 0 && id < gEpochCount;
            // Epochs are stored by stable id, which Load turns back into a current number;
            // technology ids are stored unchanged.
            entries.push_back(Entry{epoch ? VHEpochStableID(id) : id, uint8_t(researched),
                                    uint8_t(obsolete), uint8_t(editor)});
        }
    }
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(entries.size()));
    for (size_t i = 0; i < entries.size() && result == keseOK; ++i) {
        result = file.Write(static_cast<unsigned int>(entries[i].id));
        if (result == keseOK)
            result = file.Write(static_cast<unsigned char>(entries[i].researched));
        if (result == keseOK)
            result = file.Write(static_cast<unsigned char>(entries[i].obsolete));
        if (result == keseOK)
            result = file.Write(static_cast<unsigned char>(entries[i].editor));
    }
    for (const int64_t epoch : {mCurrentEpoch, mStartEpoch, mEndEpoch}) {
        if (result == keseOK)
            result =
                file.Write(static_cast<unsigned int>(VHEpochStableID(static_cast<long>(epoch))));
    }
    for (long s = 0; s < gEpochCount && result == keseOK; ++s) {
        // The loop runs in stable-id order, the order in which Load walks the epochs.
        VHTechTreeEpoch* const epoch = GetEpoch(VHEpochNumber(s));
        if (epoch == nullptr || (result = epoch->Save(major, minor, file)) != keseOK)
            ESVerify(__FILE__, __LINE__, "theEpoch->Save(theFile) == keseOK");
    }
    return result;
}

// Only reads: node states are collected in the ToApply lists and take effect when ApplySavedState
// runs later. A failed read returns at once and leaves the members read so far in place.
ESResult VHTechTree::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // Emptied first so that a second load does not add to the lists of an earlier one.
    mResearchedToApply.clear();
    mObsoleteToApply.clear();
    mScenEditorObsoletedToApply.clear();
    mSavedSOL.clear();
    unsigned int savedCount = 0;
    unsigned int delay = 0;
    ESResult result = file.Read(savedCount);
    if (result == keseOK)
        result = file.Read(delay);
    if (result != keseOK)
        return result;
    mLaterTechDelay = delay;
    mLoadedFromSavedGame = true;
    result = ReadSavedEpochs(file, static_cast<long>(savedCount), minor);
    if (result != keseOK)
        return result;
    unsigned int count = 0;
    result = file.Read(count);
    if (result != keseOK)
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int stored = 0;
        unsigned char researched = 0;
        unsigned char obsolete = 0;
        // A record that ends inside the node list is damaged: stop there rather than walk a
        // count taken from the file past its end.
        result = file.Read(stored);
        if (result == keseOK)
            result = file.Read(researched);
        if (result == keseOK)
            result = file.Read(obsolete);
        if (result != keseOK)
            return result;
        // The cast through int keeps the sign: a stored 0xFFFFFFFF becomes -1 even where long has
        // 64 bits. Only ids below the saved epoch count are epochs and get converted; with 15
        // saved epochs, 4 is converted and 300 is kept.
        long id = static_cast<long>(static_cast<int>(stored));
        if (id >= 0 && id < static_cast<long>(savedCount))
            id = GetSavedEpochNumber(id);
        if (researched == 1)
            mResearchedToApply.push_back(id);
        if (obsolete == 1)
            mObsoleteToApply.push_back(id);
        unsigned char editor = 0;
        // Only the lowest bit counts here, so 3 marks the node and 2 does not, whereas the two
        // flags before it must equal 1.
        if (file.Read(editor) == keseOK && (editor & 1) != 0)
            mScenEditorObsoletedToApply.push_back(id);
    }
    // Same order as in Save: current, start, end.
    int64_t* const targets[3] = {&mCurrentEpoch, &mStartEpoch, &mEndEpoch};
    for (int64_t* const target : targets) {
        unsigned int value = 0;
        result = file.Read(value);
        if (result != keseOK)
            return result;
        *target = GetSavedEpochNumber(static_cast<long>(static_cast<int>(value)));
    }
    for (unsigned int m = 0; m < savedCount && result == keseOK; ++m) {
        VHTechTreeEpoch* const epoch = GetEpoch(GetSavedEpochNumber(static_cast<long>(m)));
        if (epoch != nullptr)
            result = epoch->Load(major, minor, file);
    }
    // The epochs up to the current one go ahead of the saved ids, so ApplySavedResearch handles
    // them before any technology. A current epoch of 3 puts 0, 1, 2, 3 in front; an epoch that the
    // file lists as researched then appears twice.
    std::vector<long> front;
    for (long e = 0; e <= mCurrentEpoch && e < GetEpochCount(); ++e)
        front.push_back(e);
    mResearchedToApply.insert(mResearchedToApply.begin(), front.begin(), front.end());
    return result;
}

// Needs the lists and the start epoch that Load filled in. Editor marks come first, then the
// research up to the start epoch, then the saved research.
void VHTechTree::ApplySavedState(bool applyScenEditorObsoleted, bool applyResearch)
{
    if (applyScenEditorObsoleted)
        ApplySavedScenEditorObsoleted();
    ResearchToEpoch(static_cast<long>(mStartEpoch));
    if (applyResearch)
        ApplySavedResearch();
    // Set after the research, so the saved counts replace whatever value the research left.
    for (const std::pair<long, long>& saved : mSavedSOL) {
        VHTechTreeEpoch* const epoch = GetEpoch(saved.first);
        if (epoch != nullptr)
            epoch->mSOLCount = saved.second;
    }
    for (VHTechTreeEpoch& epoch : mEpochs) {
        // Availability is worked out once all marks, research and counts are in place, and
        // counting is switched on only after that.
        epoch.UpdateAvailability();
        epoch.mSOLCounting = 1;
    }
    // The epoch name and the form are refreshed for the local tree only. The text id is the base
    // plus the stable id, so stable id 4 gives kVHEpochNameText + 4.
    if (IsLocal()) {
        mEpochNameID = kVHEpochNameText + VHEpochStableID(static_cast<long>(mCurrentEpoch));
        VHPresentation().ShowEpochName();
        VHPresentation().RedrawCurrentForm();
    }
}

void VHTechTree::ApplySavedResearch()
{
    // Obsolete states are set before any research is applied. In both loops an id that the tree
    // does not know is skipped.
    for (const long id : mObsoleteToApply) {
        VHTechTreeNode* const node = Get(id);
        if (node != nullptr)
            node->SetObsolete(true, true);
    }
    for (const long id : mResearchedToApply) {
        VHTechTreeNode* const node = Get(id);
        if (node != nullptr) {
            // Availability is forced on without looking at the prerequisites, because the saved
            // game already says that the node was researched.
            node->mAvailable = 1;
            node->ResearchNode();
        }
    }
}

// Works in two passes, since a mark can also come from the node's record. The first sets the
// listed marks; the second clears the default mark of nodes that the list does not name.
void VHTechTree::ApplySavedScenEditorObsoleted()
{
    for (const long id : mScenEditorObsoletedToApply) {
        VHTechTreeNode* const node = Get(id);
        if (node != nullptr)
            node->SetScenEditorObsoleted(true, true);
    }
    std::vector<long> ids;
    GetNodeIDs(ids);
    for (const long id : ids) {
        VHTechTreeNode* const node = Get(id);
        bool listed = false;
        for (const long marked : mScenEditorObsoletedToApply)
            listed = listed || marked == id;
        // Absence from the list means that the node had no mark when the game was saved. Nodes not
        // obsoleted by default are left alone here.
        if (node != nullptr && node->mData != nullptr && node->mData->mObsoletedByDefault &&
            !listed)
            node->SetScenEditorObsoleted(false, true);
    }
}
