#pragma once

#include <string>
#include <vector>

// A test program's command line: GoogleTest takes its own options out of
// it, and what is left must be exactly the named arguments. Returns them in
// order; otherwise says the usage and ends the program with status 2.
std::vector<std::string> TestArguments(int& argc, char** argv, const std::vector<std::string>& names);

// "DOC1" .. "DOC8" for NumberedNames("DOC", 8).
std::vector<std::string> NumberedNames(const std::string& stem, int count);
