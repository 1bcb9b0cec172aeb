#include "platform/gfx/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace quillet {

extern const char kProjectFontConfig[];

bool InstallProjectFontConfig() {
  // A configuration the user or the system chose wins over ours.
  const char* chosen = std::getenv("FONTCONFIG_FILE");
  if (chosen && *chosen) return true;
  // Built in rather than read from a file, so that neither an installed
  // library nor a program depends on where the sources were.
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  const bool loaded = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kProjectFontConfig),
                                                     FcTrue) &&
                      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  // The current configuration holds its own reference.
  FcConfigDestroy(config);
  return loaded;
}

}  // namespace quillet
