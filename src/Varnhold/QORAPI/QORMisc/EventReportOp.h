// One event reported to the event service (service 4, message 1): the event type, optional
// descriptions of the reporting server, client and user, typed details and attachments. The reply
// (message 2) carries the service's status. More details or attachments than a count byte holds,
// or a field wider than its count, refuse the report before it is sent (QS_InvalidMessage).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "ServerRequestOp.h"

namespace QORAPI {

class EventReportOp : public ServerRequestOp
{
public:
    struct AttachmentStruct
    {
        std::wstring mDescription;
        uint8_t mContentType = 0;
        ConstSmartPtr<ByteBuffer> mData;
    };

    explicit EventReportOp(ServerContext* context);
    explicit EventReportOp(const IPAddr& address);

    void SetServerInfo(unsigned short value, const std::wstring& wide, const std::string& narrow);
    void SetClientInfo(const std::wstring& wide, const std::string& narrow);
    void SetUserInfo(unsigned long userId, const std::wstring& userName);
    void AddDetail(unsigned short type, unsigned long number);
    void AddDetail(unsigned short type, const std::wstring& text);
    void AddAttachment(const std::wstring& description, unsigned char contentType,
                       const ByteBuffer* data);

    int16_t mEventType = 0;

protected:
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;

private:
    struct Detail
    {
        uint16_t mType = 0;
        uint8_t mKind = 0;
        uint32_t mNumber = 0;
        std::wstring mText;
    };

    bool mHasServer = false;
    uint16_t mServerValue = 0;
    std::wstring mServerWide;
    std::string mServerNarrow;
    bool mHasClient = false;
    std::wstring mClientWide;
    std::string mClientNarrow;
    bool mHasUser = false;
    uint32_t mUserId = 0;
    std::wstring mUserName;
    std::list<Detail> mDetails;
    std::list<AttachmentStruct> mAttachments;
};

} // namespace QORAPI
