// The normalisation of mod settings: every value is kept as text in one form, so that the same
// choice gives the same text (and the same mods checksum) on every machine. Numbers are formatted
// and read without the program's locale.
#pragma once

#include <string>

struct VHModOption;

// The text without blanks, tabs, carriage returns and line feeds at both ends.
std::string VHModOptionTrim(const std::string& text);
// The normalised value of `text` for the option; isDefault: the text is the option's Default.
std::string VHModOptionValue(const VHModOption& option, const std::string& text, bool isDefault);
// The number with six decimals, trailing zeros and a trailing point removed, "-0" made "0".
std::string VHModOptionNumber(double value);
// The number at the start of `text` (0 when it begins with none, or with one that is not finite).
double VHModOptionLeadingNumber(const std::string& text);
// True with `value` when the whole text is one finite number.
bool VHModOptionWholeNumber(const std::string& text, double& value);
