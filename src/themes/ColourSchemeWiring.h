// Installs the colour schemes into the shell: the scheme loads of the logon
// view and the main frame, and the load of a market watch's newest pane.
#pragma once

#include <string>

class CPropertyPage;

namespace themes {

// Also the System Configuration sheet's colour page.
void InstallColourSchemes();
// The colour page over the application session; null without one.
CPropertyPage* MakeColourPage();
// A scheme built now loads the colours of the newest market watch's number.
void ApplySchemeToNewestMarketWatch();
// Writes the built-in scheme file "VranCD.ncf" into `folder` from the built-in
// colours; false when it could not be written.
bool WriteBuiltInSchemeFile(const std::string& folder);

}  // namespace themes
