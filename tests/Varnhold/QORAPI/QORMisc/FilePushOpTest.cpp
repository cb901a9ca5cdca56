#include "FilePushOp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GetCertOp.h"
#include "QORAuth/QORAuthTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The bytes sent and the last chunk's size at each progress report.
class ProgressLog : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp> op) override
    {
        const auto* push = static_cast<FilePushOp*>(op.get());
        mReports.emplace_back(push->GetBytesSent(), push->GetLastChunkSize());
    }
    std::vector<std::pair<uint32_t, uint32_t>> mReports;
};

class FilePushOpTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    void TearDown() override { DropVerifierKeySetting(); }

    std::vector<std::string> Arguments(const std::string& fault = "") const
    {
        std::vector<std::string> out = {"--filepush", "0", "--push-root", mPushed.Native("")};
        if (!fault.empty())
            out.insert(out.end(), {"--push-fault", fault});
        return out;
    }
    SmartPtr<AuthContext> LoggedIn(const TestLobby& lobby)
    {
        SmartPtr<AuthContext> context = AliceContext(mFolder, lobby, L"wonderland");
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(RunToEnd(mThreadless.mCore, *login, RunMode_Blocking), QS_Success);
        return context;
    }
    SmartPtr<FilePushOp> Push(const TestLobby& lobby, AuthContext* context,
                              const std::string& local, const std::string& remote)
    {
        SmartPtr<FilePushOp> op(new FilePushOp(lobby.Address("filepush")));
        op->SetAuthContext(context);
        op->SetAuthType(AuthType_Encrypt);
        op->SetLengthFieldSize(4);
        op->mLocalPath = local;
        op->mRemoteName = remote;
        return op;
    }
    std::string Local(const std::string& name, size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 31 + i / 65535) & 0xFF);
        std::ofstream(mLocal.Native(name), std::ios::binary) << bytes;
        return bytes;
    }

    TestFolder mFolder;
    TestFolder mLocal;
    TestFolder mPushed;
    ThreadlessCore mThreadless;
};

TEST_F(FilePushOpTest, AFileArrivesWholeInChunksAndTheEndMarker)
{
    TestLobby lobby(CommittedConfig(), Arguments());
    const SmartPtr<AuthContext> alice = LoggedIn(lobby);
    struct Case
    {
        size_t mSize;
        std::vector<std::pair<uint32_t, uint32_t>> mReports;
    };
    const std::vector<Case> cases = {
        {65536, {{0, 0}, {65535, 65535}, {65536, 1}, {65536, 0}}},
        {65535, {{0, 0}, {65535, 65535}, {65535, 0}}},
        {0, {{0, 0}, {0, 0}}},
    };
    for (const AsyncRunMode mode : kBothModes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " " + std::to_string(c.mSize));
            const std::string name = "f" + std::to_string(c.mSize) + ModeName(mode);
            const std::string bytes = Local(name, c.mSize);
            SmartPtr<FilePushOp> op = Push(lobby, alice.get(), mLocal.Native(name), name);
            SmartPtr<ProgressLog> progress(new ProgressLog);
            op->mProgress = progress.get();
            ASSERT_EQ(RunToEnd(mThreadless.mCore, *op, mode), QS_Success);
            EXPECT_EQ(op->GetBytesSent(), c.mSize);
            EXPECT_EQ(progress->mReports, c.mReports);
            EXPECT_EQ(ReadFile(mPushed.Native(name)), bytes);
            op->mProgress = nullptr;
        }
    }
}

TEST_F(FilePushOpTest, RefusalsTimeOutsAndBadNamesEndThePushWithTheirStatus)
{
    struct Case
    {
        const char* mFault;
        const char* mRemote;
        QORStatus mStatus;
    };
    for (const Case& c : {
             Case{"refuse", "a.bin", static_cast<QORStatus>(-2800)},
             Case{"silent", "a.bin", QS_TimedOut},
             Case{"", "../a.bin", static_cast<QORStatus>(-2801)},
             Case{"", "sub/a.bin", static_cast<QORStatus>(-2801)},
             Case{"", "..", static_cast<QORStatus>(-2801)},
             Case{"", "", static_cast<QORStatus>(-2801)},
         }) {
        for (const AsyncRunMode mode : kBothModes) {
            SCOPED_TRACE(std::string(c.mFault) + " '" + c.mRemote + "' " + ModeName(mode));
            TestLobby lobby(CommittedConfig(), Arguments(c.mFault));
            const SmartPtr<AuthContext> alice = LoggedIn(lobby);
            Local("a.bin", 1000);
            SmartPtr<FilePushOp> op = Push(lobby, alice.get(), mLocal.Native("a.bin"), c.mRemote);
            // Every receive, the acknowledgement too, waits at most the receive budget.
            op->SetMaxTimes(5000, 5000, 300);
            EXPECT_EQ(RunToEnd(mThreadless.mCore, *op, mode), c.mStatus);
            EXPECT_TRUE(ReadFile(mPushed.Native("a.bin")).empty());
        }
    }
    // No local file: nothing is connected.
    TestLobby lobby(CommittedConfig(), Arguments());
    SmartPtr<FilePushOp> missing = Push(lobby, nullptr, mLocal.Native("none"), "none");
    EXPECT_EQ(RunToEnd(mThreadless.mCore, *missing, RunMode_Blocking), QS_FailedToOpenFile);
}

} // namespace
