// A settings file of any bytes, read as the service's title configuration (keys of every kind,
// nested titles and communities that inherit their values): a failed read names the file; a good
// read's key values, written as text, set the same values on a fresh title, and every community
// prints.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TitleConfig.h"

using namespace QORAPI;

namespace {

void PrintAll(const ConfigObject& block)
{
    for (const SmartPtr<ConfigObject>& child : block.GetChildren()) {
        if (const CommunityConfig* c = dynamic_cast<const CommunityConfig*>(child.get())) {
            if (c->ToString().empty()) {
                std::abort();
            }
        } else if (const TitleConfig* t = dynamic_cast<const TitleConfig*>(child.get())) {
            if (t->ToString(true).empty()) {
                std::abort();
            }
        }
        PrintAll(*child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SmartPtr<TitleConfig> title(new TitleConfig(false));
    ConfigParser parser;
    if (!title->ReadText(parser, "titles.cfg", text)) {
        if (parser.GetError().rfind("titles.cfg", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    PrintAll(*title);
    ConfigObject::KeyValues values;
    title->GetAllKeyValues(values);
    const SmartPtr<TitleConfig> copy(new TitleConfig(false));
    for (const auto& [key, value] : values) {
        if (!copy->SetKeyValue(key, value)) {
            std::abort();
        }
    }
    if (copy->ToString(false) != title->ToString(false) ||
        copy->mAdminCommunityName != title->mAdminCommunityName) {
        std::abort();
    }
    return 0;
}
