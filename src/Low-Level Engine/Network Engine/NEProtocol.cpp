/*
 * Wraps one network plug-in as an object: the constructor looks up the entry points by name and
 * activates the plug-in, and the methods forward to those pointers. Calls that make an endpoint go
 * through Create, which owns the new handle until the plug-in accepts it; from then on it belongs
 * to the caller, who gives it back through Close. The process-wide list holds a protocol from its
 * construction to its destruction. Send and receive wrappers add to two atomic totals once the
 * plug-in call has returned. A forwarding method calls its pointer without a test, so it needs a
 * plug-in that has that entry.
 */
#include "NEProtocol.h"

#include <algorithm>

#include "PIMModule.h"

std::vector<NEProtocol*> NEProtocol::sProtocols;

namespace {

// F is deduced from the member, so the address found is cast to that member's own function type.
// Nothing checks the plug-in's real signature; the name and the member must agree.
template <class F>
void Bind(const PIMModule* module, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(PIMModule::FindEntry(module->GetPluginRecord(), name));
}

// Runs a creating entry on a new handle; the handle is kept only when the entry succeeds.
template <class Handle, class Call>
ESResult Create(NEProtocol* protocol, Handle*& out, Call call)
{
    out = new Handle();
    // Set before the call, so the plug-in already receives a handle that names its protocol.
    out->mProtocol = protocol;
    const ESResult result = call(out);
    if (result != keseOK) {
        delete out;
        // Whatever the caller's pointer held before the call is overwritten on both outcomes;
        // after a refusal it is null, not a pointer to the deleted handle.
        out = nullptr;
    }
    return result;
}

} // namespace

// The protocol joins the list before anything is bound, and activation comes last, so that the
// pointers are already in place when the plug-in starts up. The activation result is not kept;
// NEInitialize decides through the module's IsValid whether the protocol stays.
NEProtocol::NEProtocol(PIMModule* inModule) : mModule(inModule), mBytesSent(0), mBytesReceived(0)
{
    sProtocols.push_back(this);
    // Several members share one function type, such as Accept with AcceptForXfer and SendTo with
    // XferSendTo. Exchanging two such names still compiles, so each string must be checked against
    // its member by eye.
    Bind(mModule, "NPIMAccept", mNPIMAccept);
    Bind(mModule, "NPIMAcceptForXfer", mNPIMAcceptForXfer);
    Bind(mModule, "NPIMActivate", mNPIMActivate);
    Bind(mModule, "NPIMAllowNewConnections", mNPIMAllowNewConnections);
    Bind(mModule, "NPIMCloseConnection", mNPIMCloseConnection);
    Bind(mModule, "NPIMCloseServer", mNPIMCloseServer);
    Bind(mModule, "NPIMConnect", mNPIMConnect);
    Bind(mModule, "NPIMConnectForXfer", mNPIMConnectForXfer);
    Bind(mModule, "NPIMDeactivate", mNPIMDeactivate);
    Bind(mModule, "NPIMEnumerateNetworkAdapters", mNPIMEnumerateNetworkAdapters);
    Bind(mModule, "NPIMGetClientAddress", mNPIMGetClientAddress);
    Bind(mModule, "NPIMGetConfiguration", mNPIMGetConfiguration);
    Bind(mModule, "NPIMGetDetectedGame", mNPIMGetDetectedGame);
    Bind(mModule, "NPIMGetDetectedGameCount", mNPIMGetDetectedGameCount);
    Bind(mModule, "NPIMGetLocalAddress", mNPIMGetLocalAddress);
    Bind(mModule, "NPIMGetProtocolType", mNPIMGetProtocolType);
    Bind(mModule, "NPIMGetStatus", mNPIMGetStatus);
    Bind(mModule, "NPIMIsAlive", mNPIMIsAlive);
    Bind(mModule, "NPIMPublish", mNPIMPublish);
    Bind(mModule, "NPIMReceive", mNPIMReceive);
    Bind(mModule, "NPIMReceiveFrom", mNPIMReceiveFrom);
    Bind(mModule, "NPIMResetClientConnection", mNPIMResetClientConnection);
    Bind(mModule, "NPIMResetXfer", mNPIMResetXfer);
    Bind(mModule, "NPIMSearchForGame", mNPIMSearchForGame);
    Bind(mModule, "NPIMSend", mNPIMSend);
    Bind(mModule, "NPIMSendSingle", mNPIMSendSingle);
    Bind(mModule, "NPIMSendTo", mNPIMSendTo);
    Bind(mModule, "NPIMSetConfiguration", mNPIMSetConfiguration);
    Bind(mModule, "NPIMXferSendTo", mNPIMXferSendTo);
    Bind(mModule, "NPIMXferReceive", mNPIMXferReceive);
    if (mNPIMActivate != nullptr) {
        mNPIMActivate();
    }
}

NEProtocol::~NEProtocol()
{
    // A module that is not valid gets no deactivation call. This is the path of a protocol that
    // NEInitialize drops straight after building it.
    if (mModule->IsValid() && mNPIMDeactivate != nullptr) {
        mNPIMDeactivate();
    }
    // Searched by address, because a protocol may be deleted from any place in the list. The later
    // ones move down: after deleting the first of three, the former index 1 answers to index 0, so
    // indexes must not be kept across a deletion.
    const auto found = std::find(sProtocols.begin(), sProtocols.end(), this);
    if (found != sProtocols.end()) {
        sProtocols.erase(found);
    }
    // The module goes last, since the validity test and the deactivation above still need it. The
    // protocol owns it, so nobody else may delete it.
    delete mModule;
}

ESResult NEProtocol::GetProtocol(unsigned long inIndex, NEProtocol*& outProtocol)
{
    // With two protocols, indexes 0 and 1 are accepted. On a refusal outProtocol is left as it
    // was.
    if (inIndex >= sProtocols.size()) {
        return keseOutOfRange;
    }
    outProtocol = sProtocols[inIndex];
    return keseOK;
}

unsigned long NEProtocol::GetCount()
{
    return static_cast<unsigned long>(sProtocols.size());
}

ESResult NEProtocol::Accept(const NEServer* inServer, NEConnection*& outConnection)
{
    // Capturing by reference is fine here because Create runs the lambda before it returns and
    // does not store it.
    return Create(this, outConnection, [&](NEConnection* c) { return mNPIMAccept(inServer, c); });
}

ESResult NEProtocol::AcceptForXfer(const NEServer* inServer, NEConnection*& outConnection)
{
    return Create(this, outConnection,
                  [&](NEConnection* c) { return mNPIMAcceptForXfer(inServer, c); });
}

ESResult NEProtocol::AllowNewConnections(const NEServer* inServer, bool inAllow)
{
    return mNPIMAllowNewConnections(inServer, inAllow);
}

ESResult NEProtocol::Close(NEConnection* inConnection)
{
    const ESResult result = mNPIMCloseConnection(inConnection);
    // After a failure the handle still exists and still belongs to the caller, who may try again.
    // After success the caller's pointer must not be used any more.
    if (result == keseOK) {
        delete inConnection;
    }
    return result;
}

ESResult NEProtocol::Close(NEServer* inServer)
{
    const ESResult result = mNPIMCloseServer(inServer);
    // The same ownership rule as for a connection: only a successful close frees the handle.
    if (result == keseOK) {
        delete inServer;
    }
    return result;
}

ESResult NEProtocol::Connect(const UString& inAddress, const UString& inService,
                             const UWideString& inGameName, unsigned long inKind,
                             TSEvent* inDataEvent, NEConnection*& outConnection,
                             unsigned long inAdapter)
{
    return Create(this, outConnection, [&](NEConnection* c) {
        return mNPIMConnect(inAddress, inService, inGameName, inKind, inDataEvent, c, inAdapter);
    });
}

ESResult NEProtocol::ConnectForXfer(const NEConnection* inGameConnection, unsigned long inKind,
                                    TSEvent* inDataEvent, NEConnection*& outConnection)
{
    return Create(this, outConnection, [&](NEConnection* c) {
        return mNPIMConnectForXfer(inGameConnection, inKind, inDataEvent, c);
    });
}

ESResult NEProtocol::Publish(const UString& inService, const UWideString& inGameName,
                             unsigned long inKinds, TSEvent* inDataEvent, TSEvent* inXferDataEvent,
                             TSEvent* inXferAcceptEvent, NEServer*& outServer, bool inPrivate,
                             bool inAnswerSearches, unsigned long inAdapter)
{
    return Create(this, outServer, [&](NEServer* s) {
        return mNPIMPublish(inService, inGameName, inKinds, inDataEvent, inXferDataEvent,
                            inXferAcceptEvent, s, inPrivate, inAnswerSearches, inAdapter);
    });
}

ESResult NEProtocol::Receive(NEConnection* inConnection, unsigned long inMaxBytes,
                             unsigned char* outBuffer, unsigned long& outBytes)
{
    const ESResult result = mNPIMReceive(inConnection, inMaxBytes, outBuffer, outBytes);
    // outBytes is read even after a failed call. If the plug-in leaves it untouched, the value the
    // caller passed in is added, so callers should start it at zero.
    mBytesReceived += outBytes;
    return result;
}

ESResult NEProtocol::ReceiveFrom(NEServer* inServer, unsigned long inMaxBytes,
                                 unsigned char* outBuffer, unsigned long& outBytes,
                                 unsigned long& outClientIndex)
{
    const ESResult result =
        mNPIMReceiveFrom(inServer, inMaxBytes, outBuffer, outBytes, outClientIndex);
    mBytesReceived += outBytes;
    return result;
}

ESResult NEProtocol::XferReceive(unsigned long inMaxBytes, unsigned char* outBuffer,
                                 unsigned long& outBytes)
{
    const ESResult result = mNPIMXferReceive(inMaxBytes, outBuffer, outBytes);
    // File-transfer bytes go into the same total as game traffic. This call names no handle; the
    // plug-in gets only the buffer and its size.
    mBytesReceived += outBytes;
    return result;
}

ESResult NEProtocol::Send(NEConnection* inConnection, const unsigned char* inData,
                          unsigned long inLength)
{
    const ESResult result = mNPIMSend(inConnection, inData, inLength);
    // The entry reports no count of bytes sent, so the total measures bytes offered: a send of 100
    // bytes adds 100 even when it fails.
    mBytesSent += inLength;
    return result;
}

ESResult NEProtocol::SendTo(NEServer* inServer, unsigned long inClientIndex,
                            const unsigned char* inData, unsigned long inLength)
{
    const ESResult result = mNPIMSendTo(inServer, inClientIndex, inData, inLength);
    mBytesSent += inLength;
    return result;
}

ESResult NEProtocol::XferSendTo(NEServer* inServer, unsigned long inClientIndex,
                                const unsigned char* inData, unsigned long inLength)
{
    const ESResult result = mNPIMXferSendTo(inServer, inClientIndex, inData, inLength);
    mBytesSent += inLength;
    return result;
}

// Takes an address and a port instead of a handle, so no connection or published game has to exist
// first.
ESResult NEProtocol::SendSingle(const UString& inAddress, unsigned short inPort,
                                const unsigned char* inData, unsigned long inLength)
{
    const ESResult result = mNPIMSendSingle(inAddress, inPort, inData, inLength);
    mBytesSent += inLength;
    return result;
}
