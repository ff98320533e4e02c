#include "core/config_dir.h"

#include <cstdlib>

#include "core/text_convert.h"

// Windows: %APPDATA%\veskConfig (the settings themselves live in the registry; the folder
// holds only files a user exports there).
std::string ConfigDir() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  const std::string base = (appData && appData[0] != L'\0') ? ToUtf8(appData) : std::string(".");
  return base + "/" + CONFIG_FOLDER_NAME;
}
