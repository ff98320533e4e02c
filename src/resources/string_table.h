#pragma once

// The string table of the program. Returns the string with this resource number, or an
// empty string when there is none.
const wchar_t* LoadResourceString(int id);
