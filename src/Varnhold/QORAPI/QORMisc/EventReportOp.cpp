#include "EventReportOp.h"

#include "DirEntityOps.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace QORAPI {

namespace {

constexpr uint16_t kEventService = 4;
constexpr uint16_t kReport = 1;
constexpr uint16_t kReportReply = 2;

} // namespace

EventReportOp::EventReportOp(ServerContext* context) : ServerRequestOp(context)
{
    mLengthFieldSize = 4;
}

EventReportOp::EventReportOp(const IPAddr& address) : ServerRequestOp(address)
{
    mLengthFieldSize = 4;
}

void EventReportOp::SetServerInfo(unsigned short value, const std::wstring& wide,
                                  const std::string& narrow)
{
    mHasServer = true;
    mServerValue = value;
    mServerWide = wide;
    mServerNarrow = narrow;
}

void EventReportOp::SetClientInfo(const std::wstring& wide, const std::string& narrow)
{
    mHasClient = true;
    mClientWide = wide;
    mClientNarrow = narrow;
}

void EventReportOp::SetUserInfo(unsigned long userId, const std::wstring& userName)
{
    mHasUser = true;
    mUserId = static_cast<uint32_t>(userId);
    mUserName = userName;
}

void EventReportOp::AddDetail(unsigned short type, unsigned long number)
{
    mDetails.push_back(Detail{type, 0, static_cast<uint32_t>(number), std::wstring()});
}

void EventReportOp::AddDetail(unsigned short type, const std::wstring& text)
{
    mDetails.push_back(Detail{type, 1, 0, text});
}

void EventReportOp::AddAttachment(const std::wstring& description, unsigned char contentType,
                                  const ByteBuffer* data)
{
    mAttachments.push_back(AttachmentStruct{description, contentType, data});
}

QORStatus EventReportOp::GetNextRequest()
{
    bool fits = mDetails.size() <= 0xFF && mAttachments.size() <= 0xFF;
    WriteBuffer out(mLengthFieldSize);
    out.AppendByte(5);
    out.AppendShort(kEventService);
    out.AppendShort(kReport);
    out.AppendByte(static_cast<uint8_t>((mHasServer ? 0x02 : 0) | (mHasClient ? 0x04 : 0) |
                                        (mHasUser ? 0x08 : 0)));
    out.AppendByte(static_cast<uint8_t>(mDetails.size()));
    out.AppendByte(static_cast<uint8_t>(mAttachments.size()));
    out.AppendShort(static_cast<uint16_t>(mEventType));
    if (mHasServer) {
        out.AppendShort(mServerValue);
        out.AppendWString(mServerWide, 2);
        out.AppendString(mServerNarrow, 2);
        fits = fits && DirWideFits(mServerWide) && mServerNarrow.size() <= 0xFFFF;
    }
    if (mHasClient) {
        out.AppendWString(mClientWide, 2);
        out.AppendString(mClientNarrow, 2);
        fits = fits && DirWideFits(mClientWide) && mClientNarrow.size() <= 0xFFFF;
    }
    if (mHasUser) {
        out.AppendShort(1);
        out.AppendLong(mUserId);
        out.AppendWString(mUserName, 2);
        fits = fits && DirWideFits(mUserName);
    }
    for (const Detail& detail : mDetails) {
        out.AppendShort(detail.mType);
        out.AppendByte(detail.mKind);
        if (detail.mKind == 0)
            out.AppendLong(detail.mNumber);
        else
            out.AppendWString(detail.mText, 2);
        fits = fits && DirWideFits(detail.mText);
    }
    for (const AttachmentStruct& attachment : mAttachments) {
        out.AppendWString(attachment.mDescription, 2);
        out.AppendByte(attachment.mContentType);
        out.AppendBuffer(attachment.mData, 4);
        fits = fits && DirWideFits(attachment.mDescription) &&
               DirBufferLength(attachment.mData) <= 0xFFFFFFFFu;
    }
    if (!fits)
        return QS_InvalidMessage;
    mRequest = out.ToByteBuffer();
    return QS_ServerReq_Recv;
}

QORStatus EventReportOp::CheckResponse()
{
    ReadBuffer reader(*mReply);
    const uint8_t header = reader.ReadByte();
    const uint16_t service = static_cast<uint16_t>(reader.ReadShort());
    const uint16_t type = static_cast<uint16_t>(reader.ReadShort());
    if (header != 5 || service != kEventService || type != kReportReply)
        return InvalidReplyHeader();
    return reader.ReadShort();
}

} // namespace QORAPI
