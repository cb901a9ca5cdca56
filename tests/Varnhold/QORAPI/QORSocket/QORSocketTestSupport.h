// Helpers of the socket tests: loopback pairs on ports of the system's choice, a pump loop that
// waits in the core's socket pass until a condition holds, and recording completions.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AsyncSocket.h"
#include "ByteBuffer.h"
#include "QORAPICore.h"
#include "QueueSocket.h"

namespace QORTest {

constexpr uint32_t kLongWaitMs = 10000; // only reached when a test fails

inline QORAPI::IPAddr Loopback(unsigned short port)
{
    return QORAPI::IPAddr(0x7F000001L, port);
}

// Pumps the core until the condition holds or ten seconds passed; with wait 0 (a driven clock)
// each pump only takes one pass, without waiting.
inline bool PumpUntil(QORAPI::QORAPICore& core, const std::function<bool()>& condition,
                      uint32_t wait = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        core.Pump(wait, 0);
    }
    return true;
}

// A listening TCP socket on 127.0.0.1.
struct LoopbackListener
{
    LoopbackListener()
    {
        EXPECT_EQ(mSocket->Bind(Loopback(0), false), QORAPI::QS_Success);
        EXPECT_EQ(mSocket->Listen(8), QORAPI::QS_Success);
        mPort = mSocket->GetLocalPort();
    }
    // Waits for one connection.
    QORAPI::SmartPtr<QORAPI::AsyncSocket> AcceptOne()
    {
        QORAPI::SmartPtr<QORAPI::AsyncSocket> accepted;
        mSocket->WaitForAccept(kLongWaitMs);
        EXPECT_EQ(mSocket->Accept(accepted), QORAPI::QS_Success);
        return accepted;
    }
    QORAPI::SmartPtr<QORAPI::AsyncSocket> mSocket{new QORAPI::AsyncSocket(QORAPI::SocketType_TCP)};
    unsigned short mPort = 0;
};

// A connected TCP pair: mClient (of the given class) and the accepted mPeer.
template <class Socket = QORAPI::QueueSocket>
struct TcpPair
{
    TcpPair()
    {
        const QORAPI::QORStatus status = mClient->Fn2B0E60(Loopback(mListener.mPort));
        EXPECT_TRUE(status == QORAPI::QS_Success || status == QORAPI::QS_TimedOut);
        mPeer = mListener.AcceptOne();
        EXPECT_EQ(mClient->WaitForConnect(kLongWaitMs), QORAPI::QS_Success);
    }
    ~TcpPair()
    {
        mClient->Kill();
        if (mPeer)
            mPeer->Close();
    }
    // Sends all bytes from the peer side, waiting while the socket's buffer is full.
    void PeerSend(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            mPeer->WaitForWrite(kLongWaitMs);
            int sent = 0;
            const QORAPI::QORStatus status =
                mPeer->Send(bytes.data() + done, static_cast<int>(bytes.size() - done), &sent);
            ASSERT_TRUE(status == QORAPI::QS_Success || status == QORAPI::QS_TimedOut) << status;
            done += static_cast<size_t>(sent > 0 ? sent : 0);
        }
    }
    // Reads what the peer has, waiting for at least n bytes.
    std::string PeerRecv(size_t n)
    {
        std::string out;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongWaitMs);
        while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
            mPeer->WaitForRead(100);
            char buffer[4096];
            int got = 0;
            const QORAPI::QORStatus status = mPeer->Recv(buffer, sizeof(buffer), &got);
            if (status != QORAPI::QS_Success && status != QORAPI::QS_TimedOut)
                break;
            out.append(buffer, static_cast<size_t>(got > 0 ? got : 0));
        }
        return out;
    }

    LoopbackListener mListener;
    QORAPI::SmartPtr<Socket> mClient{new Socket(QORAPI::SocketType_TCP)};
    QORAPI::SmartPtr<QORAPI::AsyncSocket> mPeer;
};

inline QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> Bytes(const std::string& text)
{
    return QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>(
        new QORAPI::ByteBuffer(text.data(), text.size()));
}

inline std::string Text(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& bytes)
{
    if (!bytes)
        return std::string();
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->length());
}

// Records, in order, a name and the status of every op it completes.
class OrderCompletion : public QORAPI::AsyncOpCompletion
{
public:
    OrderCompletion(std::vector<std::string>& log, std::string name)
        : mLog(log), mName(std::move(name))
    {}
    void Complete(QORAPI::SmartPtr<QORAPI::AsyncOp> op) override
    {
        mLog.push_back(mName + ":" + std::to_string(op->GetStatus()));
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

} // namespace QORTest
