// Helpers of the routing tests: message bodies written from field lists (the wire's field tables
// as data, so that an expectation reads like its table), a connection with no socket whose
// messages the test hands to MsgCallback, a completion that keeps every op it is given, and
// routing clients on the built lobby server.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORServer/QORServerTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "RoutingConnection.h"
#include "RoutingGroupRequests.h"
#include "RoutingRequests.h"

namespace QORTest {

typedef std::vector<uint8_t> Wire;

// One wire field: an integer of 1, 2 or 4 bytes, a wide string with a 1- or 2-byte count of
// UTF-16 units, a narrow string with a 1-byte count, a buffer with a 2-byte count, raw bytes.
struct Field
{
    enum Kind
    {
        Int,
        Wide,
        Narrow,
        Buffer,
        Raw,
    };
    Kind mKind = Int;
    int mWidth = 1;
    uint64_t mValue = 0;
    std::wstring mWide;
    Wire mBytes;
};

inline Field U8(uint64_t value)
{
    return Field{Field::Int, 1, value, {}, {}};
}
inline Field U16(uint64_t value)
{
    return Field{Field::Int, 2, value, {}, {}};
}
inline Field U32(uint64_t value)
{
    return Field{Field::Int, 4, value, {}, {}};
}
inline Field W1(const std::wstring& text)
{
    return Field{Field::Wide, 1, 0, text, {}};
}
inline Field W2(const std::wstring& text)
{
    return Field{Field::Wide, 2, 0, text, {}};
}
inline Field N1(const std::string& text)
{
    return Field{Field::Narrow, 1, 0, {}, Wire(text.begin(), text.end())};
}
inline Field B2(const Wire& bytes)
{
    return Field{Field::Buffer, 2, 0, {}, bytes};
}
inline Field Raw(const Wire& bytes)
{
    return Field{Field::Raw, 0, 0, {}, bytes};
}

inline void PutInt(Wire& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A routing body: the header 3, 7 (or the service given), type, then the fields.
inline Wire Body(uint8_t type, const std::vector<Field>& fields, uint8_t service = 7)
{
    Wire out{3, service, type};
    for (const Field& field : fields) {
        switch (field.mKind) {
        case Field::Int: PutInt(out, field.mValue, field.mWidth); break;
        case Field::Wide:
            PutInt(out, field.mWide.size(), field.mWidth);
            for (const wchar_t unit : field.mWide)
                PutInt(out, static_cast<uint64_t>(unit), 2);
            break;
        case Field::Narrow:
        case Field::Buffer:
            PutInt(out, field.mBytes.size(), field.mWidth);
            out.insert(out.end(), field.mBytes.begin(), field.mBytes.end());
            break;
        case Field::Raw: out.insert(out.end(), field.mBytes.begin(), field.mBytes.end()); break;
        }
    }
    return out;
}

// The 2-byte frame of a body (a length that counts itself).
inline Wire Framed(const Wire& body)
{
    Wire out;
    PutInt(out, body.size() + 2, 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Wire FromHex(const std::string& text)
{
    Wire out;
    std::string digits;
    for (const char c : text)
        if (c != ' ')
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const Wire& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Hands a body to the connection as the server connection would.
inline void Deliver(QORAPI::RoutingConnection& connection, const Wire& body)
{
    const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> message(
        new QORAPI::ByteBuffer(body.data(), body.size()));
    connection.MsgCallback(message.get());
}

// Keeps every op it completes, in order.
class KeepingCompletion : public QORAPI::AsyncOpCompletion
{
public:
    void Complete(QORAPI::SmartPtr<QORAPI::AsyncOp> op) override { mOps.push_back(op); }
    template <class T>
    T* Last() const
    {
        return mOps.empty() ? nullptr : dynamic_cast<T*>(mOps.back().get());
    }
    std::vector<QORAPI::SmartPtr<QORAPI::AsyncOp>> mOps;
};

// The routing tests name the library's types plainly.
using namespace QORAPI;

// A core with its threads off whose default file folder is the test's.
struct FolderCore
{
    explicit FolderCore(const TestFolder& folder)
    {
        mCore.SetDoSocketAndTimerThreads(false);
        mCore.SetDefaultFileDirectory(folder.Game(""));
        mCore.Startup();
    }
    QORAPICoreEx mCore;
};

// A connection to a loopback listener that never answers: requests are run, sent and enter the
// pending list; the test hands the server's messages to MsgCallback. The library's files go to
// a folder of the test's own.
class RoutingWireTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QS_Success, mConnection->ConnectBlock(Loopback(mListener.mPort), 5000));
        mPeer = mListener.AcceptOne();
    }
    void TearDown() override
    {
        mConnection->Close();
        mThreadless.mCore.Pump(0, 0);
        // The completions keep their ops, which keep their completions.
        mDone->mOps.clear();
    }

    // Runs the op on the connection until it waits in the pending list.
    template <class Op>
    SmartPtr<Op> Pending(Op* raw)
    {
        SmartPtr<Op> op(raw);
        op->SetCompletion(mDone.get());
        op->RunAsync(kQORNoTimeout);
        mThreadless.mCore.Pump(0, 0);
        EXPECT_EQ(QS_Pending, op->GetStatus());
        return op;
    }
    SmartPtr<RoutingLeaveGroupOp> Leave(uint16_t group)
    {
        auto* op = new RoutingLeaveGroupOp(mConnection.get());
        op->mGroupId = group;
        return Pending(op);
    }
    std::string Log(const std::string& name = RoutingConnection::kLogName) const
    {
        std::ifstream file(mFolder.Native(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    // The next frame the connection sent, whole (length field and body); empty after the wait.
    Wire NextFrame()
    {
        PumpUntil(mThreadless.mCore, [&] {
            uint8_t area[4096];
            int got = 0;
            // A read of less than asked for reports QS_TimedOut with the bytes it got.
            mPeer->Recv(area, sizeof(area), &got);
            if (got > 0)
                mReceived.insert(mReceived.end(), area, area + got);
            return mReceived.size() >= 2 &&
                   mReceived.size() >= static_cast<size_t>(mReceived[0] | (mReceived[1] << 8));
        });
        if (mReceived.size() < 2)
            return Wire();
        const size_t length = static_cast<size_t>(mReceived[0] | (mReceived[1] << 8));
        if (mReceived.size() < length)
            return Wire();
        const Wire frame(mReceived.begin(), mReceived.begin() + static_cast<ptrdiff_t>(length));
        mReceived.erase(mReceived.begin(), mReceived.begin() + static_cast<ptrdiff_t>(length));
        return frame;
    }
    // Sends the server's frame of a body to the connection.
    void Answer(const Wire& body)
    {
        const Wire frame = Framed(body);
        int sent = 0;
        mPeer->Send(frame.data(), static_cast<int>(frame.size()), &sent);
        EXPECT_EQ(frame.size(), static_cast<size_t>(sent));
    }

    Wire mReceived;
    TestFolder mFolder;
    FolderCore mThreadless{mFolder};
    LoopbackListener mListener;
    SmartPtr<AsyncSocket> mPeer;
    SmartPtr<RoutingConnection> mConnection{new RoutingConnection};
    SmartPtr<KeepingCompletion> mDone{new KeepingCompletion};
};

// Routing clients on the built lobby server over loopback.
// A fixture's lobby runs routing at a port of the system's choice, with the configuration given
// (empty: no other services); a test may put connections of its own kind in the clients first.
class RoutingLobbyTest : public testing::Test
{
protected:
    explicit RoutingLobbyTest(const std::string& config = "",
                              const std::vector<std::string>& extra = {"--routing", "0"})
        : mLobby(config, extra)
    {}

    struct Client
    {
        SmartPtr<RoutingConnection> mConnection{new RoutingConnection};
        SmartPtr<KeepingCompletion> mNotices{new KeepingCompletion};
        SmartPtr<KeepingCompletion> mDone{new KeepingCompletion};
        uint16_t mId = 0;
    };

    void TearDown() override
    {
        for (Client* client : {&mHost, &mGuest}) {
            client->mConnection->Close();
            mThreadless.mCore.Pump(0, 0);
            client->mNotices->mOps.clear();
            client->mDone->mOps.clear();
        }
    }
    void Connect(Client& client, const std::wstring& name)
    {
        client.mConnection->SetDefaultCompletion(client.mNotices.get());
        ASSERT_EQ(QS_Success, client.mConnection->ConnectBlock(mLobby.Address("routing"), 5000));
        client.mConnection->Register(name, L"", 0, 0, 0x15, 0, client.mDone.get());
        RoutingRegisterClientOp* op = Wait<RoutingRegisterClientOp>(client);
        ASSERT_NE(nullptr, op);
        ASSERT_EQ(QS_Success, op->GetStatus());
        client.mId = op->mClientId;
    }
    // The client's next completed request, of the kind asked for.
    template <class Op>
    Op* Wait(Client& client)
    {
        const size_t before = mTaken[&client];
        if (!PumpUntil(mThreadless.mCore, [&] { return client.mDone->mOps.size() > before; }))
            return nullptr;
        mTaken[&client] = before + 1;
        return dynamic_cast<Op*>(client.mDone->mOps[before].get());
    }
    // The client's first notification of the kind that satisfies the check.
    template <class Op>
    Op* Notice(
        Client& client, const std::function<bool(Op&)>& check = [](Op&) { return true; })
    {
        Op* found = nullptr;
        PumpUntil(mThreadless.mCore, [&] {
            for (const SmartPtr<AsyncOp>& op : client.mNotices->mOps)
                if (auto* typed = dynamic_cast<Op*>(op.get()); typed != nullptr && check(*typed)) {
                    found = typed;
                    return true;
                }
            return false;
        });
        return found;
    }

    ThreadlessCore mThreadless;
    TestLobby mLobby;
    Client mHost;
    Client mGuest;
    std::map<Client*, size_t> mTaken;
};

} // namespace QORTest
