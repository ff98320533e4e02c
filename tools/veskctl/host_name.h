#pragma once
#include <string>

// The computer's name as the system tells it (UTF-8); empty when it tells none.
std::string HostName();
