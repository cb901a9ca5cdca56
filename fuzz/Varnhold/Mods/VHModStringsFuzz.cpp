// A mod's Strings file as the mod start reads it: the first input byte says whether the mod is a
// simulation mod (bit 0), the rest is the file. Every key read is lower case and every number in
// the range; after the mod's texts are read, each key the file gave is a string whose text answers
// through the hook, and the texts convert into the game's encoding within two bytes a character.
#include "VHFuzzSupport.h"
#include "VHModManager.h"
#include "VHModStrings.h"
#include "UWideString.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::filesystem::create_directories(scratch.Native("Mods/A/Strings"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* const bytes = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    std::map<std::string, std::string> texts;
    std::map<std::string, long> numbers;
    // No mods log: the manager writes none without a root.
    gModManager.mRoot.clear();
    VHModParseStrings(bytes, length, "A\\Strings\\0409.txt", texts, numbers);
    for (const auto& [key, text] : texts) {
        if (key.empty())
            std::abort();
        for (const char c : key)
            if (c >= 'A' && c <= 'Z')
                std::abort();
        if (VHModGameText(text).size() > 2 * text.size())
            std::abort();
    }
    for (const auto& [key, number] : numbers)
        if (number < 0 || number > kVHModLastStringID || texts.count(key) == 0)
            std::abort();

    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    scratch.Write("Mods/A/Strings/0409.txt", reinterpret_cast<const uint8_t*>(bytes), length);
    VHMod mod;
    mod.mFolder = "A";
    mod.mPath = scratch.Game("Mods\\A\\");
    mod.mSimulation = (data[0] & 1) != 0;
    VHModReadStrings(mod);
    for (const auto& [key, text] : texts) {
        const long id = VHModFindString(key);
        UWideString shown;
        // A numbered key whose number the game's own table holds is left out.
        if (id < 0 ? numbers.count(key) == 0 : !VHModGetText(id, shown))
            std::abort();
    }
    VHModClearStrings();
    return 0;
}
