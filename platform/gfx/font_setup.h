#pragma once

namespace quillet {

// Makes the project's own fontconfig configuration (resources/fonts/fonts.conf,
// built in) the process's, so that the font family names documents use map
// onto installed fonts and text measures the same on every machine. A
// configuration chosen through FONTCONFIG_FILE wins. Call before the first
// font is created; false when fontconfig refused the configuration.
bool InstallProjectFontConfig();

}  // namespace quillet
