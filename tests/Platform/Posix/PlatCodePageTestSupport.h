// Test helper: makes a code page current for one test and restores 1252 afterwards.
#pragma once

#include "PlatCodePage.h"

#include <gtest/gtest.h>

class CodePageTest : public ::testing::Test
{
protected:
    void TearDown() override { PlatSetCodePage(1252); }
    static void Use(uint32_t codePage) { PlatSetCodePage(codePage); }
};
