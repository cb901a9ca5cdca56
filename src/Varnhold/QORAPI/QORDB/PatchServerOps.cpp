#include "PatchServerOps.h"

#include "ReadBuffer.h"
#include "SocketOps.h"
#include "WriteBuffer.h"

namespace QORAPI {

bool AppendPatchTexts(WriteBuffer& out, const std::string* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (texts[i].size() > 0xFFFF)
            return false;
        out.AppendString(texts[i], 2);
    }
    return true;
}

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
    const QORStatus status = CheckSubTypeReply(mRequestSubType);
    if (status != QS_Success)
        return status;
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

GetPatchListOp::GetPatchListOp(ServerContext* context) : DBProxyOp(context)
{
    Init();
}

GetPatchListOp::GetPatchListOp(const IPAddr& address) : DBProxyOp(address)
{
    Init();
}

void GetPatchListOp::Init()
{
    Reset();
    mLengthFieldSize = 4;
    for (std::string& text : mSelection)
        text.clear();
    mListMode = 2;
}

void GetPatchListOp::RunHook()
{
    mMessageType = kMessageType;
    mSubType = mRequestSubType;
    WriteBuffer data;
    if (!AppendPatchTexts(data, mSelection, 4)) {
        Finish(QS_InvalidMessage);
        return;
    }
    data.AppendByte(mListMode);
    mRequestData = new ByteBuffer(data.data(), data.length());
    DBProxyOp::RunHook();
}

QORStatus GetPatchListOp::CheckResponse()
{
    const QORStatus status = CheckSubTypeReply(mRequestSubType);
    if (status != QS_Success)
        return status;
    ReadBuffer reader(*mReplyData);
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    std::list<SmartPtr<PatchData>> read;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        ReadBuffer record(reader.ReadBytes(length), length);
        SmartPtr<PatchData> patch(new PatchData);
        patch->ReadFromBuffer(record, true);
        read.push_back(patch);
    }
    // Only a reply read whole adds its records.
    mPatches.splice(mPatches.end(), read);
    return QS_Success;
}

ReportPatchStatusOp::ReportPatchStatusOp(const IPAddr& address) : DBProxyOp(address)
{
    Init();
}

void ReportPatchStatusOp::Init()
{
    Reset();
    mLengthFieldSize = 4;
    for (std::string& text : mKeys)
        text.clear();
    mStatusByte = 0;
}

void ReportPatchStatusOp::RunHook()
{
    mMessageType = kMessageType;
    mSubType = mRequestSubType;
    WriteBuffer data;
    if (!AppendPatchTexts(data, mKeys, 5)) {
        Finish(QS_InvalidMessage);
        return;
    }
    data.AppendByte(mStatusByte);
    mRequestData = new ByteBuffer(data.data(), data.length());
    if (mDatagramSocket)
        SendDatagram();
    else
        DBProxyOp::RunHook();
}

void ReportPatchStatusOp::SendDatagram()
{
    const IPAddr address = GetAddr();
    if (!address.IsValid()) {
        Finish(QS_ServerReq_NoServersSpecified);
        return;
    }
    Reset();
    // The datagram is the message without a length field.
    const uint8_t fieldSize = mLengthFieldSize;
    mLengthFieldSize = 0;
    GetNextRequest();
    mLengthFieldSize = fieldSize;
    mCurrentAddress = address;
    const SmartPtr<SendBytesToOp> send(
        new SendBytesToOp(mRequest.get(), address, mDatagramSocket.get()));
    if (GetMode() == RunMode_Blocking) {
        Finish(send->Run(RunMode_Blocking, TimeLeft()));
        return;
    }
    Track(send.get(), kDatagramSend);
    send->Run(RunMode_Async, TimeLeft());
}

void ReportPatchStatusOp::CallbackHook(AsyncOp* child, int32_t identifier)
{
    if (identifier != kDatagramSend) {
        DBProxyOp::CallbackHook(child, identifier);
        return;
    }
    const SmartPtr<AsyncOp> hold(child);
    Finish(child->IsKilled() ? QS_Killed : child->GetStatus());
}

QORStatus ReportPatchStatusOp::CheckResponse()
{
    return CheckSubTypeReply(mRequestSubType);
}

} // namespace QORAPI
