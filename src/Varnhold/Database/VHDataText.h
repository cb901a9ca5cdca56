// Compiles the text form of a database table (<name>.csv, or <name>.yaml for five tables) into exactly
// the image that db\<name>.dat would hold, so that a table's reader gets the same bytes from either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VHDataText
{
public:
    // Compiles `length` bytes of `text` (not NUL-terminated) for the table `name` (letter case does not
    // matter). True: `image` holds the table image (its previous content replaced). False: `error` holds
    // the message, naming the table, row and field; `image` is then not to be used.
    static bool Compile(const char* name, const char* text, uint64_t length,
                        std::vector<uint8_t>& image, std::string& error);

    // ".yaml" or ".csv" for a table with a text form, null for any other name.
    static const char* TextExtension(const char* name);
};
