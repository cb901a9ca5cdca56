#include "FTPGetOp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QORCommon/QORTestFolder.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Content(const FTPGetOp& op)
{
    const ConstSmartPtr<ByteBuffer>& content = op.GetContent();
    return content ? std::string(reinterpret_cast<const char*>(content->data()), content->length())
                   : std::string();
}

class FTPGetOpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::mkdir(mRoot.Native("pub").c_str(), 0700);
        ::mkdir(mRoot.Native("pub/files").c_str(), 0700);
        WriteFile(mRoot.Native("pub/files/a.zip"), mBytes);
        WriteFile(mRoot.Native("top.bin"), "top");
    }
    std::vector<std::string> Arguments(const std::string& fault = "") const
    {
        std::vector<std::string> out = {"--ftp", "0", "--ftp-root", mRoot.Native("")};
        if (!fault.empty())
            out.insert(out.end(), {"--ftp-fault", fault});
        return out;
    }
    static std::string Url(const TestLobby& lobby, const std::string& credentials,
                           const std::string& path)
    {
        return "ftp://" + credentials +
               "127.0.0.1:" + std::to_string(lobby.Address("ftp").GetPort()) + "/" + path;
    }
    // The commands the server received, up to and including the one that starts with last.
    static std::vector<std::string> Commands(TestLobby& lobby, const std::string& last)
    {
        std::vector<std::string> out;
        std::string line;
        while (lobby.NextLine("vhlobbyserver ftp received ", line)) {
            out.push_back(line);
            if (line.rfind(last, 0) == 0)
                break;
        }
        return out;
    }

    TestFolder mRoot;
    TestFolder mLocal;
    ThreadlessCore mThreadless;
    const std::string mBytes = Pattern(3000);
};

TEST(FTPGetOpUnitTest, URLsGiveHostPathAndOnlyTheAuthoritysCredentials)
{
    struct Case
    {
        const char* mUrl;
        const char* mHost;
        const char* mDir;
        const char* mFile;
        const char* mUser;
        const char* mPassword;
    };
    for (const Case& c : {
             Case{"ftp://127.0.0.1:2121/pub/files/a.zip", "127.0.0.1:2121", "pub/files", "a.zip",
                  "anonymous", "anonymous"},
             Case{"ftp://bob:secret@host:21/dir/file.zip", "host:21", "dir", "file.zip", "bob",
                  "secret"},
             Case{"ftp://bob@host/a.zip", "host", "", "a.zip", "bob", "anonymous"},
             Case{"ftp://bob:p:q@host/a.zip", "host", "", "a.zip", "bob", "p:q"},
             Case{"ftp://host/mail@box/a.zip", "host", "mail@box", "a.zip", "anonymous",
                  "anonymous"},
             Case{"ftp://host//a.zip", "host", "", "a.zip", "anonymous", "anonymous"},
             Case{"host", "host", "", "", "anonymous", "anonymous"},
         }) {
        SCOPED_TRACE(c.mUrl);
        FTPGetOp op(c.mUrl, true);
        EXPECT_EQ(op.mHost, c.mHost);
        EXPECT_EQ(op.mRemoteDir, c.mDir);
        EXPECT_EQ(op.mRemoteFile, c.mFile);
        EXPECT_EQ(op.mUserName, c.mUser);
        EXPECT_EQ(op.mPassword, c.mPassword);
    }
    // A host and a literal path: that path, not a location with the credentials flag.
    FTPGetOp hostAndPath("127.0.0.1:2121", "pub/a.zip");
    EXPECT_EQ(hostAndPath.mHost, "127.0.0.1:2121");
    EXPECT_EQ(hostAndPath.mRemoteDir, "pub");
    EXPECT_EQ(hostAndPath.mRemoteFile, "a.zip");
    // Without asking for them, the credentials stay part of the host.
    FTPGetOp plain("ftp://bob:secret@host/a.zip", false);
    EXPECT_EQ(plain.mHost, "bob:secret@host");
    EXPECT_EQ(plain.mUserName, "anonymous");
}

TEST(FTPGetOpUnitTest, ReplyCodesAndPasvPortsAreCheckedBeforeUse)
{
    struct CodeCase
    {
        const char* mLine;
        int32_t mCode;
    };
    for (const CodeCase& c : {CodeCase{"220 ready", 220}, CodeCase{"220", 220},
                              CodeCase{"220-more", 220}, CodeCase{"2200 long", -1},
                              CodeCase{"22x ready", -1}, CodeCase{"", -1}, CodeCase{" 220", -1}})
        EXPECT_EQ(FTPGetOp::ReplyCode(c.mLine), c.mCode) << c.mLine;
    struct PasvCase
    {
        const char* mLine;
        bool mValid;
        unsigned short mPort;
    };
    for (const PasvCase& c : {
             PasvCase{"227 Entering Passive Mode (10,0,0,5,4,1)", true, 1025},
             PasvCase{"227 (127,0,0,1,255,255).", true, 65535},
             PasvCase{"227 Entering Passive Mode", false, 0},
             PasvCase{"227 (10,0,0,5,4)", false, 0},
             PasvCase{"227 (10,0,0,5,256,1)", false, 0},
             PasvCase{"227 (10,0,0,5,0,0)", false, 0},
             PasvCase{"227 (10,0,0,5,4,1", false, 0},
             PasvCase{"227 (10, 0,0,5,4,1)", false, 0},
             PasvCase{"227 (10,0,0,5,-4,1)", false, 0},
             PasvCase{"227 (10,0,0,5,00004,1)", false, 0},
         }) {
        unsigned short port = 0;
        EXPECT_EQ(FTPGetOp::ParsePasvPort(c.mLine, port), c.mValid) << c.mLine;
        if (c.mValid) {
            EXPECT_EQ(port, c.mPort) << c.mLine;
        }
    }
    for (int32_t code = 100; code < 600; ++code) {
        const bool accepted = code == 125 || code == 150 || (code >= 200 && code < 300) ||
                              code == 331 || code == 350 || code == 504;
        EXPECT_EQ(FTPGetOp::IsAcceptedCode(code), accepted) << code;
    }
}

TEST_F(FTPGetOpTest, ADownloadRunsTheCommandsAndGivesTheServedBytes)
{
    TestLobby lobby("", Arguments());
    for (const AsyncRunMode mode : kBothModes) {
        SCOPED_TRACE(ModeName(mode));
        SmartPtr<FTPGetOp> op(new FTPGetOp(Url(lobby, "bob:secret@", "pub/files/a.zip"), true));
        ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, mode), QS_Success);
        EXPECT_EQ(Content(*op), mBytes);
        EXPECT_EQ(op->GetLastReplyCode(), 226);
        EXPECT_EQ(Commands(lobby, "RETR"),
                  (std::vector<std::string>{"USER bob", "PASS", "CWD pub/files", "TYPE I", "PASV",
                                            "RETR a.zip"}));
        // Anonymous: no password asked, no folder to change to, ASCII type.
        SmartPtr<FTPGetOp> top(new FTPGetOp(Url(lobby, "", "top.bin"), true));
        top->mImageMode = false;
        ASSERT_EQ(RunToEnd(mThreadless.mCore, *top, mode), QS_Success);
        EXPECT_EQ(Content(*top), "top");
        EXPECT_EQ(Commands(lobby, "RETR"),
                  (std::vector<std::string>{"USER anonymous", "TYPE A", "PASV", "RETR top.bin"}));
    }
}

TEST_F(FTPGetOpTest, ALocalFileResumesWithRestOrStartsOverWhenTheServerCannot)
{
    for (const bool restServed : {true, false}) {
        SCOPED_TRACE(restServed ? "REST served" : "REST answered with 504");
        TestLobby lobby("", Arguments(restServed ? "" : "no-rest"));
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(ModeName(mode));
            const std::string local = mLocal.Native("a.zip");
            // The first 1000 bytes, or as many wrong ones when the server starts over.
            WriteFile(local, restServed ? mBytes.substr(0, 1000) : std::string(1000, 'x'));
            SmartPtr<FTPGetOp> op(new FTPGetOp(Url(lobby, "", "pub/files/a.zip"), true));
            op->mLocalPath = local;
            op->mResume = true;
            ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(op->GetRestartOffset(), restServed ? 1000 : 0);
            EXPECT_EQ(ReadFile(local), mBytes);
            const std::vector<std::string> commands = Commands(lobby, "RETR");
            ASSERT_GE(commands.size(), 2u);
            EXPECT_EQ(commands[commands.size() - 2], "REST 1000");
            EXPECT_EQ(commands.back(), "RETR a.zip");
        }
    }
    // Resuming without a local file: no REST, the whole file.
    TestLobby lobby("", Arguments());
    SmartPtr<FTPGetOp> op(new FTPGetOp(Url(lobby, "", "pub/files/a.zip"), true));
    op->mLocalPath = mLocal.Native("none.zip");
    op->mResume = true;
    ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, RunMode_Blocking), QS_Success);
    EXPECT_EQ(ReadFile(op->mLocalPath), mBytes);
    EXPECT_EQ(Commands(lobby, "RETR"), (std::vector<std::string>{"USER anonymous", "CWD pub/files",
                                                                 "TYPE I", "PASV", "RETR a.zip"}));
}

TEST_F(FTPGetOpTest, BadRepliesAndRefusalsEndTheDownloadWithTheirStatus)
{
    struct Case
    {
        const char* mFault;
        const char* mPath;
        QORStatus mStatus;
    };
    for (const Case& c : {
             Case{"final-451", "pub/files/a.zip", QS_FTP_StatusError},
             Case{"bad-pasv", "pub/files/a.zip", QS_FTP_InvalidPasvResponse},
             Case{"no-code", "pub/files/a.zip", QS_FTP_InvalidResponse},
             Case{"user-530", "pub/files/a.zip", QS_FTP_StatusError},
             Case{"", "pub/files/missing.zip", QS_FTP_StatusError},
             Case{"", "../outside/a.zip", QS_FTP_StatusError},
             Case{"", "pub/../../a.zip", QS_FTP_StatusError},
         }) {
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(std::string(c.mFault) + " " + c.mPath + " " + ModeName(mode));
            TestLobby lobby("", Arguments(c.mFault));
            SmartPtr<FTPGetOp> op(new FTPGetOp(Url(lobby, "", c.mPath), true));
            EXPECT_EQ(RunToEnd(mThreadless.mCore, *op, mode), c.mStatus);
        }
    }
    // A PASV reply naming another host: the data still comes from the control connection's.
    TestLobby lobby("", Arguments("pasv-elsewhere"));
    SmartPtr<FTPGetOp> op(new FTPGetOp(Url(lobby, "", "pub/files/a.zip"), true));
    ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, RunMode_Blocking), QS_Success);
    EXPECT_EQ(Content(*op), mBytes);
    EXPECT_EQ(op->GetDataAddress().GetHostString(false), "127.0.0.1");
    // A host whose port is not a port, and nothing listening.
    SmartPtr<FTPGetOp> badPort(new FTPGetOp("127.0.0.1:99999", "a.zip"));
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *badPort, RunMode_Blocking), QS_InvalidAddress);
    SmartPtr<FTPGetOp> closed(
        new FTPGetOp("127.0.0.1:" + std::to_string(ClosedPort().GetPort()), "a.zip"));
    EXPECT_NE(RunToEnd(mThreadless.mCore, *closed, RunMode_Blocking), QS_Success);
}

} // namespace
