/*
 * POSIX cases for the refusal tables: a missing folder and /dev/zero as profiles to read, and a
 * missing folder, /proc/version and /dev/null as backup targets, each with the expected message
 * start.
 */
#include "profile_refusals.h"

std::vector<ProfileRefusal> ProfileRefusals() {
  return {
      {"/nonexistent/profile.json", "--profile: /nonexistent/profile.json: No such file or directory"},
      {"/dev/zero", "--profile: /dev/zero: не обычный файл"},
  };
}

std::vector<ProfileRefusal> BackupRefusals() {
  return {
      {"/nonexistent-folder/modem.json",
       "не удаётся записать профиль /nonexistent-folder/modem.json: папка не существует\n"},
      {"/proc/version", "не удаётся записать профиль /proc/version: нет права записи в папку: "},
      {"/dev/null", "не удаётся записать профиль /dev/null: не обычный файл, ничего не записано\n"},
  };
}
