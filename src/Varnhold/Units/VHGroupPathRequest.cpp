/*
 * Ties a list of unit ids to one reference on a shared path request, taken in the constructor and
 * given back once, by Cancel or else by the destructor.
 */
#include "VHGroupPathRequest.h"

#include <algorithm>

#include "VHPathManager.h"

VHGroupPathRequest::VHGroupPathRequest(VHAutoPathRequest* request,
                                       const std::vector<int64_t>& unitIDs, int64_t tag)
    : mUnitIDs(unitIDs), mAutoPathRequest(request), mTag(tag)
{
    if (mAutoPathRequest != nullptr)
        mAutoPathRequest->Reference();
}

VHGroupPathRequest::~VHGroupPathRequest()
{
    if (mAutoPathRequest != nullptr)
        mAutoPathRequest->Dereference();
}

void VHGroupPathRequest::Cancel()
{
    if (mAutoPathRequest == nullptr)
        return;
    // The reference is still held here, so this object's share of the request outlasts the call.
    if (gPathManager != nullptr)
        gPathManager->CancelAutoPathRequest(mAutoPathRequest);
    mAutoPathRequest->Dereference();
    // Null keeps the destructor and a second Cancel from dereferencing again.
    mAutoPathRequest = nullptr;
}

void VHGroupPathRequest::RemoveUnit(long id)
{
    const auto found = std::find(mUnitIDs.begin(), mUnitIDs.end(), static_cast<int64_t>(id));
    if (found != mUnitIDs.end())
        mUnitIDs.erase(found);
}
