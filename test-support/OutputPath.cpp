/*
 * Puts a file name under a folder from the environment, else under ".".
 */
#include "test-support/OutputPath.h"

#include <cstdlib>

namespace testsupport {

std::string OutputPath(const std::string& fileName) {
    const char* dir = std::getenv("VRAN_TEST_OUTPUT");
    return std::string(dir && *dir ? dir : ".") + "/" + fileName;
}

}  // namespace testsupport
