// One automatic route search shared by a cluster of a group's members: the ids of the members that
// share it (in the order given), the path manager's request (one reference held, null once
// cancelled) and a tag that groups pass as 0.
#pragma once

#include <cstdint>
#include <vector>

class VHAutoPathRequest;

class VHGroupPathRequest
{
public:
    VHGroupPathRequest(VHAutoPathRequest* request, const std::vector<int64_t>& unitIDs,
                       int64_t tag);
    virtual ~VHGroupPathRequest();
    VHGroupPathRequest(const VHGroupPathRequest&) = delete;
    VHGroupPathRequest& operator=(const VHGroupPathRequest&) = delete;

    // The path manager drops the request from its queue; the reference goes.
    void Cancel();
    // Erases the first occurrence of the id.
    void RemoveUnit(long unitID);

    std::vector<int64_t> mUnitIDs;
    VHAutoPathRequest* mAutoPathRequest;
    int64_t mTag;
};
