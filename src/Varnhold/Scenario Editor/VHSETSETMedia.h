// The media family of the effect editor (family 4): play a sound, change the scenario's hints,
// instructions or history, send a dialogue with its camera scroll, send a chat message. The
// record's fields: kind mMediaAction; sound file mFileName; text target mTextTarget, clear
// mClearText and line mTextLine; recipients mRecipients, seconds mDuration, message
// mMessageText, the dialogue's object mObject and camera scroll mValue1 (-1 off, 0 snap, 1 to
// 10 a speed). The dialogue's controls cover the editor form's minimap, which hides meanwhile.
#pragma once

#include "VHSETSEffectFamily.h"

constexpr long kVHSETSMediaKindText = 29525;

class VHSETSETMedia : public VHSETSEffectFamily
{
public:
    explicit VHSETSETMedia(VHSETSEffect& editor);
};
