// veskctl's profile parsing (write --profile): the input is the file's text. It gives the
// values to write or refuses the text with ValueError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "value_parsing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ParseProfile(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const ValueError&) {
  }
  return 0;
}
