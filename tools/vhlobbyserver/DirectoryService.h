// Service 2, the directory: a tree of directories and service entries read from the server's
// configuration, answered to the single (103) and multi-directory (113) requests in the fields
// the get flags ask for. A service entry names one of this server's listeners; its network
// address is that listener's six-byte form (port big-endian, then 127.0.0.1), and an entry whose
// listener is not served is left out. Replies may be split into messages of a given number of
// entities, the sequence byte counting up with 0x80 on the last. Clients may add, change, rename,
// renew and remove entries and their data objects (DirectoryEditing.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "LobbyServer.h"

namespace VHLobby {

class DirectoryService : public LobbyService
{
public:
    const char* Name() const override { return "directory"; }
    void OnMessage(const Bytes& body, std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }
    void Attach(const LobbyServer& server) override { mServer = &server; }

    // A directory by its full path ("/A/B"); its parents are added when missing.
    void AddDirectory(const std::string& path);
    // A service entry called name in the directory, with the address of the named listener.
    void AddEntry(const std::string& directory, const std::string& name,
                  const std::string& listener);
    // At most this many entities a reply message; 0: one message.
    void SetSplit(uint32_t entities) { mSplit = entities; }

    // An editing message (204 to 217, 300 to 305): true with its status reply, false for a type
    // that is not one.
    bool Edit(int32_t type, const Bytes& body, std::vector<Bytes>& replies);

    // A search (107 directories, 109 services) or a service's fetch (105): true with its replies.
    bool Query(int32_t type, const Bytes& body, std::vector<Bytes>& replies);

    // The query's reply messages (a path that is not in the tree: one message with -1200).
    void Answer(uint32_t flags, const std::string& path, std::vector<Bytes>& replies) const;

private:
    struct Node
    {
        bool mDirectory = false;
        // The directory that holds the node.
        std::string mParent;
        std::string mName;
        std::string mListener;
        // Entries added by a client: their own address instead of a listener's.
        Bytes mAddress;
        std::string mDisplayName;
        uint32_t mLifespan = 0;
        std::vector<std::pair<std::string, Bytes>> mData;
    };

    // The directory at the path, or the service called name inside it (null when missing).
    Node* Find(const std::string& path, bool service, const std::string& name);
    int16_t EditEntity(int32_t type, const Bytes& body, Bytes& extra);

    bool HasDirectory(const std::string& path) const;
    // The entities as multiple-entity replies, split as set.
    void Reply(uint32_t flags, const std::vector<const Node*>& nodes,
               std::vector<Bytes>& replies) const;
    // One service as a single-entity reply.
    void ReplyOne(uint32_t flags, const Node& node, std::vector<Bytes>& replies) const;
    void Collect(const std::string& path, bool recursive, std::vector<const Node*>& out) const;
    // False when the node has no place in a reply of these flags.
    bool Encode(const Node& node, uint32_t flags, Bytes& out) const;

    std::vector<Node> mNodes;
    const LobbyServer* mServer = nullptr;
    uint32_t mSplit = 0;
};

} // namespace VHLobby
