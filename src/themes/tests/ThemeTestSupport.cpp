#include "ThemeTestSupport.h"

#include <algorithm>

#include "platform/framework/WindowThreadCall.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "themes/ThemeFile.h"

namespace themetest {

IMPLEMENT_DYNCREATE(StateView, CMDIChildView)

int StateView::s_kind = 5;

void StateView::RestoreWindowState(const BYTE* blob, size_t length) {
    if (!blob || length == 0) {
        ++resets;
        state = {'d', 'e', 'f'};
        return;
    }
    given.emplace_back(blob, blob + length);
    state.assign(blob, blob + length);
}

uint16_t StateView::SaveWindowState(BYTE** blob) {
    if (state.empty()) return 0;
    *blob = new BYTE[state.size()];
    std::copy(state.begin(), state.end(), *blob);
    return static_cast<uint16_t>(state.size());
}

int StateView::GetWindowKind() { return m_nWindowKind * 1000 + ui::Services().GetWindowCount(m_nWindowKind); }

bool FakeThemeSession::IsKindShown(int kind) const {
    TASK_INFO entry{};
    return m_Shell.g_WindowList.GetEntry(kind, 0, entry) && (entry.shown & 0xFF) == 1;
}

bool FakeThemeSession::WithView(int kind, int index, const std::function<void(CMDIChildView&)>& work) {
    const HWND handle = m_Shell.g_WindowList.GetHandle(kind, index);
    if (!handle || !::IsWindow(handle)) return false;
    bool ran = false;
    AfxCallOnWindowThread(handle, [&](CWnd& w) {
        if (auto* v = dynamic_cast<CMDIChildView*>(&w)) {
            work(*v);
            ran = true;
        }
    });
    return ran;
}

int FakeThemeSession::WatchNumber(CMDIChildView& view) const {
    auto* v = dynamic_cast<StateView*>(&view);
    return v ? v->watchNumber : 0;
}

int FakeThemeSession::FindMarketWatchIndex(int number) const {
    for (int i = 0; i < mditest::FakeWindowList::Capacity(7); ++i)
        if (auto* v = dynamic_cast<StateView*>(m_Shell.g_WindowList.GetWindow(7, i)); v && v->watchNumber == number)
            return i;
    return -1;
}

std::vector<int> FakeThemeSession::FreeMarketWatchNumbers() const {
    std::vector<int> open;
    for (int i = 0; i < mditest::FakeWindowList::Capacity(7); ++i)
        if (auto* v = dynamic_cast<StateView*>(m_Shell.g_WindowList.GetWindow(7, i))) open.push_back(v->watchNumber);
    std::vector<int> free;
    for (int n = 1; n <= 5; ++n)
        if (std::find(open.begin(), open.end(), n) == open.end() &&
            std::find(closedNumbers.begin(), closedNumbers.end(), n) != closedNumbers.end())
            free.push_back(n);
    return free;
}

void ThemeTest::SetUp() {
    MdiTest::SetUp();
    platform::SetDriveMap({{'D', drive.path}});
    platform::CreateFolderTree(Folder());
    themes = std::make_unique<FakeThemeSession>(*session, Folder());
}

void ThemeTest::TearDown() {
    themes.reset();
    MdiTest::TearDown();
    platform::ResetDriveMap();
}

CMDIChild* ThemeTest::OpenState(int kind, CRect rect, int watchNumber) {
    StateView::s_kind = kind;
    CMDIChild* f = Open(kind, rect, 0, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RUNTIME_CLASS(StateView));
    if (f && StateOf(f)) StateOf(f)->watchNumber = watchNumber;
    return f;
}

std::vector<uint8_t> ThemeTest::Read(const std::string& path) const {
    std::vector<uint8_t> bytes;
    themes::ReadFileBytes(path, bytes);
    return bytes;
}

void ThemeTest::Write(const std::string& path, const std::vector<uint8_t>& bytes) const {
    platform::ReplaceWholeFile(path, bytes.data(), bytes.size());
}

bool ThemeTest::Exists(const std::string& path) const { return platform::FileExists(path); }

void ThemeTest::WriteTheme(const std::string& path, const std::string& name, uint16_t themeClass,
                           const std::vector<uint8_t>& body) const {
    Write(path, themes::BuildThemeFile(name, themeClass, themes::ComputeChecksum(body.data(), body.size(), 0), body));
}

}  // namespace themetest
