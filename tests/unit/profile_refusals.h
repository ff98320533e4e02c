#pragma once
#include <string>
#include <vector>

// Profile paths that are no readable regular file on this system, with the start of the
// message veskctl gives for each.
struct ProfileRefusal {
  const char* path;
  std::string message;
};
std::vector<ProfileRefusal> ProfileRefusals();

// Backup paths that cannot be written on this system, with the start of veskctl's message.
std::vector<ProfileRefusal> BackupRefusals();
