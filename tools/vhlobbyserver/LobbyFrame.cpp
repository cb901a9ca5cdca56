#include "LobbyFrame.h"

namespace VHLobby {

namespace {

uint32_t ReadLittle(const uint8_t* data, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
}

void PutLittle(Bytes& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

void FrameReader::Append(const uint8_t* data, size_t length)
{
    // Consumed bytes are dropped once they are most of the buffer.
    if (mStart > 0 && mStart * 2 >= mBuffer.size()) {
        mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<ptrdiff_t>(mStart));
        mStart = 0;
    }
    mBuffer.insert(mBuffer.end(), data, data + length);
}

FrameResult FrameReader::Next(Bytes& body)
{
    if (mFieldSize != 1 && mFieldSize != 2 && mFieldSize != 4)
        return FrameResult::Invalid;
    const size_t have = Buffered();
    const uint8_t* const data = mBuffer.data() + mStart;
    if (have < static_cast<size_t>(mFieldSize))
        return FrameResult::NeedMore;
    int64_t value = ReadLittle(data, mFieldSize);
    size_t header = static_cast<size_t>(mFieldSize);
    size_t skip = 0;
    if (mFieldSize == 4)
        value = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (mFieldSize == 2 && value == 0xFFFF) {
        if (have < 6)
            return FrameResult::NeedMore;
        value = static_cast<int32_t>(ReadLittle(data + 2, 4));
        header = 4;
        skip = 2;
    }
    if (value <= static_cast<int64_t>(header) || value > kMaxFrameLength)
        return FrameResult::Invalid;
    const size_t total = skip + static_cast<size_t>(value);
    if (have < total)
        return FrameResult::NeedMore;
    body.assign(data + skip + header, data + total);
    mStart += total;
    return FrameResult::Message;
}

Bytes Frame(const Bytes& body, int fieldSize)
{
    const uint64_t n = body.size();
    Bytes out;
    if (fieldSize == 1) {
        if (n + 1 > 255)
            return Bytes();
        PutLittle(out, n + 1, 1);
    } else if (fieldSize == 2) {
        if (n + 2 < 0xFFFF) {
            PutLittle(out, n + 2, 2);
        } else {
            PutLittle(out, 0xFFFF, 2);
            PutLittle(out, n + 4, 4);
        }
    } else if (fieldSize == 4) {
        PutLittle(out, n + 4, 4);
    } else {
        return Bytes();
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

int32_t MessageType(const Bytes& body)
{
    if (body.size() >= 3 && body[0] == 3)
        return body[2];
    if (body.size() >= 5 && body[0] == 5)
        return body[3] | (body[4] << 8);
    return -1;
}

} // namespace VHLobby
