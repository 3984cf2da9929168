// What the poppler tools read from a PDF, for the tests: a program's standard output.
#pragma once

#include <string>
#include <vector>

namespace printtest {

// Runs argv (no shell) and gives its standard output; empty when it could not run.
std::string Capture(const std::vector<std::string>& argv);
// The files of a folder, sorted by name.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace printtest
