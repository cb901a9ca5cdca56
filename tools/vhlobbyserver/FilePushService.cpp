/*
 * Receives one file over a stream connection in three phases: peer authentication, a stream
 * request, then enciphered chunks. OnPeerStream takes whole units from the input and leaves
 * partial ones for the next call, while Session remembers the phase reached. The request is
 * accepted only once authentication has produced a session, whose key then deciphers the chunks.
 * The content gathers in memory and reaches the disk at the end marker, after which the connection
 * closes.
 */
#include "FilePushService.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "AuthSession.h"
#include "Blowfish.h"
#include "PeerAuthServer.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

namespace VHLobby {

using namespace QORAPI;

namespace {

constexpr uint8_t kFieldSize = 4;

// The caller makes sure four bytes are there. The casts to uint8_t keep bytes from 0x80 up from
// being sign-extended into the higher ones; 10 01 00 00 in hex gives 272.
uint32_t Little32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

void Append(Bytes& output, const ConstSmartPtr<ByteBuffer>& bytes)
{
    if (bytes)
        output.insert(output.end(), bytes->data(), bytes->data() + bytes->length());
}

// Enciphered with the session when it encrypts.
void StatusReply(Bytes& output, int16_t status, const SmartPtr<AuthSession>& session)
{
    WriteBuffer out(kFieldSize, true);
    out.AppendByte(5);
    out.AppendShort(5);
    out.AppendShort(22);
    out.AppendShort(static_cast<uint16_t>(status));
    ConstSmartPtr<ByteBuffer> message = out.ToByteBuffer();
    // When enciphering fails, no status is sent at all rather than a plain one.
    if (session && session->Encrypts() && session->Encrypt(message) != QS_Success)
        return;
    Append(output, message);
}

// An embedded zero byte is refused because opening the file would cut the name there.
bool PlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

struct FilePushService::Session
{
    PeerAuthServer mLibrary;
    // True from the first authentication message until the library reports that it has finished.
    bool mLibraryRunning = false;
    // Set only by a successful authentication; the stream request is turned away without it.
    SmartPtr<AuthSession> mSession;
    // Switches the meaning of the length prefix: before it is set the length counts its own four
    // bytes, afterwards it does not.
    bool mStreaming = false;
    std::string mName;
    // The deciphered file so far. A connection that ends before the marker leaves nothing written.
    std::string mContent;
    uint32_t mChunks = 0;
};

bool FilePushService::SetFault(const std::string& fault)
{
    if (fault != "refuse" && fault != "silent")
        return false;
    mFault = fault;
    return true;
}

// Each pass handles one frame or chunk and erases it from the input before acting on it. Returning
// without closing means that more bytes are needed.
void FilePushService::OnPeerStream(const LobbyPeer& peer, std::string& input, Bytes& output,
                                   bool& closeWhenSent)
{
    if (!*peer.mState)
        *peer.mState = std::make_shared<Session>();
    Session& session = *static_cast<Session*>(peer.mState->get());
    while (!closeWhenSent) {
        if (input.size() < 4)
            return;
        const uint32_t length = Little32(input, 0);
        if (session.mStreaming) {
            // A chunk: its length does not count itself.
            if (length > kLargestPush) {
                // The byte 0 stands where the acknowledging 1 would be and tells the sender that a
                // status message follows.
                output.push_back(0);
                StatusReply(output, kBadChunk, session.mSession);
                closeWhenSent = true;
                return;
            }
            if (input.size() < 4 + static_cast<size_t>(length))
                return;
            const std::string chunk = input.substr(4, length);
            input.erase(0, 4 + static_cast<size_t>(length));
            if (length == 0) {
                // An existing file of the same name is replaced.
                std::ofstream(mRoot + "/" + session.mName, std::ios::binary | std::ios::trunc)
                    << session.mContent;
                StatusReply(output, 0, session.mSession);
                closeWhenSent = true;
                return;
            }
            ++session.mChunks;
            const ConstSmartPtr<ByteBuffer> plain =
                session.mSession->GetKey().Decrypt(chunk.data(), static_cast<int>(chunk.size()));
            // The limit is checked again on the deciphered total, as many small chunks can add up
            // past it.
            if (!plain || session.mContent.size() + plain->length() > kLargestPush) {
                output.push_back(0);
                StatusReply(output, kBadChunk, session.mSession);
                closeWhenSent = true;
                return;
            }
            // The chunk is dropped without being kept, yet the end marker is still answered.
            if (mFault == "silent")
                continue;
            if (mFault == "refuse") {
                output.push_back(0);
                StatusReply(output, kRefused, session.mSession);
                closeWhenSent = true;
                return;
            }
            session.mContent.append(reinterpret_cast<const char*>(plain->data()),
                                    static_cast<size_t>(plain->length()));
            output.push_back(1);
            continue;
        }
        // A frame whose length counts itself.
        if (length < 4 || length > (1u << 20)) {
            // A length below 4 would wrap around in the subtraction further down. A valid length
            // of 12 leaves a body of 8 bytes.
            closeWhenSent = true;
            return;
        }
        if (input.size() < length)
            return;
        const std::string body = input.substr(4, length - 4);
        input.erase(0, length);
        const auto* const bytes = reinterpret_cast<const uint8_t*>(body.data());
        // Type 203 as a four-byte little-endian number marks an authentication message, which goes
        // to the library.
        if (body.size() >= 4 && bytes[0] == 203 && bytes[1] == 0 && bytes[2] == 0 &&
            bytes[3] == 0) {
            if (!mPeerData) {
                closeWhenSent = true;
                return;
            }
            if (!session.mLibraryRunning) {
                session.mLibrary.Start(mPeerData.get(), kFieldSize);
                session.mLibraryRunning = true;
            }
            ConstSmartPtr<ByteBuffer> reply;
            const QORStatus status =
                session.mLibrary.HandleRecvMsg(body.data(), body.size(), reply);
            // The reply is sent before the outcome is looked at, so the peer also gets one that
            // reports a failure.
            Append(output, reply);
            if (session.mLibrary.GetState() == PeerAuthServer::State_Finished) {
                session.mLibraryRunning = false;
                if (status == QS_Success)
                    session.mSession = session.mLibrary.GetSession();
            }
            continue;
        }
        // The stream request, once authenticated (enciphered when the session encrypts).
        if (!session.mSession) {
            closeWhenSent = true;
            return;
        }
        ConstSmartPtr<ByteBuffer> message(new ByteBuffer(body.data(), body.size()));
        if (session.mSession->Encrypts() && session.mSession->Decrypt(message) != QS_Success) {
            closeWhenSent = true;
            return;
        }
        const uint8_t* const plain = message->data();
        if (message->length() < 5 || plain[0] != 5 || plain[1] != 5 || plain[2] != 0 ||
            plain[3] != 21 || plain[4] != 0) {
            closeWhenSent = true;
            return;
        }
        ReadBuffer reader(plain + 5, message->length() - 5);
        std::string name;
        std::string tail;
        try {
            // All fields are read to prove that the layout is complete, but only the name is used.
            reader.ReadString(name, 2);
            reader.ReadByte();
            reader.ReadLong();
            reader.ReadLong();
            reader.ReadString(tail, 2);
        } catch (const ReadBufferException&) {
            StatusReply(output, kBadName, session.mSession);
            closeWhenSent = true;
            return;
        }
        std::printf("vhlobbyserver filepush stream %s\n", name.c_str());
        std::fflush(stdout);
        if (mRoot.empty() || !PlainName(name)) {
            StatusReply(output, kBadName, session.mSession);
            closeWhenSent = true;
            return;
        }
        session.mName = name;
        session.mStreaming = true;
        // The consent may be enciphered, but the byte 1 after it is always plain. From here on the
        // input is read as chunks.
        StatusReply(output, 0, session.mSession);
        output.push_back(1);
    }
}

} // namespace VHLobby
