/*
 * Converts the engine's network messages to and from bytes. Each message lists its fields once, in
 * CodeBody, and the coder's mode decides whether that pass measures, writes or reads them, so the
 * three can't drift apart. ExportSize, ExportInto and ImportMessage put the common header before
 * that body. BuildNEMessage picks the class by the type byte and imports into it, and the tick
 * messages nest whole player inputs, each with its own header, through CodePlayerInputs. The order
 * of calls in a CodeBody is the byte order on the wire, so changing it changes the protocol.
 */
#include "NEEngineMessages.h"

#include "ESVerify.h"

namespace {

// Gives each message class a plain function for the table in BuildNEMessage; the class needs a
// default constructor.
template <class T>
NEMessage* Make()
{
    return new T();
}

// The bytes a game adds behind a message's fields: their count (u16, at most the cap; more are
// written cut to it) and the bytes. A count past the cap makes the message bad.
void CodeAppendix(NEWireCoder& coder, std::vector<uint8_t>& appendix)
{
    // When reading, this count is only a starting value that the coder replaces with the received
    // one.
    uint16_t count = static_cast<uint16_t>(
        appendix.size() < kNEMessageAppendixMost ? appendix.size() : kNEMessageAppendixMost);
    coder.U16(count);
    if (coder.IsReading()) {
        // Cleared before the check, so a refused count leaves no old bytes behind. The check also
        // bounds the resize.
        appendix.clear();
        if (count > kNEMessageAppendixMost) {
            coder.Reader().Fail();
            return;
        }
        appendix.resize(count);
    }
    if (count != 0)
        coder.Bytes(appendix.data(), count);
}

} // namespace

// Runs the body in measuring mode. The cast is needed because the same CodeBody fills the fields
// when reading and so can't be const.
unsigned long NEMEngineMessage::ExportSize() const
{
    NEWireCoder coder = NEWireCoder::Measure();
    const_cast<NEMEngineMessage*>(this)->CodeBody(coder);
    return kNEMessageHeaderSize + coder.Count();
}

// No length is passed, so the caller must provide at least ExportSize bytes.
unsigned long NEMEngineMessage::ExportInto(unsigned char* outBytes) const
{
    ExportHeader(outBytes);
    NEWireCoder coder = NEWireCoder::Write(outBytes + kNEMessageHeaderSize);
    const_cast<NEMEngineMessage*>(this)->CodeBody(coder);
    return kNEMessageHeaderSize + coder.Count();
}

// The reader is judged only after the whole body, so on keseBadData some fields may already be
// overwritten. The length may reach past this message: CodePlayerInputs passes all the bytes left.
ESResult NEMEngineMessage::ImportMessage(const unsigned char* inBytes, unsigned long inLength)
{
    const unsigned char* const inPayloadPointer = inBytes;
    ES_VERIFY(inPayloadPointer != NULL);
    // The length test also keeps the subtraction below from wrapping round.
    if (inBytes == nullptr || inLength < kNEMessageHeaderSize) {
        return keseBadData;
    }
    ImportHeader(inBytes);
    NEWireCoder coder =
        NEWireCoder::Read(inBytes + kNEMessageHeaderSize, inLength - kNEMessageHeaderSize);
    CodeBody(coder);
    return coder.IsGood() ? keseOK : keseBadData;
}

// The list holds one reference to each input and gives it up here.
NEMPlayerInput::~NEMPlayerInput()
{
    for (auto input = mPlayerInputs.rbegin(); input != mPlayerInputs.rend(); ++input) {
        (*input)->Dereference();
    }
}

// Takes over the caller's reference without adding one. On kNEListFull the input stays the
// caller's to release.
ESResult NEMPlayerInput::AddPlayerInput(NEMessage* inInput)
{
    if (mPlayerInputs.size() >= kMaximumInputs) {
        return kNEListFull;
    }
    mPlayerInputs.push_back(inInput);
    return keseOK;
}

// The input is lent without a new reference, so it is good only as long as the list keeps it. Out
// of range, outInput is left untouched.
ESResult NEMPlayerInput::GetPlayerInput(unsigned long inIndex, NEMessage*& outInput) const
{
    if (inIndex >= mPlayerInputs.size()) {
        return keseOutOfRange;
    }
    outInput = mPlayerInputs[inIndex];
    return keseOK;
}

void NEMPlayerInput::CodePlayerInputs(NEWireCoder& coder)
{
    if (!coder.IsReading()) {
        // The count travels as one byte, so 255 is the most it can state.
        ES_VERIFY(this->mPlayerInputs.size() <= 255);
        uint8_t count = static_cast<uint8_t>(mPlayerInputs.size());
        coder.U8(count);
        for (const NEMessage* const input : mPlayerInputs) {
            const unsigned long theMessageSize = input->ExportSize();
            // Measuring only advances; writing first exports the input at the current position.
            // Inputs of 12 and 20 bytes thus take 33 bytes in both modes, with the count byte.
            if (coder.GetMode() == NEWireCoder::kWrite) {
                const unsigned long theLocation = input->ExportInto(coder.WritePosition());
                ES_VERIFY(theLocation == theMessageSize);
            }
            coder.Advance(theMessageSize);
        }
        return;
    }
    // Reading replaces the list, so the references to the old inputs are released first.
    for (auto input = mPlayerInputs.rbegin(); input != mPlayerInputs.rend(); ++input) {
        (*input)->Dereference();
    }
    mPlayerInputs.clear();
    uint8_t count = 0;
    coder.U8(count);
    NEWireReader& reader = coder.Reader();
    for (unsigned long index = 0; index < count && reader.IsGood(); ++index) {
        // A list that runs past the bytes received makes the whole message unusable.
        if (reader.Left() < kNEMessageHeaderSize) {
            reader.Fail();
            break;
        }
        // An input of a type nobody builds has no known length: it and all behind it are
        // dropped, the inputs before it kept.
        const uint8_t type = reader.Position()[1];
        // Stopping here without failing leaves the reader in front of the unknown input. That
        // works because both tick bodies code their inputs last; a field placed after them would
        // be read from the wrong bytes.
        if (NEMessage::sConstructors[type] == nullptr || type == kNEMUndefined) {
            if (type == kNEMUndefined) {
                ESQuietVerify(__FILE__, __LINE__, "Undefined message type");
            }
            break;
        }
        // An input its constructor refuses cannot be told from a cut one: the message is dropped.
        NEMessage* const input =
            NEMessage::ConvertMemoryToMessage(reader.Position(), reader.Left());
        if (input == nullptr) {
            reader.Fail();
            break;
        }
        // Steps by the size the input would export, so that must equal the bytes its import
        // consumed, or the next input starts in the wrong place. The list keeps the reference that
        // came with the new message.
        coder.Advance(input->ExportSize());
        mPlayerInputs.push_back(input);
    }
}

void NEMAddPlayer::CodeBody(NEWireCoder& coder)
{
    coder.U8(mValue);
    coder.Text(mText);
}

NEMClientConnectionRequest::NEMClientConnectionRequest(const UWideString& inPlayerName,
                                                       const UWideString& inGameVersion,
                                                       uint32_t inJoinChecksum,
                                                       bool inBehindFirewall)
    : NEMEngineMessage(kNEMClientConnectionRequest), mBehindFirewall(inBehindFirewall ? 1 : 0),
      mGameVersion(inGameVersion), mPlayerName(inPlayerName), mJoinChecksum(inJoinChecksum)
{}

// The wire order is not that of the constructor's parameters: the firewall flag and game version
// come before the player name.
void NEMClientConnectionRequest::CodeBody(NEWireCoder& coder)
{
    coder.U8(mBehindFirewall);
    coder.Text(mGameVersion);
    coder.Text(mPlayerName);
    coder.U32(mJoinChecksum);
    CodeAppendix(coder, mAppendix);
}

void NEMClientConnectionRequestResponse::CodeBody(NEWireCoder& coder)
{
    coder.U32(mConnectionResult);
    coder.U8(mPlayerNumber);
    coder.U8(mConnectionSlot);
    coder.U32(mCommunicationsTick);
    coder.Text(mGameVersion);
    CodeAppendix(coder, mAppendix);
}

// The type is tested before the cast. A tick 120 is answered by a response whose mAnsweredTick is
// 120, whatever its mReachedTick says.
bool NEMCommunicationsTick::IsResponse(const NEMessage* inOther) const
{
    return inOther != nullptr && inOther->mMessageType == kNEMCommunicationsTickResponse &&
           static_cast<const NEMCommunicationsTickResponse*>(inOther)->mAnsweredTick ==
               mCommunicationsTick;
}

void NEMCommunicationsTick::CodeBody(NEWireCoder& coder)
{
    coder.U32(mCommunicationsTick);
    coder.U8(mSimulationTicks);
    coder.U8(mTickRate);
    coder.U8(mChecksumRequest);
    coder.U8(mOutOfSynch);
    // Keep this last, since reading may stop partway through the inputs.
    CodePlayerInputs(coder);
}

void NEMCommunicationsTickResponse::CodeBody(NEWireCoder& coder)
{
    coder.U32(mReachedTick);
    coder.U32(mAnsweredTick);
    coder.U16(mCpuLoad);
    CodePlayerInputs(coder);
}

// Sends a number of inputs but, unlike the communications tick, not the inputs themselves.
void NEMPhysicsTick::CodeBody(NEWireCoder& coder)
{
    coder.U32(mInputCount);
    coder.U8(mSimulationTicks);
    coder.U8(mChecksumRequest);
    coder.U8(mOutOfSynch);
}

void NEMRemovePlayer::CodeBody(NEWireCoder& coder)
{
    coder.U8(mPlayer);
    coder.U8(mOutOfSynch);
    coder.U8(mCancel);
    coder.U8(mConnectionDropped);
}

void NEMWorldDatabaseChecksum::CodeBody(NEWireCoder& coder)
{
    coder.U32(mValue);
    coder.U8(mFlag);
}

void NEMWorldDatabaseChecksumResponse::CodeBody(NEWireCoder& coder)
{
    coder.U32(mCommunicationsTick);
    coder.U32(mChecksum);
}

// The type of the expected answer is a parameter, so one class can serve several orders. The
// sender is set to the host's slot.
NEMPauseOrder::NEMPauseOrder(uint8_t inType, uint8_t inAnswerType)
    : NEMEngineMessage(inType), mAnswerType(inAnswerType)
{
    mSenderSlot = kNESlotHost;
}

bool NEMPauseOrder::GetSendToAllAndWaitMessageID(unsigned long& outID) const
{
    outID = mWaitId;
    return true;
}

// Cut to 32 bits, the width in which the ID travels.
void NEMPauseOrder::SetSendToAllAndWaitMessageID(unsigned long inID)
{
    mWaitId = static_cast<uint32_t>(inID);
}

// Matches on the pause ID, not on the wait ID. The cast requires that mAnswerType names a message
// derived from NEMValueMessage.
bool NEMPauseOrder::IsResponse(const NEMessage* inOther) const
{
    return inOther != nullptr && inOther->mMessageType == mAnswerType &&
           static_cast<const NEMValueMessage*>(inOther)->mValue == mPauseId;
}

void NEMPauseOrder::CodeBody(NEWireCoder& coder)
{
    coder.U32(mPauseId);
    coder.U32(mWaitId);
}

void NEMClientReconnectionRequest::CodeBody(NEWireCoder& coder)
{
    coder.U32(mLastTick);
    coder.U32(mLocalPlayer);
}

void NEMClientReconnectionRequestResponse::CodeBody(NEWireCoder& coder)
{
    coder.U32(mValue);
    coder.U8(mConnectionSlot);
    coder.U32(mCommunicationsTick);
}

// The whole block of kDataSize bytes travels however few are used, so the message has a constant
// size.
void NEMXferMessage::CodeBody(NEWireCoder& coder)
{
    coder.U8(mStep);
    coder.U32(mUsed);
    coder.Bytes(mData, kDataSize);
    // Refuses a used count larger than the block, so users of an imported message can rely on
    // mUsed staying within mData.
    if (coder.IsReading() && mUsed > kDataSize) {
        coder.Reader().Fail();
    }
}

void NEMXferStatus::CodeBody(NEWireCoder& coder)
{
    coder.U8(mPlayer);
    coder.U8(mPercent);
    coder.U32(mXferId);
    coder.U8(mStatus);
}

// The caller owns the reference of the message returned. Null stands for a short header, a type
// outside the engine's range, the undefined type or a body that fails to import.
NEMessage* NEMessage::BuildNEMessage(const unsigned char* inMemory, unsigned long inLength)
{
    const unsigned char* const inPayloadPointer = inMemory;
    ES_VERIFY(inPayloadPointer != NULL);
    if (inMemory == nullptr || inLength < kNEMessageHeaderSize) {
        return nullptr;
    }
    typedef NEMessage* (*Maker)();
    // Indexed by type less the first engine type, so the entries must stay in the order of the
    // type numbers. With 44 at index 12 the first type is 32, and type 46 finds index 14,
    // NEMStartGameResponse. A gap needs its null entry, or all later types shift.
    static const Maker kMakers[kNELastEngineMessage - kNEFirstEngineMessage + 1] = {
        Make<NEMAddPlayer>,
        Make<NEMAddPlayerResponse>,
        Make<NEMClientConnectionRequest>,
        Make<NEMClientConnectionRequestResponse>,
        Make<NEMClientDisconnectionNotification>,
        Make<NEMClientDisconnectionNotificationResponse>,
        Make<NEMCommunicationsTick>,
        Make<NEMCommunicationsTickResponse>,
        Make<NEMPhysicsTick>,
        Make<NEMPlayerConnectionCheck>,
        Make<NEMPlayerConnectionCheckResponse>,
        Make<NEMRemovePlayer>,
        nullptr, // 44 is undefined
        Make<NEMStartGame>,
        Make<NEMStartGameResponse>,
        Make<NEMStopGame>,
        Make<NEMStopGameResponse>,
        Make<NEMWorldDatabaseChecksum>,
        Make<NEMWorldDatabaseChecksumResponse>,
        Make<NEMPauseGame>,
        Make<NEMPauseGameResponse>,
        Make<NEMUnPauseGame>,
        Make<NEMUnPauseGameResponse>,
        Make<NEMClientReconnectionRequest>,
        Make<NEMClientReconnectionRequestResponse>,
        Make<NEMClientRequestPause>,
        Make<NEMServerIsAlive>,
        Make<NEMXferMessage>,
        Make<NEMXferStatus>,
    };
    const unsigned long type = inMemory[1];
    // Both bounds are checked before the subtraction, which on an unsigned type below the first
    // would wrap to a huge index.
    if (type < kNEFirstEngineMessage || type > kNELastEngineMessage) {
        return nullptr;
    }
    const Maker maker = kMakers[type - kNEFirstEngineMessage];
    if (maker == nullptr) {
        ESQuietVerify(__FILE__, __LINE__, "Undefined message type");
        return nullptr;
    }
    NEMessage* const message = maker();
    // A message that fails may be half filled, so it is released and never handed out.
    if (message->ImportMessage(inMemory, inLength) != keseOK) {
        message->Dereference();
        return nullptr;
    }
    return message;
}
