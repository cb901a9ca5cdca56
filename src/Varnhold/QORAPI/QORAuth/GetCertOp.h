// The login at the authentication service (service 12): the client makes a Blowfish session key
// for every login request and sends it under the first key of a verifier key block, which itself
// must be signed by the configured verifier key; the user name, password and community data go
// under the session key, the server may interpose a challenge, and its reply brings both
// certificates and, under the session key, the user's private key and the session key's echo. On
// success the context holds the new peer data.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "AuthContext.h"
#include "Blowfish.h"
#include "ServerRequestOp.h"

namespace QORAPI {

class GetCertOp : public ServerRequestOp
{
public:
    struct ReplyNote
    {
        int16_t mCode = 0;
        int32_t mValue = 0;
        std::wstring mText;
    };

    explicit GetCertOp(AuthContext* context);

    const std::vector<std::string>& GetErrorTexts() const { return mErrorTexts; }
    const std::list<ReplyNote>& GetReplyNotes() const { return mReplyNotes; }
    const ConstSmartPtr<AuthPubKeyBlock>& GetVerifierBlock() const { return mVerifierBlock; }

protected:
    void RunHook() override;
    void CleanupHook() override;
    QORStatus GetNextRequest() override;
    QORStatus CheckResponse() override;
    void Reset() override;

    QORStatus BuildLoginRequest();
    QORStatus CheckLoginReply(ReadBuffer& reader);
    QORStatus Fail(QORStatus status);

    SmartPtr<AuthContext> mContext;
    Blowfish mSessionKey;
    ConstSmartPtr<AuthPubKeyBlock> mVerifierBlock;
    ConstSmartPtr<AuthPeerData> mNewPeerData;
    ByteString mChallenge;
    std::wstring mNewPassword;
    int32_t mState = 0;
    std::vector<std::string> mErrorTexts;
    std::list<ReplyNote> mReplyNotes;
};

} // namespace QORAPI
