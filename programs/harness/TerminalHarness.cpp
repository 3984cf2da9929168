#include "harness/TerminalHarness.h"

#include <filesystem>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CVRANMain.h"
#include "demosetup/DemoSettings.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "wiring/TerminalWiring.h"

namespace harness {

TerminalHarness::TerminalHarness() : folder_(testsupport::MakeTempFolder("vran-terminal")) {
    for (const char* sub : {"registry", "runtime", "C", "D"}) std::filesystem::create_directories(folder_ + "/" + sub);
    platform::SetRegistryFolder(folder_ + "/registry");
    platform::SetRuntimeFolder(folder_ + "/runtime");
    platform::SetDriveMap({{'C', folder_ + "/C"}, {'D', folder_ + "/D"}});
    if (platform::display::BackendName().empty()) platform::display::Start("headless");
    platform::SetScreenSize(1024, 768);  // the terminal's own screen
    platform::MessageBoxService::Instance().Clear();
    session_ = std::make_unique<CAppSession>();
}

TerminalHarness::~TerminalHarness() {
    if (Running()) Close();
    if (started_ && !exited_) app_->ExitInstance();
    if (started_) wiring::EndTerminalWiring();
    app_.reset();
    guard_.reset();
    session_.reset();
    platform::MessageBoxService::Instance().Clear();
    platform::SetRegistryFolder("");
    platform::SetRuntimeFolder("");
    platform::ResetDriveMap();
    testsupport::RemoveFolder(folder_);
}

bool TerminalHarness::Configure() { return demosetup::WriteDemoSettings() == 1; }

int TerminalHarness::Start() {
    guard_ = std::make_unique<platform::NamedMutex>("XFNARVXWQ");
    app_ = std::make_unique<CKORVEXApp>(guard_->LastError());
    wiring::InstallTerminalWiring();
    started_ = true;
    return app_->InitInstance();
}

CVRANMain* TerminalHarness::Frame() const {
    return session_ ? dynamic_cast<CVRANMain*>(session_->GetMainFrame()) : nullptr;
}

bool TerminalHarness::Running() const {
    CVRANMain* f = Frame();
    return f && ::IsWindow(f->GetSafeHwnd());
}

bool TerminalHarness::Close(int boundMs) {
    CVRANMain* f = Frame();
    if (!f || !::IsWindow(f->GetSafeHwnd())) return false;
    HWND hwnd = f->GetSafeHwnd();
    ::PostMessage(hwnd, WM_CLOSE, 0, 0);
    const bool gone = testsupport::PumpUntil([&] { return !::IsWindow(hwnd); }, boundMs);
    if (gone) {
        // The frame's end asked the loop to quit; the harness is the loop.
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app_->ExitInstance();
        exited_ = true;
    }
    return gone;
}

bool TerminalHarness::Stop(int boundMs) {
    if (Running() && !Close(boundMs)) return false;
    if (started_ && !exited_) app_->ExitInstance();
    if (started_) wiring::EndTerminalWiring();
    app_.reset();
    guard_.reset();
    started_ = exited_ = false;
    platform::MessageBoxService::Instance().Clear();
    session_ = std::make_unique<CAppSession>();
    return true;
}

std::string TerminalHarness::DriveFolder(char letter) const { return folder_ + "/" + std::string(1, letter); }

std::string TerminalHarness::SaveWindowPng(HWND hwnd, const std::string& fileName) {
    const std::string path = testsupport::OutputPath(fileName);
    testsupport::PumpPending();
    auto shot = platform::display::Compose(hwnd);
    return shot && shot->SavePng(path) ? path : "";
}

std::string TerminalHarness::SaveFramePng(const std::string& fileName) const {
    const std::string path = testsupport::OutputPath(fileName);
    CVRANMain* f = Frame();
    testsupport::PumpPending();  // what is waiting to be painted
    if (!f) return "";
    auto shot = platform::display::Compose(f->GetSafeHwnd());
    return shot && shot->SavePng(path) ? path : "";
}

}  // namespace harness
