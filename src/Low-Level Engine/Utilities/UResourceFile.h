#pragma once

#include <cstdint>

#include "ESResult.h"
#include "UWideString.h"

// The built-in table of numbered texts. Every user-visible text that is not in a data file is looked
// up here by its number; a hook lets the language and mod layer answer first, which is how
// translations and mod texts replace entries without touching the table. The program makes one,
// gResource, once the language is chosen.
class UResourceFile
{
public:
    // Asked first for every text: true when it filled the text.
    typedef bool (*StringOverride)(long id, UWideString& text);

    // The language is sLanguage when set, else the table's own (when it has entries), else the
    // operating system's. The instance handle is not used on this platform.
    explicit UResourceFile(void* instance = nullptr);
    virtual ~UResourceFile();

    // The text of id (only its low 16 bits count): keseOK, or keseFailed with native error 1814 and
    // text unchanged when there is none.
    ESResult GetString(long id, UWideString& text) const;

    std::uint16_t GetLanguage() const { return mLanguage; }

    // Set by the language module before the table is made; 0 until then.
    static std::uint16_t sLanguage;
    // Set by the mod and language start-up before the first text is read; null answers no override.
    static StringOverride sStringOverride;

private:
    [[maybe_unused]] void* mInstance;
    std::uint16_t mLanguage;
};

// The program's text table; made at start-up, deleted at shut-down.
extern UResourceFile* gResource;
