/*
 * Keeps a tree of directories and services as one flat list of nodes and answers clients' queries
 * about it. Each node stores its parent's path, so a full path comes from joining that to the
 * name, and the root "/" exists without a node. OnMessage hands editing and search messages to
 * Edit and Query and turns the other types it knows into pairs of flags and path. For each pair
 * Answer picks the nodes; Reply then has Encode write those the flags allow and splits the records
 * into messages.
 */
#include "DirectoryService.h"

#include "DirectoryWire.h"

namespace VHLobby {

using namespace DirectoryWire;

namespace {

constexpr uint16_t kGetDir = 103;
constexpr uint16_t kGetMultiDir = 113;
constexpr uint16_t kGetAliasDir = 114;
constexpr int16_t kDirNotFound = -1200;
constexpr int16_t kInvalidGetFlags = -1210;

Bytes Header()
{
    return Bytes{5, 2, 0, 3, 0};
}

std::string Join(const std::string& parent, const std::string& name)
{
    return parent.empty() || parent.back() == '/' ? parent + name : parent + "/" + name;
}

} // namespace

void DirectoryService::AddDirectory(const std::string& path)
{
    if (path.empty() || path == "/" || HasDirectory(path))
        return;
    const size_t slash = path.rfind('/');
    Node node;
    node.mDirectory = true;
    // "/a/b" gives the parent "/a" and the name "b"; "/a" has its slash at 0 and gets the parent
    // "/".
    node.mParent = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    node.mName = slash == std::string::npos ? path : path.substr(slash + 1);
    // Missing parents are added first, so they stand before their children in mNodes. The
    // recursion ends at "/" or at a directory that already exists.
    AddDirectory(node.mParent);
    mNodes.push_back(node);
}

void DirectoryService::AddEntry(const std::string& directory, const std::string& name,
                                const std::string& listener)
{
    AddDirectory(directory);
    Node node;
    node.mParent = directory;
    node.mName = name;
    // Only the listener's name is kept. Encode asks the server for the port at each reply, so the
    // entry is listed only while the listener has one.
    node.mListener = listener;
    mNodes.push_back(node);
}

bool DirectoryService::HasDirectory(const std::string& path) const
{
    if (path == "/")
        return true;
    for (const Node& node : mNodes)
        if (node.mDirectory && Join(node.mParent, node.mName) == path)
            return true;
    return false;
}

// Goes depth first, so a directory's contents directly follow it. The pointers lead into mNodes
// and hold only until it changes.
void DirectoryService::Collect(const std::string& path, bool recursive,
                               std::vector<const Node*>& out) const
{
    for (const Node& node : mNodes) {
        if (node.mParent != path)
            continue;
        out.push_back(&node);
        if (recursive && node.mDirectory)
            Collect(Join(node.mParent, node.mName), recursive, out);
    }
}

bool DirectoryService::Encode(const Node& node, uint32_t flags, Bytes& out) const
{
    // 0x2 lets services in, 0x1 or 0x4 directories; with none of the three set, both kinds are
    // dropped. The false returns come before anything is written, so out is untouched when a node
    // is left out.
    const bool onlyServices = (flags & 0x5) == 0;
    const bool onlyDirs = (flags & 0x2) == 0;
    if ((node.mDirectory && onlyServices) || (!node.mDirectory && onlyDirs))
        return false;
    uint16_t port = 0;
    if (!node.mDirectory && node.mListener.empty()) {
        // An entry a client added.
    } else if (!node.mDirectory) {
        port = mServer != nullptr ? mServer->GetPort(node.mListener) : 0;
        if (port == 0)
            return false;
    }
    const bool typed = (flags & 0x10) != 0;
    if (typed)
        out.push_back(node.mDirectory ? 'D' : 'S');
    // The reader picks the field group by the type, or by the only kind the flags allow.
    const bool serviceFields = (typed && !node.mDirectory) || onlyServices;
    // When the flags allow both kinds without 0x10, as 0x3 does, neither group is written, because
    // nothing in the record would tell the reader which one follows.
    const bool dirFields = !serviceFields && ((typed && node.mDirectory) || onlyDirs);
    if (serviceFields) {
        if ((flags & 0x01000000) != 0)
            PutWide(out, node.mParent);
        if ((flags & 0x02000000) != 0)
            PutWide(out, node.mName);
        if ((flags & 0x04000000) != 0 && node.mListener.empty()) {
            out.push_back(static_cast<uint8_t>(node.mAddress.size()));
            out.insert(out.end(), node.mAddress.begin(), node.mAddress.end());
        } else if ((flags & 0x04000000) != 0) {
            out.insert(out.end(), {6, static_cast<uint8_t>(port >> 8),
                                   static_cast<uint8_t>(port & 0xFF), 127, 0, 0, 1});
        }
    } else if (dirFields) {
        if ((flags & 0x10000) != 0)
            PutWide(out, node.mParent);
        if ((flags & 0x20000) != 0)
            PutWide(out, node.mName);
        if ((flags & 0x40000) != 0)
            out.push_back(0);
    }
    if ((flags & 0x20) != 0)
        PutWide(out, node.mDisplayName.empty() ? node.mName : node.mDisplayName);
    // The order of the bits in these two lists is the order of the fields in the record, so it
    // must not be sorted by value.
    for (const uint32_t bit : {0x100u, 0x40u, 0x80u, 0x2000u})
        if ((flags & bit) != 0)
            Put(out, 0, 4);
    for (const uint32_t bit : {0x8000u, 0x4000u})
        if ((flags & bit) != 0)
            Put(out, 0, 8);
    if ((flags & 0x800) != 0) {
        Put(out, static_cast<uint32_t>(node.mData.size()), 2);
        // Type and bytes hang on separate flags, so 0x800 without 0x200 and 0x400 sends the count
        // alone.
        for (const auto& object : node.mData) {
            if ((flags & 0x200) != 0) {
                out.push_back(static_cast<uint8_t>(object.first.size()));
                out.insert(out.end(), object.first.begin(), object.first.end());
            }
            if ((flags & 0x400) != 0) {
                Put(out, static_cast<uint32_t>(object.second.size()), 2);
                out.insert(out.end(), object.second.begin(), object.second.end());
            }
        }
    }
    if ((flags & 0x1000) != 0)
        Put(out, 0, 2);
    return true;
}

void DirectoryService::Answer(uint32_t flags, const std::string& path,
                              std::vector<Bytes>& replies) const
{
    if (!HasDirectory(path)) {
        Bytes reply = Header();
        Put(reply, static_cast<uint16_t>(kDirNotFound), 2);
        replies.push_back(reply);
        return;
    }
    std::vector<const Node*> nodes;
    Collect(path, (flags & 0x8) != 0, nodes);
    // Directories asked for without their path or name (0x10000, 0x20000) can only be the one
    // queried: the directory itself comes, with its data objects, instead of those inside it.
    if ((flags & 0x5) != 0 && (flags & 0x30000) == 0) {
        std::vector<const Node*> self;
        // For "/" this finds no node, so only the services collected above remain.
        for (const Node& node : mNodes)
            if (node.mDirectory && Join(node.mParent, node.mName) == path)
                self.push_back(&node);
        for (const Node* node : nodes)
            if (!node->mDirectory)
                self.push_back(node);
        nodes.swap(self);
    }
    Reply(flags, nodes, replies);
}

void DirectoryService::Reply(uint32_t flags, const std::vector<const Node*>& nodes,
                             std::vector<Bytes>& replies) const
{
    // Encoding comes before splitting because Encode may leave nodes out; the counts and the
    // last-part bit then rest on the records really sent.
    std::vector<Bytes> records;
    for (const Node* node : nodes) {
        Bytes record;
        if (Encode(*node, flags, record))
            records.push_back(record);
    }
    const size_t perMessage = mSplit == 0 ? records.size() : mSplit;
    size_t next = 0;
    uint8_t sequence = 0;
    // A split of 0 puts all records in one message. Five records with a split of 2 give counts 2,
    // 2 and 1 and part bytes 00, 01 and 82. The body runs once even without records, which sends
    // count 0 and part byte 80. Part numbers keep seven bits, so 127 is followed by 0.
    do {
        const size_t count = std::min(perMessage, records.size() - next);
        const bool last = next + count >= records.size();
        Bytes reply = Header();
        Put(reply, 0, 2);
        reply.push_back(static_cast<uint8_t>((sequence & 0x7F) | (last ? 0x80 : 0)));
        Put(reply, flags, 4);
        Put(reply, static_cast<uint32_t>(count), 2);
        for (size_t i = 0; i < count; ++i)
            reply.insert(reply.end(), records[next + i].begin(), records[next + i].end());
        replies.push_back(reply);
        next += count;
        ++sequence;
        if (perMessage == 0)
            break;
    } while (next < records.size());
}

void DirectoryService::OnMessage(const Bytes& body, std::vector<Bytes>& replies)
{
    const int32_t type = MessageType(body);
    // The length test must come first: the byte tests and the skipping of five bytes, here and in
    // Edit and Query, rely on it.
    if (body.size() < 5 || body[0] != 5 || body[1] != 2 || body[2] != 0)
        return;
    const Bytes rest(body.begin() + 5, body.end());
    Reader reader(rest);
    std::vector<std::pair<uint32_t, std::string>> queries;
    if (type == kGetDir) {
        const uint32_t flags = reader.Number(4);
        reader.Number(2);
        queries.emplace_back(flags, reader.Wide());
        reader.SkipTypes();
    } else if (Edit(type, body, replies) || Query(type, body, replies)) {
        return;
    } else if (type == kGetMultiDir || type == kGetAliasDir) {
        reader.Number(2);
        // The alias names no tree of its own here.
        if (type == kGetAliasDir)
            reader.Narrow(2);
        const uint32_t count = reader.Byte();
        for (uint32_t i = 0; i < count && reader.Ok(); ++i) {
            const uint32_t flags = reader.Number(4);
            reader.Byte();
            queries.emplace_back(flags, reader.Wide());
            reader.SkipTypes();
        }
    } else {
        return;
    }
    // The queries were only gathered so far, so a message that breaks off in its last one gets a
    // single error and no partial answers.
    if (!reader.Ok()) {
        Bytes reply = Header();
        Put(reply, static_cast<uint16_t>(kInvalidGetFlags), 2);
        replies.push_back(reply);
        return;
    }
    // Each query is answered on its own, in the order asked, with part numbers starting again at
    // 0.
    for (const auto& query : queries)
        Answer(query.first, query.second, replies);
}

} // namespace VHLobby
