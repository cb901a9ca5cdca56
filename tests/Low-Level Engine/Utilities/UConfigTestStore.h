// A test fixture that points the process's configuration store at config.ini in a fresh temporary
// folder before its first use. When something in this process already opened another store, the
// tests skip rather than write there. Derived fixtures call SetUp() first in their own SetUp().
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "PlatConfig.h"

class UConfigTestStore : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vh-config-XXXXXX";
        const char* const folder = mkdtemp(pattern);
        ASSERT_NE(folder, nullptr);
        sFolder = folder;
        sPath = sFolder + "/config.ini";
        setenv("VH_CONFIG", sPath.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        unlink(sPath.c_str());
        unlink((sPath + ".tmp").c_str());
        rmdir(sFolder.c_str());
    }
    void SetUp() override
    {
        char path[4096];
        if (PlatConfigGetPath(path, sizeof path) == 0 || sPath != path) {
            GTEST_SKIP() << "the configuration store was opened elsewhere first";
        }
    }

    static inline std::string sFolder;
    static inline std::string sPath;
};
