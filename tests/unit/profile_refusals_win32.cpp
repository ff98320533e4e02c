#include "profile_refusals.h"

// The system's reason for a missing folder is worded differently by Windows and Wine; the
// message names the option and the file before it either way.
std::vector<ProfileRefusal> ProfileRefusals() {
  return {
      {"C:\\nonexistent\\profile.json", "--profile: C:\\nonexistent\\profile.json: "},
      {"C:\\windows", "--profile: C:\\windows: не обычный файл"},
  };
}

std::vector<ProfileRefusal> BackupRefusals() {
  return {
      {"C:\\nonexistent-folder\\modem.json",
       "не удаётся записать профиль C:\\nonexistent-folder\\modem.json: папка не существует\n"},
      {"NUL", "не удаётся записать профиль NUL: не обычный файл, ничего не записано\n"},
      {"C:\\windows", "не удаётся записать профиль C:\\windows: не обычный файл, ничего не записано\n"},
  };
}
