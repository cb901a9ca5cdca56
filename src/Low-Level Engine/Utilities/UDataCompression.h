// The "PK01" container of the engine's compressed data, memory to memory: 4 bytes "PK01", the
// uncompressed size (u32), a reserved u32 (0), then a DCL implode stream in binary literal mode.
// Archive members and saved-game chunks use it. One object owns the codec's work areas and serves
// any number of calls, one at a time.
#pragma once

#include "ESResult.h"

// Bytes of the header in front of the implode stream.
constexpr unsigned long kUDCHeaderSize = 12;
// The magic "PK01" read as a little-endian u32.
constexpr unsigned int kUDCMagic = 0x31304B50;

class UDataCompression
{
public:
    UDataCompression();
    virtual ~UDataCompression();

    UDataCompression(const UDataCompression&) = delete;
    UDataCompression& operator=(const UDataCompression&) = delete;

    // Writes the header and the stream into out: keseOK with outLength = 12 + the stream length;
    // else outLength 0 and keseAlreadyCompressed (the input already is a "PK01" block), keseNoRoom
    // (it does not fit outRoom) or keseCodecFailed. dictionarySize is 1024, 2048 or 4096; any other
    // size is a caller's error that fails a verification.
    ESResult Compress(const char* in, unsigned long inLength, char* out, unsigned long outRoom,
                      unsigned long& outLength, unsigned long dictionarySize);

    // Expands a "PK01" block into out: keseOK with outLength = the bytes the stream produced; else
    // outLength 0 and keseNotCompressed, keseCodecFailed (a damaged stream) or keseNoRoom (the stream
    // produces more than outRoom; nothing beyond outRoom is written). The size in the header is not
    // compared here: callers compare it with outLength.
    ESResult Decompress(const char* in, unsigned long inLength, char* out, unsigned long outRoom,
                        unsigned long& outLength);

    // At least 13 bytes that begin with the magic.
    static bool GetIsCompressed(const char* data, unsigned long length);
    // The header's uncompressed size and keseOK; or 0 and keseNotCompressed.
    static ESResult GetDecompressedSize(const char* data, unsigned long length,
                                        unsigned long& size);
    // The most bytes a block of blockLength bytes can expand to (the best case of the format is a
    // copy of 518 bytes in 22 bits). A larger declared size marks a damaged block.
    static unsigned long GetLargestDecompressedSize(unsigned long blockLength);

    // The codec's callbacks; record is the transfer record of one call.
    static unsigned int UDCReadBuffer(char* buffer, unsigned int* size, void* record);
    static void UDCWriteBuffer(char* buffer, unsigned int* size, void* record);

private:
    char* mCompressionWork;
    char* mDecompressionWork;
};
