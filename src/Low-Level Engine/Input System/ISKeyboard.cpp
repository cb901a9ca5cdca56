/*
 * Builds the keys and keeps an 8-bit transition count for each code, from which the keys derive
 * held state, presses and releases. Refresh first copies the current counts to the previous ones
 * and then applies the queued records, so the difference covers one pass. RecomputeCurrentKeyState
 * starts over from a snapshot on Resume and after records were lost. The modifier mask and the
 * number of held keys are kept in step with the counts.
 */
#include "ISKeyboard.h"

#include <cctype>
#include <string>

#include "ISExtendedKey.h"
#include "ISKey.h"
#include "ISKeyTable.h"
#include "UResourceFile.h"

ISKeyboard* gISKeyboard = nullptr;

namespace {

constexpr unsigned long kPauseCode = 197;

} // namespace

UWideString ISKeyboard::BuiltInName(const unsigned long code, const char* const text)
{
    if (code == kPauseCode)
        return UWideString("Pause key");
    std::string word = text;
    std::string side;
    // A bracketed suffix is set aside so that it keeps its case and follows the added word: "Shift
    // (left)" would become "SHIFT key (left)".
    const std::size_t open = word.find(" (");
    if (open != std::string::npos) {
        side = word.substr(open);
        word.erase(open);
    }
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return UWideString((word + " key" + side).c_str());
}

ISKeyboard::ISKeyboard(ISDeviceInput* const input, const UString& name,
                       const UResourceFile* const texts, const unsigned long firstKeyNameId)
    : ISDevice(name), mInput(input)
{
    for (unsigned long row = 0; row < kISKeyRowCount; ++row) {
        const ISKeyRow& key = kISKeyRows[row];
        UWideString keyName;
        if (texts == nullptr ||
            texts->GetString(static_cast<long>(firstKeyNameId + row), keyName) != keseOK)
            keyName = BuiltInName(key.mCode, key.mText);
        ISKey* const made = new ISKey(this, key.mCode, keyName);
        // The same object goes into both tables: mKeys owns it, while mPlainKeys lists the keys
        // without the combined ones.
        mKeys[key.mCode] = made;
        mPlainKeys[key.mCode] = made;
    }
    Resume();
    for (unsigned long code = 0; code < kISKeyCount; ++code) {
        mCurrentCounts[code] = 0;
        mPreviousCounts[code] = 0;
    }
    const unsigned long pairs[3][3] = {
        {29, 157, kISEitherControl}, {42, 54, kISEitherShift}, {56, 184, kISEitherAlt}};
    // Runs after the row loop because each combined key copies its two plain keys.
    for (const auto& pair : pairs) {
        const ISKey* const first = mPlainKeys[pair[0]];
        const ISKey* const second = mPlainKeys[pair[1]];
        if (first != nullptr && second != nullptr)
            mKeys[pair[2]] = new ISExtendedKey(first, second, pair[2]);
    }
    mChanged = 0;
    // Construction ends suspended, with the buffer released, so Resume has to be called before
    // Refresh can deliver input.
    Suspend();
}

ISKeyboard::~ISKeyboard()
{
    // Deleting through mKeys frees plain and combined keys alike; mPlainKeys holds the same
    // pointers and must not be deleted too.
    for (ISEntity*& key : mKeys) {
        delete key;
        key = nullptr;
    }
}

ESResult ISKeyboard::GetEntity(const unsigned long index, ISEntity*& entity) const
{
    if (index >= kISKeyCount) {
        entity = nullptr;
        return keseOutOfRange;
    }
    // The index is the key code, so a code without a key gives a null entity together with keseOK.
    entity = mKeys[index];
    return keseOK;
}

ESResult ISKeyboard::SetMode(unsigned long)
{
    return kISNotSupported;
}

void ISKeyboard::Resume()
{
    mInput->Acquire();
    mSuspended = 0;
    RecomputeCurrentKeyState();
}

void ISKeyboard::Suspend()
{
    mInput->Unacquire();
    mSuspended = 1;
}

long ISKeyboard::Refresh()
{
    mPreviousPressedCount = mPressedCount;
    // Copied before the read can fail, so a suspended keyboard stops reporting the last pass's
    // presses and releases.
    for (unsigned long code = 0; code < kISKeyCount; ++code)
        mPreviousCounts[code] = mCurrentCounts[code];
    // During a pass only keys with a press record are checked again, so a flag set in the previous
    // pass would otherwise stay set. mChanged still describes that pass here and saves the scan
    // when nothing happened.
    if (mChanged != 0)
        for (ISKey* const key : mPlainKeys)
            if (key != nullptr && key->JustDoublePressed())
                key->ClearDoublePress();
    mChanged = 0;
    ISInputRecord records[kISMaxRecords];
    unsigned long count = kISMaxRecords;
    const long result = mInput->GetData(records, count);
    if (result == kISNotAcquired)
        return result;
    // With records missing the counts can't be continued, so they are rebuilt from the key states;
    // this pass then reports no presses or releases.
    if (result == 1) {
        mChanged = 1;
        RecomputeCurrentKeyState();
        return result;
    }
    if (count == 0)
        return result;
    mChanged = 1;
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned long code = static_cast<unsigned long>(records[i].mCode & 255);
        const bool held = (records[i].mValue & kISHeld) != 0;
        if (held) {
            // An odd count means held, so a record that repeats the current state must not add a
            // change. From 4, a press gives 5 and a release 6, which the key reads as one press
            // and one release.
            if (mCurrentCounts[code] % 2 == 0) {
                ++mCurrentCounts[code];
                ++mPressedCount;
            }
            if (code <= kISLastModifyingCode)
                mModifiers |= ISModifierClass(code);
        } else {
            if (mCurrentCounts[code] % 2 == 1) {
                ++mCurrentCounts[code];
                --mPressedCount;
            }
            if (code <= kISLastModifyingCode) {
                // Rebuilt from all held keys instead of clearing one bit, since the other key of
                // the same class may still be down.
                mModifiers = 0;
                for (unsigned long other = 0; other <= kISLastModifyingCode; ++other)
                    if (mCurrentCounts[other] % 2 == 1)
                        mModifiers |= ISModifierClass(other);
            }
        }
        // A key is checked for a double press as it goes down: a press and its release within
        // one pass are one press, not a pair.
        if (held && mKeys[code] != nullptr)
            mKeys[code]->CheckForDoublePress();
    }
    return result;
}

long ISKeyboard::RecomputeCurrentKeyState()
{
    for (unsigned long code = 0; code < kISKeyCount; ++code) {
        mCurrentCounts[code] = 0;
        mPreviousCounts[code] = 0;
    }
    mModifiers = 0;
    uint8_t snapshot[kISKeyCount];
    const long result = mInput->GetKeyState(snapshot);
    if (result == kISNotAcquired)
        return result;
    // The snapshot already contains the queued changes, so they are thrown away instead of being
    // counted again; the call also clears the overflow flag.
    unsigned long discarded = kISMaxRecords;
    mInput->GetData(nullptr, discarded);
    mPressedCount = 0;
    for (unsigned long code = 0; code < kISKeyCount; ++code) {
        if ((snapshot[code] & kISHeld) != 0) {
            mCurrentCounts[code] = 1;
            ++mPressedCount;
            if (code <= kISLastModifyingCode)
                mModifiers |= ISModifierClass(code);
        } else {
            mCurrentCounts[code] = 0;
        }
        // Equal counts keep a key that is already held from appearing as a new press, and make the
        // check below clear its double-press flag.
        mPreviousCounts[code] = mCurrentCounts[code];
        if (mKeys[code] != nullptr)
            mKeys[code]->CheckForDoublePress();
    }
    return 0;
}
