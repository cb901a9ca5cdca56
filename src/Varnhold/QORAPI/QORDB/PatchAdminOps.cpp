#include "PatchAdminOps.h"

#include "PatchServerOps.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

bool Fits(const std::string& text)
{
    return text.size() <= 0xFFFF;
}

bool AppendText(WriteBuffer& out, const std::string& text)
{
    return AppendPatchTexts(out, &text, 1);
}

bool VersionFits(const VersionData& version)
{
    bool fits = Fits(version.mConfiguration) && Fits(version.mVersion) && Fits(version.mText) &&
                version.mVersionTypes.size() <= 0xFF;
    for (const std::string& type : version.mVersionTypes)
        fits = fits && Fits(type);
    return fits;
}

bool PatchFits(const PatchData& patch)
{
    for (const std::string* text :
         {&patch.mConfiguration, &patch.mVersion, &patch.mNewVersion, &patch.mText1, &patch.mText2,
          &patch.mText3, &patch.mText4, &patch.mText5, &patch.mText6})
        if (!Fits(*text))
            return false;
    return true;
}

} // namespace

PatchAdminOp::PatchAdminOp(ServerContext* context, uint16_t subType)
    : DBProxyOp(context), mRequestSubType(subType)
{
    InitBase();
}

PatchAdminOp::PatchAdminOp(const IPAddr& address, uint16_t subType)
    : DBProxyOp(address), mRequestSubType(subType)
{
    InitBase();
}

void PatchAdminOp::InitBase()
{
    Reset();
    mLengthFieldSize = 4;
}

void PatchAdminOp::RunHook()
{
    mMessageType = kMessageType;
    mSubType = mRequestSubType;
    WriteBuffer data;
    if (!BuildPayload(data)) {
        Finish(QS_InvalidMessage);
        return;
    }
    mRequestData = new ByteBuffer(data.data(), data.length());
    DBProxyOp::RunHook();
}

QORStatus PatchAdminOp::CheckResponse()
{
    return CheckSubTypeReply(mRequestSubType);
}

AddVersionOp::AddVersionOp(ServerContext* context) : PatchAdminOp(context, 3)
{
    Init();
}

AddVersionOp::AddVersionOp(const IPAddr& address) : PatchAdminOp(address, 3)
{
    Init();
}

void AddVersionOp::Init()
{
    InitBase();
    mVersion = new VersionData;
}

bool AddVersionOp::BuildPayload(WriteBuffer& out) const
{
    const bool fits = AppendText(out, mProductName);
    mVersion->WriteToBuffer(out, 2);
    return fits && VersionFits(*mVersion);
}

RemoveVersionOp::RemoveVersionOp(ServerContext* context) : PatchAdminOp(context, 5)
{
    Init();
}

RemoveVersionOp::RemoveVersionOp(const IPAddr& address) : PatchAdminOp(address, 5)
{
    Init();
}

void RemoveVersionOp::Init()
{
    InitBase();
    mKeys[1].clear();
    mKeys[2].clear();
}

bool RemoveVersionOp::BuildPayload(WriteBuffer& out) const
{
    return AppendPatchTexts(out, mKeys, 3);
}

UpdateVersionOp::UpdateVersionOp(ServerContext* context) : PatchAdminOp(context, 7)
{
    Init();
}

UpdateVersionOp::UpdateVersionOp(const IPAddr& address) : PatchAdminOp(address, 7)
{
    Init();
}

void UpdateVersionOp::Init()
{
    InitBase();
    mVersion = new VersionData;
}

bool UpdateVersionOp::BuildPayload(WriteBuffer& out) const
{
    const bool fits = AppendText(out, mProductName);
    mVersion->WriteToBuffer(out, 3);
    return fits && VersionFits(*mVersion);
}

AddPatchOp::AddPatchOp(ServerContext* context) : PatchAdminOp(context, 11)
{
    Init();
}

AddPatchOp::AddPatchOp(const IPAddr& address) : PatchAdminOp(address, 11)
{
    Init();
}

void AddPatchOp::Init()
{
    InitBase();
    mProductName.clear();
    mPatch = new PatchData;
    mPatchFlag = 0;
}

bool AddPatchOp::BuildPayload(WriteBuffer& out) const
{
    const bool fits = AppendText(out, mProductName);
    mPatch->WriteToBuffer(out, mPatchFlag != 0);
    return fits && PatchFits(*mPatch);
}

RemovePatchOp::RemovePatchOp(ServerContext* context) : PatchAdminOp(context, 13)
{
    Init();
}

RemovePatchOp::RemovePatchOp(const IPAddr& address) : PatchAdminOp(address, 13)
{
    Init();
}

void RemovePatchOp::Init()
{
    InitBase();
    for (std::string& key : mKeys)
        key.clear();
}

bool RemovePatchOp::BuildPayload(WriteBuffer& out) const
{
    return AppendPatchTexts(out, mKeys, 5);
}

ActivatePatchOp::ActivatePatchOp(ServerContext* context) : PatchAdminOp(context, 15)
{
    Init();
}

ActivatePatchOp::ActivatePatchOp(const IPAddr& address) : PatchAdminOp(address, 15)
{
    Init();
}

void ActivatePatchOp::Init()
{
    InitBase();
    for (std::string& key : mKeys)
        key.clear();
    mActivation = 0;
}

bool ActivatePatchOp::BuildPayload(WriteBuffer& out) const
{
    const bool fits = AppendPatchTexts(out, mKeys, 5);
    out.AppendByte(mActivation);
    return fits;
}

PatchCleanupOp::PatchCleanupOp(ServerContext* context) : PatchAdminOp(context, 21)
{
    Init();
}

PatchCleanupOp::PatchCleanupOp(const IPAddr& address) : PatchAdminOp(address, 21)
{
    Init();
}

void PatchCleanupOp::Init()
{
    InitBase();
}

} // namespace QORAPI
