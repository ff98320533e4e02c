/*
 * Maps string resource numbers to texts by a linear search of a fixed table, giving an empty
 * string for any unknown number.
 */
#include "resources/string_table.h"

#include "resources/resource_ids.h"

namespace {

struct StringResource {
  int id;
  const wchar_t* text;
};

constexpr StringResource STRINGS[] = {
    {IDS_ABOUTBOX, L"&О программе"},
};

}  // namespace

const wchar_t* LoadResourceString(int id) {
  for (const StringResource& s : STRINGS)
    if (s.id == id) return s.text;
  return L"";
}
