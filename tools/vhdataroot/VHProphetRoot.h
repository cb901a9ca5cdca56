// The calamities of the prophets' root (vhdataroot --prophets): the calamity table's rows of the
// numbers the computer player's casters weigh, a calamity technology for each, the casters' lists
// of those technologies, their power, and the technologies 2023 and 10008 researched from the
// start. The default demo root is left as it is.
#pragma once

#include <string>

namespace VHProphetRoot {

// The calamity numbers of the prophet's, the mechanical prophet's and the hero's technologies.
constexpr long kCasterCalamities[] = {3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// The technology of a calamity number (the volcano's, 9, is the priest's call of the volcano).
long CalamityTechnology(long calamity);
// The rows of the calamity table (its CSV with the synthetic header) in which the numbers above
// name a class of the kind their analyser expects: 3 earthquake, 4 hurricane, 7 plague, 8 famine,
// 10 fire, 13 shield battery (a protective morale), 14 and 20 to 22 negative morale, 15 time
// warp, 16 teleport, 17 inferno and 18 anti-matter storm (area effects) and 19 nano virus (an
// extra damage), each cast from 8 tiles; rows 0 to 12 otherwise as in `rows`. Empty when `rows`
// has no header line.
std::string CalamityRows(const std::string& rows);
// Adds the above to the prophets' root already written in `folder`: rewrites its calamity table,
// adds the calamity technologies (kind 5, cast by the three casters) and the two researched ones
// to its technology tree, and gives the casters the technologies and power to cast them. False,
// with the reason in `error`, when a file cannot be read or lacks what is changed.
bool WriteCalamities(const std::string& folder, std::string& error);

} // namespace VHProphetRoot
