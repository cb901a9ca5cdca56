// Made by scripts/gen/gen_resource_strings.py from scripts/gen/resource_string_keys.txt; do not edit by hand.
// 13 keys

#include "UResourceStrings.h"

const UResourceStringKey gResourceStringKeys[] = {
    {"cancel", 30225},
    {"civilizations", 29783},
    {"food", 30116},
    {"gold", 30119},
    {"host", 30226},
    {"iron", 30120},
    {"join", 30227},
    {"nano_age", 30158},
    {"password", 30205},
    {"prehistoric_age", 30145},
    {"random_epoch", 30159},
    {"stone", 30118},
    {"wood", 30117},
};

const unsigned long gResourceStringKeyCount = sizeof gResourceStringKeys / sizeof gResourceStringKeys[0];
