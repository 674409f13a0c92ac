// The configuration file: reads the keys of tolvek.ini into the settings
// (settings.h).
#pragma once

#include "settings.h"

// The configuration file, read from the working directory.
constexpr const char *CONFIGURATION_FILE = "tolvek.ini";
constexpr int CONFIGURATION_LINE_SIZE = 4096;

// Reads tolvek.ini into the settings; a missing file changes nothing.
void load_configuration();
