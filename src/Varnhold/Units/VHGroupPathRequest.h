// One automatic route search that a group shares among a cluster of its members: the ids of the
// members that take the route and the path manager's request, on which it holds one reference.
#pragma once

#include <cstdint>
#include <vector>

class VHAutoPathRequest;

class VHGroupPathRequest
{
public:
    // Takes a reference on the request (when not null) and copies the ids.
    VHGroupPathRequest(VHAutoPathRequest* request, const std::vector<int64_t>& unitIDs,
                       int64_t tag);
    virtual ~VHGroupPathRequest();
    VHGroupPathRequest(const VHGroupPathRequest&) = delete;
    VHGroupPathRequest& operator=(const VHGroupPathRequest&) = delete;

    // Withdraws the request from the path manager's queue and drops it; nothing when dropped.
    void Cancel();
    // Erases the first occurrence of the id.
    void RemoveUnit(long id);

    std::vector<int64_t> mUnitIDs;
    VHAutoPathRequest* mAutoPathRequest; // counted; null once cancelled
    int64_t mTag;
};
