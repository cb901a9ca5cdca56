// The ignore file on any bytes: loaded by the smart routing connection, saved and loaded again.
// Loading never crashes, and after one load the list survives a save and a load unchanged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QORAPICore.h"
#include "SmartRoutingConnection.h"

using namespace QORAPI;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::string& Folder()
{
    // Built once per process, so every input reuses the same folder. The pattern is a writable
    // array because mkdtemp fills in the X characters in place; if it fails, the files go to /tmp/
    // itself.
    static const std::string folder = [] {
        char pattern[] = "/tmp/vhqorignorefuzzXXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp") + "/";
    }();
    return folder;
}

QORAPICoreEx& Core()
{
    // Started on the first call and never deleted, so one core serves all inputs. The folder must
    // be set before Startup.
    static QORAPICoreEx* core = [] {
        auto* made = new QORAPICoreEx;
        made->SetDefaultFileDirectory(Folder());
        made->SetDoSocketAndTimerThreads(false);
        made->Startup();
        return made;
    }();
    return *core;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    Core();
    const std::string path = Folder() + "input.bin";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    SmartPtr<SmartRoutingConnection> first(new SmartRoutingConnection);
    first->SetProductName(path);
    first->LoadIgnoreSet();
    // At most one entry per two input bytes: 5 bytes allow 2 entries, 0 or 1 byte allows none.
    Check(first->GetIgnoreSet().size() <= size / 2);
    // The product name selects the file, so changing it between load and save sends the list to
    // saved.bin.
    first->SetProductName(Folder() + "saved.bin");
    first->SaveIgnoreSet();
    SmartPtr<SmartRoutingConnection> second(new SmartRoutingConnection);
    second->SetProductName(Folder() + "saved.bin");
    second->LoadIgnoreSet();
    // Equal sizes must be checked first, since the loop below tests only b against its end.
    Check(first->GetIgnoreSet().size() == second->GetIgnoreSet().size());
    auto a = first->GetIgnoreSet().begin();
    for (auto b = second->GetIgnoreSet().begin(); b != second->GetIgnoreSet().end(); ++a, ++b)
        Check(*a == *b);
    return 0;
}
