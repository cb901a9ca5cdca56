// vhdataroot <folder>: writes the synthetic, playable demo data root into the folder (test and
// demo data only, not the game's data). Exit 0 when written, 1 when it could not be, 2 on a wrong
// command line.
#include <cstdio>
#include <string>

#include "VHDemoRoot.h"

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: vhdataroot <folder>\n");
        return 2;
    }
    std::string error;
    if (!VHDemoRoot::WriteDemoRoot(argv[1], error)) {
        std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
        return 1;
    }
    std::printf("vhdataroot: wrote the demo data root into %s\n", argv[1]);
    return 0;
}
