// The patches published in a product's version directory: each service entry there is one patch,
// named "<from>~<to>" (only the first tilde splits) or "<to>" for a full patch, with its checksum
// ("_cs") and size ("_ps") as 4-byte data objects. FindPatchOp reads them and chooses those that
// apply to a version.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "VersionOps.h"

namespace QORAPI {

struct PatchInfo
{
    // From a directory entity; the name is split at its first tilde.
    static PatchInfo FromEntity(const DirEntity& entity);

    std::string mFromVersion;
    std::string mToVersion;
    std::wstring mDisplayName;
    uint32_t mChecksum = 0;
    uint32_t mSize = 0;
    ConstSmartPtr<ByteBuffer> mNetAddress;
    std::map<std::string, ConstSmartPtr<ByteBuffer>> mDataObjects;
};

class FindPatchOp : public VersionBaseOp
{
public:
    // Services with name, address, display name and data objects.
    static constexpr uint32_t kPatchGetFlags = 0x6000E22;

    FindPatchOp(ServerContext* context, const std::string& product);
    // From a finished version query: its context, product, subdirectory, valid and filtered
    // versions; no latest version.
    explicit FindPatchOp(const GetVersionOp* versions);

    bool ValidFromVersion(const std::string& version, const PatchInfo& patch) const;
    void GetPatchList(const std::string& version, std::list<PatchInfo>& out) const;
    // Those of GetPatchList that lead to a valid version.
    void GetValidPatchList(const std::string& version, std::list<PatchInfo>& out) const;
    // The patches to the highest version above the bound (the latest version when omitted), and
    // when some of them apply to this very version, only those.
    void GetHighestPatchList(const std::string& version, const std::string& above,
                             std::list<PatchInfo>& out) const;
    void GetHighestPatchList(const std::string& version, std::list<PatchInfo>& out) const
    {
        GetHighestPatchList(version, mLatestVersion, out);
    }

    std::list<PatchInfo> mPatches;

protected:
    void RunHook() override;
    void DoFinish(GetDirOp* request) override;
};

} // namespace QORAPI
