// Who tolvek-classic is: the version it names in its banner, log header,
// WinBoard feature line and UCI identity.
#pragma once

inline constexpr char ENGINE_VERSION[] = "3.82";
inline constexpr char ENGINE_AUTHOR[] = "Ildaro Brune Vastrelli";
