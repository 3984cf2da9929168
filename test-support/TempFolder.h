// Temporary folders for tests.
#pragma once

#include <string>

namespace testsupport {

// A new folder under the temporary directory, named prefix plus a unique
// tail; empty when none could be made. The caller removes it.
std::string MakeTempFolder(const std::string& prefix);

// Removes a folder and everything below it, whatever their permissions.
void RemoveFolder(const std::string& path);

// A fresh folder for one test, removed with everything in it afterwards.
struct TempFolder {
    explicit TempFolder(const std::string& prefix = "vrantest") : path(MakeTempFolder(prefix)) {}
    ~TempFolder() { RemoveFolder(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

}  // namespace testsupport
