// Stand-in for the TCP/IP Protocol plug-in until its subsystem provides the real one (which then
// replaces this file): the standard entries answer as the real plug-in's, and every
// protocol entry is an empty stub; since the protocol never becomes valid, no caller keeps it.
#include "PIMPlugins.h"

namespace {

const UString& NetworkGetName()
{
    static const UString name("TCP/IP Protocol");
    return name;
}

unsigned long NetworkGetType()
{
    return kPIMTypeNetwork;
}

// The protocol is valid only once NPIMActivate succeeded, which the stand-in never does.
bool NetworkIsValid()
{
    return false;
}

// Does nothing and answers 0 (null, false).
long NetworkUnavailable()
{
    return 0;
}

} // namespace

const PIMEntry gPIMNetworkEntries[] = {
    PIM_ENTRY("PIMGetName", NetworkGetName),
    PIM_ENTRY("PIMGetType", NetworkGetType),
    PIM_ENTRY("PIMIsValid", NetworkIsValid),
    PIM_ENTRY("NPIMAccept", NetworkUnavailable),
    PIM_ENTRY("NPIMAcceptForXfer", NetworkUnavailable),
    PIM_ENTRY("NPIMActivate", NetworkUnavailable),
    PIM_ENTRY("NPIMAllowNewConnections", NetworkUnavailable),
    PIM_ENTRY("NPIMCloseConnection", NetworkUnavailable),
    PIM_ENTRY("NPIMCloseServer", NetworkUnavailable),
    PIM_ENTRY("NPIMConnect", NetworkUnavailable),
    PIM_ENTRY("NPIMConnectForXfer", NetworkUnavailable),
    PIM_ENTRY("NPIMDeactivate", NetworkUnavailable),
    PIM_ENTRY("NPIMEnumerateNetworkAdapters", NetworkUnavailable),
    PIM_ENTRY("NPIMGetClientAddress", NetworkUnavailable),
    PIM_ENTRY("NPIMGetConfiguration", NetworkUnavailable),
    PIM_ENTRY("NPIMGetDetectedGame", NetworkUnavailable),
    PIM_ENTRY("NPIMGetDetectedGameCount", NetworkUnavailable),
    PIM_ENTRY("NPIMGetLocalAddress", NetworkUnavailable),
    PIM_ENTRY("NPIMGetProtocolType", NetworkUnavailable),
    PIM_ENTRY("NPIMGetStatus", NetworkUnavailable),
    PIM_ENTRY("NPIMIsAlive", NetworkUnavailable),
    PIM_ENTRY("NPIMPublish", NetworkUnavailable),
    PIM_ENTRY("NPIMReceive", NetworkUnavailable),
    PIM_ENTRY("NPIMReceiveFrom", NetworkUnavailable),
    PIM_ENTRY("NPIMResetClientConnection", NetworkUnavailable),
    PIM_ENTRY("NPIMResetXfer", NetworkUnavailable),
    PIM_ENTRY("NPIMSearchForGame", NetworkUnavailable),
    PIM_ENTRY("NPIMSend", NetworkUnavailable),
    PIM_ENTRY("NPIMSendSingle", NetworkUnavailable),
    PIM_ENTRY("NPIMSendTo", NetworkUnavailable),
    PIM_ENTRY("NPIMSetConfiguration", NetworkUnavailable),
    PIM_ENTRY("NPIMXferReceive", NetworkUnavailable),
    PIM_ENTRY("NPIMXferSendTo", NetworkUnavailable),
    {nullptr, nullptr},
};
