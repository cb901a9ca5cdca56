// The directory requests: GetDirOp reads one directory (message 103), GetMultiDirOp several in
// one request (message 113); the replies fill the queries' entities, from which server contexts
// take the services' addresses.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "DirEntity.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class WriteBuffer;

// The header of a directory request: header type 5, service 2, the message type.
void AppendDirectoryHeader(WriteBuffer& out, uint16_t messageType);

class GetDirOp : public ServerRequestOp
{
public:
    // Directories and services, each with its type, name and display name, services with their
    // network addresses, and the count of data objects.
    static constexpr uint32_t kDefaultGetFlags = 0x6020837;

    explicit GetDirOp(ServerContext* context = nullptr);

    const SmartPtr<GetEntityRequest>& GetRequestData() const { return mEntityRequest; }

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;

    SmartPtr<GetEntityRequest> mEntityRequest;
};

class GetMultiDirOp : public ServerRequestOp
{
public:
    explicit GetMultiDirOp(ServerContext* context = nullptr);

    // A query of the path with the default flags and data types.
    void AddPath(const std::wstring& path);
    void AddRequest(GetEntityRequest* request);

    const std::list<SmartPtr<GetEntityRequest>>& GetRequests() const { return mRequests; }
    int32_t GetFailedCount() const { return mFailedCount; }

    uint32_t mDefaultGetFlags = GetDirOp::kDefaultGetFlags;
    std::set<std::string> mDefaultDataTypes;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;

    std::list<SmartPtr<GetEntityRequest>> mRequests;
    std::list<SmartPtr<GetEntityRequest>>::iterator mCurrent;
    int32_t mFailedCount = 0;
};

} // namespace QORAPI
