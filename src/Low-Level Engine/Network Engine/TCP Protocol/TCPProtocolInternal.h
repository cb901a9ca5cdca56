// What the parts of the TCP/IP plug-in share: the plug-in's locks, its ports and the LAN search.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "PlatSocket.h"
#include "TCPProtocol.h"
#include "TSCriticalSection.h"
#include "UString.h"
#include "UWideString.h"

// Datagram kinds and sizes of the LAN search.
constexpr uint8_t kTCPSearchQuery = 21;
constexpr uint8_t kTCPSearchAnswer = 22;
constexpr unsigned long kTCPSearchQuerySize = 67;
constexpr unsigned long kTCPSearchAnswerSize = 136;
constexpr unsigned long kTCPSearchServiceField = 65;
constexpr unsigned long kTCPSearchNameField = 69;

// An IPv4 socket address from a network-order address and a host-order port, and the port back.
PlatSockAddrIn TCPAddress(uint32_t inAddress, uint16_t inPort);
uint16_t TCPHostPort(const PlatSockAddrIn& inAddress);
// Closes a socket that is open and marks it closed.
void TCPCloseSocket(PlatSocket& ioSocket);

// gSocketLock: socket creation in a connect and whole LAN queries; gDetectedGamesLock: the list of
// games found. Lock order: gSocketLock, then gDetectedGamesLock.
TSCriticalSection& TCPSocketLock();
TSCriticalSection& TCPDetectedGamesLock();

// A search query or answer: 67 or 136 bytes whose byte 1 is the kind.
bool TCPIsSearchDatagram(const unsigned char* inBytes, unsigned long inLength);
// A host's answer to a query, to the querying address on the answer port.
void TCPAnswerSearch(uint32_t inAddress, const UString& inService, const UWideString& inGameName);
// A text field of a search datagram, up to its NUL or the end of the field.
UString TCPReadField(const unsigned char* inField, unsigned long inSize);

// One LAN query: 0 also when nobody answered; 1 when a socket cannot be made or bound.
ESResult TCPQueryGames(const UString& inService);
// Whether the games found hold one of the given name, and the game of an address, service and name.
bool TCPDetectedGameNamed(const UWideString& inGameName);
bool TCPFindDetectedGame(const UString& inAddress, const UString& inService,
                         const UWideString& inGameName, PlatSockAddrIn& outDatagramAddress);
// Stops the search thread and empties the list.
void TCPStopSearch();

ESResult NPIMSearchForGame(const UString& inFilter, const UString& inService, bool inStart);
ESResult NPIMGetDetectedGame(unsigned long inIndex, UString& outAddress, UString& outService,
                             UWideString& outGameName);
unsigned long NPIMGetDetectedGameCount();
