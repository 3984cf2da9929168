/*
 * Hands back a stored text for comparison, first rewriting it from the caller's text when the
 * environment asks for that.
 */
#include "test-support/GoldenText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string FileBytes(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string GoldenText(const std::string& name, const std::string& text) {
    const std::string path = std::string(VRAN_TEST_GOLDEN_DIR) + "/" + name;
    if (const char* update = std::getenv("VRAN_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    // Read back from the disk even after an update, so the result is what the file holds, not the
    // text passed in.
    return FileBytes(path);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace testsupport
