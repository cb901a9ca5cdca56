/*
 * Encodes a game message to bytes, decodes it again and decides whether it may be sent. Measuring,
 * writing and reading all walk one sequence: the engine's header, the selection sequence byte,
 * then what CodeFields visits. The buffer given to ExportInto must hold ExportSize bytes.
 */
#include "VHMessage.h"

#include "ESVerify.h"
#include "VHWorld.h"

bool VHMessage::GetIsAvailableToSend() const
{
    return !gLocalPlayerOut || mAvailableWhileOut;
}

unsigned long VHMessage::ExportSize() const
{
    NEWireCoder coder = NEWireCoder::Measure();
    uint8_t sequence = mSelectionSequence;
    // The coder takes its argument by reference because the same call also reads, so a const
    // method has to pass a copy; the const_cast for CodeFields has the same cause.
    coder.U8(sequence);
    const_cast<VHMessage*>(this)->CodeFields(coder);
    return kNEMessageHeaderSize + coder.Count();
}

unsigned long VHMessage::ExportInto(unsigned char* outBytes) const
{
    ExportHeader(outBytes);
    NEWireCoder coder = NEWireCoder::Write(outBytes + kNEMessageHeaderSize);
    uint8_t sequence = mSelectionSequence;
    coder.U8(sequence);
    const_cast<VHMessage*>(this)->CodeFields(coder);
    return kNEMessageHeaderSize + coder.Count();
}

ESResult VHMessage::ImportMessage(const unsigned char* inBytes, unsigned long inLength)
{
    const unsigned char* const inPayloadPointer = inBytes;
    ES_VERIFY(inPayloadPointer != NULL);
    // The length is tested before byte 1, the message type, is read, so a buffer shorter than a
    // header is refused without being indexed.
    if (inBytes == nullptr || inLength < kNEMessageHeaderSize || inBytes[1] != mMessageType) {
        return keseBadData;
    }
    ImportHeader(inBytes);
    mAvailableWhileOut = false;
    NEWireCoder coder =
        NEWireCoder::Read(inBytes + kNEMessageHeaderSize, inLength - kNEMessageHeaderSize);
    coder.U8(mSelectionSequence);
    CodeFields(coder);
    // One test after the last field covers them all: a body that ended early or a float refused by
    // VHCodeFloat shows here, when some members may already have been overwritten.
    if (!coder.IsGood()) {
        ESReportMessage("Game message %u from network slot %u dropped as malformed",
                        static_cast<unsigned>(mMessageType), static_cast<unsigned>(mSenderSlot));
        return keseBadData;
    }
    return keseOK;
}

bool VHMessage::IsSelectionType(uint8_t inType)
{
    switch (inType) {
    case kVHMSelectUnit:
    case kVHMAddUnitToSelectedGroup:
    case kVHMRemoveUnitFromSelectedGroup:
    case kVHMUnselectAllUnits:
    case kVHMSelectUnits:
    case kVHMAddUnitsToSelectedGroup:
    case kVHMAddAndRemoveUnitsFromSelectedGroup:
    case kVHMAlwaysAddUnitToSelectedGroup:
    case kVHMSavedGroupAddSelection:
    case kVHMSavedGroupSelect:
    case kVHMSelectTheseUnits: return true;
    default: return false;
    }
}
