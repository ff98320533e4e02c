#pragma once
#include <string>

// Environment variables of the test process (setenv / _putenv_s).
void SetEnvironmentValue(const char* name, const std::string& value);
void UnsetEnvironmentValue(const char* name);
