#include "MdiTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace mditest {

IMPLEMENT_DYNCREATE(TestView, CMDIChildView)

int TestView::s_kind = 12;
std::function<void(CMDIChild&)> TestView::s_defaults;

TestView::TestView() { m_nWindowKind = s_kind; }

int TestView::SetPaneTitle(const std::string& title) {
    Note("SetPaneTitle");
    return acceptTitle ? CMDIChildView::SetPaneTitle(title) : 0;
}
void TestView::SetFocusFlag(int value) {
    Note("SetFocusFlag");
    CMDIChildView::SetFocusFlag(value);
}
int TestView::ShowView(int request, int extra) {
    Note("ShowView");
    return CMDIChildView::ShowView(request, extra);
}
int TestView::GetSelection(OT_INIT_INFO* info) {
    Note("GetSelection");
    return CMDIChildView::GetSelection(info);
}
void TestView::InitFrameDefaults() {
    Note("InitFrameDefaults");
    if (s_defaults && GetFrame()) s_defaults(*GetFrame());
    else CMDIChildView::InitFrameDefaults();
}
void TestView::RestoreWindowState(const BYTE* blob, size_t length) {
    Note("RestoreWindowState");
    CMDIChildView::RestoreWindowState(blob, length);
}
uint16_t TestView::SaveWindowState(BYTE** blob) {
    Note("SaveWindowState");
    return CMDIChildView::SaveWindowState(blob);
}
int TestView::RestoreSettings() {
    Note("RestoreSettings");
    return CMDIChildView::RestoreSettings();
}
int TestView::StoreSettings(int unused) {
    Note("StoreSettings");
    return CMDIChildView::StoreSettings(unused);
}
int TestView::GetWindowKind() {
    Note("GetWindowKind");
    CAppSession* s = GetAppSession();
    return m_nWindowKind * 1000 + (s ? s->g_WindowList.Count(m_nWindowKind) : 0);
}
void TestView::SyncFrameScrollBar() { Note("SyncFrameScrollBar"); }
void TestView::OnControlEnter(int id, LPARAM value) {
    Note("OnControlEnter(" + std::to_string(id) + "," + std::to_string(value) + ")");
    CMDIChildView::OnControlEnter(id, value);
}
void TestView::OnNavigationKey(int id) {
    Note("OnNavigationKey(" + std::to_string(id) + ")");
    CMDIChildView::OnNavigationKey(id);
}
void TestView::OnControlKey(int id, int key, LPARAM value) {
    Note("OnControlKey(" + std::to_string(id) + "," + std::to_string(key) + "," + std::to_string(value) + ")");
    CMDIChildView::OnControlKey(id, key, value);
}
void TestView::OnDefaultAction() { Note("OnDefaultAction"); }
void TestView::OnEscape() {
    Note("OnEscape");
    CMDIChildView::OnEscape();
}
void TestView::OnArrowKey(int id) { Note("OnArrowKey(" + std::to_string(id) + ")"); }
void TestView::OnControlClick(int keyFlags, int x, int y) {
    Note("OnControlClick(" + std::to_string(keyFlags) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    CMDIChildView::OnControlClick(keyFlags, x, y);
}
void TestView::OnClick(int x, int y) { Note("OnClick(" + std::to_string(x) + "," + std::to_string(y) + ")"); }

void MdiTest::SetUpTestSuite() {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(800, 600);
    platform::controls::RegisterControls();
}

void MdiTest::SetUp() {
    TestView::s_kind = 12;
    TestView::s_defaults = nullptr;
    session = std::make_unique<CAppSession>();
    session->ComputeScreenScale();
    ui::SetUiServices(&shell);
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    session->SetMainFrame(main);
    shell.mainWindow = main->m_hWnd;
    platform::MessageBoxService::Instance().Clear();
}

void MdiTest::TearDown() {
    if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
    testsupport::PumpPending();
    session.reset();
    ui::SetUiServices(nullptr);
    TestView::s_defaults = nullptr;
}

CMDIChild* MdiTest::Open(int kind, CRect rect, int slot, DWORD style, const CRuntimeClass* cls) {
    TestView::s_kind = kind;
    auto* info = new WND_CREATE_INFO{};
    info->cs.x = rect.left;
    info->cs.y = rect.top;
    info->cs.cx = rect.Width();
    info->cs.cy = rect.Height();
    info->cs.style = static_cast<LONG>(style);
    info->view_class = cls;
    info->kind = kind;
    info->thread_slot = slot;
    auto* f = new CMDIChild;
    f->SetCreateInfo(info);
    if (!f->Create(nullptr, "Frame", style, rect, main)) return nullptr;
    return f;
}

CRect MdiTest::InClient(CMDIChild* f) const {
    CRect r;
    f->GetWindowRect(&r);
    ::ScreenToClient(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
    return r;
}

TASK_INFO MdiTest::Entry(int kind, int index) const {
    TASK_INFO e{};
    session->g_WindowList.GetEntry(kind, index, e);
    return e;
}

long SaveAndCompare(HWND hwnd, const std::string& name) {
    testsupport::PumpPending();
    const std::string output = testsupport::OutputPath(name);
    std::shared_ptr<platform::gfx::MemorySurface> shot;
    if (hwnd) {
        shot = platform::display::Compose(hwnd);
        if (!shot) return -1;
        shot->SavePng(output);
    } else if (platform::display::SaveScreenPng(output)) {
        shot = platform::gfx::LoadImageFile(output);
    }
    if (!shot) return -1;
    const std::string golden = uitest::GoldenPath(name);
    if (const char* u = std::getenv("VRAN_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        shot->SavePng(golden);
    }
    auto want = platform::gfx::LoadImageFile(golden);
    if (!want || want->Width() != shot->Width() || want->Height() != shot->Height()) return -1;
    long differing = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) {
            const COLORREF a = shot->Pixel(x, y);
            const COLORREF b = want->Pixel(x, y);
            if (std::abs(GetRValue(a) - GetRValue(b)) > 40 || std::abs(GetGValue(a) - GetGValue(b)) > 40 ||
                std::abs(GetBValue(a) - GetBValue(b)) > 40)
                ++differing;
        }
    return differing;
}

}  // namespace mditest
