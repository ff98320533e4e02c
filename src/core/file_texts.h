#pragma once
// Reasons the file utilities give, shown after the file's name.

namespace file_texts {

inline constexpr const char* NOT_A_REGULAR_FILE = "не обычный файл";
inline constexpr const char* NOT_A_REGULAR_FILE_NOTHING_WRITTEN = "не обычный файл, ничего не записано";
inline constexpr const char* EMPTY_PATH = "пустое имя файла";
inline constexpr const char* FOLDER_MISSING = "папка не существует";
inline constexpr const char* FOLDER_NOT_WRITABLE = "нет права записи в папку";
inline constexpr const char* TOO_MANY_LINKS = "слишком много символических ссылок";
inline constexpr const char* TOO_LARGE = "файл слишком большой";

}  // namespace file_texts
