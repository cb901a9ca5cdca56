#include "DirEntity.h"

#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint8_t kServiceHeader = 5;
constexpr uint16_t kDirectoryService = 2;
constexpr uint16_t kSingleEntityReply = 2;
constexpr uint16_t kMultiEntityReply = 3;

int64_t ReadValue(ReadBuffer& reader)
{
    return static_cast<int32_t>(reader.ReadLong());
}

bool ReadHeader(ReadBuffer& reader, uint16_t messageType)
{
    const uint8_t kind = reader.ReadByte();
    const uint16_t service = static_cast<uint16_t>(reader.ReadShort());
    const uint16_t type = static_cast<uint16_t>(reader.ReadShort());
    return kind == kServiceHeader && service == kDirectoryService && type == messageType;
}

// A service's path, name and network address (a 1-byte length and its bytes).
void ReadServiceFields(ReadBuffer& reader, uint32_t flags, DirEntity& entity)
{
    if ((flags & DirGet_ServicePath) != 0)
        reader.ReadWString(entity.mPath, 2);
    if ((flags & DirGet_ServiceName) != 0)
        reader.ReadWString(entity.mName, 2);
    if ((flags & DirGet_ServiceNetAddr) != 0)
        entity.mNetAddress = reader.ReadBuf(1);
}

// The fields after the names: display name, values, data objects and access-control lists; the
// value pairs only in the multi-entity layout.
void ReadCommonFields(ReadBuffer& reader, uint32_t flags, DirEntity& entity, bool withPairs)
{
    if ((flags & DirGet_DisplayName) != 0)
        reader.ReadWString(entity.mDisplayName, 2);
    if ((flags & DirGet_Value100) != 0)
        entity.mFlagValues[0] = ReadValue(reader);
    if ((flags & DirGet_Value40) != 0)
        entity.mFlagValues[2] = ReadValue(reader);
    if ((flags & DirGet_Value80) != 0)
        entity.mFlagValues[5] = ReadValue(reader);
    if ((flags & DirGet_Value2000) != 0)
        entity.mFlagValues[1] = ReadValue(reader);
    if (withPairs && (flags & DirGet_Pair8000) != 0) {
        entity.mFlagValues[3] = ReadValue(reader);
        entity.mFlagValues[6] = ReadValue(reader);
    }
    if (withPairs && (flags & DirGet_Pair4000) != 0) {
        entity.mFlagValues[4] = ReadValue(reader);
        entity.mFlagValues[7] = ReadValue(reader);
    }
    if ((flags & DirGet_DataObjects) != 0) {
        const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
        for (uint16_t i = 0; i < count; ++i) {
            DirDataObject object;
            if ((flags & DirGet_DataType) != 0)
                reader.ReadString(object.mDataType, 1);
            if ((flags & DirGet_DataData) != 0)
                object.mData = reader.ReadBuf(2);
            entity.mDataObjects.push_back(object);
        }
    }
    if ((flags & DirGet_ACLs) != 0) {
        const uint16_t lists = static_cast<uint16_t>(reader.ReadShort());
        for (uint16_t i = 0; i < lists; ++i) {
            const uint8_t aclType = reader.ReadByte();
            const uint16_t entries = static_cast<uint16_t>(reader.ReadShort());
            for (uint16_t j = 0; j < entries; ++j) {
                DirPermission permission;
                permission.mACLType = aclType;
                permission.mFirst = reader.ReadLong();
                permission.mSecond = reader.ReadLong();
                permission.mThird = static_cast<uint16_t>(reader.ReadShort());
                entity.mPermissions.push_back(permission);
            }
        }
    }
}

} // namespace

IPAddr DirEntity::GetNetAddrAsIP() const
{
    IPAddr address;
    if (mNetAddress && mNetAddress->length() > 5)
        address.SetSixByte(mNetAddress->data());
    return address;
}

QORStatus DirEntityReplyParser::ParseMultiEntityReply(const uint8_t* bytes, uint64_t length,
                                                      DirEntityList& out, uint8_t* sequence)
{
    ReadBuffer reader(bytes, length);
    if (!ReadHeader(reader, kMultiEntityReply))
        return QS_ServerReq_InvalidReplyHeader;
    const int16_t status = reader.ReadShort();
    if (status < 0)
        return status;
    const uint8_t seq = reader.ReadByte();
    if (sequence != nullptr)
        *sequence = seq;
    const uint32_t flags = reader.ReadLong();
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    for (uint16_t i = 0; i < count; ++i) {
        SmartPtr<DirEntity> entity(new DirEntity);
        if ((flags & DirGet_Type) != 0)
            entity->mType = reader.ReadByte();
        if (entity->mType == kDirEntityService || OnlyServices(flags)) {
            ReadServiceFields(reader, flags, *entity);
        } else if (entity->mType == kDirEntityDirectory || OnlyDirs(flags)) {
            if ((flags & DirGet_DirPath) != 0)
                reader.ReadWString(entity->mPath, 2);
            if ((flags & DirGet_DirName) != 0)
                reader.ReadWString(entity->mName, 2);
            if ((flags & DirGet_DirFlag) != 0)
                entity->mDirFlag = reader.ReadByte() != 0;
        }
        ReadCommonFields(reader, flags, *entity, true);
        out.push_back(entity);
    }
    return (seq & 0x80) != 0 ? QS_Success : QS_ServerReq_Recv;
}

QORStatus DirEntityReplyParser::ParseSingleEntityReply(const uint8_t* bytes, uint64_t length,
                                                       SmartPtr<DirEntity>& out)
{
    ReadBuffer reader(bytes, length);
    if (!ReadHeader(reader, kSingleEntityReply))
        return QS_ServerReq_InvalidReplyHeader;
    const int16_t status = reader.ReadShort();
    if (status < 0)
        return status;
    const uint32_t flags = reader.ReadLong();
    SmartPtr<DirEntity> entity(new DirEntity);
    if ((flags & DirGet_Type) != 0)
        entity->mType = reader.ReadByte();
    ReadServiceFields(reader, flags, *entity);
    ReadCommonFields(reader, flags, *entity, false);
    out = entity;
    return QS_Success;
}

void GetEntityRequest::Pack(WriteBuffer* out, int packFlag) const
{
    uint32_t flags = mGetFlags;
    if ((flags & (DirGet_Dirs | DirGet_DirsToo)) != 0 && (flags & DirGet_Services) != 0)
        flags |= DirGet_Type;
    out->AppendLong(flags);
    if (packFlag == 0)
        out->AppendShort(0);
    else if (packFlag == 1)
        out->AppendByte(68);
    out->AppendWString(mPath, 2);
    out->AppendShort(static_cast<uint16_t>(mDataTypes.size()));
    for (const std::string& type : mDataTypes)
        out->AppendString(type, 1);
}

void GetEntityRequest::Reset()
{
    mEntities.clear();
    mDirMap.clear();
}

QORStatus GetEntityRequest::ParseMultiEntityReply(const uint8_t* bytes, uint64_t length)
{
    mStatus = DirEntityReplyParser::ParseMultiEntityReply(bytes, length, mEntities, nullptr);
    return mStatus;
}

const DirEntityMap& GetEntityRequest::GetDirEntityMap()
{
    if (!mDirMap.empty())
        return mDirMap;
    std::wstring current = mPath;
    mDirMap[current];
    for (const SmartPtr<DirEntity>& entity : mEntities) {
        if (entity->mType == kDirEntityDirectory) {
            current = entity->mPath.empty() ? mPath : entity->mPath;
            if (current.empty() || current.back() != L'/')
                current += L'/';
            current += entity->mName;
            mDirMap[current];
        } else if (!entity->mPath.empty() && entity->mPath != current) {
            current = entity->mPath;
            mDirMap[current];
        }
        mDirMap[current].push_back(entity);
    }
    return mDirMap;
}

} // namespace QORAPI
