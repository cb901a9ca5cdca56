// The directory's queries beside the listings of GetDirOp: FindEntityOp searches entities by
// their properties (message 107 for directories, 109 for services), GetServiceOp fetches one
// service (105) and GetAliasDirOp sends several listings under one alias (114). A field wider than
// the message can carry refuses the request before anything is sent (QS_InvalidMessage).
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "DirEntity.h"
#include "GetDirOp.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class FindEntityOp : public ServerRequestOp
{
public:
    // Directories and services, each typed, with display name, data objects, directory name and
    // service name and address.
    static constexpr uint32_t kDefaultGetFlags = 0x6020837;
    // Services found come in multiple-entity replies.
    static constexpr uint8_t kFindMultiple = 0x1;

    explicit FindEntityOp(ServerContext* context, bool service = false);
    explicit FindEntityOp(const IPAddr& address, bool service = false);

    bool IsService() const { return mService; }

    uint32_t mGetFlags = kDefaultGetFlags;
    uint8_t mMatchMode = 0;
    uint8_t mFindFlags = 0;
    std::wstring mPath;
    std::wstring mName;
    std::wstring mDisplayName;
    ConstSmartPtr<ByteBuffer> mNetAddress;
    std::list<DirDataObject> mDataObjects;
    std::set<std::string> mDataTypes;

    // After the run: every entity found, and for a service search the first of them.
    SmartPtr<DirEntity> mResult;
    DirEntityList mResults;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;

    bool mService;
};

class GetServiceOp : public ServerRequestOp
{
public:
    // Services, with display name, data objects, name and address.
    static constexpr uint32_t kDefaultGetFlags = 0x6000822;

    explicit GetServiceOp(ServerContext* context);
    explicit GetServiceOp(const IPAddr& address);

    uint32_t mGetFlags = kDefaultGetFlags;
    std::wstring mPath;
    std::wstring mName;
    ConstSmartPtr<ByteBuffer> mNetAddress;
    std::set<std::string> mDataTypes;
    SmartPtr<DirEntity> mResult;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;
};

// The multi-directory request under an alias: the replies are read as GetMultiDirOp reads them.
class GetAliasDirOp : public GetMultiDirOp
{
public:
    explicit GetAliasDirOp(ServerContext* context);
    explicit GetAliasDirOp(const IPAddr& address);

    // A listing of the path with the op's flags and data types for added requests.
    void AddService(const std::wstring& path) { AddPath(path); }

    std::string mAlias;

protected:
    QORStatus GetNextRequest() override;
};

} // namespace QORAPI
