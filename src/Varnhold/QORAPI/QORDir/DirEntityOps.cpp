#include "DirEntityOps.h"

#include "GetDirOp.h"

#include "ReadBuffer.h"
#include "UTF16.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kDirectoryService = 2;
constexpr uint16_t kStatusReply = 1;
constexpr uint16_t kRenew = 204;
constexpr uint16_t kRename = 206;
constexpr uint16_t kRemove = 208;
constexpr uint16_t kAdd = 214;
constexpr uint16_t kModify = 216;
constexpr uint16_t kSetDataObjects = 300;
constexpr uint16_t kClearDataObjects = 302;
constexpr uint16_t kModifyDataObjects = 304;
// Asks the server to return the address it gave the service.
constexpr uint8_t kReturnNetAddr = 0x10;

constexpr uint64_t kMaxShort = 0xFFFF;
constexpr uint64_t kMaxByte = 0xFF;

} // namespace

uint64_t DirBufferLength(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return buffer == nullptr ? 0 : buffer->length();
}

bool DirWideFits(const std::wstring& text)
{
    // A UTF-16 unit count never exceeds the number of code points times two.
    if (text.size() <= kMaxShort / 2)
        return true;
    return WStringToUTF16(text).size() <= kMaxShort;
}

bool DirDataObjectsFit(const std::list<DirDataObject>& objects)
{
    if (objects.size() > kMaxShort)
        return false;
    for (const DirDataObject& object : objects)
        if (object.mDataType.size() > kMaxByte || DirBufferLength(object.mData) > kMaxShort)
            return false;
    return true;
}

void AppendDirDataObjects(WriteBuffer& out, const std::list<DirDataObject>& objects)
{
    out.AppendShort(static_cast<uint16_t>(objects.size()));
    for (const DirDataObject& object : objects) {
        out.AppendString(object.mDataType, 1);
        out.AppendBuffer(object.mData, 2);
    }
}

DirEntityOp::DirEntityOp(ServerContext* context, bool service)
    : ServerRequestOp(context), mService(service)
{
    mLengthFieldSize = 4;
}

DirEntityOp::DirEntityOp(const IPAddr& address, bool service)
    : ServerRequestOp(address), mService(service)
{
    mLengthFieldSize = 4;
}

void DirEntityOp::AppendHeader(WriteBuffer& out, uint16_t directoryType) const
{
    AppendDirectoryHeader(out, static_cast<uint16_t>(directoryType + (mService ? 1 : 0)));
}

void DirEntityOp::AppendKey(WriteBuffer& out) const
{
    out.AppendWString(mPath, 2);
    if (mService) {
        out.AppendWString(mName, 2);
        out.AppendBuffer(mNetAddress, 1);
    }
}

bool DirEntityOp::KeyFits() const
{
    return DirWideFits(mPath) &&
           (!mService || (DirWideFits(mName) && DirBufferLength(mNetAddress) <= kMaxByte));
}

bool DirEntityOp::ReadStatus(ReadBuffer& reader, int16_t& status) const
{
    const uint8_t header = reader.ReadByte();
    const uint16_t service = static_cast<uint16_t>(reader.ReadShort());
    const uint16_t type = static_cast<uint16_t>(reader.ReadShort());
    if (header != 5 || service != kDirectoryService || type != kStatusReply)
        return false;
    status = reader.ReadShort();
    return true;
}

QORStatus DirEntityOp::Finish(WriteBuffer& out, bool fits)
{
    if (!fits)
        return QS_InvalidMessage;
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus DirEntityOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    int16_t status = 0;
    if (!ReadStatus(reader, status))
        return InvalidReplyHeader();
    return status;
}

AddEntityOp::AddEntityOp(ServerContext* context, bool service) : DirEntityOp(context, service) {}
AddEntityOp::AddEntityOp(const IPAddr& address, bool service) : DirEntityOp(address, service) {}

QORStatus AddEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kAdd);
    out.AppendByte(mEntityFlags);
    out.AppendWString(mPath, 2);
    // The new entity's name goes even for a directory.
    out.AppendWString(mName, 2);
    if (mService)
        out.AppendBuffer(mNetAddress, 1);
    out.AppendWString(mDisplayName, 2);
    out.AppendLong(mLifespan);
    AppendDirDataObjects(out, mDataObjects);
    out.AppendShort(0);
    return Finish(out, KeyFits() && DirWideFits(mName) && DirWideFits(mDisplayName) &&
                           DirDataObjectsFit(mDataObjects));
}

// A successful reply to a service request that asked for it carries the address the server gave.
static QORStatus ReadReturnedAddress(ReadBuffer& reader, int16_t status, bool service,
                                     uint8_t flags, ConstSmartPtr<ByteBuffer>& address)
{
    if (status >= 0 && service && (flags & kReturnNetAddr) != 0)
        address = reader.ReadBuf(1);
    return status;
}

QORStatus AddEntityOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    int16_t status = 0;
    if (!ReadStatus(reader, status))
        return InvalidReplyHeader();
    return ReadReturnedAddress(reader, status, mService, mEntityFlags, mNetAddress);
}

void AddServiceOp::SetNetAddrPort(unsigned short port)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port & 0xFF)};
    mNetAddress = new ByteBuffer(bytes, sizeof bytes);
}

ModifyEntityOp::ModifyEntityOp(ServerContext* context, bool service) : DirEntityOp(context, service)
{}
ModifyEntityOp::ModifyEntityOp(const IPAddr& address, bool service) : DirEntityOp(address, service)
{}

QORStatus ModifyEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kModify);
    out.AppendByte(mEntityFlags);
    AppendKey(out);
    out.AppendWString(mNewName, 2);
    if (mService)
        out.AppendBuffer(mNewNetAddress, 1);
    out.AppendWString(mNewDisplayName, 2);
    out.AppendLong(mNewLifespan);
    AppendDirDataObjects(out, mDataObjects);
    out.AppendShort(0);
    return Finish(out, KeyFits() && DirWideFits(mNewName) && DirWideFits(mNewDisplayName) &&
                           DirBufferLength(mNewNetAddress) <= kMaxByte &&
                           DirDataObjectsFit(mDataObjects));
}

QORStatus ModifyEntityOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    int16_t status = 0;
    if (!ReadStatus(reader, status))
        return InvalidReplyHeader();
    // The returned address replaces the key's, not the new one.
    return ReadReturnedAddress(reader, status, mService, mEntityFlags, mNetAddress);
}

RemoveEntityOp::RemoveEntityOp(ServerContext* context, bool service) : DirEntityOp(context, service)
{}
RemoveEntityOp::RemoveEntityOp(const IPAddr& address, bool service) : DirEntityOp(address, service)
{}

QORStatus RemoveEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kRemove);
    AppendKey(out);
    return Finish(out, KeyFits());
}

RenameEntityOp::RenameEntityOp(ServerContext* context, bool service) : DirEntityOp(context, service)
{}
RenameEntityOp::RenameEntityOp(const IPAddr& address, bool service) : DirEntityOp(address, service)
{}

QORStatus RenameEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kRename);
    out.AppendByte(mOption ? 1 : 0);
    AppendKey(out);
    out.AppendWString(mNewName, 2);
    return Finish(out, KeyFits() && DirWideFits(mNewName));
}

RenewEntityOp::RenewEntityOp(ServerContext* context, bool service) : DirEntityOp(context, service)
{}
RenewEntityOp::RenewEntityOp(const IPAddr& address, bool service) : DirEntityOp(address, service) {}

QORStatus RenewEntityOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kRenew);
    AppendKey(out);
    out.AppendLong(mNewLifespan);
    return Finish(out, KeyFits());
}

EntitySetDataObjectsOp::EntitySetDataObjectsOp(ServerContext* context, bool service)
    : DirEntityOp(context, service)
{}
EntitySetDataObjectsOp::EntitySetDataObjectsOp(const IPAddr& address, bool service)
    : DirEntityOp(address, service)
{}

QORStatus EntitySetDataObjectsOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kSetDataObjects);
    out.AppendByte(mSetMode);
    AppendKey(out);
    AppendDirDataObjects(out, mDataObjects);
    return Finish(out, KeyFits() && DirDataObjectsFit(mDataObjects));
}

EntityModifyDataObjectsOp::EntityModifyDataObjectsOp(ServerContext* context, bool service)
    : DirEntityOp(context, service)
{}
EntityModifyDataObjectsOp::EntityModifyDataObjectsOp(const IPAddr& address, bool service)
    : DirEntityOp(address, service)
{}

QORStatus EntityModifyDataObjectsOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kModifyDataObjects);
    AppendKey(out);
    bool fits = KeyFits() && mMods.size() <= kMaxShort;
    out.AppendShort(static_cast<uint16_t>(mMods.size()));
    for (const DataObjectMod& mod : mMods) {
        fits = fits && mod.mDataType.size() <= kMaxByte && DirBufferLength(mod.mData) <= kMaxShort;
        out.AppendShort(mod.mOffset);
        out.AppendByte(mod.mMode ? 1 : 0);
        out.AppendString(mod.mDataType, 1);
        out.AppendBuffer(mod.mData, 2);
    }
    return Finish(out, fits);
}

EntityClearDataObjectsOp::EntityClearDataObjectsOp(ServerContext* context, bool service)
    : DirEntityOp(context, service)
{}
EntityClearDataObjectsOp::EntityClearDataObjectsOp(const IPAddr& address, bool service)
    : DirEntityOp(address, service)
{}

QORStatus EntityClearDataObjectsOp::GetNextRequest()
{
    WriteBuffer out(mLengthFieldSize);
    AppendHeader(out, kClearDataObjects);
    AppendKey(out);
    bool fits = KeyFits() && mDataTypes.size() <= kMaxShort;
    out.AppendShort(static_cast<uint16_t>(mDataTypes.size()));
    for (const std::string& type : mDataTypes) {
        fits = fits && type.size() <= kMaxByte;
        out.AppendString(type, 1);
    }
    return Finish(out, fits);
}

} // namespace QORAPI
