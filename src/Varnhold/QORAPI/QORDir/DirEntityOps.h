// The directory's editing requests: add, modify, remove, rename and renew an entity, and set,
// modify or clear its data objects. Each op addresses a directory or, with the service flag of its
// constructor, a service (the message type one above the directory's, the key carrying the
// service's name and network address). Every op sends one request and reads one reply whose
// status it returns; a field wider than the message can carry refuses the request before anything
// is sent (QS_InvalidMessage), so the server never receives a cut value.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "DirEntity.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class ReadBuffer;
class WriteBuffer;

class DirEntityOp : public ServerRequestOp
{
public:
    bool IsService() const { return mService; }

    std::wstring mPath;
    std::wstring mName;
    ConstSmartPtr<ByteBuffer> mNetAddress;

protected:
    DirEntityOp(ServerContext* context, bool service);
    DirEntityOp(const IPAddr& address, bool service);

    // The header with the directory's message type, one more for a service.
    void AppendHeader(WriteBuffer& out, uint16_t directoryType) const;
    // The path, and for a service its name and network address.
    void AppendKey(WriteBuffer& out) const;
    // False when a key field is wider than its field.
    bool KeyFits() const;
    // The reply's header and status; true with the status read, false for a wrong header.
    bool ReadStatus(ReadBuffer& reader, int16_t& status) const;
    // The framed request, then send and receive (or QS_InvalidMessage when fits is false).
    QORStatus Finish(WriteBuffer& out, bool fits);
    QORStatus CheckResponse() override;

    bool mService;
};

// Fit checks shared by the ops of the directory.
uint64_t DirBufferLength(const ConstSmartPtr<ByteBuffer>& buffer);
bool DirWideFits(const std::wstring& text);
bool DirDataObjectsFit(const std::list<DirDataObject>& objects);
void AppendDirDataObjects(WriteBuffer& out, const std::list<DirDataObject>& objects);

class AddEntityOp : public DirEntityOp
{
public:
    explicit AddEntityOp(ServerContext* context, bool service = false);
    explicit AddEntityOp(const IPAddr& address, bool service = false);

    // Bit 0x10 asks the server for the service's address in the reply.
    uint8_t mEntityFlags = 1;
    std::wstring mDisplayName;
    uint32_t mLifespan = 0;
    std::list<DirDataObject> mDataObjects;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
};

class AddServiceOp : public AddEntityOp
{
public:
    explicit AddServiceOp(ServerContext* context) : AddEntityOp(context, true) {}
    explicit AddServiceOp(const IPAddr& address) : AddEntityOp(address, true) {}

    // The network address becomes the port alone, high byte first.
    void SetNetAddrPort(unsigned short port);
};

class ModifyEntityOp : public DirEntityOp
{
public:
    explicit ModifyEntityOp(ServerContext* context, bool service = false);
    explicit ModifyEntityOp(const IPAddr& address, bool service = false);

    uint8_t mEntityFlags = 1;
    std::wstring mNewName;
    std::wstring mNewDisplayName;
    ConstSmartPtr<ByteBuffer> mNewNetAddress;
    uint32_t mNewLifespan = 0;
    std::list<DirDataObject> mDataObjects;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
};

class RemoveEntityOp : public DirEntityOp
{
public:
    explicit RemoveEntityOp(ServerContext* context, bool service = false);
    explicit RemoveEntityOp(const IPAddr& address, bool service = false);

protected:
    QORStatus GetNextRequest() override;
};

class RenameEntityOp : public DirEntityOp
{
public:
    explicit RenameEntityOp(ServerContext* context, bool service = false);
    explicit RenameEntityOp(const IPAddr& address, bool service = false);

    std::wstring mNewName;
    // Sent unchanged; its meaning is the server's.
    bool mOption = true;

protected:
    QORStatus GetNextRequest() override;
};

class RenewEntityOp : public DirEntityOp
{
public:
    explicit RenewEntityOp(ServerContext* context, bool service = false);
    explicit RenewEntityOp(const IPAddr& address, bool service = false);

    uint32_t mNewLifespan = 0;

protected:
    QORStatus GetNextRequest() override;
};

class EntitySetDataObjectsOp : public DirEntityOp
{
public:
    explicit EntitySetDataObjectsOp(ServerContext* context, bool service = false);
    explicit EntitySetDataObjectsOp(const IPAddr& address, bool service = false);

    uint8_t mSetMode = 0;
    std::list<DirDataObject> mDataObjects;

protected:
    QORStatus GetNextRequest() override;
};

class EntityModifyDataObjectsOp : public DirEntityOp
{
public:
    struct DataObjectMod
    {
        std::string mDataType;
        ConstSmartPtr<ByteBuffer> mData;
        bool mMode = false;
        uint16_t mOffset = 0;
    };

    explicit EntityModifyDataObjectsOp(ServerContext* context, bool service = false);
    explicit EntityModifyDataObjectsOp(const IPAddr& address, bool service = false);

    std::list<DataObjectMod> mMods;

protected:
    QORStatus GetNextRequest() override;
};

class EntityClearDataObjectsOp : public DirEntityOp
{
public:
    explicit EntityClearDataObjectsOp(ServerContext* context, bool service = false);
    explicit EntityClearDataObjectsOp(const IPAddr& address, bool service = false);

    // Sent in byte order, each once.
    std::set<std::string> mDataTypes;

protected:
    QORStatus GetNextRequest() override;
};

} // namespace QORAPI
