// The chat box's cheat text and the command line's keyword values, on any bytes. A cheat text
// names one of the table's codes or none, with the value its last two characters read (-9 to 99);
// the values of a command-line piece are texts of the piece itself.
#include <cstdlib>
#include <string>
#include <vector>

#include "UString.h"
#include "UWideString.h"
#include "VHCheatCodes.h"
#include "VHCommandLine.h"
#include "VHFuzzSupport.h"

namespace {

constexpr const char* kKeywords[] = {"hostgame",  "joinbyip", "loadgame",
                                     "randommap", "balancer", "update_saved_games"};

VHCheatCodes& Codes()
{
    static VHCheatCodes* const codes = [] {
        auto* const made = new VHCheatCodes();
        made->AddCheatCode(UWideString("more gold"), 7, false);
        made->AddCheatCode(UWideString("epoch"), 12, false);
        made->AddCheatCode(UWideString("win"), 2, true);
        return made;
    }();
    return *codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHFuzz::Input input(data, size);
    const uint8_t which = input.U8();
    const std::vector<uint8_t> rest = input.Rest();
    const std::string text(rest.begin(), rest.end());
    if ((which & 1) == 0) {
        int64_t code = -1;
        int64_t value = -1;
        Codes().ParseCheatCode(text.c_str(), code, value);
        if (code != 0 && code != 7 && code != 12 && code != 2)
            std::abort();
        if (value < -9 || value > 99)
            std::abort();
        return 0;
    }
    const UString piece(text.c_str());
    const char* const keyword = kKeywords[(which >> 1) % std::size(kKeywords)];
    (void)VHIsCommand(piece, keyword);
    std::vector<UString> values;
    VHCommandValues(piece, keyword, (which & 0x80) != 0, values);
    for (const UString& value : values) {
        if (value.GetLength() > piece.GetLength())
            std::abort();
    }
    return 0;
}
