#include "ContestService.h"

#include <memory>

#include "AuthSession.h"
#include "PeerAuthServer.h"
#include "WriteBuffer.h"

namespace VHLobby {

using namespace QORAPI;

namespace {

constexpr uint8_t kFieldSize = 2;
// Header, user id, call type and the zero block.
constexpr size_t kCallHead = 25;

} // namespace

struct ContestService::Connection
{
    PeerAuthServer mLibrary;
    bool mLibraryRunning = false;
    SmartPtr<AuthSession> mSession;
    bool mAuthenticated = false;
    uint32_t mUserId = 0;
};

void ContestService::OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                                   std::vector<Bytes>& replies)
{
    if (!*peer.mState)
        *peer.mState = std::make_shared<Connection>();
    Connection& connection = *static_cast<Connection*>(peer.mState->get());
    if (body.size() >= 4 && body[0] == 203 && body[1] == 0 && body[2] == 0 && body[3] == 0) {
        if (!mPeerData)
            return;
        if (!connection.mLibraryRunning) {
            // Contest callers always present their primary certificate.
            connection.mLibrary.mPreferSecondCertificate = false;
            connection.mLibrary.Start(mPeerData.get(), kFieldSize);
            connection.mLibraryRunning = true;
        }
        ConstSmartPtr<ByteBuffer> reply;
        const QORStatus status = connection.mLibrary.HandleRecvMsg(body.data(), body.size(), reply);
        if (reply)
            replies.push_back(Bytes(reply->data() + kFieldSize, reply->data() + reply->length()));
        if (connection.mLibrary.GetState() == PeerAuthServer::State_Finished) {
            connection.mLibraryRunning = false;
            if (status == QS_Success && connection.mLibrary.GetClientCertificate()) {
                connection.mSession = connection.mLibrary.GetSession();
                connection.mAuthenticated = true;
                connection.mUserId =
                    static_cast<uint32_t>(connection.mLibrary.GetClientCertificate()->GetUserId());
            }
        }
        return;
    }
    const bool encrypts = connection.mSession && connection.mSession->Encrypts();
    Bytes plain = body;
    if (encrypts) {
        ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
        if (connection.mSession->Decrypt(message) != QS_Success)
            return;
        plain.assign(message->data(), message->data() + message->length());
    }
    if (plain.size() < 3 || plain[0] != 3 || plain[1] != 4 || plain[2] != 1)
        return;
    int16_t status = 0;
    Bytes data;
    if (!connection.mAuthenticated)
        status = kNotAuthenticated;
    else if (plain.size() < kCallHead)
        status = kBadCall;
    else if ((plain[3] | plain[4] << 8 | plain[5] << 16 | static_cast<uint32_t>(plain[6]) << 24) !=
             connection.mUserId)
        status = kWrongUser;
    else
        data.assign(plain.begin() + kCallHead, plain.end());
    WriteBuffer out(encrypts ? kFieldSize : 0, true);
    out.AppendByte(3);
    out.AppendByte(4);
    out.AppendByte(2);
    out.AppendShort(static_cast<uint16_t>(status));
    out.AppendBytes(data.data(), data.size());
    ConstSmartPtr<ByteBuffer> sealed = out.ToByteBuffer();
    if (encrypts && connection.mSession->Encrypt(sealed) != QS_Success)
        return;
    const size_t skip = encrypts ? kFieldSize : 0;
    replies.push_back(Bytes(sealed->data() + skip, sealed->data() + sealed->length()));
}

} // namespace VHLobby
