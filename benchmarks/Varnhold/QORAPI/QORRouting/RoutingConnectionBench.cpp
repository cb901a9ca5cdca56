// The routing connection's reading against plain baselines of the same bytes in the same run:
// - 1,000 notifications of 100 bytes each (peer data: sender and a 93-byte buffer) through
//   MsgCallback, each made into its operation and completed through the default completion, with
//   and without decrypting each through a session first, against a loop that reads the same
//   bodies and switches on their type, reading the fields into a plain record;
// - the client list reply of 1,000 and 5,000 clients read by RoutingGetClientListOp, against the
//   same fields read into a vector of plain records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AuthSession.h"
#include "QORAPICore.h"
#include "../QORBenchCore.h"
#include "ReadBuffer.h"
#include "RoutingConnection.h"
#include "RoutingGroupRequests.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

// Builds its messages up front and times the reading of them. The notification figures share one
// path: the plain bodies are encrypted if asked for, then each timed iteration decrypts them where
// needed, passes them to MsgCallback and pumps the core, and a counting completion shows
// afterwards whether all of them came through. The baselines take their bytes from the same
// builders, so a change to a builder's field order has to be carried into the hand-written readers
// as well.
constexpr int kMessages = 1000;

// Ignores the operation it is given and counts the call; Notify compares the count with iterations
// times kMessages.
class CountingCompletion : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp>) override { ++mCount; }
    int64_t mCount = 0;
};

using QORBench::Core;

// Each body is 3 + 2 + 2 + 93 = 100 bytes: three single bytes, the sender, the data length and the
// data.
std::vector<ConstSmartPtr<ByteBuffer>> Notifications()
{
    std::vector<ConstSmartPtr<ByteBuffer>> out;
    for (int i = 0; i < kMessages; ++i) {
        WriteBuffer body;
        body.AppendByte(3);
        body.AppendByte(7);
        body.AppendByte(48);
        // Senders cycle through seven ids, 0x0102 to 0x0108, so message 7 has the sender of
        // message 0 again.
        body.AppendShort(static_cast<uint16_t>(0x0102 + i % 7));
        // Has to equal the number of bytes appended by the loop below, because the baseline reads
        // exactly this many.
        body.AppendShort(93);
        for (int b = 0; b < 93; ++b)
            body.AppendByte(static_cast<uint8_t>(i + b));
        out.push_back(body.ToByteBuffer());
    }
    return out;
}

SmartPtr<AuthSession> Session()
{
    // Encrypted and Notify each make their own session; the same fixed key in both lets one
    // decrypt what the other encrypted.
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    return new AuthSession(AuthType_Encrypt, 0, Blowfish(key, 8), 2);
}

// The bodies as the session sends them (framed, encrypted, the frame's length taken off).
std::vector<ConstSmartPtr<ByteBuffer>>
Encrypted(const std::vector<ConstSmartPtr<ByteBuffer>>& plain)
{
    const SmartPtr<AuthSession> session = Session();
    std::vector<ConstSmartPtr<ByteBuffer>> out;
    for (const ConstSmartPtr<ByteBuffer>& body : plain) {
        WriteBuffer framed(2, true);
        framed.AppendBytes(body->data(), body->length());
        ConstSmartPtr<ByteBuffer> message = framed.ToByteBuffer();
        session->Encrypt(message);
        // The session encrypts a framed message, but Notify decrypts a body without its frame, so
        // the two length bytes are dropped here.
        out.push_back(new ByteBuffer(message->data() + 2, message->length() - 2));
    }
    return out;
}

void Notify(benchmark::State& state, bool encrypted)
{
    Core();
    const std::vector<ConstSmartPtr<ByteBuffer>> plain = Notifications();
    // Encryption happens here, before the timed loop, so the encrypted figure adds the cost of
    // decrypting only.
    const std::vector<ConstSmartPtr<ByteBuffer>> messages = encrypted ? Encrypted(plain) : plain;
    const SmartPtr<AuthSession> session = Session();
    SmartPtr<RoutingConnection> connection(new RoutingConnection);
    SmartPtr<CountingCompletion> completion(new CountingCompletion);
    connection->SetDefaultCompletion(completion.get());
    for (auto _ : state) {
        for (const ConstSmartPtr<ByteBuffer>& message : messages) {
            // Decrypt works through this local pointer, which leaves the entry in messages
            // encrypted for the next iteration.
            ConstSmartPtr<ByteBuffer> body = message;
            if (encrypted)
                session->Decrypt(body);
            connection->MsgCallback(body.get());
        }
        // Pumped inside the timed loop, once per batch, so the core's own work is part of the
        // figure.
        Core().Pump(0, 0);
    }
    // Three iterations must give 3,000 completions; any other total marks the run as failed
    // instead of reporting a speed for lost messages.
    if (completion->mCount != static_cast<int64_t>(state.iterations()) * kMessages)
        state.SkipWithError("a notification was not completed");
    connection->Kill();
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_RoutingNotifications(benchmark::State& state)
{
    Notify(state, false);
}

void BM_RoutingNotificationsEncrypted(benchmark::State& state)
{
    Notify(state, true);
}

struct PlainData
{
    uint16_t mSender = 0;
    std::vector<uint8_t> mData;
};

void BM_BaselineReadAndSwitch(benchmark::State& state)
{
    const std::vector<ConstSmartPtr<ByteBuffer>> messages = Notifications();
    int64_t taken = 0;
    for (auto _ : state) {
        for (const ConstSmartPtr<ByteBuffer>& message : messages) {
            ReadBuffer reader(*message);
            // Steps over the 3 and the 7 that Notifications writes first, so that the switch sees
            // the 48.
            reader.ReadByte();
            reader.ReadByte();
            switch (reader.ReadByte()) {
            case 48: {
                PlainData record;
                record.mSender = static_cast<uint16_t>(reader.ReadShort());
                const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
                const uint8_t* const at = reader.ReadBytes(length);
                // Copies the data, so the record owns its 93 bytes instead of pointing into the
                // message.
                record.mData.assign(at, at + length);
                benchmark::DoNotOptimize(record);
                ++taken;
                break;
            }
            default: break;
            }
        }
    }
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(state.iterations() * kMessages);
}

ConstSmartPtr<ByteBuffer> ClientList(int clients)
{
    WriteBuffer body;
    body.AppendShort(0);
    // The count is written as 16 bits, so a list can hold at most 65,535 clients.
    body.AppendShort(static_cast<uint16_t>(clients));
    for (int i = 0; i < clients; ++i) {
        body.AppendShort(static_cast<uint16_t>(0x0102 + i));
        body.AppendWString(L"player" + std::to_wstring(i), 2);
        // The mask lets the flags vary between clients: client 3 gets 0, client 4 gets 4 and
        // client 76 gets 76.
        body.AppendLong(static_cast<uint32_t>(i & 0x4C));
    }
    return body.ToByteBuffer();
}

void BM_RoutingClientList(benchmark::State& state)
{
    const ConstSmartPtr<ByteBuffer> reply = ClientList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new operation for each reply, so mClients starts empty and every iteration inserts the
        // whole list.
        RoutingGetClientListOp op;
        ReadBuffer reader(*reply);
        benchmark::DoNotOptimize(op.HandleReply(23, reader));
        benchmark::DoNotOptimize(op.mClients.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct PlainClient
{
    uint16_t mId = 0;
    std::wstring mName;
    uint64_t mFlags = 0;
};

void BM_BaselineClientList(benchmark::State& state)
{
    const ConstSmartPtr<ByteBuffer> reply = ClientList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<PlainClient> clients;
        ReadBuffer reader(*reply);
        // Skips the leading zero that ClientList writes before the count.
        reader.ReadShort();
        const uint16_t count = static_cast<uint16_t>(reader.ReadShort());
        for (uint16_t i = 0; i < count; ++i) {
            PlainClient client;
            client.mId = static_cast<uint16_t>(reader.ReadShort());
            reader.ReadWString(client.mName, 2);
            client.mFlags = RoutingWide32(reader.ReadLong());
            clients.push_back(std::move(client));
        }
        benchmark::DoNotOptimize(clients.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RoutingNotifications);
BENCHMARK(BM_RoutingNotificationsEncrypted);
BENCHMARK(BM_BaselineReadAndSwitch);
// Both list figures take the same two sizes, so their rows can be compared pair by pair.
BENCHMARK(BM_RoutingClientList)->Arg(1000)->Arg(5000);
BENCHMARK(BM_BaselineClientList)->Arg(1000)->Arg(5000);
