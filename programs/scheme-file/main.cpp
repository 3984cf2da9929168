// vran-scheme-file FOLDER: writes the built-in colour scheme file
// "VranCD.ncf" into FOLDER (made when missing) from the built-in colours.
#include <cstdio>
#include <string>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "themes/ColourSchemeWiring.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vran-scheme-file FOLDER\n");
        return 2;
    }
    // The folder stands for a drive of its own, so that its path is the drive's root.
    platform::SetDriveMap({{'S', argv[1]}});
    if (!platform::CreateFolderTree("S:\\") || !themes::WriteBuiltInSchemeFile("S:")) {
        std::fprintf(stderr, "vran-scheme-file: VranCD.ncf could not be written in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
