#pragma once

#include "UString.h"

// The text scrambler: turns an 8-bit text into upper-case hexadecimal digits that do not show it,
// and back. Every field is a 32-bit word, rotated and masked with a key fixed in the program, as
// eight hexadecimal digits: the length, the padded length, one word per four bytes of the text
// (padded with blanks) and a checksum. This hides a text from a casual look; it is no protection
// against anyone who has the program, so secrets such as passwords are never stored in this form.

// Replaces scrambled with the scrambled form of text.
void UEEncryptUString(const UString& text, UString& scrambled);

// True when the scrambled form is well formed and its checksum holds. text is set to what was
// decoded in any case; a malformed form (too short, bad lengths, a field that is not eight
// hexadecimal digits) gives false and an empty text.
bool UEDecryptUString(const UString& scrambled, UString& text);
