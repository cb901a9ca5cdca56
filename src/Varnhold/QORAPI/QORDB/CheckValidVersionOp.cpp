#include "CheckValidVersionOp.h"

namespace QORAPI {

void VersionData::AddVersionType(const std::string& text)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            mVersionTypes.push_back(text.substr(start));
            return;
        }
        mVersionTypes.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

void VersionData::WriteToBuffer(WriteBuffer& out, unsigned flags) const
{
    out.AppendString(mConfiguration, 2);
    out.AppendString(mVersion, 2);
    out.AppendByte(static_cast<uint8_t>(mVersionTypes.size()));
    size_t written = 0;
    for (const std::string& type : mVersionTypes) {
        if (written++ == 255)
            break;
        out.AppendString(type, 2);
    }
    if ((flags & 2) != 0)
        out.AppendString(mText, 2);
    if ((flags & 1) != 0)
        out.AppendByte(static_cast<uint8_t>(mState));
}

void VersionData::ReadFromBuffer(ReadBuffer& in)
{
    in.ReadString(mConfiguration, 2);
    in.ReadString(mVersion, 2);
    const uint8_t count = in.ReadByte();
    for (uint8_t i = 0; i < count; ++i) {
        std::string type;
        in.ReadString(type, 2);
        AddVersionType(type);
    }
    in.ReadString(mText, 2);
    mState = in.ReadByte();
}

bool VersionData::operator==(const VersionData& other) const
{
    return mConfiguration == other.mConfiguration && mVersion == other.mVersion &&
           mText == other.mText && mState == other.mState && mVersionTypes == other.mVersionTypes;
}

void PatchData::WriteToBuffer(WriteBuffer& out, bool flag) const
{
    out.AppendString(mConfiguration, 2);
    out.AppendString(mVersion, 2);
    out.AppendString(mNewVersion, 2);
    out.AppendByte(flag ? 1 : 0);
    out.AppendString(mText1, 2);
    out.AppendString(mText2, 2);
    out.AppendLong(static_cast<uint32_t>(static_cast<int32_t>(mNumber1)));
    out.AppendLong(static_cast<uint32_t>(static_cast<int32_t>(mNumber2)));
    out.AppendString(mText3, 2);
    out.AppendString(mText4, 2);
    out.AppendString(mText5, 2);
    out.AppendString(mText6, 2);
    out.AppendByte(mFlag1 ? 1 : 0);
    out.AppendByte(mFlag2 ? 1 : 0);
}

void PatchData::ReadFromBuffer(ReadBuffer& in, bool withHead)
{
    if (withHead) {
        in.ReadString(mConfiguration, 2);
        in.ReadString(mVersion, 2);
        in.ReadString(mNewVersion, 2);
        mFlag2 = in.ReadByte() != 0;
    }
    in.ReadString(mText1, 2);
    in.ReadString(mText2, 2);
    mNumber1 = static_cast<int32_t>(in.ReadLong());
    mNumber2 = static_cast<int32_t>(in.ReadLong());
    in.ReadString(mText3, 2);
    in.ReadString(mText4, 2);
    in.ReadString(mText5, 2);
    in.ReadString(mText6, 2);
    mFlag1 = in.ReadByte() != 0;
}

bool PatchData::operator==(const PatchData& other) const
{
    return mConfiguration == other.mConfiguration && mVersion == other.mVersion &&
           mNewVersion == other.mNewVersion && mText1 == other.mText1 && mText2 == other.mText2 &&
           mNumber1 == other.mNumber1 && mNumber2 == other.mNumber2 && mText3 == other.mText3 &&
           mText4 == other.mText4 && mText5 == other.mText5 && mText6 == other.mText6 &&
           mFlag1 == other.mFlag1 && mFlag2 == other.mFlag2;
}

CheckValidVersionOp::CheckValidVersionOp(const std::string& productName,
                                         ServerContext* patchServers)
    : DBProxyOp(patchServers), mProductName(productName)
{
    Init();
}

void CheckValidVersionOp::Init()
{
    ServerRequestOp::Init();
    mVersion = new VersionData;
    mVersion->mState = 3;
    mPatches.clear();
    mRequestFlag = true;
    mReplyTextA.clear();
    mReplyTextB.clear();
    mMessageType = kMessageType;
    mSubType = 1;
    Reset();
}

void CheckValidVersionOp::RunHook()
{
    WriteBuffer data;
    data.AppendString(mProductName, 2);
    mVersion->WriteToBuffer(data, 0);
    data.AppendByte(mRequestFlag ? 1 : 0);
    mRequestData = new ByteBuffer(data.data(), data.length());
    DBProxyOp::RunHook();
}

QORStatus CheckValidVersionOp::CheckResponse()
{
    const QORStatus status = DBProxyOp::CheckResponse();
    if (status != QS_Success && status != QS_DBProxyServ_OutOfDate &&
        status != QS_DBProxyServ_OutOfDateNoUpdate && status != QS_DBProxyServ_ValidNotLatest)
        return status;
    if (mReplySubType != mSubType + 1)
        return InvalidReplyHeader();
    ReadBuffer reader(*mReplyData);
    reader.ReadString(mReplyTextA, 2);
    reader.ReadString(mReplyTextB, 2);
    const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
    std::list<SmartPtr<PatchData>> patches;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
        ReadBuffer record(reader.ReadBytes(length), length);
        SmartPtr<PatchData> patch(new PatchData);
        patch->mConfiguration = mVersion->mConfiguration;
        patch->mVersion = mVersion->mVersion;
        patch->mNewVersion = mReplyTextA;
        patch->mFlag2 = true;
        patch->ReadFromBuffer(record, false);
        patches.push_back(patch);
    }
    mPatches.splice(mPatches.end(), patches);
    return status;
}

} // namespace QORAPI
