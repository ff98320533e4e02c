#include "profile_refusals.h"

std::vector<ProfileRefusal> ProfileRefusals() {
  return {
      {"/nonexistent/profile.json", "--profile: /nonexistent/profile.json: No such file or directory"},
      {"/dev/zero", "--profile: /dev/zero: не обычный файл"},
  };
}
