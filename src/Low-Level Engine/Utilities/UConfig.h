#pragma once

#include "ESResult.h"
#include "UWideString.h"

// The engine's front end to the user's configuration store: engine result codes and strings.
// Section and key names are compared without regard to case. Failures leave the out-values as they
// were and answer keseNotFound.
class UConfig
{
public:
    // A 32-bit integer, sign-extended.
    static ESResult GetValue(const char* section, const char* key, long& value);
    // A text shorter than 1,024 bytes; a longer one counts as missing.
    static ESResult GetValue(const char* section, const char* key, UWideString& value);
    // Stores the low 32 bits.
    static ESResult SetValue(const char* section, const char* key, long value);
    static ESResult SetValue(const char* section, const char* key, const UWideString& value);
    // keseNotFound when nothing was removed or the store cannot save.
    static ESResult DeleteValue(const char* section, const char* key);
};
