// The released versions of a product as its version directory describes them: each data object
// of "/<product>/Version[/<subdirectory>]" is one version (the data type its text, the data lines
// of "key value"). A version whose "pt" line lists a type of the filter set is filtered out; the
// others are valid, and the highest of them by the compare function is the latest.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "AsyncOpTracker.h"
#include "DirEntity.h"
#include "ServerContext.h"

namespace QORAPI {

class GetDirOp;

class VersionBaseOp : public AsyncOpWithTracker
{
public:
    typedef int (*VersionCompare)(const std::string& a, const std::string& b);

    // By bytes: the first differing byte decides, else the shorter is lower.
    static int DefaultVersionCompare(const std::string& a, const std::string& b);
    // Every piece between commas, empty ones included; nothing for an empty text.
    static void BuildVersionFilterSet(const std::string& text, std::set<std::string>& out);

    std::wstring GetVersionDir() const;
    void SetFilterString(const std::string& text);
    bool IsFiltered(const std::string& version, const std::string& data) const;
    void BuildValidVersionSet(const DirEntity* entity);
    // 0 not valid, 1 valid, 2 valid and the latest.
    int CheckVersion(const std::string& version) const;
    bool VersionIsLatest(const std::string& version) const { return CheckVersion(version) == 2; }
    bool VersionIsValid(const std::string& version) const
    {
        return mValidVersions.count(version) != 0;
    }

    std::string mProductName;
    std::string mVersionSubdir;
    SmartPtr<ServerContext> mServerContext;
    std::set<std::string> mFilterSet;
    std::set<std::string> mValidVersions;
    std::set<std::string> mFilteredVersions;
    std::string mLatestVersion;
    VersionCompare mCompare = &DefaultVersionCompare;
    std::map<std::string, std::string> mValidVersionTexts;
    std::map<std::string, std::string> mFilteredVersionTexts;

protected:
    // Lists the version directory with these flags, in the op's own mode, and hands the finished
    // request to DoFinish.
    void RunDirRequest(uint32_t getFlags);
    void CallbackHook(AsyncOp* child, int32_t identifier) override;
    virtual void DoFinish(GetDirOp* request) = 0;
};

class GetVersionOp : public VersionBaseOp
{
public:
    // The directory itself with its data objects, each with its type and data.
    static constexpr uint32_t kVersionGetFlags = 0xE01;

    GetVersionOp(ServerContext* context, const std::string& product);

protected:
    void RunHook() override;
    void DoFinish(GetDirOp* request) override;
};

} // namespace QORAPI
