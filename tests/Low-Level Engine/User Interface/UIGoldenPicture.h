// The golden pictures of the toolkit's GPU tests: a frame of the display back end's 640 x 480
// render surface compared with a committed PNG of the tests' golden folder, or written as that
// PNG (with the data root's PNG writer) when VH_WRITE_GOLDEN=1. Pictures made in software alone
// compare exactly, at any size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string UIGoldenPath(const char* name);

// Filtering and glyph edges may round differently, so a channel may be off by a little anywhere
// and by more only on a few pixels (the text's).
void UICompareWithGolden(const std::vector<uint32_t>& pixels, const char* name);

// Every channel of every pixel (0x..RRGGBB, the top byte ignored) equal to the golden's.
void UICompareWithGoldenStrict(const std::vector<uint32_t>& pixels, int width, int height,
                               const char* name);
