#include "PatchServerOps.h"

#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

GetVersionListOp::GetVersionListOp(const std::string& product, ServerContext* context)
    : DBProxyOp(context), mProductName(product)
{
    Init();
}

GetVersionListOp::GetVersionListOp(const std::string& product, const IPAddr& address)
    : DBProxyOp(address), mProductName(product)
{
    Init();
}

void GetVersionListOp::Init()
{
    Reset();
    mLengthFieldSize = 4;
    mVersionPattern.assign(1, '%');
    mListMode = 3;
}

void GetVersionListOp::RunHook()
{
    mMessageType = kMessageType;
    mSubType = mRequestSubType;
    WriteBuffer data;
    data.AppendString(mProductName, 2);
    data.AppendString(mVersionPattern, 2);
    data.AppendByte(static_cast<uint8_t>(mListMode));
    // Texts wider than their 16-bit counts would be cut: refused before anything is sent.
    if (mProductName.size() > 0xFFFF || mVersionPattern.size() > 0xFFFF) {
        Finish(QS_InvalidMessage);
        return;
    }
    mRequestData = new ByteBuffer(data.data(), data.length());
    DBProxyOp::RunHook();
}

QORStatus GetVersionListOp::CheckResponse()
{
    const QORStatus status = DBProxyOp::CheckResponse();
    if (status != QS_Success)
        return status;
    if (mReplySubType != mRequestSubType + 1)
        return InvalidReplyHeader();
    ReadBuffer reader(*mReplyData);
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    std::list<SmartPtr<VersionData>> read;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        ReadBuffer record(reader.ReadBytes(length), length);
        SmartPtr<VersionData> version(new VersionData);
        version->ReadFromBuffer(record);
        read.push_back(version);
    }
    // Only a reply read whole adds its records.
    mVersions.splice(mVersions.end(), read);
    return QS_Success;
}

GetPatchServerModuleListOp::GetPatchServerModuleListOp(ServerContext* context) : DBProxyOp(context)
{
    Init();
}

GetPatchServerModuleListOp::GetPatchServerModuleListOp(const IPAddr& address) : DBProxyOp(address)
{
    Init();
}

void GetPatchServerModuleListOp::Init()
{
    Reset();
    mLengthFieldSize = 4;
}

bool GetPatchServerModuleListOp::IsModuleAvailable(unsigned short module,
                                                   unsigned short version) const
{
    for (const uint32_t entry : mModules)
        if ((entry & 0xFFFF) == module && (entry >> 16) == version)
            return true;
    return false;
}

void GetPatchServerModuleListOp::RunHook()
{
    mMessageType = kMessageType;
    mSubType = mRequestSubType;
    mRequestData = nullptr;
    DBProxyOp::RunHook();
}

QORStatus GetPatchServerModuleListOp::CheckResponse()
{
    const QORStatus status = DBProxyOp::CheckResponse();
    if (status != QS_Success)
        return status;
    if (mReplyMessageType != kReplyMessageType)
        return InvalidReplyHeader();
    ReadBuffer reader(*mReplyData);
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    std::list<uint32_t> read;
    for (uint16_t i = 0; i < count; ++i)
        read.push_back(reader.ReadLong());
    mModules.splice(mModules.end(), read);
    return QS_Success;
}

} // namespace QORAPI
