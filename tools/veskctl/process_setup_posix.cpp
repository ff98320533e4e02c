/*
 * Arguments pass through from argv unchanged, and the console setting does nothing.
 */
#include "process_setup.h"

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseUtf8Console() {}
