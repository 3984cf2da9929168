#pragma once
// The installer's application object: it runs the one dialog modally and the
// program ends when the dialog closes.

#include <string>

#include "platform/framework/CWinApp.h"

class CInstallerApp : public CWinApp {
public:
    // setupFolder: the command line, the folder that holds the setup program.
    explicit CInstallerApp(std::string setupFolder);
    BOOL InitInstance() override;

private:
    std::string m_SetupFolder;
};
