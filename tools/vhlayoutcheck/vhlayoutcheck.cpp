// vhlayoutcheck FILE: reads a lobby layout with its includes the way the lobby does and prints the
// tree of components it builds (place, size, control id, hidden ones marked), with the resource
// groups it defines, or the one error line (file,
// line and what is wrong) and exits with 1. A tool for layout writers and modders.
#include <cstdio>
#include <string>

#include "ComponentConfig.h"
#include "Container.h"

namespace {

using QORAPI::ComponentConfig;

void PrintTree(const ComponentConfig& config, const int depth)
{
    for (const auto& [name, child] : config.GetChildMap()) {
        const QORAPI::Component* const c = child->GetComponent();
        std::printf("%*s%s : %s", depth * 4, "", child->GetName().c_str(),
                    child->GetTypeName().c_str());
        if (c != nullptr) {
            std::printf(" (%d, %d, %d x %d)", c->GetX(), c->GetY(), c->GetWidth(), c->GetHeight());
            if (c->GetControlId() != 0) {
                std::printf(" id %d", c->GetControlId());
            }
            if (!c->IsVisible()) {
                std::printf(" hidden");
            }
        }
        std::printf("\n");
        PrintTree(*child, depth + 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vhlayoutcheck FILE\n");
        return 2;
    }
    QORAPI::QORGUIConfig_Init();
    const QORAPI::SmartPtr<ComponentConfig> top(QORAPI::ContainerConfig::CfgFactory());
    const QORAPI::SmartPtr<QORAPI::Container> root(new QORAPI::Container());
    top->SetName("Layout");
    QORAPI::ConfigParser parser;
    if (!top->ReadConfig_Unsafe(root.get(), argv[1], nullptr, &parser)) {
        std::printf("%s\n", top->GetErrorText().c_str());
        return 1;
    }
    for (const std::string& warning : top->GetWarnings()) {
        std::printf("warning: %s\n", warning.c_str());
    }
    PrintTree(*top, 0);
    for (const auto& [name, group] : top->GetTable()->GetConfigs()) {
        std::printf("ResourceGroup %s: %zu entries\n", group->GetName().c_str(),
                    group->GetEntryCount());
    }
    return 0;
}
