// Service 5, file push (a stream service, 4-byte frames before the chunks). A connection runs
// peer authentication through the library's accepting side, then asks for a file stream
// (05 05 00 15 00, remote name, flag, two u32 values, tail text). A remote name that is not one
// plain file name of the folder (--push-root DIR: no '/', '\', "." or "..") or a push without a
// folder is refused with kBadName. Otherwise the consent (05 05 00 16 00 and status 0) and the
// byte 1 go back, and each chunk (u32 length, the cipher text under the session key) is
// deciphered, kept and acknowledged with the byte 1; the end marker (length 0) writes the file
// and answers status 0. A chunk that does not decipher, or more than kLargestPush bytes, gets the
// byte 0 and kBadChunk. --push-fault "refuse" answers the first chunk with 0 and kRefused,
// "silent" never acknowledges a chunk.
#pragma once

#include <cstdint>
#include <string>

#include "AuthCertificate.h"
#include "LobbyServer.h"

namespace VHLobby {

class FilePushService : public LobbyService
{
public:
    static constexpr int16_t kBadName = -2801;
    static constexpr int16_t kBadChunk = -2802;
    static constexpr int16_t kRefused = -2800;
    static constexpr uint64_t kLargestPush = 512ull << 20;

    explicit FilePushService(const QORAPI::AuthPeerData* peerData) : mPeerData(peerData) {}

    const char* Name() const override { return "filepush"; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }
    bool IsStream() const override { return true; }
    void OnPeerStream(const LobbyPeer& peer, std::string& input, Bytes& output,
                      bool& closeWhenSent) override;

    void SetRoot(const std::string& root) { mRoot = root; }
    // False for an unknown fault name.
    bool SetFault(const std::string& fault);

private:
    struct Session;

    QORAPI::ConstSmartPtr<QORAPI::AuthPeerData> mPeerData;
    std::string mRoot;
    std::string mFault;
};

} // namespace VHLobby
