#pragma once
// The loader of carried-position files, which lives above this folder: the
// program installs it; the page's Upload calls it.
#include <functional>
#include <string>

namespace positions {

// Stores every accepted line of the file as a carried position of the
// derivatives market and marks the rejected lines in the file; returns how
// many were rejected, or -1 when the file cannot be opened.
using PositionFileLoader = std::function<int(const std::string& path)>;

void SetPositionFileLoader(PositionFileLoader loader);
// -1 while no loader is installed.
int LoadPositionFile(const std::string& path);

}  // namespace positions
