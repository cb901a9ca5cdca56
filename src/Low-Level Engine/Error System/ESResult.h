#pragma once

// Engine result codes. Every engine operation answers one of these; 0 is success. Callers test them
// with expressions of the form "theResult == keseOK", which is also the text a failed verification
// of such a test reports.

typedef unsigned long ESResult;

constexpr ESResult keseOK = 0;     // success
constexpr ESResult keseFailed = 1; // a platform call failed; its error number was recorded first
constexpr ESResult keseAlready =
    2; // already so (exists, already open, not suspended, no log open...)
constexpr ESResult keseNotFound = 3;       // nothing found or nothing there
constexpr ESResult keseNotOpen = 4;        // the file is not open
constexpr ESResult keseBusy = 5;           // the object is in use and cannot be changed
constexpr ESResult keseNoMore = 7;         // a search or listing has no further item
constexpr ESResult keseBadData = 9;        // bad name or data, wrong kind of file, short typed read
constexpr ESResult keseOutOfRange = 10;    // a position or an index outside its range
constexpr ESResult kesePathTooLong = 14;   // the joined path is longer than 260 characters
constexpr ESResult keseNotWritable = 15;   // the file is not open for writing
constexpr ESResult keseNotReadable = 16;   // the file is not open for reading
constexpr ESResult keseTimeout = 17;       // a wait ended by its time limit
constexpr ESResult keseEndOfFile = 18;     // nothing left to read
constexpr ESResult keseNotCompressed = 19; // data compression: the data is not a "PK01" block
constexpr ESResult keseAlreadyCompressed =
    20;                                  // data compression: the data already is a "PK01" block
constexpr ESResult keseCodecFailed = 21; // data compression: the codec reported an error
constexpr ESResult keseNoRoom = 22;      // data compression: the output block is too small
