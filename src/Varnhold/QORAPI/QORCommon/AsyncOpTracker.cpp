#include "AsyncOpTracker.h"

#include <vector>

namespace QORAPI {

AsyncOpTrackerMaps::~AsyncOpTrackerMaps()
{
    for (auto& [identifier, entry] : mByIdentifier)
        delete entry;
    mByIdentifier.clear();
    mByOp.clear();
}

void AsyncOpTrackerMaps::Erase(ByIdentifier::iterator entry)
{
    AsyncOpTrackerEntry* const record = entry->second;
    mByOp.erase(record->mByOpRecord);
    mByIdentifier.erase(entry);
    delete record;
}

AsyncOp* AsyncOpTracker::AddOp(AsyncOp* op, uint64_t identifier)
{
    AutoCrit lock(mLock);
    if (!mAllowDuplicateIdentifiers && mMaps.mByIdentifier.count(identifier) != 0)
        return op;
    const SmartPtr<AsyncOp> key(op);
    if (!mAllowDuplicateOps && mMaps.mByOp.count(key) != 0)
        return op;
    AsyncOpTrackerEntry* const entry = new AsyncOpTrackerEntry{key, {}};
    const AsyncOpTrackerMaps::ByIdentifier::iterator position =
        mMaps.mByIdentifier.emplace(identifier, entry);
    entry->mByOpRecord = mMaps.mByOp.emplace(key, position);
    return op;
}

bool AsyncOpTracker::RemoveOp(AsyncOp* op)
{
    AutoCrit lock(mLock);
    const SmartPtr<AsyncOp> key(op);
    const auto [first, last] = mMaps.mByOp.equal_range(key);
    std::vector<AsyncOpTrackerMaps::ByIdentifier::iterator> entries;
    for (auto it = first; it != last; ++it) {
        entries.push_back(it->second);
        if (!mAllowDuplicateOps)
            break;
    }
    for (const auto& entry : entries)
        mMaps.Erase(entry);
    return !entries.empty();
}

void AsyncOpTracker::KillAll()
{
    AutoCrit lock(mLock);
    while (!mMaps.mByIdentifier.empty()) {
        const auto entry = mMaps.mByIdentifier.begin();
        const SmartPtr<AsyncOp> op = entry->second->mOp;
        mMaps.Erase(entry);
        op->Kill(true);
    }
}

bool AsyncOpTracker::HasOp(AsyncOp* op)
{
    AutoCrit lock(mLock);
    return mMaps.mByOp.count(SmartPtr<AsyncOp>(op)) != 0;
}

size_t AsyncOpTracker::GetCount()
{
    AutoCrit lock(mLock);
    return mMaps.mByIdentifier.size();
}

void AsyncOpWithTracker::TrackerCompletion::Complete(SmartPtr<AsyncOp> child)
{
    mOwner->Callback(child.get(), mIdentifier);
}

AsyncOp* AsyncOpWithTracker::Track(AsyncOp* child, int32_t identifier)
{
    child->SetCompletion(SmartPtr<AsyncOpCompletion>(new TrackerCompletion(this, identifier)));
    mTracker.AddOp(child, static_cast<uint64_t>(static_cast<int64_t>(identifier)));
    return child;
}

void AsyncOpWithTracker::Callback(AsyncOp* child, int32_t identifier)
{
    if (GetStatus() == QS_Pending && mTracker.RemoveOp(child))
        CallbackHook(child, identifier);
}

void AsyncOpWithTracker::CleanupHook()
{
    mTracker.KillAll();
}

} // namespace QORAPI
