// The directory's searches and service fetches. A search matches the entities below its path
// (at any depth) whose name and display name equal the ones given, an empty one matching any; a
// service search without the multiple flag (0x1) and a fetch answer with the first match alone
// in a single-entity reply (05 02 00 02 00, the status, the flags, the service's fields).
#include "DirectoryService.h"
#include "DirectoryWire.h"

namespace VHLobby {

using namespace DirectoryWire;

namespace {

constexpr int16_t kDirNotFound = -1200;
constexpr int16_t kServiceNotFound = -1201;
constexpr int16_t kInvalidGetFlags = -1210;
// The value pairs have no place in a single-entity reply, nor directories.
constexpr uint32_t kSingleMask = ~0x0000C005u;

void StatusOnly(uint16_t messageType, int16_t status, std::vector<Bytes>& replies)
{
    Bytes reply{5, 2, 0, static_cast<uint8_t>(messageType), 0};
    Put(reply, static_cast<uint16_t>(status), 2);
    replies.push_back(reply);
}

bool Below(const std::string& parent, const std::string& path)
{
    return parent == path || path == "/" || parent.compare(0, path.size() + 1, path + "/") == 0;
}

} // namespace

void DirectoryService::ReplyOne(uint32_t flags, const Node& node, std::vector<Bytes>& replies) const
{
    const uint32_t sent = flags & kSingleMask;
    Bytes record;
    if (!Encode(node, sent | 0x2, record)) {
        StatusOnly(2, kServiceNotFound, replies);
        return;
    }
    Bytes reply{5, 2, 0, 2, 0};
    Put(reply, 0, 2);
    Put(reply, sent | 0x2, 4);
    reply.insert(reply.end(), record.begin(), record.end());
    replies.push_back(reply);
}

bool DirectoryService::Query(int32_t type, const Bytes& body, std::vector<Bytes>& replies)
{
    if (type != 105 && type != 107 && type != 109)
        return false;
    const Bytes rest(body.begin() + 5, body.end());
    Reader reader(rest);
    const uint32_t flags = reader.Number(4);
    uint8_t findFlags = 0;
    if (type != 105) {
        reader.Byte();
        findFlags = reader.Byte();
        reader.Number(2);
    }
    const std::string path = reader.Wide();
    const std::string name = reader.Wide();
    if (type != 107)
        reader.Buffer(1);
    std::string display;
    if (type != 105) {
        display = reader.Wide();
        const uint32_t objects = reader.Number(2);
        for (uint32_t i = 0; i < objects && reader.Ok(); ++i) {
            reader.Narrow(1);
            reader.Buffer(2);
        }
    }
    reader.SkipTypes();
    const bool single = type == 105 || (type == 109 && (findFlags & 0x1) == 0);
    if (!reader.Ok()) {
        StatusOnly(single ? 2 : 3, kInvalidGetFlags, replies);
        return true;
    }
    if (!HasDirectory(path)) {
        StatusOnly(single ? 2 : 3, kDirNotFound, replies);
        return true;
    }
    std::vector<const Node*> found;
    for (const Node& node : mNodes) {
        if (node.mDirectory != (type == 107) || !Below(node.mParent, path))
            continue;
        // A fetch names the service's own directory.
        if (type == 105 && node.mParent != path)
            continue;
        const std::string& shown = node.mDisplayName.empty() ? node.mName : node.mDisplayName;
        if ((!name.empty() && node.mName != name) || (!display.empty() && shown != display))
            continue;
        found.push_back(&node);
    }
    if (single) {
        if (found.empty())
            StatusOnly(2, kServiceNotFound, replies);
        else
            ReplyOne(flags, *found.front(), replies);
        return true;
    }
    Reply(flags, found, replies);
    return true;
}

} // namespace VHLobby
