/*
 * Caps texts and carries out the coder's variable-length steps. Measuring and writing advance
 * mCount alike, so a measured size fits the bytes later written from the same values.
 */
#include "NEWire.h"

void NECapText(UWideString& text)
{
    if (static_cast<unsigned long>(text.GetByteLength()) <= kNEMessageTextCap) {
        return;
    }
    const UWideString whole(text);
    long characters = text.GetLength();
    while (characters > 0 && static_cast<unsigned long>(text.GetByteLength()) > kNEMessageTextCap) {
        // Each round recopies from the whole text, one character shorter; at one byte per
        // character, 257 bytes take two rounds.
        --characters;
        text.CopyString(whole, static_cast<unsigned long>(characters));
    }
}

void NEWireCoder::Bytes(unsigned char* bytes, unsigned long count)
{
    if (mMode == kWrite) {
        mWriter.Bytes(bytes, count);
    } else if (mMode == kRead) {
        mReader.Bytes(bytes, count);
    }
    mCount += count;
}

void NEWireCoder::Text(UWideString& text)
{
    if (mMode == kRead) {
        // Only the reader learns the text's length, so the count is how far it moved: 0 for a
        // refused text.
        const unsigned long before = mReader.Left();
        mReader.Text(text);
        mCount += before - mReader.Left();
        return;
    }
    if (static_cast<unsigned long>(text.GetByteLength()) > kNEMessageTextCap) {
        // Cutting a copy leaves the caller's text whole.
        UWideString capped(text);
        NECapText(capped);
        if (mMode == kWrite) {
            mWriter.Text(capped);
        }
        mCount += capped.GetExportSize();
        return;
    }
    if (mMode == kWrite) {
        mWriter.Text(text);
    }
    mCount += text.GetExportSize();
}

void NEWireCoder::Advance(unsigned long count)
{
    if (mMode == kRead) {
        mReader.Skip(count);
    } else if (mMode == kWrite) {
        mWriter = NEWireWriter(mWriter.Position() + count);
    }
    mCount += count;
}
