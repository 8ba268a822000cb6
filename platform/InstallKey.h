#pragma once
// Where the machine hive names the installation folder. Platform code reads it, so it lives
// in the lowest layer; foundation/Globals.h passes it on to everyone else.

inline constexpr const char* INSTALL_KEY = "Software\\Vornel\\Vornel Tessaly\\";
inline constexpr const char* INSTALL_VALUE = "Path";
