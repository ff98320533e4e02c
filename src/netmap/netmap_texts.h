#pragma once

// Texts of the network map: the names of the two nodes that are not routers, and the format
// of a network address (as in the modem table).
namespace netmap_texts {

inline constexpr const wchar_t* COORDINATOR = L"координатор";
inline constexpr const wchar_t* UNKNOWN_PARENT = L"неизвестный родитель";
inline constexpr const char* ADDRESS_FORMAT = "{:04x}";
// The key of the unknown parent node in the files, beside the routers' addresses.
inline constexpr const char* UNKNOWN_PARENT_KEY = "unknown";

}  // namespace netmap_texts
