/*
 * Checks the protocol layer through its TCP plug-in: start-up and shutdown, the table of entry
 * points, the configuration, and the byte counts behind the traffic rates. The tests take the
 * protocol from NETestProtocol, which also brings it back after a shutdown. Byte counts run on
 * from test to test, so they are compared as differences. Sending to a server that was never
 * published fails but still counts, which lets the tests produce traffic without a peer.
 */
#include "NEProtocol.h"

#include <gtest/gtest.h>

#include "NEProtocolConfiguration.h"
#include "NETestNetwork.h"
#include "PIMModule.h"
#include "TMTestClock.h"

TEST(NEProtocolTest, StartUpBindsTheTCPPluginAsProtocolZeroByName)
{
    NEProtocol* protocol = nullptr;
    // Holds only while nothing has started the protocol yet; an earlier test in the same process
    // may have done so.
    if (NEProtocol::GetCount() == 0) {
        EXPECT_EQ(NEProtocol::GetProtocol(0, protocol), keseOutOfRange);
    }
    protocol = NETestProtocol();
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(NEProtocol::GetCount(), 1u);
    EXPECT_STREQ(protocol->GetModule()->GetName().GetText(), "TCP/IP Protocol");
    EXPECT_STREQ(protocol->GetModule()->GetPluginRecord()->mName, "TCP Protocol.dll");
    EXPECT_TRUE(protocol->GetModule()->IsValid());
    // The entry points have different signatures, so they are cast to plain pointers to be checked
    // in one loop. One left unbound would otherwise show up only when it is called.
    const void* const entries[] = {
        reinterpret_cast<const void*>(protocol->mNPIMAccept),
        reinterpret_cast<const void*>(protocol->mNPIMAcceptForXfer),
        reinterpret_cast<const void*>(protocol->mNPIMActivate),
        reinterpret_cast<const void*>(protocol->mNPIMAllowNewConnections),
        reinterpret_cast<const void*>(protocol->mNPIMCloseConnection),
        reinterpret_cast<const void*>(protocol->mNPIMCloseServer),
        reinterpret_cast<const void*>(protocol->mNPIMConnect),
        reinterpret_cast<const void*>(protocol->mNPIMConnectForXfer),
        reinterpret_cast<const void*>(protocol->mNPIMDeactivate),
        reinterpret_cast<const void*>(protocol->mNPIMEnumerateNetworkAdapters),
        reinterpret_cast<const void*>(protocol->mNPIMGetClientAddress),
        reinterpret_cast<const void*>(protocol->mNPIMGetConfiguration),
        reinterpret_cast<const void*>(protocol->mNPIMGetDetectedGame),
        reinterpret_cast<const void*>(protocol->mNPIMGetDetectedGameCount),
        reinterpret_cast<const void*>(protocol->mNPIMGetLocalAddress),
        reinterpret_cast<const void*>(protocol->mNPIMGetProtocolType),
        reinterpret_cast<const void*>(protocol->mNPIMGetStatus),
        reinterpret_cast<const void*>(protocol->mNPIMIsAlive),
        reinterpret_cast<const void*>(protocol->mNPIMPublish),
        reinterpret_cast<const void*>(protocol->mNPIMReceive),
        reinterpret_cast<const void*>(protocol->mNPIMReceiveFrom),
        reinterpret_cast<const void*>(protocol->mNPIMResetClientConnection),
        reinterpret_cast<const void*>(protocol->mNPIMResetXfer),
        reinterpret_cast<const void*>(protocol->mNPIMSearchForGame),
        reinterpret_cast<const void*>(protocol->mNPIMSend),
        reinterpret_cast<const void*>(protocol->mNPIMSendSingle),
        reinterpret_cast<const void*>(protocol->mNPIMSendTo),
        reinterpret_cast<const void*>(protocol->mNPIMSetConfiguration),
        reinterpret_cast<const void*>(protocol->mNPIMXferSendTo),
        reinterpret_cast<const void*>(protocol->mNPIMXferReceive),
    };
    for (const void* const entry : entries) {
        EXPECT_NE(entry, nullptr);
    }
    EXPECT_EQ(protocol->mNPIMGetProtocolType(), 1u);

    // Shutting down empties the list, so the old protocol pointer must not be used from here on.
    NEShutdown(true);
    EXPECT_EQ(NEProtocol::GetCount(), 0u);
    EXPECT_EQ(NEProtocol::GetProtocol(0, protocol), keseOutOfRange);
    // A second start-up activates the plug-in again.
    EXPECT_NE(NETestProtocol(), nullptr);
}

TEST(NEProtocolTest, TheConfigurationIsTypeOneWithoutParameters)
{
    NEProtocol* const protocol = NETestProtocol();
    // The plug-in hands out a configuration that the caller owns and has to delete.
    NEProtocolConfiguration* copy = nullptr;
    ASSERT_EQ(protocol->mNPIMGetConfiguration(copy), keseOK);
    EXPECT_EQ(copy->GetProtocolType(), 1u);
    EXPECT_EQ(copy->GetParameterCount(), 0u);
    EXPECT_EQ(protocol->mNPIMSetConfiguration(*copy), keseOK);
    delete copy;
    // The first has the wrong type with the right count, the second the right type with one
    // parameter too many; either is enough for a refusal.
    EXPECT_EQ(protocol->mNPIMSetConfiguration(NEProtocolConfiguration(0, 2)), keseBadData);
    EXPECT_EQ(protocol->mNPIMSetConfiguration(NEProtocolConfiguration(1, 1)), keseBadData);
}

TEST(NEProtocolTest, BytesAreCountedWhateverTheSendAnswers)
{
    NEProtocol* const protocol = NETestProtocol();
    const uint64_t sentBefore = protocol->GetBytesSent();
    const unsigned char data[7] = {};
    // Never published, so the send has to fail, and yet its 7 bytes must appear in the count.
    NEServer noServer;
    EXPECT_NE(protocol->SendTo(&noServer, 0, data, sizeof data), keseOK);
    EXPECT_EQ(protocol->GetBytesSent(), sentBefore + 7);

    // Starts as a value other than null and is never followed, so the null found afterwards shows
    // that Connect cleared it even though it refused the call.
    NEConnection* connection = reinterpret_cast<NEConnection*>(0x1);
    // Kind 0 is refused before any name is looked up.
    EXPECT_EQ(protocol->Connect("127.0.0.1", "VHService", "Game", 0, nullptr, connection, 0),
              keseBadData);
    EXPECT_EQ(connection, nullptr);
}

TEST(NEProtocolTest, TrafficRatesCoverTheTimeSinceTheLastRealSample)
{
    NEProtocol* const protocol = NETestProtocol();
    TMTestClock clock;
    NETestCommunications communications;
    clock.AdvanceMilliseconds(1);
    // Sets the point in time and the byte count that the next rate is measured from.
    communications.GetCurrentSendBytesPerSec(); // the first sample
    const unsigned char data[100] = {};
    NEServer noServer;
    protocol->SendTo(&noServer, 0, data, sizeof data);
    // No time has passed, so there is no rate to work out. This call must not become the new
    // sample either, or the 100 bytes would be missing from the next one.
    EXPECT_EQ(communications.GetCurrentSendBytesPerSec(), 0u); // the same millisecond
    clock.AdvanceMilliseconds(500);
    // 100 bytes in 500 ms make 200 bytes per second.
    EXPECT_EQ(communications.GetCurrentSendBytesPerSec(), 200u);
    clock.AdvanceMilliseconds(1000);
    // Nothing was sent since the last sample. If that one had not moved the starting point, the
    // 100 bytes would be spread over 1500 ms and give 66.
    EXPECT_EQ(communications.GetCurrentSendBytesPerSec(), 0u);
    EXPECT_EQ(communications.GetCurrentReceiveBytesPerSec(), 0u);
}
