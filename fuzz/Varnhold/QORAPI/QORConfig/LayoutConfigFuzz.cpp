// A lobby layout of any bytes, read the way the lobby reads one: every include names the same
// bytes, so cycles, depth and nesting limits are reached. A failed read always has an error text
// that names the file; a good read builds a tree whose initialisation ran once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ComponentConfig.h"
#include "Container.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (QORGUIConfig_Init(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ConfigParser parser;
    parser.SetFileReader([&text](const std::string&, std::string& bytes) {
        bytes = text;
        return true;
    });
    const SmartPtr<ComponentConfig> top(ContainerConfig::CfgFactory());
    const SmartPtr<Container> root(new Container());
    top->SetName("Top");
    if (!top->ReadConfig_Unsafe(root.get(), "lobby/main.cfg", nullptr, &parser)) {
        if (top->GetErrorText().empty()) {
            std::abort();
        }
        const std::string& error = top->GetErrorText();
        if (error.rfind("lobby/", 0) != 0 && error.rfind("InitComponent error", 0) != 0) {
            std::abort();
        }
    }
    return 0;
}
