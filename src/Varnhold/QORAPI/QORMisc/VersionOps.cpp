#include "VersionOps.h"

#include <algorithm>

#include "GetDirOp.h"
#include "StringUtil.h"

namespace QORAPI {

namespace {

// The text of a "pt" line of the lower-cased data, empty with found false when there is none.
std::string FindTypes(const std::string& text, bool& found)
{
    found = false;
    size_t start = 0;
    while (start < text.size()) {
        const size_t space = text.find(' ', start);
        if (space == std::string::npos)
            return std::string();
        size_t end = text.find('\n', space);
        if (end == std::string::npos)
            end = text.find('\r', space);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, space - start, "pt") == 0) {
            found = true;
            std::string value = text.substr(space + 1, next - space - 1);
            for (const char ending : {'\n', '\r'}) {
                const size_t at = value.find(ending);
                if (at != std::string::npos)
                    value.erase(at, 1);
            }
            return value;
        }
        if (end == std::string::npos)
            return std::string();
        start = next;
    }
    return std::string();
}

} // namespace

int VersionBaseOp::DefaultVersionCompare(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const uint8_t x = static_cast<uint8_t>(a[i]);
        const uint8_t y = static_cast<uint8_t>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void VersionBaseOp::BuildVersionFilterSet(const std::string& text, std::set<std::string>& out)
{
    out.clear();
    if (text.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.insert(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

std::wstring VersionBaseOp::GetVersionDir() const
{
    std::wstring path = L"/" + StringToWString(mProductName) + L"/Version";
    if (!mVersionSubdir.empty())
        path += L"/" + StringToWString(mVersionSubdir);
    return path;
}

void VersionBaseOp::SetFilterString(const std::string& text)
{
    BuildVersionFilterSet(StringToLowerCase(text), mFilterSet);
}

bool VersionBaseOp::IsFiltered(const std::string& /*version*/, const std::string& data) const
{
    if (data.empty())
        return false;
    bool found = false;
    const std::string types = FindTypes(StringToLowerCase(data), found);
    if (!found)
        return false;
    std::set<std::string> pieces;
    BuildVersionFilterSet(types, pieces);
    for (const std::string& piece : pieces)
        if (!piece.empty() && mFilterSet.count(piece) != 0)
            return true;
    return false;
}

void VersionBaseOp::BuildValidVersionSet(const DirEntity* entity)
{
    mValidVersions.clear();
    mFilteredVersions.clear();
    mLatestVersion.clear();
    if (entity == nullptr)
        return;
    for (const DirDataObject& object : entity->mDataObjects) {
        const std::string& version = object.mDataType;
        std::string whole;
        if (object.mData != nullptr)
            whole.assign(reinterpret_cast<const char*>(object.mData->data()),
                         static_cast<size_t>(object.mData->length()));
        const std::string text = whole.substr(0, whole.find('\0'));
        if (object.mData != nullptr && IsFiltered(version, text)) {
            mFilteredVersions.insert(version);
            mFilteredVersionTexts[version] = whole;
            continue;
        }
        mValidVersions.insert(version);
        if (mLatestVersion.empty() || mCompare(version, mLatestVersion) >= 1)
            mLatestVersion = version;
        mValidVersionTexts[version] = whole;
    }
}

int VersionBaseOp::CheckVersion(const std::string& version) const
{
    if (mValidVersions.count(version) == 0)
        return 0;
    return version == mLatestVersion ? 2 : 1;
}

GetVersionOp::GetVersionOp(ServerContext* context, const std::string& product)
{
    mServerContext = context;
    mProductName = product;
}

void VersionBaseOp::RunDirRequest(uint32_t getFlags)
{
    const SmartPtr<GetDirOp> request(new GetDirOp(mServerContext.get()));
    request->GetRequestData()->mPath = GetVersionDir();
    request->GetRequestData()->mGetFlags = getFlags;
    if (GetMode() == RunMode_Blocking) {
        request->Run(RunMode_Blocking, TimeLeft());
        DoFinish(request.get());
        return;
    }
    Track(request.get(), 0);
    request->RunAsync();
}

void VersionBaseOp::CallbackHook(AsyncOp* child, int32_t /*identifier*/)
{
    DoFinish(static_cast<GetDirOp*>(child));
}

void GetVersionOp::RunHook()
{
    mValidVersions.clear();
    mFilteredVersions.clear();
    mLatestVersion.clear();
    RunDirRequest(kVersionGetFlags);
}

void GetVersionOp::DoFinish(GetDirOp* request)
{
    if (request->GetStatus() != QS_Success || request->IsKilled()) {
        Finish(request->GetStatus());
        return;
    }
    const DirEntityList& entities = request->GetRequestData()->mEntities;
    BuildValidVersionSet(entities.empty() ? nullptr : entities.front().get());
    Finish(QS_Success);
}

} // namespace QORAPI
