// The lobby's own LAN protocol: the datagrams of discovery, details queries and pings, and the
// frames of the staging channel. Every datagram and every frame comes from another machine, so
// the readers check each count, length, name, port and skill level before anything is kept.
//
// Datagrams (UDP on the LAN broadcast port, to the adapter's broadcast address or to a host):
//   "VHLN" | version 1 | type (1 byte) | sequence (u32) | body; at most kLanMaxDatagram bytes.
//   Discover: no body (the sequence matches the answers to the query).
//   DetailsQuery, Ping: the lobby port of the game asked (u16; 0 any). Queries go to the
//     broadcast address too, since on one machine several lobbies share the port and only one
//     of them would get a datagram sent to the host; answers go back to the asking socket.
//   Announce, Details, Pong: lobby port (u16, not 0) | flags (u8) | skill (u8, 5 or more reads 0)
//     | players (u8) | maximum players (u8) | name (u8 length, at most kLanMaxName bytes of
//     UTF-8 without control characters) | hook bytes (u16 length; the summary hook's for
//     Announce and Pong, the details hook's for Details).
// Frames (TCP from a member to the captain's lobby port):
//   route (u8: 0 the whole game, 1 the captain, 2 one client) | target client id (u16)
//   | sender client id (u16) | body length (u16, 1 to kStagingMaxBody) | body.
//   The body's first byte is the staging message type. The captain ignores the sender a member
//   writes and stamps the id of the connection the frame came on before relaying it.
// All integers are little-endian.
#pragma once

#include "GUIString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

constexpr size_t kLanMaxDatagram = 1400;
constexpr size_t kLanMaxName = 64;
constexpr size_t kLanMaxHookBytes = 1200;
constexpr uint8_t kLanVersion = 1;

enum LanDatagramType : uint8_t
{
    LanDatagram_Discover = 1,
    LanDatagram_Announce = 2,
    LanDatagram_DetailsQuery = 3,
    LanDatagram_Details = 4,
    LanDatagram_Ping = 5,
    LanDatagram_Pong = 6,
};

enum LanGameFlag : uint8_t
{
    LanGame_Password = 0x1,
    LanGame_InProgress = 0x2,
};

struct LanDatagram
{
    LanDatagramType mType = LanDatagram_Discover;
    uint32_t mSequence = 0;
    uint16_t mLobbyPort = 0;
    uint8_t mFlags = 0;
    uint8_t mSkill = 0;
    uint8_t mPlayers = 0;
    uint8_t mMaxPlayers = 0;
    std::string mName;
    std::vector<uint8_t> mHookBytes;

    bool HasTarget() const
    {
        return mType == LanDatagram_DetailsQuery || mType == LanDatagram_Ping;
    }
    bool HasBody() const
    {
        return mType == LanDatagram_Announce || mType == LanDatagram_Details ||
               mType == LanDatagram_Pong;
    }
};

// Empty when the datagram cannot be written within the bounds (a name or hook bytes too long).
std::vector<uint8_t> LanWriteDatagram(const LanDatagram& datagram);
// False with the reason when the bytes are not a well-formed datagram.
bool LanReadDatagram(const uint8_t* bytes, size_t size, LanDatagram& out, std::string& error);

// A text from the network: valid UTF-8, 1 to maxBytes bytes, no control characters.
bool LanIsValidText(const std::string& utf8, size_t maxBytes);
// The text cut to maxBytes of UTF-8 (on a character boundary) with control characters dropped.
std::string LanCleanText(const GUIString& text, size_t maxBytes);
// The same for names, at most kLanMaxName bytes.
bool LanIsValidName(const std::string& utf8);
std::string LanCleanName(const GUIString& name);

enum StagingRoute : uint8_t
{
    StagingRoute_Game = 0,
    StagingRoute_Captain = 1,
    StagingRoute_Client = 2,
};

constexpr size_t kStagingHeader = 7;
constexpr size_t kStagingMaxBody = 16384;

struct StagingFrame
{
    StagingRoute mRoute = StagingRoute_Game;
    uint16_t mTarget = 0;
    uint16_t mSender = 0;
    std::vector<uint8_t> mBody;
};

// Empty when the body is empty or longer than kStagingMaxBody.
std::vector<uint8_t> StagingWriteFrame(const StagingFrame& frame);

// Splits one connection's byte stream into frames.
class StagingFrameReader
{
public:
    enum Result
    {
        NeedMore,
        Got,
        Bad,
    };
    void Feed(const uint8_t* bytes, size_t size);
    // Got fills the frame; Bad says why, and the connection should close (the reader stays bad).
    Result Next(StagingFrame& out, std::string& error);
    size_t Buffered() const { return mBuffer.size() - mAt; }

private:
    std::vector<uint8_t> mBuffer;
    size_t mAt = 0;
    bool mBad = false;
};

// Little-endian helpers for the message bodies.
class WireWriter
{
public:
    explicit WireWriter(std::vector<uint8_t>& out) : mOut(out) {}
    void U8(uint8_t v) { mOut.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    // A name: u8 length and the bytes (cut to kLanMaxName).
    void Name(const std::string& utf8);
    // u16 length and the bytes.
    void Bytes(const std::vector<uint8_t>& bytes);

private:
    std::vector<uint8_t>& mOut;
};

class WireReader
{
public:
    WireReader(const uint8_t* bytes, size_t size) : mBytes(bytes), mSize(size) {}
    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    // False for a missing, empty, over-long or invalid name.
    bool Name(std::string& utf8);
    bool Bytes(std::vector<uint8_t>& bytes, size_t limit);
    size_t Left() const { return mSize - mAt; }
    const uint8_t* Here() const { return mBytes + mAt; }

private:
    const uint8_t* mBytes;
    size_t mSize;
    size_t mAt = 0;
};

} // namespace QORAPI
