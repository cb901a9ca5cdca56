// A settings file of any bytes, read into an object with a key of every kind and nested
// sections: a failed read names file and line; a good read prints text that reads back to the
// same print (inherited values are printed in full, so no key appends to an inherited list).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ConfigObject.h"

using namespace QORAPI;

namespace {

class Settings : public ConfigObject
{
public:
    Settings()
    {
        KeyAdd("Enabled", mEnabled, true);
        KeyAdd("Port", mPort, 2300);
        KeyAdd("Host", mHost, "lobby.local");
        KeyAdd("Title", mTitle, L"Varnhold");
        RegisterIntValue("Retries", mRetries, 3);
        RegisterIntListListValue("Ranges", mRanges, "1, 2; 3", false);
        RegisterIntListListValue("Extra", mExtra, nullptr, false);
    }
    bool HandleBlock(ConfigParser& parser, const std::string& name,
                     const std::string& type) override
    {
        if (type != "Settings") {
            return ConfigObject::HandleBlock(parser, name, type);
        }
        const SmartPtr<Settings> child(new Settings());
        child->SetName(name);
        return ParseChild(parser, child.get(), true, true);
    }
    void PreParse(ConfigParser*) override
    {
        if (GetParent() != nullptr) {
            CopyKeyValsFrom(GetParent());
        }
    }

    bool mEnabled = false;
    unsigned short mPort = 0;
    std::string mHost;
    std::wstring mTitle;
    int mRetries = 0;
    IntListList mRanges;
    IntListList mExtra;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SmartPtr<Settings> settings(new Settings());
    ConfigParser parser;
    if (!settings->ReadText(parser, "lobby.ini", text)) {
        if (parser.GetError().rfind("lobby.ini", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    const std::string printed = settings->Print();
    const SmartPtr<Settings> again(new Settings());
    ConfigParser second;
    if (!again->ReadText(second, "printed.ini", printed) || again->Print() != printed) {
        std::abort();
    }
    return 0;
}
