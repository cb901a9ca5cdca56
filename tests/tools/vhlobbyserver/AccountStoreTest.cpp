/*
 * Checks that accounts survive a save and a reload through the state folder, and that an accounts
 * file of the wrong form is turned down whole. Each test works in a temporary folder of its own,
 * removed afterwards. Read and Write go past the store to the raw file, so the tests can compare
 * the bytes on disk with what a store makes of them. A second store opened on the same folder
 * shows what Save really wrote.
 */
#include "AccountStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace VHLobby;

namespace {

class AccountStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/vhaccountsXXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(mFolder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Write(const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before a store opens it.
        std::ofstream(mFolder + "/accounts", std::ios::binary | std::ios::trunc) << text;
    }
    std::string mFolder;
};

} // namespace

TEST_F(AccountStoreTest, AccountsRoundTripThroughTheFileWithTheirPasswordsHashed)
{
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.Open(mFolder, error)) << error;
    store.AddConfigured("alice", "wonderland", "Varnhold", 1);
    ASSERT_NE(nullptr, store.Create("carol", "pässword", "c@example.org", "Varnhold", {1, 0, 3}));
    EXPECT_EQ(nullptr, store.Create("carol", "other", "", "Varnhold", {}));
    ASSERT_TRUE(store.Save(error)) << error;
    // The temporary file is gone and the file is the owner's only.
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/accounts.tmp"));
    struct stat info = {};
    ASSERT_EQ(0, ::stat((mFolder + "/accounts").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_EQ(std::string::npos, Read("accounts").find("wonderland"));

    AccountStore again;
    ASSERT_TRUE(again.Open(mFolder, error)) << error;
    // The configuration's account stays as the store holds it.
    again.AddConfigured("alice", "changed", "Varnhold", 1);
    const AccountStore::Account* const alice = again.Find("alice");
    // This pointer is read again after dave is created, so Create has to leave the existing
    // accounts where they are.
    const AccountStore::Account* const carol = again.Find("carol");
    ASSERT_NE(nullptr, alice);
    ASSERT_NE(nullptr, carol);
    EXPECT_TRUE(again.CheckPassword(*alice, "wonderland"));
    EXPECT_FALSE(again.CheckPassword(*alice, "changed"));
    EXPECT_TRUE(again.CheckPassword(*carol, "pässword"));
    EXPECT_EQ("c@example.org", carol->mEmail);
    EXPECT_EQ((Bytes{1, 0, 3}), carol->mProfile);
    EXPECT_EQ(AccountStore::kFirstUserId, alice->mUserId);
    EXPECT_EQ(AccountStore::kFirstUserId + 1, carol->mUserId);
    // Ids go on after the highest one read.
    EXPECT_EQ(AccountStore::kFirstUserId + 2, again.Create("dave", "x", "", "", {})->mUserId);
    // The same password under another account has another salt and hash.
    AccountStore::Account copy = *carol;
    again.SetPassword(copy, "pässword");
    EXPECT_NE(copy.mSalt, carol->mSalt);
    EXPECT_NE(copy.mHash, carol->mHash);
}

TEST_F(AccountStoreTest, AFileNotOfItsFormIsRefusedWithItsLineAndKept)
{
    AccountStore good;
    std::string error;
    ASSERT_TRUE(good.Open(mFolder, error));
    good.AddConfigured("alice", "wonderland", "Varnhold", 1);
    ASSERT_TRUE(good.Save(error));
    const std::string saved = Read("accounts");
    // Keeps its newline, so line + line below makes two whole account lines.
    const std::string line = saved.substr(saved.find('\n') + 1);
    // The line's words after the name.
    const std::string fields = line.substr(line.find(' ', line.find(' ') + 1) + 1);
    struct Case
    {
        const char* name;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"another header", "accounts 2\n" + line, "line 1: not an accounts file"},
        {"empty", "", "line 0: empty"},
        {"a short line", "vhlobbyserver-accounts 1\naccount 616c696365\n", "line 2: not an"},
        {"a word too many",
         "vhlobbyserver-accounts 1\n" + line.substr(0, line.size() - 1) + " extra\n",
         "line 2: not an"},
        {"odd hexadecimal", "vhlobbyserver-accounts 1\naccount 616c69636 " + fields,
         "line 2: a field"},
        {"a second account of the name", "vhlobbyserver-accounts 1\n" + line + line,
         "line 3: a second account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        AccountStore store;
        std::string reason;
        EXPECT_FALSE(store.Open(mFolder, reason));
        EXPECT_NE(std::string::npos, reason.find(mFolder + "/accounts: " + c.reason)) << reason;
        EXPECT_EQ(c.text, Read("accounts"));
        // Holds for the doubled account too: its first line is good, yet nothing of a refused file
        // stays loaded.
        EXPECT_TRUE(store.Accounts().empty());
    }
    // A state folder that is a file.
    AccountStore store;
    std::string reason;
    // The path is the accounts file the last case wrote, so it exists but can't serve as a folder.
    EXPECT_FALSE(store.Open(mFolder + "/accounts", reason));
    EXPECT_NE(std::string::npos, reason.find("is not a folder")) << reason;
}
