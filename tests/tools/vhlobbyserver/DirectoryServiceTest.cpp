// The directory service in-process: the records its replies carry and how they are split.
#include "DirectoryService.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VHLobby;

namespace {

// Directories and services, each typed with its name.
constexpr uint32_t kTypedNames = 0x1 | 0x2 | 0x10 | 0x20000 | 0x02000000;

DirectoryService Tree()
{
    DirectoryService tree;
    tree.AddDirectory("/G/Sub");
    tree.AddEntry("/G", "One", "common");
    tree.AddEntry("/G", "Two", "common");
    return tree;
}

} // namespace

TEST(DirectoryServiceTest, RepliesSplitWithSequenceBytesAndTheLastMarked)
{
    DirectoryService tree = Tree();
    // No server attached: service entries name no served listener and are left out, so only
    // the directory entries of these flags come.
    tree.SetSplit(1);
    std::vector<Bytes> replies;
    tree.Answer(0x1 | 0x10 | 0x20000, "/G", replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][7], 0x80);
    tree.AddDirectory("/G/Third");
    tree.AddDirectory("/G/Fourth");
    replies.clear();
    tree.Answer(kTypedNames, "/G", replies);
    ASSERT_EQ(replies.size(), 3u);
    const uint8_t sequences[] = {0x00, 0x01, 0x82};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((Bytes{replies[i].begin(), replies[i].begin() + 5}), (Bytes{5, 2, 0, 3, 0}));
        EXPECT_EQ(replies[i][7], sequences[i]);
        // One entity a message: 'D', then the name "Sub", "Third" or "Fourth".
        EXPECT_EQ(replies[i][12], 1);
        EXPECT_EQ(replies[i][14], 'D');
    }
}

TEST(DirectoryServiceTest, AnUnknownPathIsDirNotFoundAndRecursionListsContentsAfterTheirDirectory)
{
    DirectoryService tree = Tree();
    std::vector<Bytes> replies;
    tree.Answer(kTypedNames, "/Nowhere", replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Bytes{5, 2, 0, 3, 0, 0x50, 0xFB}));
    replies.clear();
    tree.Answer(kTypedNames | 0x8, "/", replies);
    ASSERT_EQ(replies.size(), 1u);
    // /G, then its directory Sub: two entities.
    EXPECT_EQ(replies[0][12], 2);
}
