/*
 * Checks an incoming event report field by field, keeping nothing from it, and turns the outcome
 * into a single reply message.
 */
#include "EventService.h"

#include "DirectoryWire.h"

namespace VHLobby {

using namespace DirectoryWire;

namespace {

constexpr int16_t kInvalidDataType = -1902;

// True when the report's fields read exactly to its end.
bool ReadsWhole(const Bytes& body)
{
    // The reader holds a reference to these bytes, so they must outlive it. OnMessage has already
    // made sure there are five header bytes to skip.
    const Bytes rest(body.begin() + 5, body.end());
    Reader reader(rest);
    const uint8_t flags = reader.Byte();
    const uint32_t details = reader.Byte();
    const uint32_t attachments = reader.Byte();
    reader.Number(2);
    if ((flags & 0x02) != 0) {
        reader.Number(2);
        reader.Wide();
        reader.Buffer(2);
    }
    if ((flags & 0x04) != 0) {
        reader.Wide();
        reader.Buffer(2);
    }
    if ((flags & 0x08) != 0) {
        if (reader.Number(2) != 1)
            return false;
        reader.Number(4);
        reader.Wide();
    }
    // A read past the end yields zero and clears Ok(), so a count larger than the data ends the
    // loop early.
    for (uint32_t i = 0; i < details && reader.Ok(); ++i) {
        reader.Number(2);
        const uint8_t kind = reader.Byte();
        if (kind == 0)
            reader.Number(4);
        else if (kind == 1)
            reader.Wide();
        else
            return false;
    }
    for (uint32_t i = 0; i < attachments && reader.Ok(); ++i) {
        reader.Wide();
        reader.Byte();
        reader.Buffer(4);
    }
    return reader.Ok() && reader.AtEnd();
}

} // namespace

void EventService::OnMessage(const Bytes& body, std::vector<Bytes>& replies)
{
    if (body.size() < 5 || body[0] != 5 || body[1] != 4 || body[2] != 0 || MessageType(body) != 1)
        return;
    Bytes reply{5, 4, 0, 2, 0};
    const int16_t status = ReadsWhole(body) ? 0 : kInvalidDataType;
    // Low byte first: -1902 is 0xF892 and goes out as 92 F8.
    Put(reply, static_cast<uint16_t>(status), 2);
    replies.push_back(reply);
}

} // namespace VHLobby
