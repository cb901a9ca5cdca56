// The patch server's administration requests through the database proxy (message type 1004):
// add (3), remove (5) and update (7) a version, add (11), remove (13) and activate (15) a patch,
// and clean up the patch table (21). Each reply (the sub-type plus 1) carries only a status; a
// reply of another sub-type is an invalid header. A text wider than its 16-bit count refuses the
// request before it is sent (QS_InvalidMessage).
#pragma once

#include <cstdint>
#include <string>

#include "CheckValidVersionOp.h"
#include "DBProxyOp.h"

namespace QORAPI {

// What the seven have in common: the message type, the payload each builds, the status reply.
class PatchAdminOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1004;

    uint16_t mRequestSubType = 0;

protected:
    PatchAdminOp(ServerContext* context, uint16_t subType);
    PatchAdminOp(const IPAddr& address, uint16_t subType);
    // The payload; false when a field does not fit its count.
    virtual bool BuildPayload(WriteBuffer& out) const = 0;
    void RunHook() override;
    QORStatus CheckResponse() override;
    // Reset and the length field, for Init.
    void InitBase();
};

class AddVersionOp : public PatchAdminOp
{
public:
    explicit AddVersionOp(ServerContext* context);
    explicit AddVersionOp(const IPAddr& address);
    // A new empty version record; the product name stays.
    void Init();

    std::string mProductName;
    SmartPtr<VersionData> mVersion;

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class RemoveVersionOp : public PatchAdminOp
{
public:
    explicit RemoveVersionOp(ServerContext* context);
    explicit RemoveVersionOp(const IPAddr& address);
    // The second and third key texts; the first stays.
    void Init();

    std::string mKeys[3];

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class UpdateVersionOp : public PatchAdminOp
{
public:
    explicit UpdateVersionOp(ServerContext* context);
    explicit UpdateVersionOp(const IPAddr& address);
    void Init();

    std::string mProductName;
    SmartPtr<VersionData> mVersion;

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class AddPatchOp : public PatchAdminOp
{
public:
    explicit AddPatchOp(ServerContext* context);
    explicit AddPatchOp(const IPAddr& address);
    void Init();

    std::string mProductName;
    SmartPtr<PatchData> mPatch;
    uint8_t mPatchFlag = 0;

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class RemovePatchOp : public PatchAdminOp
{
public:
    explicit RemovePatchOp(ServerContext* context);
    explicit RemovePatchOp(const IPAddr& address);
    void Init();

    std::string mKeys[5];

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class ActivatePatchOp : public PatchAdminOp
{
public:
    explicit ActivatePatchOp(ServerContext* context);
    explicit ActivatePatchOp(const IPAddr& address);
    void Init();

    std::string mKeys[5];
    uint8_t mActivation = 0;

protected:
    bool BuildPayload(WriteBuffer& out) const override;
};

class PatchCleanupOp : public PatchAdminOp
{
public:
    explicit PatchCleanupOp(ServerContext* context);
    explicit PatchCleanupOp(const IPAddr& address);
    void Init();

protected:
    bool BuildPayload(WriteBuffer&) const override { return true; }
};

} // namespace QORAPI
