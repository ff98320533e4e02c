/*
 * Returns GetComputerNameW's name as UTF-8; on success `length` counts characters without the
 * terminator, sizing the wstring.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "core/text_convert.h"
#include "host_name.h"

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &length)) return {};
  return ToUtf8(std::wstring(name, length));
}
