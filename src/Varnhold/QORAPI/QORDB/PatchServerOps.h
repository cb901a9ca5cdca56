// Requests to the patch server's tables through the database proxy: GetVersionListOp lists the
// version records of a product (1004, sub-type 9), GetPatchServerModuleListOp the modules the
// proxy serves (message 6). Both append what each run's reply holds.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "CheckValidVersionOp.h"
#include "DBProxyOp.h"

namespace QORAPI {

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

} // namespace QORAPI
