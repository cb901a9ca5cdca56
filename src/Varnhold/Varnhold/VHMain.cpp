// The game program's entry point. Start-up grows here as the subsystems it drives arrive; for now
// it reports what it is and which data root it would use.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Varnhold 0.1.0\n");
            return 0;
        }
    }
    const char* root = std::getenv("VH_DATA_ROOT");
    std::printf("Varnhold 0.1.0\n");
    std::printf("data root: %s\n", root != nullptr ? root : "(the executable's folder; set VH_DATA_ROOT)");
    std::printf("The game cannot start a session yet: its engine is still being built.\n");
    return 0;
}
