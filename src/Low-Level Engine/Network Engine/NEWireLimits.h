// The sizes the lock-step host and client keep their datagrams within.
#pragma once

// A whole turn, counted with its packet headers, stays within this many bytes.
constexpr unsigned long kneTurnBudget = 575;
// The IPv4 and UDP headers counted with every datagram.
constexpr unsigned long knePacketHeaderBytes = 28;
// What the host and the client read per datagram.
constexpr unsigned long kneServerReceiveSize = 512;
constexpr unsigned long kneClientReceiveSize = 576;
// A turn and a turn's answer without inputs.
constexpr unsigned long kneEmptyTurnSize = 13;
constexpr unsigned long kneEmptyTurnAnswerSize = 15;
// The data of one file-transfer message.
constexpr unsigned long kneXferDataSize = 1024;
