// vhdataroot <folder>: writes the synthetic, playable demo data root into the folder (test and
// demo data only, not the game's data). vhdataroot --replacements <folder> then puts glTF and PNG
// replacements beside some of its assets, vhdataroot --refused-replacement <folder> the
// soldier's figure beside fig_soldier.cem in a form the import refuses, vhdataroot
// --nested-replacement <folder> the same figure as a chain of mesh nodes nested far too deep;
// vhdataroot --campaign-scenario <folder> <saved game> makes a game the program saved the first
// scenario of the root's campaign. Exit 0 when written, 1 when it could not be, 2 on a wrong
// command line.
#include <cstdio>
#include <string>

#include "VHDataRootScenario.h"
#include "VHDemoRoot.h"
#include "VHOpenFormatFiles.h"

int main(int argc, char** argv)
{
    std::string error;
    if (argc == 3 && std::string(argv[1]) == "--replacements" && argv[2][0] != '\0') {
        if (!VHDemoRoot::WriteReplacements(argv[2], error)) {
            std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
            return 1;
        }
        std::printf("vhdataroot: wrote the replacements into %s\n", argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--refused-replacement" && argv[2][0] != '\0') {
        if (!VHDemoRoot::WriteRefusedReplacement(argv[2], error)) {
            std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
            return 1;
        }
        std::printf("vhdataroot: wrote the refused replacement into %s\n", argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--nested-replacement" && argv[2][0] != '\0') {
        if (!VHDemoRoot::WriteNestedReplacement(argv[2], error)) {
            std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
            return 1;
        }
        std::printf("vhdataroot: wrote the nested replacement into %s\n", argv[2]);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--campaign-scenario" && argv[2][0] != '\0') {
        if (!VHDataRootScenario::WriteCampaignScenario(argv[2], argv[3], error)) {
            std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
            return 1;
        }
        std::printf("vhdataroot: wrote the campaign's first scenario into %s\n", argv[2]);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: vhdataroot <folder> | vhdataroot --replacements <folder> | "
                             "vhdataroot --refused-replacement <folder> | "
                             "vhdataroot --nested-replacement <folder> | "
                             "vhdataroot --campaign-scenario <folder> <saved game>\n");
        return 2;
    }
    if (!VHDemoRoot::WriteDemoRoot(argv[1], error)) {
        std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
        return 1;
    }
    std::printf("vhdataroot: wrote the demo data root into %s\n", argv[1]);
    return 0;
}
