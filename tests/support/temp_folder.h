/*
 * Test helpers for files and the environment. TempFolder makes a folder with a random unique name
 * and removes it, with its content, on destruction. ScopedEnv sets an environment variable for a
 * scope and then restores or removes it. The two free functions write and read whole files in
 * binary.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "test_environment.h"

// A fresh folder under $VESK_TEST_TMP (or the system's temporary folder), removed with its
// content at the end.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("VESK_TEST_TMP");
    const std::string root =
        (base && base[0] != '\0') ? std::string(base) : std::filesystem::temp_directory_path().generic_string();
    std::filesystem::create_directories(root);
    std::random_device seed;
    std::mt19937_64 random(seed());
    // Tries up to 100 random names. create_directory reports false for a name that already exists,
    // so m_path stays empty only if every try failed, and then the destructor removes nothing.
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const std::string candidate = root + "/vesk-" + std::to_string(random() % 1000000000);
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) m_path = candidate;  // false: it existed
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    // A missing variable leaves m_old empty, so the destructor unsets the variable instead of
    // restoring a value.
    if (const char* old = std::getenv(name)) m_old = old;
    SetEnvironmentValue(name, value);
  }
  ~ScopedEnv() {
    if (m_old) {
      SetEnvironmentValue(m_name, *m_old);
    } else {
      UnsetEnvironmentValue(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The name pointer is kept, not copied, so the string it points to must outlive the object.
  const char* m_name;
  std::optional<std::string> m_old;
};

inline void WriteFileText(const std::string& path, const std::string& bytes) {
  // Missing parent folders are created before the file is opened.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
