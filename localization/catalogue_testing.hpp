#pragma once
// Reading the catalogue's test data, shared by the tests of the message files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "localization/localizer.hpp"

namespace morvalet::localization::testing {

// The lines of a test data file, without empty lines and "#" comments.
inline std::vector<std::string> read_lines(const std::string& name) {
    std::ifstream in(std::string(MORVALET_TESTDATA) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && !line.starts_with('#')) lines.push_back(line);
    return lines;
}

// Each line: a message id, then its arguments; numbers end in "#".
inline std::map<std::string, std::vector<std::string>> catalogue_arguments() {
    std::map<std::string, std::vector<std::string>> arguments;
    for (const std::string& line : read_lines("catalogue_arguments.txt")) {
        std::istringstream words(line);
        std::string id;
        words >> id;
        auto& names = arguments[id];
        for (std::string name; words >> name;) names.push_back(name);
    }
    return arguments;
}

// Distinct values per argument, so each inserted value can be found.
inline std::vector<MessageArgument> values_for(const std::vector<std::string>& names,
                                               std::vector<std::string>& storage) {
    storage.clear();
    storage.reserve(names.size());
    std::vector<MessageArgument> arguments;
    for (const std::string& name : names) {
        if (name.ends_with('#')) {
            arguments.emplace_back(std::string_view(name).substr(0, name.size() - 1), 7.0);
        } else {
            storage.push_back("«" + name + "»");
            arguments.emplace_back(name, std::string_view(storage.back()));
        }
    }
    return arguments;
}

}  // namespace morvalet::localization::testing
