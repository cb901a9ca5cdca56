// The length-prefixed frame of the lobby service's stream connections, read and written on the
// server's side: a 1-, 2- or 4-byte little-endian length that counts itself, a 2-byte FF FF
// escaping to a 4-byte length, and at most 255999 for the length. The server reads it with code
// of its own, so that the client's frame reader is tested against an independent one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VHLobby {

typedef std::vector<uint8_t> Bytes;

constexpr int64_t kMaxFrameLength = 255999;

enum class FrameResult
{
    NeedMore,
    Message,
    // A length out of bounds or a field size other than 1, 2 or 4: the connection closes.
    Invalid,
};

class FrameReader
{
public:
    explicit FrameReader(int fieldSize) : mFieldSize(fieldSize) {}

    void Append(const uint8_t* data, size_t length);
    // Takes the next whole message body out of what was appended.
    FrameResult Next(Bytes& body);
    size_t Buffered() const { return mBuffer.size() - mStart; }

private:
    int mFieldSize;
    Bytes mBuffer;
    size_t mStart = 0;
};

// The frame of a body; empty when the body does not fit the field size.
Bytes Frame(const Bytes& body, int fieldSize);

// The message type of a body with the compact header (03, service, type) or the service header
// (05, u16 service, u16 type); -1 for any other body.
int32_t MessageType(const Bytes& body);

} // namespace VHLobby
