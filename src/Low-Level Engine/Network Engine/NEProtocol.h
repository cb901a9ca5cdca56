// A network protocol: the entry points of one 'ntwk' plug-in, bound by name, and the process-wide
// list of protocols. The lock-step engine never touches sockets; it uses protocol 0 of the list.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class NEProtocol;
class NEProtocolConfiguration;
class PIMModule;
class TSEvent;

// Opaque endpoint handles: the plug-in's own record (null until it fills it) and the protocol that
// made the handle. NEServer is a published game, NEConnection a connection to a host or a
// file-transfer connection.
struct NEServer
{
    void* mRecord = nullptr;
    NEProtocol* mProtocol = nullptr;
};
struct NEConnection
{
    void* mRecord = nullptr;
    NEProtocol* mProtocol = nullptr;
};

// Further result codes of the network engine.
constexpr ESResult kneseRefused = 13;

// Connection kinds, and the bits of the kinds a game is published with.
constexpr unsigned long kNEKindStream = 1;
constexpr unsigned long kNEKindDatagram = 2;
constexpr unsigned long kNEPublishStream = 1;
constexpr unsigned long kNEPublishDatagrams = 2;
// A game of this machine alone: reachable only from this machine, on no fixed port, and admitting
// no client, so that it is published whatever else holds the game's port.
constexpr unsigned long kNEPublishLocal = 4;

// The entry points of the protocol contract.
typedef ESResult (*NPIMAcceptFunction)(const NEServer*, NEConnection*);
typedef ESResult (*NPIMActivateFunction)();
typedef ESResult (*NPIMAllowNewConnectionsFunction)(const NEServer*, bool);
typedef ESResult (*NPIMCloseConnectionFunction)(NEConnection*);
typedef ESResult (*NPIMCloseServerFunction)(NEServer*);
typedef ESResult (*NPIMConnectFunction)(const UString& address, const UString& service,
                                        const UWideString& gameName, unsigned long kind,
                                        TSEvent* dataEvent, NEConnection*, unsigned long adapter);
typedef ESResult (*NPIMConnectForXferFunction)(const NEConnection* game, unsigned long kind,
                                               TSEvent* dataEvent, NEConnection*);
typedef unsigned long (*NPIMEnumerateNetworkAdaptersFunction)(std::vector<UWideString>& names);
typedef ESResult (*NPIMGetClientAddressFunction)(const NEServer*, unsigned long index,
                                                 UWideString& address);
typedef ESResult (*NPIMGetConfigurationFunction)(NEProtocolConfiguration*& out);
typedef ESResult (*NPIMGetDetectedGameFunction)(unsigned long index, UString& address,
                                                UString& service, UWideString& gameName);
typedef unsigned long (*NPIMGetCountFunction)();
typedef const UString& (*NPIMGetLocalAddressFunction)(unsigned long adapter);
typedef ESResult (*NPIMGetStatusFunction)(UWideString& text, unsigned long value);
typedef bool (*NPIMIsAliveFunction)(const NEConnection*);
typedef ESResult (*NPIMPublishFunction)(const UString& service, const UWideString& gameName,
                                        unsigned long kinds, TSEvent* dataEvent,
                                        TSEvent* xferDataEvent, TSEvent* xferAcceptEvent, NEServer*,
                                        bool isPrivate, bool answerSearches, unsigned long adapter);
typedef ESResult (*NPIMReceiveFunction)(NEConnection*, unsigned long maxBytes,
                                        unsigned char* buffer, unsigned long& bytes);
typedef ESResult (*NPIMReceiveFromFunction)(NEServer*, unsigned long maxBytes,
                                            unsigned char* buffer, unsigned long& bytes,
                                            unsigned long& clientIndex);
typedef ESResult (*NPIMResetClientConnectionFunction)(const NEServer*, unsigned long index);
typedef ESResult (*NPIMResetXferFunction)(NEServer*);
typedef ESResult (*NPIMSearchForGameFunction)(const UString& filter, const UString& service,
                                              bool start);
typedef ESResult (*NPIMSendFunction)(NEConnection*, const unsigned char* data,
                                     unsigned long length);
typedef ESResult (*NPIMSendSingleFunction)(const UString& address, unsigned short port,
                                           const unsigned char* data, unsigned long length);
typedef ESResult (*NPIMSendToFunction)(NEServer*, unsigned long index, const unsigned char* data,
                                       unsigned long length);
typedef ESResult (*NPIMSetConfigurationFunction)(const NEProtocolConfiguration&);
typedef ESResult (*NPIMXferReceiveFunction)(unsigned long maxBytes, unsigned char* buffer,
                                            unsigned long& bytes);

class NEProtocol
{
public:
    // Joins the list, keeps the module (deleted with the protocol), binds the 30 entries by name
    // and activates the plug-in.
    explicit NEProtocol(PIMModule* inModule);
    ~NEProtocol();
    NEProtocol(const NEProtocol&) = delete;
    NEProtocol& operator=(const NEProtocol&) = delete;

    static ESResult GetProtocol(unsigned long inIndex, NEProtocol*& outProtocol);
    static unsigned long GetCount();

    // Creating calls allocate the handle, pass it to the plug-in and delete it again (out handle
    // null) when the plug-in refuses.
    ESResult Accept(const NEServer* inServer, NEConnection*& outConnection);
    ESResult AcceptForXfer(const NEServer* inServer, NEConnection*& outConnection);
    ESResult AllowNewConnections(const NEServer* inServer, bool inAllow);
    // Deletes the handle when the plug-in closed it.
    ESResult Close(NEConnection* inConnection);
    ESResult Close(NEServer* inServer);
    ESResult Connect(const UString& inAddress, const UString& inService,
                     const UWideString& inGameName, unsigned long inKind, TSEvent* inDataEvent,
                     NEConnection*& outConnection, unsigned long inAdapter);
    ESResult ConnectForXfer(const NEConnection* inGameConnection, unsigned long inKind,
                            TSEvent* inDataEvent, NEConnection*& outConnection);
    ESResult Publish(const UString& inService, const UWideString& inGameName, unsigned long inKinds,
                     TSEvent* inDataEvent, TSEvent* inXferDataEvent, TSEvent* inXferAcceptEvent,
                     NEServer*& outServer, bool inPrivate, bool inAnswerSearches,
                     unsigned long inAdapter);
    // Receives add the bytes received to the total, whatever the result.
    ESResult Receive(NEConnection* inConnection, unsigned long inMaxBytes, unsigned char* outBuffer,
                     unsigned long& outBytes);
    ESResult ReceiveFrom(NEServer* inServer, unsigned long inMaxBytes, unsigned char* outBuffer,
                         unsigned long& outBytes, unsigned long& outClientIndex);
    ESResult XferReceive(unsigned long inMaxBytes, unsigned char* outBuffer,
                         unsigned long& outBytes);
    // Sends add the length to the sent total, whatever the result.
    ESResult Send(NEConnection* inConnection, const unsigned char* inData, unsigned long inLength);
    ESResult SendTo(NEServer* inServer, unsigned long inClientIndex, const unsigned char* inData,
                    unsigned long inLength);
    ESResult XferSendTo(NEServer* inServer, unsigned long inClientIndex,
                        const unsigned char* inData, unsigned long inLength);
    ESResult SendSingle(const UString& inAddress, unsigned short inPort,
                        const unsigned char* inData, unsigned long inLength);

    uint64_t GetBytesSent() const { return mBytesSent.load(); }
    uint64_t GetBytesReceived() const { return mBytesReceived.load(); }
    const PIMModule* GetModule() const { return mModule; }

    // The entry points, in the contract's order; an entry the plug-in lacks is null.
    NPIMAcceptFunction mNPIMAccept;
    NPIMAcceptFunction mNPIMAcceptForXfer;
    NPIMActivateFunction mNPIMActivate;
    NPIMAllowNewConnectionsFunction mNPIMAllowNewConnections;
    NPIMCloseConnectionFunction mNPIMCloseConnection;
    NPIMCloseServerFunction mNPIMCloseServer;
    NPIMConnectFunction mNPIMConnect;
    NPIMConnectForXferFunction mNPIMConnectForXfer;
    NPIMActivateFunction mNPIMDeactivate;
    NPIMEnumerateNetworkAdaptersFunction mNPIMEnumerateNetworkAdapters;
    NPIMGetClientAddressFunction mNPIMGetClientAddress;
    NPIMGetConfigurationFunction mNPIMGetConfiguration;
    NPIMGetDetectedGameFunction mNPIMGetDetectedGame;
    NPIMGetCountFunction mNPIMGetDetectedGameCount;
    NPIMGetLocalAddressFunction mNPIMGetLocalAddress;
    NPIMGetCountFunction mNPIMGetProtocolType;
    NPIMGetStatusFunction mNPIMGetStatus;
    NPIMIsAliveFunction mNPIMIsAlive;
    NPIMPublishFunction mNPIMPublish;
    NPIMReceiveFunction mNPIMReceive;
    NPIMReceiveFromFunction mNPIMReceiveFrom;
    NPIMResetClientConnectionFunction mNPIMResetClientConnection;
    NPIMResetXferFunction mNPIMResetXfer;
    NPIMSearchForGameFunction mNPIMSearchForGame;
    NPIMSendFunction mNPIMSend;
    NPIMSendSingleFunction mNPIMSendSingle;
    NPIMSendToFunction mNPIMSendTo;
    NPIMSetConfigurationFunction mNPIMSetConfiguration;
    NPIMSendToFunction mNPIMXferSendTo;
    NPIMXferReceiveFunction mNPIMXferReceive;

    // Every protocol in creation order.
    static std::vector<NEProtocol*> sProtocols;

private:
    PIMModule* const mModule;
    std::atomic<uint64_t> mBytesSent;
    std::atomic<uint64_t> mBytesReceived;
};
