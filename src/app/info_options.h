#pragma once
#include <optional>
#include <ostream>

// The two options the desktop tool answers before any window exists, so that they work
// without a display: --version and --help. Returns the exit code when one of them was given,
// otherwise nothing (every other argument is left to the toolkit and the window starts).
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out);
