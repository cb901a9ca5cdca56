// Requests to the patch server's tables through the database proxy: GetVersionListOp lists the
// version records of a product (1004, sub-type 9), GetPatchListOp the patch records (1004, sub-type
// 17), GetPatchServerModuleListOp the modules the proxy serves (message 6); the lists append what
// each run's reply holds. ReportPatchStatusOp tells the patch server how a patch went (1004,
// sub-type 19), as a request with a reply or as one datagram without a length field.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "AsyncSocket.h"
#include "CheckValidVersionOp.h"
#include "DBProxyOp.h"

namespace QORAPI {

// Texts with 16-bit byte counts; false when one is wider than its count holds (it would be cut),
// so that the request is refused before anything is sent.
bool AppendPatchTexts(WriteBuffer& out, const std::string* texts, size_t count);

class GetVersionListOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1004;
    static constexpr uint16_t kSubType = 9;

    GetVersionListOp(const std::string& product, ServerContext* context);
    GetVersionListOp(const std::string& product, const IPAddr& address);

    // The pattern "%" and list mode 3; the product, sub-type and results stay.
    void Init();

    std::string mProductName;
    std::string mVersionPattern = "%";
    int32_t mListMode = 3;
    std::list<SmartPtr<VersionData>> mVersions;
    uint16_t mRequestSubType = kSubType;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class GetPatchServerModuleListOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 6;
    static constexpr uint16_t kReplyMessageType = 7;

    explicit GetPatchServerModuleListOp(ServerContext* context);
    explicit GetPatchServerModuleListOp(const IPAddr& address);

    void Init();
    // Some entry has the module in its low half and the version in its high half.
    bool IsModuleAvailable(unsigned short module, unsigned short version) const;

    std::list<uint32_t> mModules;
    uint16_t mRequestSubType = 1;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class GetPatchListOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1004;
    static constexpr uint16_t kSubType = 17;

    explicit GetPatchListOp(ServerContext* context);
    explicit GetPatchListOp(const IPAddr& address);

    // Empty selection texts and list mode 2; the sub-type and the results stay.
    void Init();

    uint16_t mRequestSubType = kSubType;
    std::string mSelection[4];
    uint8_t mListMode = 2;
    std::list<SmartPtr<PatchData>> mPatches;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
};

class ReportPatchStatusOp : public DBProxyOp
{
public:
    static constexpr uint16_t kMessageType = 1004;
    static constexpr uint16_t kSubType = 19;

    explicit ReportPatchStatusOp(const IPAddr& address);

    // Empty key texts and status 0; the sub-type and the socket stay.
    void Init();

    uint16_t mRequestSubType = kSubType;
    std::string mKeys[5];
    uint8_t mStatusByte = 0;
    // When set, the report is one datagram on this socket and no reply is awaited; the report
    // ends with the send's status.
    SmartPtr<AsyncSocket> mDatagramSocket;

protected:
    void RunHook() override;
    QORStatus CheckResponse() override;
    void CallbackHook(AsyncOp* child, int32_t identifier) override;

private:
    static constexpr int32_t kDatagramSend = 0x44475253;
    void SendDatagram();
};

} // namespace QORAPI
