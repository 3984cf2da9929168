// Runs the terminal in-process for end-to-end tests: its own registry, drives
// and runtime folder under a temporary folder, the headless display, scripted
// message-box answers, the real start-up through CKORVEXApp::InitInstance and
// the real shutdown through the frame's close.
#pragma once

#include <memory>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/sys/NamedMutex.h"

class CAppSession;
class CKORVEXApp;
class CVRANMain;

namespace harness {

class TerminalHarness {
public:
    TerminalHarness();
    ~TerminalHarness();
    TerminalHarness(const TerminalHarness&) = delete;
    TerminalHarness& operator=(const TerminalHarness&) = delete;

    // Writes the demo profile (drives D) as a configured terminal has it.
    bool Configure();
    // The session, the guard and the application object, then InitInstance;
    // its result (TRUE: the frame is up).
    int Start();
    // Posts WM_CLOSE to the frame and pumps until the frame is gone, then
    // ExitInstance. True when the frame went.
    bool Close(int boundMs = 20000);
    bool Running() const;
    // Ends the terminal as Close does and lets go of its single-instance
    // name and its session, keeping the registry, drives and runtime folder:
    // another program may take the name (an installer), and Start runs the
    // terminal again on the same folders, as the next start of the program.
    bool Stop(int boundMs = 20000);

    CAppSession& Session() { return *session_; }
    CKORVEXApp& App() { return *app_; }
    CVRANMain* Frame() const;
    const std::string& Folder() const { return folder_; }
    // The native folder of a drive letter.
    std::string DriveFolder(char letter) const;
    // Saves the frame as a PNG in the test's output folder; the path.
    std::string SaveFramePng(const std::string& fileName) const;
    // Any window with its visible descendants.
    static std::string SaveWindowPng(HWND hwnd, const std::string& fileName);

private:
    std::string folder_;
    std::unique_ptr<CAppSession> session_;
    std::unique_ptr<platform::NamedMutex> guard_;
    std::unique_ptr<CKORVEXApp> app_;
    bool started_ = false;
    bool exited_ = false;
};

}  // namespace harness
