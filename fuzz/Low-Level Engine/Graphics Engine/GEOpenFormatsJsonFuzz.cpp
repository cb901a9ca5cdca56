// JSON texts of any bytes, read whole by the importer's JSON reader and unescaped as a string's
// inside: a text is accepted or refused, the unescape answers or raises its failure; nothing is
// read outside the text, nesting never runs past its limit and nothing leaks.
#include <string>

#include "GEOpenFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    GEOpenFormats::JValue value;
    (void)GEOpenFormats::ParseWholeText(text.c_str(), value);
    try {
        (void)GEOpenFormats::GameName(text.c_str());
    } catch (const GEOpenFormats::Failure&) {
    }
    return 0;
}
