// The product strings: the version, the name every protocol announces and
// the build kind the log's banner shows.
#pragma once

inline constexpr const char *engine_version = "4.0";
inline constexpr const char *engine_name = "Tolvek 4.0";
inline constexpr const char *build_kind = "Release";
