/*
 * Sets and removes environment variables with setenv, which overwrites any existing value, and
 * with unsetenv.
 */
#include <stdlib.h>

#include "test_environment.h"

void SetEnvironmentValue(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

void UnsetEnvironmentValue(const char* name) { ::unsetenv(name); }
