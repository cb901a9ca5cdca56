// The directory's editing messages. Each is answered by one status message (05 02 00 01 00, then
// a signed 16-bit status); an added or changed service whose entity flags carry 0x10 also gets
// the address it was given: a port-only address is completed with 127.0.0.1.
#include <algorithm>

#include "DirectoryService.h"
#include "DirectoryWire.h"

namespace VHLobby {

using namespace DirectoryWire;

namespace {

constexpr int16_t kDirNotFound = -1200;
constexpr int16_t kServiceNotFound = -1201;
constexpr int16_t kDirExists = -1202;
constexpr int16_t kServiceExists = -1203;
constexpr int16_t kBadDataOffset = -1208;
constexpr int16_t kInvalidPath = -1209;
constexpr int16_t kInvalidKey = -1211;
constexpr int16_t kDataObjectNotFound = -1217;
constexpr uint8_t kReturnAddress = 0x10;

// A slash is added only when the parent does not already end in one, so "/" and "a" give "/a", and
// "/a" and "b" give "/a/b". Find compares the results exactly, so "/a/" does not match the
// directory "a" in the root.
std::string JoinPath(const std::string& parent, const std::string& name)
{
    return parent.empty() || parent.back() == '/' ? parent + name : parent + "/" + name;
}

// A port alone (two bytes) becomes the six-byte form on this machine.
Bytes CompleteAddress(const Bytes& address)
{
    // Only a length of two is completed: 1F 90 becomes 1F 90 7F 00 00 01. Other lengths, the empty
    // address included, pass unchanged, so a completed address can be passed in again and still
    // compares equal to the stored one.
    if (address.size() != 2)
        return address;
    return Bytes{address[0], address[1], 127, 0, 0, 1};
}

std::vector<std::pair<std::string, Bytes>> ReadObjects(Reader& reader)
{
    std::vector<std::pair<std::string, Bytes>> objects;
    const uint32_t count = reader.Number(2);
    // The loop stops at the first failed read, which can leave a half-read object in the list, so
    // callers check Ok() before they use it.
    for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
        std::string type = reader.Narrow(1);
        objects.emplace_back(type, reader.Buffer(2));
    }
    return objects;
}

} // namespace

// A service is found by its directory and name, a directory by its full path alone, with the name
// ignored. The pointer leads into mNodes, so it holds only until a node is added or removed.
DirectoryService::Node* DirectoryService::Find(const std::string& path, bool service,
                                               const std::string& name)
{
    for (Node& node : mNodes) {
        if (service && !node.mDirectory && node.mParent == path && node.mName == name)
            return &node;
        if (!service && node.mDirectory && JoinPath(node.mParent, node.mName) == path)
            return &node;
    }
    return nullptr;
}

bool DirectoryService::Edit(int32_t type, const Bytes& body, std::vector<Bytes>& replies)
{
    // Odd types edit a service, and the even type before each does the same to a directory. A
    // false return lets OnMessage go on to Query, while a known type gets its reply here even when
    // the edit fails.
    const bool known = (type >= 204 && type <= 209) || (type >= 214 && type <= 217) ||
                       (type >= 300 && type <= 305);
    if (!known)
        return false;
    Bytes extra;
    const int16_t status = EditEntity(type, body, extra);
    Bytes reply{5, 2, 0, 1, 0};
    Put(reply, static_cast<uint16_t>(status), 2);
    if (status >= 0)
        reply.insert(reply.end(), extra.begin(), extra.end());
    replies.push_back(reply);
    return true;
}

int16_t DirectoryService::EditEntity(int32_t type, const Bytes& body, Bytes& extra)
{
    const bool service = (type % 2) == 1;
    const int32_t kind = service ? type - 1 : type;
    // The caller must have checked that the five header bytes are there, as OnMessage does; with a
    // shorter body the range would start past its end.
    const Bytes rest(body.begin() + 5, body.end());
    Reader reader(rest);
    uint8_t flags = 0;
    bool option = false;
    uint8_t setMode = 0;
    // These kinds carry one byte ahead of the path. It must be consumed, or the path would be read
    // one byte too early.
    if (kind == 214 || kind == 216)
        flags = reader.Byte();
    else if (kind == 206)
        option = reader.Byte() != 0;
    else if (kind == 300)
        setMode = reader.Byte();
    (void)option;
    (void)setMode;
    std::string path = reader.Wide();
    std::string name;
    Bytes address;
    // Creating a directory needs its name apart from the parent path, while the other directory
    // edits name their target by its full path.
    if (service || kind == 214)
        name = reader.Wide();
    if (service)
        address = reader.Buffer(1);
    if (!reader.Ok())
        return kInvalidKey;
    if (path.empty() || path[0] != '/')
        return kInvalidPath;

    if (kind == 214) {
        std::string display = reader.Wide();
        const uint32_t lifespan = reader.Number(4);
        auto objects = ReadObjects(reader);
        reader.Number(2);
        if (!reader.Ok() || name.empty())
            return kInvalidKey;
        if (!HasDirectory(path))
            return kDirNotFound;
        // Find looks at one kind only, so a directory and a service may share a name in the same
        // place.
        if (Find(service ? path : JoinPath(path, name), service, name) != nullptr)
            return service ? kServiceExists : kDirExists;
        Node node;
        node.mDirectory = !service;
        node.mParent = path;
        node.mName = name;
        // mListener stays empty, which marks the node as added by a client: Encode then sends
        // mAddress instead of asking the server for a port.
        node.mAddress = CompleteAddress(address);
        node.mDisplayName = display;
        node.mLifespan = lifespan;
        node.mData = objects;
        if (service && (flags & kReturnAddress) != 0) {
            extra.push_back(static_cast<uint8_t>(node.mAddress.size()));
            extra.insert(extra.end(), node.mAddress.begin(), node.mAddress.end());
        }
        mNodes.push_back(node);
        return 0;
    }

    Node* node = Find(path, service, name);
    // An address in the request narrows the match. It is completed first, so a bare port equals
    // the six-byte form stored for it. An entry tied to a listener matches only a request with an
    // empty address.
    if (node == nullptr || (service && !address.empty() && !node->mListener.empty()) ||
        (service && !address.empty() && node->mAddress != CompleteAddress(address)))
        return service ? kServiceNotFound : kDirNotFound;

    switch (kind) {
    case 204: node->mLifespan = reader.Number(4); return reader.Ok() ? 0 : kInvalidKey;
    case 206: {
        const std::string newName = reader.Wide();
        if (!reader.Ok() || newName.empty())
            return kInvalidKey;
        if (service) {
            // Renaming to the current name ends here too, since Find meets the node itself; the
            // directory check below behaves the same way.
            if (Find(path, true, newName) != nullptr)
                return kServiceExists;
            node->mName = newName;
            return 0;
        }
        const std::string renamed = JoinPath(node->mParent, newName);
        if (Find(renamed, false, "") != nullptr)
            return kDirExists;
        // The entries below follow their directory.
        for (Node& other : mNodes) {
            // When "/a/b" is renamed to "c", the parent "/a/b" becomes "/a/c", and "/a/b/x"
            // becomes "/a/c" plus "/x". The slash at the end of the compared prefix keeps a
            // neighbour such as "/a/bc" out.
            if (other.mParent == path)
                other.mParent = renamed;
            else if (other.mParent.compare(0, path.size() + 1, path + "/") == 0)
                other.mParent = renamed + other.mParent.substr(path.size());
        }
        node->mName = newName;
        return 0;
    }
    case 208: {
        if (service) {
            // The index is the pointer's distance from the start of the vector, which is right
            // because nothing was added or removed since Find.
            mNodes.erase(mNodes.begin() + (node - mNodes.data()));
            return 0;
        }
        std::vector<Node> kept;
        // Everything below the directory goes with it, at any depth. The nodes to keep are copied
        // into a second vector, so mNodes stays in place and comparing addresses with node works
        // until the swap.
        for (const Node& other : mNodes) {
            const bool below =
                other.mParent == path || other.mParent.compare(0, path.size() + 1, path + "/") == 0;
            if (&other != node && !below)
                kept.push_back(other);
        }
        mNodes.swap(kept);
        return 0;
    }
    case 216: {
        std::string newName = reader.Wide();
        Bytes newAddress;
        if (service)
            newAddress = reader.Buffer(1);
        std::string display = reader.Wide();
        const uint32_t lifespan = reader.Number(4);
        auto objects = ReadObjects(reader);
        reader.Number(2);
        if (!reader.Ok())
            return kInvalidKey;
        // An empty name or address keeps the old value, but the display name, lifespan and data
        // objects are replaced in any case, so a client has to send them again to keep them.
        if (!newName.empty())
            node->mName = newName;
        if (!newAddress.empty())
            node->mAddress = CompleteAddress(newAddress);
        node->mDisplayName = display;
        node->mLifespan = lifespan;
        node->mData = objects;
        if (service && (flags & kReturnAddress) != 0) {
            extra.push_back(static_cast<uint8_t>(node->mAddress.size()));
            extra.insert(extra.end(), node->mAddress.begin(), node->mAddress.end());
        }
        return 0;
    }
    case 300: {
        auto objects = ReadObjects(reader);
        if (!reader.Ok())
            return kInvalidKey;
        // The old objects are replaced as a whole, and only after Ok(), so a truncated message
        // leaves them as they were.
        node->mData = objects;
        return 0;
    }
    case 302: {
        const uint32_t count = reader.Number(2);
        for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
            const std::string dataType = reader.Narrow(1);
            bool found = false;
            for (size_t j = 0; j < node->mData.size(); ++j) {
                if (node->mData[j].first == dataType) {
                    // Only the first object of the type goes. Types erased before a missing one is
                    // met stay erased, and the reply is then kDataObjectNotFound.
                    node->mData.erase(node->mData.begin() + static_cast<std::ptrdiff_t>(j));
                    found = true;
                    break;
                }
            }
            if (!found)
                return kDataObjectNotFound;
        }
        return reader.Ok() ? 0 : kInvalidKey;
    }
    case 304: {
        const uint32_t count = reader.Number(2);
        for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
            const uint32_t offset = reader.Number(2);
            reader.Byte();
            const std::string dataType = reader.Narrow(1);
            const Bytes data = reader.Buffer(2);
            if (!reader.Ok())
                break;
            std::pair<std::string, Bytes>* object = nullptr;
            for (auto& candidate : node->mData)
                if (candidate.first == dataType)
                    object = &candidate;
            if (object == nullptr)
                return kDataObjectNotFound;
            // The bytes replace those from the offset, growing the data when they run past it.
            if (offset > object->second.size())
                return kBadDataOffset;
            // With 4 stored bytes, 3 new ones at offset 2 give 5 bytes, and offset 4 appends;
            // offset 5 was refused above, so no gap can arise. The resize must come before the
            // copy, which writes only into existing elements.
            if (offset + data.size() > object->second.size())
                object->second.resize(offset + data.size());
            std::copy(data.begin(), data.end(), object->second.begin() + offset);
        }
        return reader.Ok() ? 0 : kInvalidKey;
    }
    // No type that Edit lets through gets here: 214 has returned above, and the other kinds have
    // their own case.
    default: return kInvalidKey;
    }
}

} // namespace VHLobby
