#include "PatchOps.h"

#include "GetDirOp.h"
#include "StringUtil.h"

namespace QORAPI {

namespace {

uint32_t LittleEndian32(const ByteBuffer& data)
{
    const uint8_t* bytes = data.data();
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

PatchInfo PatchInfo::FromEntity(const DirEntity& entity)
{
    PatchInfo patch;
    const std::string name = WStringToString(entity.mName);
    const size_t tilde = name.find('~');
    if (tilde == std::string::npos) {
        patch.mToVersion = name;
    } else {
        patch.mFromVersion = name.substr(0, tilde);
        patch.mToVersion = name.substr(tilde + 1);
    }
    patch.mDisplayName = entity.mDisplayName;
    patch.mNetAddress = entity.mNetAddress;
    for (const DirDataObject& object : entity.mDataObjects) {
        const bool word = object.mData != nullptr && object.mData->length() == 4;
        if (object.mDataType == "_cs" || object.mDataType == "_ps") {
            // Of another length they are not a number and are dropped.
            if (word)
                (object.mDataType == "_cs" ? patch.mChecksum : patch.mSize) =
                    LittleEndian32(*object.mData);
            continue;
        }
        patch.mDataObjects[object.mDataType] = object.mData;
    }
    return patch;
}

FindPatchOp::FindPatchOp(ServerContext* context, const std::string& product)
{
    mServerContext = context;
    mProductName = product;
}

FindPatchOp::FindPatchOp(const GetVersionOp* versions)
{
    mServerContext = versions->mServerContext;
    mProductName = versions->mProductName;
    mVersionSubdir = versions->mVersionSubdir;
    mValidVersions = versions->mValidVersions;
    mValidVersionTexts = versions->mValidVersionTexts;
    mFilteredVersions = versions->mFilteredVersions;
}

bool FindPatchOp::ValidFromVersion(const std::string& version, const PatchInfo& patch) const
{
    if (patch.mFromVersion.empty())
        return mCompare(patch.mToVersion, version) >= 1;
    return patch.mFromVersion == version;
}

void FindPatchOp::GetPatchList(const std::string& version, std::list<PatchInfo>& out) const
{
    out.clear();
    for (const PatchInfo& patch : mPatches)
        if (ValidFromVersion(version, patch))
            out.push_back(patch);
}

void FindPatchOp::GetValidPatchList(const std::string& version, std::list<PatchInfo>& out) const
{
    out.clear();
    for (const PatchInfo& patch : mPatches)
        if (ValidFromVersion(version, patch) && mValidVersions.count(patch.mToVersion) != 0)
            out.push_back(patch);
}

void FindPatchOp::GetHighestPatchList(const std::string& version, const std::string& above,
                                      std::list<PatchInfo>& out) const
{
    out.clear();
    std::string best;
    bool incremental = false;
    for (const PatchInfo& patch : mPatches) {
        if (!ValidFromVersion(version, patch) || mCompare(patch.mToVersion, above) < 1 ||
            mFilteredVersions.count(patch.mToVersion) != 0)
            continue;
        const bool hasFrom = !patch.mFromVersion.empty();
        if (best.empty()) {
            best = patch.mToVersion;
            incremental = hasFrom;
        }
        const int order = mCompare(patch.mToVersion, best);
        if (order < 0)
            continue;
        if (order > 0) {
            best = patch.mToVersion;
            incremental = hasFrom;
            out.clear();
            out.push_back(patch);
        } else if (incremental) {
            if (hasFrom)
                out.push_back(patch);
        } else if (hasFrom) {
            out.clear();
            out.push_back(patch);
            incremental = true;
        } else {
            out.push_back(patch);
        }
    }
}

void FindPatchOp::RunHook()
{
    mPatches.clear();
    // Without valid versions the directory itself comes too, to read them from.
    RunDirRequest(kPatchGetFlags |
                  (mValidVersions.empty() ? static_cast<uint32_t>(DirGet_Dirs) : 0u));
}

void FindPatchOp::DoFinish(GetDirOp* request)
{
    if (request->GetStatus() != QS_Success || request->IsKilled()) {
        Finish(request->GetStatus());
        return;
    }
    for (const SmartPtr<DirEntity>& entity : request->GetRequestData()->mEntities) {
        if (entity->mType == kDirEntityDirectory)
            BuildValidVersionSet(entity.get());
        else
            mPatches.push_back(PatchInfo::FromEntity(*entity));
    }
    Finish(QS_Success);
}

} // namespace QORAPI
