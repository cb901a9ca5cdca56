// Network fixtures: the engine started once per test program with protocol 0 on loopback and
// ephemeral ports, events made and freed with the test, and receives that wait on those events.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "NENetworkEngine.h"
#include "NESynchronousCommunications.h"
#include "NEProtocol.h"
#include "NETestGameMessage.h"
#include "PlatSocket.h"
#include "TCPProtocol.h"
#include "TSEvent.h"
#include "TSScheduler.h"

// Ephemeral ports, and LAN queries to loopback only.
inline void NETestLoopbackPorts()
{
    TCPProtocolPorts ports;
    ports.mGamePort = 0;
    ports.mXferPort = 0;
    ports.mSearchAddress = PlatSocketParseIPv4("127.0.0.1");
    ports.mSearchPort = 9; // nobody: a test points it at its host
    ports.mAnswerPort = 0;
    TCPProtocolSetPorts(ports);
}

// Shuts the network down when the test program ends, so that no protocol outlives it.
class NETestShutdown : public ::testing::Environment
{
public:
    void TearDown() override { NEShutdown(true); }
};
inline ::testing::Environment* const gNETestShutdown =
    ::testing::AddGlobalTestEnvironment(new NETestShutdown());

inline NEProtocol* NETestProtocol()
{
    if (NEProtocol::GetCount() == 0) {
        FSFileSpec folder;
        EXPECT_EQ(NEInitialize(folder), keseOK);
        NETestGameMessage::RegisterAll();
    }
    NETestLoopbackPorts();
    NEProtocol* protocol = nullptr;
    EXPECT_EQ(NEProtocol::GetProtocol(0, protocol), keseOK);
    return protocol;
}

// Joiners connect to the host's actual ports.
inline void NETestAimAt(const NEServer* inServer)
{
    TCPProtocolPorts ports = TCPProtocolGetPorts();
    ports.mGamePort = TCPProtocolGetServerPort(inServer);
    ports.mXferPort = TCPProtocolGetXferListenerPort();
    ports.mSearchPort = ports.mGamePort;
    TCPProtocolSetPorts(ports);
}

// Publishes a private game (no LAN check first) on loopback and aims joiners at it.
inline ESResult NETestPublish(NEProtocol* inProtocol, NEServer*& outServer, TSEvent* inData,
                              TSEvent* inXferData, TSEvent* inXferAccept)
{
    const ESResult result = inProtocol->Publish("VHService", "Game", kNEPublishDatagrams, inData,
                                                inXferData, inXferAccept, outServer, true, true, 0);
    if (result == keseOK) {
        NETestAimAt(outServer);
    }
    return result;
}

// The least of a lock-step role: the counters and the traffic rates.
class NETestCommunications : public NESynchronousCommunications
{
public:
    NETestCommunications() : NESynchronousCommunications(0) {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage*, uint8_t) override { return keseOK; }
    ESResult ProcessLocalUserInput(NEMessage*, uint8_t) override { return keseOK; }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}
};

class NETestEvent
{
public:
    NETestEvent() { EXPECT_EQ(TSScheduler::CreateEvent(mEvent, true), keseOK); }
    ~NETestEvent() { TSScheduler::DestroyEvent(mEvent); }
    NETestEvent(const NETestEvent&) = delete;
    NETestEvent& operator=(const NETestEvent&) = delete;
    TSEvent* Get() const { return mEvent; }

private:
    TSEvent* mEvent = nullptr;
};

constexpr unsigned long kNETestWaitMs = 10000;

// Receives until something comes, waiting on the socket's event between tries: the result of the
// last try (keseNoMore when the wait ran out).
template <class Try>
ESResult NETestWaitFor(TSEvent* inEvent, Try inTry)
{
    for (;;) {
        inEvent->Clear();
        const ESResult result = inTry();
        if (result != keseNoMore) {
            return result;
        }
        if (inEvent->Wait(kNETestWaitMs) != keseOK) {
            return keseNoMore;
        }
    }
}

inline ESResult NETestReceiveFrom(NEProtocol* inProtocol, NEServer* inServer, TSEvent* inEvent,
                                  std::vector<unsigned char>& outBytes, unsigned long& outIndex)
{
    unsigned char buffer[2048];
    unsigned long bytes = 0;
    const ESResult result = NETestWaitFor(inEvent, [&] {
        return inProtocol->ReceiveFrom(inServer, sizeof buffer, buffer, bytes, outIndex);
    });
    outBytes.assign(buffer, buffer + bytes);
    return result;
}

inline ESResult NETestReceive(NEProtocol* inProtocol, NEConnection* inConnection, TSEvent* inEvent,
                              std::vector<unsigned char>& outBytes)
{
    unsigned char buffer[2048];
    unsigned long bytes = 0;
    const ESResult result = NETestWaitFor(
        inEvent, [&] { return inProtocol->Receive(inConnection, sizeof buffer, buffer, bytes); });
    outBytes.assign(buffer, buffer + bytes);
    return result;
}

// The bytes of a message, exported.
inline std::vector<unsigned char> NETestBytes(const NEMessage& inMessage)
{
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    inMessage.ExportMessage(&bytes, size);
    std::vector<unsigned char> out(bytes, bytes + size);
    delete[] bytes;
    return out;
}

// The same bytes from byte 1 on (byte 0 travels as the key index).
inline bool NETestSameAfterKey(const std::vector<unsigned char>& a,
                               const std::vector<unsigned char>& b)
{
    return a.size() == b.size() && !a.empty() && std::equal(a.begin() + 1, a.end(), b.begin() + 1);
}
