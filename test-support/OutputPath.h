// Where a test saves what it writes for people to look at (pictures of
// windows, logs).
#pragma once

#include <string>

namespace testsupport {

// fileName in $VRAN_TEST_OUTPUT when it is set, else in the folder the test
// runs in (the test program's build folder under CTest).
std::string OutputPath(const std::string& fileName);

}  // namespace testsupport
