/*
 * Exercises an authentication context without a server: its session cache, its list of login
 * secrets and the file behind it, the community block it writes for a login, its verifier key and
 * its password. Time comes from a driven clock, so ages and expiries are tested to the second
 * without waiting. Each test gets a temporary folder and a configuration file named by an
 * environment variable. The clock function, the verifier key and the loaded configuration belong
 * to the process, so the fixture resets them before and after a test.
 */
#include "AuthContext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatConfigStore.h"
#include "RegKey.h"
#include "QORAPICore.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCrypt/QORCryptTestSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// Read through DrivenNow by the library, so adding to it ages sessions and secrets at once. SetUp
// puts it back because tests move it.
int64_t gNow = 1800000000;
int64_t DrivenNow()
{
    return gNow;
}

// Eight equal bytes, the size of one login secret, so a single byte is enough to tell which secret
// is at hand.
std::vector<uint8_t> Secret(uint8_t n)
{
    return std::vector<uint8_t>(8, n);
}

std::vector<uint8_t> Bytes(const WriteBuffer& out)
{
    return std::vector<uint8_t>(out.data(), out.data() + out.length());
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Every test has a clock it drives, a folder of its own for the secret file and a configuration
// file of its own.
class AuthContextTest : public testing::Test
{
protected:
    // The configuration is unloaded and the verifier key reset after the environment variable
    // changes, so that values loaded from an earlier file can't reach this test.
    void SetUp() override
    {
        gNow = 1800000000;
        AuthBase::SetTimeFunction(&DrivenNow);
        ::setenv("VH_CONFIG", mFolder.Native("config.ini").c_str(), 1);
        PlatConfigInternal::Unload();
        AuthContext::ResetVerifierKey();
        mContext = new AuthContext;
        mContext->SetLoginSecretFile(mFolder.Game("_qorlogin.ks"));
    }
    // The context goes first, while the driven clock and the configuration it was made under are
    // still in place.
    void TearDown() override
    {
        mContext = nullptr;
        AuthBase::SetTimeFunction(nullptr);
        AuthContext::ResetVerifierKey();
        PlatConfigInternal::Unload();
        ::unsetenv("VH_CONFIG");
    }
    TestFolder mFolder;
    SmartPtr<AuthContext> mContext;
};

// A session with nothing set but its last use, which is what the cache judges it by.
SmartPtr<AuthSession> SessionUsedAt(int64_t seconds)
{
    SmartPtr<AuthSession> session(new AuthSession);
    session->SetLastUse(seconds);
    return session;
}

} // namespace

TEST_F(AuthContextTest, SessionsAreReusedWithinTheirAgeAndTheCacheBelongsToThePeerData)
{
    const IPAddr server(0x7F000001L, 1);
    // A null session leaves no entry behind, not even an empty one for the address.
    mContext->PutSession(server, nullptr);
    EXPECT_EQ(mContext->GetSessionEntryCount(), 0u);
    EXPECT_FALSE(mContext->GetSession(server));

    // Oldest first: one used 300 s ago is dropped, the next (299 s) is reused.
    const SmartPtr<AuthSession> old = SessionUsedAt(gNow - 300);
    const SmartPtr<AuthSession> young = SessionUsedAt(gNow - 299);
    mContext->PutSession(server, old.get());
    mContext->PutSession(server, young.get());
    // Both sessions wait under one address. The lookup passes over the one aged 300 s and hands
    // out the one aged 299 s, so the limit itself already counts as too old.
    EXPECT_EQ(mContext->GetSession(server), young);
    // Handing out a session takes it from the cache, so two callers can't share one; the second
    // lookup finds nothing.
    EXPECT_FALSE(mContext->GetSession(server));

    mContext->PutSession(server, SessionUsedAt(gNow).get());
    // Cached sessions were agreed under the old peer data, so setting new data empties the cache
    // even though this session is fresh.
    mContext->SetPeerData(new AuthPeerData);
    EXPECT_EQ(mContext->GetSessionEntryCount(), 0u);

    // An entry unused for 301 s goes in a later sweep.
    mContext->PutSession(server, SessionUsedAt(gNow).get());
    gNow += 301;
    // These stores go to other ports and so to other entries. They give the cache occasion to
    // sweep the first address, whose session is now 301 s old.
    mContext->PutSession(IPAddr(0x7F000001L, 2), SessionUsedAt(gNow).get());
    mContext->PutSession(IPAddr(0x7F000001L, 3), SessionUsedAt(gNow).get());
    EXPECT_FALSE(mContext->GetSession(server));
}

TEST_F(AuthContextTest, SecretsAreAddedNewestFirstCommittedRemovedAndCapped)
{
    // One more than the list holds: the secret of zeros, added first and so the oldest, falls off
    // the end, leaving 255 at the front and 1 at the back.
    for (int i = 0; i < 256; ++i)
        mContext->AddSecret(Secret(static_cast<uint8_t>(i)).data());
    std::list<AuthContext::SecretData> secrets = mContext->GetSecrets();
    ASSERT_EQ(secrets.size(), 255u);
    EXPECT_EQ(secrets.front().mSecret->data()[0], 255);
    EXPECT_EQ(secrets.back().mSecret->data()[0], 1);
    // The count byte equals the entries written.
    const std::vector<uint8_t> file = FileBytes(mFolder.Native("_qorlogin.ks"));
    // An entry takes 12 bytes, four for its time and eight for the secret, so the file is 1 + 255
    // * 12 = 3061 bytes. The cap of 255 is also the largest count that its leading byte can hold.
    ASSERT_EQ(file.size(), 1u + 255u * 12u);
    EXPECT_EQ(file[0], 255);

    // Committing gives the new secrets a time: the login's time plus the certificate's 3600 s and
    // a margin of 120 s.
    mContext->CommitSecrets(static_cast<long>(gNow), 3600);
    for (const AuthContext::SecretData& secret : mContext->GetSecrets())
        EXPECT_EQ(secret.mTime, gNow + 3600 + 120);
    // A committed secret is never removed by its bytes; a new one is.
    mContext->RemoveSecret(Secret(255).data());
    EXPECT_EQ(mContext->GetSecrets().size(), 255u);
    // A committed secret with the same bytes is already in the list, so the removal has to pick
    // the entry by its uncommitted state as well as by its bytes.
    mContext->AddSecret(Secret(7).data());
    mContext->RemoveSecret(Secret(7).data());
    EXPECT_EQ(mContext->GetSecrets().front().mSecret->data()[0], 255);
    // A later login drops the secrets whose time has come.
    mContext->CommitSecrets(static_cast<long>(gNow + 3720), 3600);
    // The secrets were due at gNow + 3720, exactly the time given here, so a secret goes as soon
    // as its time is reached and not a second later.
    EXPECT_TRUE(mContext->GetSecrets().empty());
}

TEST_F(AuthContextTest, TheSecretFileIsOwnerOnlyReplacedWholeAndReadAsFarAsItsEntriesAreWhole)
{
    const std::string path = mFolder.Native("_qorlogin.ks");
    // An older file that others may read is put in place first, to show that its content and its
    // wider mode both disappear with the replacement.
    std::ofstream(path, std::ios::binary) << "old";
    ::chmod(path.c_str(), 0644);
    mContext->AddSecret(Secret(1).data());
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A count of 1, four zero bytes for the time of an uncommitted secret, then its eight bytes.
    EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));

    // A count of 3 with two whole entries and a cut one: two are taken.
    std::vector<uint8_t> bytes = {3};
    for (uint8_t n : {5, 6}) {
        // The time is stored low byte first, so {5, 0, 0, 0} reads back as 5.
        const std::vector<uint8_t> entry = {n, 0, 0, 0, n, n, n, n, n, n, n, n};
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    // Three bytes are too few for a third entry of 12.
    bytes.insert(bytes.end(), {9, 9, 9});
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A cut file still counts as loaded: the whole entries before the cut are kept, in file order.
    EXPECT_TRUE(mContext->LoadSecretList());
    const std::list<AuthContext::SecretData> secrets = mContext->GetSecrets();
    ASSERT_EQ(secrets.size(), 2u);
    EXPECT_EQ(secrets.front().mTime, 5);
    EXPECT_EQ(secrets.back().mSecret->data()[7], 6);
    mContext->SetLoginSecretFile(mFolder.Game("missing.ks"));
    // A file that can't be found fails the load and also empties the list, so secrets from the
    // previous file don't linger under the new name.
    EXPECT_FALSE(mContext->LoadSecretList());
    EXPECT_TRUE(mContext->GetSecrets().empty());
}

TEST_F(AuthContextTest, TheCommunityBlockListsCommunitiesThenDataSecretsAndNicknames)
{
    WriteBuffer empty;
    mContext->AppendCommunityData(empty);
    // With nothing to say the block is still written, as four zero bytes.
    EXPECT_EQ(Bytes(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Added out of order on purpose; the block lists "a" before "b".
    mContext->AddCommunity(L"b");
    mContext->AddCommunity(L"a");
    const uint8_t data[] = {0xDD};
    mContext->AddUserData(L"a", new ByteBuffer(data, 1));
    // Null data adds no entry: "z" appears nowhere in the expected bytes.
    mContext->AddUserData(L"z", nullptr);
    mContext->AddSecret(Secret(4).data());
    mContext->AddNickname(L"k");
    mContext->SetNickname(L"m", L"n");
    WriteBuffer out;
    mContext->AppendCommunityData(out);
    // An entry is a kind byte, a 16-bit size with the low byte first, and that many bytes. The
    // data of "a" has kind 8 and size 9: four bytes for the name, four zero bytes and the one byte
    // 0xDD.
    const std::vector<uint8_t> expected = {
        0, 2, 1, 0, 'a', 0,   1, 0, 'b', 0, // communities in order
        4, 0,                               // entries
        8, 9, 0, 1, 0,   'a', 0, 0, 0,   0, 0,   0xDD, 6, 9, 0, 1, 4, 4,   4,
        4, 4, 4, 4, 4,   4,   4, 0, 1,   0, 'k', 0,    4, 4, 0, 1, 0, 'm', 0,
    };
    // The nickname change of "m" follows its request: five entries in all.
    std::vector<uint8_t> withChange = expected;
    // Index 10 is the low byte of the entry count, right after the ten bytes that list the two
    // communities.
    withChange[10] = 5;
    const std::vector<uint8_t> change = {3, 8, 0, 1, 0, 'm', 0, 1, 0, 'n', 0};
    withChange.insert(withChange.end(), change.begin(), change.end());
    EXPECT_EQ(Bytes(out), withChange);
}

TEST_F(AuthContextTest, TheVerifierKeyComesOnlyFromItsSettingOrAnAllowedFile)
{
    // The library's default folder is this test's, and holds a key file.
    QORAPICoreEx core;
    // The test needs the core for its default directory, not for sockets or timers, so no threads
    // are started.
    core.SetDoSocketAndTimerThreads(false);
    core.SetDefaultFileDirectory(mFolder.Game(""));
    core.Startup();
    const QORAPI::ByteString key = QORCryptTest::PublicKeyBytes();
    std::ofstream(mFolder.Native("_qorkver.pub"), std::ios::binary)
        .write(reinterpret_cast<const char*>(key.data()), static_cast<std::streamsize>(key.size()));
    struct Case
    {
        const char* mName;
        int mSetting; // 0 none, 1 the committed key, 2 a damaged key
        bool mAllowFile;
        bool mHaveKey;
    };
    // The first 40 bytes of the real key, so the setting is present but can't be read as a key.
    const QORAPI::ByteString damaged(key.begin(), key.begin() + 40);
    for (const Case& c :
         {Case{"nothing configured", 0, false, false}, Case{"the committed key", 1, false, true},
          Case{"a damaged key", 2, false, false},
          Case{"a file that is not allowed", 0, false, false},
          Case{"an allowed file", 0, true, true},
          Case{"an allowed file before a damaged setting", 2, true, true}}) {
        SCOPED_TRACE(c.mName);
        // The loaded configuration must go along with its file, or the settings of the previous
        // case would still be found.
        PlatConfigInternal::Unload();
        std::filesystem::remove(mFolder.Native("config.ini"));
        {
            RegKey settings(0, AuthContext::kSettingsKey);
            if (c.mSetting == 1)
                settings.SetValue(AuthContext::kVerifierKeyValue, key.data(), key.size());
            if (c.mSetting == 2)
                settings.SetValue(AuthContext::kVerifierKeyValue, damaged.data(), damaged.size());
            if (c.mAllowFile)
                settings.SetValue(AuthContext::kAllowKeyFileValue, 1ul);
        }
        // A key found in the previous case is forgotten, so the next call has to look it up again
        // from this case's settings. The settings object has gone out of scope by then.
        AuthContext::ResetVerifierKey();
        EXPECT_EQ(AuthContext::HaveVerifierKey(), c.mHaveKey);
    }
    EXPECT_TRUE(AuthContext::LoadVerifierKey(mFolder.Game("_qorkver.pub")));
    EXPECT_TRUE(AuthContext::HaveVerifierKey());
    // The configuration file holds no key. The failed load also drops the key loaded just before,
    // so a caller can't go on with the old one by mistake.
    EXPECT_FALSE(AuthContext::LoadVerifierKey(mFolder.Game("config.ini")));
    EXPECT_FALSE(AuthContext::HaveVerifierKey());
    core.Shutdown();
}

TEST_F(AuthContextTest, ThePasswordIsKeptOnlyUntilReplaced)
{
    SmartPtr<AuthContext> context(new AuthContext(L"alice", L"Varnhold", L"secret"));
    EXPECT_EQ(context->GetPassword(), L"secret");
    context->SetPassword(L"other");
    EXPECT_EQ(context->GetPassword(), L"other");
    EXPECT_EQ(context->GetUserName(), L"alice");
}
