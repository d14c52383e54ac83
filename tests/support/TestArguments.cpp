#include "tests/support/TestArguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::vector<std::string> TestArguments(int& argc, char** argv, const std::vector<std::string>& names) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc - 1 != static_cast<int>(names.size())) {
        std::string program = argc > 0 ? argv[0] : "test";
        program = program.substr(program.find_last_of("/\\") + 1);
        if (program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0)
            program.resize(program.size() - 4);
        std::string usage = "usage: " + program;
        for (const std::string& name : names) usage += " " + name;
        std::fprintf(stderr, "%s (%d arguments given)\n", usage.c_str(), argc - 1);
        std::exit(2);
    }
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::vector<std::string> NumberedNames(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back(stem + std::to_string(n));
    return names;
}
