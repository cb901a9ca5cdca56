// The PKWARE Data Compression Library "implode" codec: a sliding-dictionary coder with the fixed
// prefix codes of the published format. Both functions pull their input and push their output
// through two caller callbacks and keep every bit of their state in a work area that the caller
// supplies (cleared to zero), so they allocate nothing and serve any data source.
//
// The stream: byte 0 the literal mode (0 binary, 1 ASCII), byte 1 the dictionary bits (4, 5, 6 for
// 1024, 2048, 4096 bytes), then items packed from the least significant bit of each byte on, each
// led by a flag bit (0 a literal, 1 a copy), ended by a copy of length 519, and the last byte
// completed with zero bits. Implode's choices (hashing, search limits, lazy matching, window
// handling) are fixed, so the same input always gives the same stream.
#pragma once

// Fills up to *size bytes of buffer and returns how many it gave; 0 means the input has ended.
typedef unsigned int (*UDCReadFunction)(char* buffer, unsigned int* size, void* record);
// Takes all *size bytes of buffer.
typedef void (*UDCWriteFunction)(char* buffer, unsigned int* size, void* record);

// Sizes of the work areas the caller hands over, cleared to zero before each call.
constexpr unsigned long kUDCImplodeWorkSize = 36312;
constexpr unsigned long kUDCExplodeWorkSize = 12596;

// Literal modes.
constexpr unsigned int kUDCBinary = 0;
constexpr unsigned int kUDCAscii = 1;

// Results of implode and explode.
constexpr unsigned int kUDCOK = 0;
constexpr unsigned int kUDCBadDictionary = 1; // dictionary size, or the stream's dictionary byte
constexpr unsigned int kUDCBadMode = 2;       // literal mode, or the stream's mode byte
constexpr unsigned int kUDCShortInput = 3;    // explode: the input holds fewer than 5 bytes
constexpr unsigned int kUDCBadStream = 4;     // explode: data ran out or a literal code is unknown

// Compresses everything read delivers. *dictionarySize is 1024, 2048 or 4096 (else 1), *mode 0 or 1
// (else 2); nothing is read or written before these checks.
unsigned int implode(UDCReadFunction read, UDCWriteFunction write, char* work, void* record,
                     unsigned int* mode, unsigned int* dictionarySize);

// Restores the stream that read delivers; 0 to 4. Whatever was decoded before an error has been
// handed to write when it returns.
unsigned int explode(UDCReadFunction read, UDCWriteFunction write, char* work, void* record);

// Inside implode: codes one copy of length (2 to 518) from distance back, or the end marker for
// length 519. work is implode's work area while implode runs.
void PutCopy(char* work, unsigned int length, unsigned int distance);
