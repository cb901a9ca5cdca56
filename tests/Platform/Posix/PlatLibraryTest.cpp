/*
 * Opens a real shared library through the loader layer, looks up symbols in it and checks the
 * error text that calls leave behind. The text is empty after a success, starts with the requested
 * name after a failure, and belongs to the thread that made the call.
 */
#include "PlatLibrary.h"
#include "PlatPath.h"
#include "PlatThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <string>

namespace {

// The C mathematics library, a shared library present wherever the tests run.
std::string MathLibraryPath()
{
    Dl_info info{};
    // std::cos is overloaded; the typed pointer selects the version for double, whose address
    // dladdr then traces back to the file it was loaded from.
    double (*const cosine)(double) = std::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return info.dli_fname;
}

TEST(PlatLibrary, OpensByGamePathAndFindsSymbols)
{
    const std::string path = MathLibraryPath();
    ASSERT_FALSE(path.empty());
    std::string upper = path;
    // The last component in another letter case still resolves.
    for (size_t i = upper.rfind('/') + 1; i < upper.size(); ++i)
        upper[i] = static_cast<char>(toupper(static_cast<unsigned char>(upper[i])));
    PlatLibrary* const library = PlatLibraryOpen(upper.c_str());
    ASSERT_NE(library, nullptr) << PlatLibraryError();
    EXPECT_STREQ(PlatLibraryError(), "");
    void* const symbol = PlatLibrarySymbol(library, "cos");
    ASSERT_NE(symbol, nullptr);
    EXPECT_STREQ(PlatLibraryError(), "");

    EXPECT_EQ(PlatLibrarySymbol(library, "vh_no_such_symbol"), nullptr);
    const std::string error = PlatLibraryError();
    // rfind with position 0 tests for a prefix. The loader's own wording follows it and differs
    // between systems, so only its presence is checked.
    EXPECT_EQ(error.rfind("vh_no_such_symbol: ", 0), 0u) << error;
    EXPECT_GT(error.size(), strlen("vh_no_such_symbol: "));
}

TEST(PlatLibrary, FailuresLeaveATextPerThread)
{
    EXPECT_EQ(PlatLibraryOpen(""), nullptr);
    EXPECT_STREQ(PlatLibraryError(), ": not a valid path");
    EXPECT_EQ(PlatLibraryOpen("\\\\server\\x.dylib"), nullptr);
    EXPECT_STREQ(PlatLibraryError(), "\\\\server\\x.dylib: not a valid path");
    EXPECT_EQ(PlatLibraryOpen("/no/such/Module.dylib"), nullptr);
    // Copied, so that the last check compares against the text as it was before the other thread
    // ran.
    const std::string error = PlatLibraryError();
    EXPECT_EQ(error.rfind("/no/such/Module.dylib: ", 0), 0u) << error;

    // The new thread returns 1 if it finds an empty text, although this thread has just left one.
    // The exit code is fetched after the wait, when the thread has finished.
    PlatThread* const other =
        PlatThreadCreate([](void*) -> uint32_t { return PlatLibraryError()[0] == 0 ? 1u : 0u; },
                         nullptr, 0, 0, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(PlatThreadWait(other, 20000), 0);
    uint32_t clean = 0;
    PlatThreadGetExitCode(other, &clean);
    EXPECT_EQ(clean, 1u);
    PlatThreadClose(other);
    EXPECT_EQ(std::string(PlatLibraryError()), error);
}

} // namespace
