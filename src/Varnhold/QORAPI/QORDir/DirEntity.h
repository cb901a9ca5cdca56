// The entries of directory replies: DirEntity (a directory or a service, with its data objects
// and access-control lists), the readers of the two reply layouts, driven by the get flags the
// reply carries, and GetEntityRequest, one directory query with the entities its replies brought.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "ByteBuffer.h"
#include "IPAddr.h"
#include "QORStatus.h"
#include "RefCount.h"

namespace QORAPI {

class WriteBuffer;

// The bits of the get flags: what a reply carries.
enum DirGetFlags : uint32_t
{
    DirGet_Dirs = 0x00000001,
    DirGet_Services = 0x00000002,
    DirGet_DirsToo = 0x00000004,
    DirGet_Recursive = 0x00000008,
    DirGet_Type = 0x00000010,
    DirGet_DisplayName = 0x00000020,
    DirGet_Value40 = 0x00000040,
    DirGet_Value80 = 0x00000080,
    DirGet_Value100 = 0x00000100,
    DirGet_DataType = 0x00000200,
    DirGet_DataData = 0x00000400,
    DirGet_DataObjects = 0x00000800,
    DirGet_ACLs = 0x00001000,
    DirGet_Value2000 = 0x00002000,
    DirGet_Pair4000 = 0x00004000,
    DirGet_Pair8000 = 0x00008000,
    DirGet_DirPath = 0x00010000,
    DirGet_DirName = 0x00020000,
    DirGet_DirFlag = 0x00040000,
    DirGet_ServicePath = 0x01000000,
    DirGet_ServiceName = 0x02000000,
    DirGet_ServiceNetAddr = 0x04000000,
};

constexpr uint8_t kDirEntityDirectory = 0x44; // 'D'
constexpr uint8_t kDirEntityService = 0x53;   // 'S'

struct DirDataObject
{
    std::string mDataType;
    ConstSmartPtr<ByteBuffer> mData;
};

struct DirPermission
{
    uint8_t mACLType = 0;
    uint32_t mFirst = 0;
    uint32_t mSecond = 0;
    uint16_t mThird = 0;
};

class DirEntity : public RefCount
{
public:
    // A network address of more than five bytes as its six-byte form; else invalid.
    IPAddr GetNetAddrAsIP() const;

    uint8_t mType = 0;
    std::wstring mPath;
    std::wstring mName;
    std::wstring mDisplayName;
    // In order: bit 0x100, bit 0x2000, bit 0x40, the first of 0x8000, the first of 0x4000, bit
    // 0x80, the second of 0x8000, the second of 0x4000; each sign-extended.
    int64_t mFlagValues[8] = {};
    bool mDirFlag = false;
    ConstSmartPtr<ByteBuffer> mNetAddress;
    std::list<DirDataObject> mDataObjects;
    std::list<DirPermission> mPermissions;
};

typedef std::list<SmartPtr<DirEntity>> DirEntityList;
typedef std::map<std::wstring, DirEntityList> DirEntityMap;

// Reads past the end of a message throw ReadBufferException; the request engine counts that as an
// unpack failure of the server.
class DirEntityReplyParser
{
public:
    static bool OnlyDirs(uint32_t getFlags) { return (getFlags & DirGet_Services) == 0; }
    static bool OnlyServices(uint32_t getFlags)
    {
        return (getFlags & (DirGet_Dirs | DirGet_DirsToo)) == 0;
    }
    // One message of a multi-entity reply (type 3): 0 for the last message, QS_ServerReq_Recv
    // when more follow, a negative directory status, or QS_ServerReq_InvalidReplyHeader.
    static QORStatus ParseMultiEntityReply(const uint8_t* bytes, uint64_t length,
                                           DirEntityList& out, uint8_t* sequence);
    // A single-entity reply (type 2).
    static QORStatus ParseSingleEntityReply(const uint8_t* bytes, uint64_t length,
                                            SmartPtr<DirEntity>& out);
};

class GetEntityRequest : public RefCount
{
public:
    // packFlag 0: a query sent alone; 1: inside a multi-directory request.
    void Pack(WriteBuffer* out, int packFlag) const;
    void Reset();
    QORStatus ParseMultiEntityReply(const uint8_t* bytes, uint64_t length);
    // The entities grouped by directory path, built once from the reply's order.
    const DirEntityMap& GetDirEntityMap();

    uint32_t mGetFlags = 0;
    std::wstring mPath;
    std::set<std::string> mDataTypes;
    DirEntityList mEntities;
    DirEntityMap mDirMap;
    QORStatus mStatus = QS_Success;
};

} // namespace QORAPI
