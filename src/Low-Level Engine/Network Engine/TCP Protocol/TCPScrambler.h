// The scrambling of game datagrams: byte 0 of every datagram is a key index (1 to 254, drawn anew
// for each datagram; 0 means unscrambled) and the bytes after it are RC4-scrambled with the 7 bytes
// of the key table from position index - 1. Nothing relies on it for secrecy: every machine builds
// the same table from a seed that is a setting ("Network", "KeyTableSeed") whose default is the
// program's constant, so machines playing together must share it.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "PlatSocket.h"

constexpr unsigned long kTCPKeyTableSize = 261;
constexpr uint32_t kTCPKeyTableSeedDefault = 0x5641524Eu;

// Builds the key table from the seed setting (when no table exists) and seeds the key-index draw
// from the clock. Idempotent.
void TCPScramblerStart();
// Drops the key table.
void TCPScramblerStop();
bool TCPScramblerHasKeyTable();
// Replaces the key table by the given 261 bytes (tests use known keys); null rebuilds it from the
// seed setting.
void TCPScramblerSetKeyTable(const unsigned char* inTable);
// The table built from a seed.
void TCPScramblerBuildKeyTable(uint32_t inSeed, unsigned char outTable[kTCPKeyTableSize]);

// Scrambles (or unscrambles: the same operation) length bytes in place with the key of an index;
// index 0, or no table, changes nothing.
void TCPEncipher(unsigned char* ioBytes, unsigned long inLength, uint8_t inKeyIndex);
// A fresh key index, 1 to 254.
uint8_t TCPDrawKeyIndex();
// Unscrambles a received datagram in place by its byte 0.
void TCPUnscrambleDatagram(unsigned char* ioBytes, unsigned long inLength);
// Sends one scrambled datagram: byte 0 becomes a fresh key index, the rest is scrambled in a copy
// (the caller's bytes stay as they were). keseOK when all went, keseBadData for a short send,
// keseFailed with the error recorded.
ESResult TCPSendScrambled(PlatSocket inSocket, const unsigned char* inData, unsigned long inLength,
                          const PlatSockAddrIn& inTarget);
