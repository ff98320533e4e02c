#include <stdlib.h>

#include "test_environment.h"

void SetEnvironmentValue(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }

// An empty value removes the variable.
void UnsetEnvironmentValue(const char* name) { _putenv_s(name, ""); }
