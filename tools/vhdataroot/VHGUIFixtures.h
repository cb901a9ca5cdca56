// The lobby toolkit's decoder fixtures: small BMP, QRI and TGA files of every form the decoders
// read, and damaged or hostile ones (short data, sizes past the limits, a header declaring far
// more than the file holds). Test and fuzz-seed data only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHGUIFixtures {

struct Fixture
{
    std::string mName;
    std::vector<uint8_t> mBytes;
};

// Every fixture, named by its file name (the extension gives the format).
const std::vector<Fixture>& DecoderFixtures();
// The fixture of that name; an empty one when there is none.
const std::vector<uint8_t>& FixtureBytes(const std::string& name);
// vhdataroot --gui-fixtures <folder>: writes every fixture into the folder.
bool WriteGUIFixtures(const std::string& folder, std::string& error);

} // namespace VHGUIFixtures
