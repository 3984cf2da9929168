/*
 * Backs the MDI frame tests with an in-memory window registry, focus history and level order, and
 * checks rendered pictures against stored ones. MdiTest::SetUp builds the session and installs the
 * services before it creates the main frame; Open then creates child frames, whose views take
 * their kind from a static set just before. A TestView notes a hook before passing it on, so its
 * record runs from the outer call to the inner. TearDown destroys the windows while the session
 * and services still exist.
 */
#include "MdiTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace mditest {

// ---- The registry ----------------------------------------------------------------

std::vector<TASK_INFO>& FakeWindowList::List(int kind) {
    // Makes the kind's list on first use and sizes it to the capacity, so an index checked against
    // Capacity is within the vector. The caller holds the lock and has ruled out kinds of capacity
    // 0.
    auto& list = lists[kind];
    list.resize(static_cast<size_t>(Capacity(kind)), TASK_INFO{});
    return list;
}

// Unlike List, adds nothing to the map, so const readers can use it. For an index within the
// capacity, null means that the kind has no list yet.
const std::vector<TASK_INFO>* FakeWindowList::Find(int kind, int index) const {
    auto it = lists.find(kind);
    if (index < 0 || index >= Capacity(kind) || it == lists.end()) return nullptr;
    return &it->second;
}

// Returns the index taken, or -1 for a null window, an unknown kind or a full list. The index
// holds only until an earlier entry of the kind is unregistered, since that moves later ones down.
int FakeWindowList::Register(int kind, CWnd* window, DWORD threadId, int shown) {
    std::lock_guard<std::recursive_mutex> l(lock);
    if (!window || Capacity(kind) == 0) return -1;
    auto& list = List(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].window) continue;
        const int32_t freeFlag = list[i].free_flag;  // a free entry stays free
        list[i] = TASK_INFO{};
        list[i].free_flag = freeFlag;
        list[i].window = window;
        list[i].thread_id = threadId;
        list[i].shown = shown;
        handles[window] = window->GetSafeHwnd();
        ++counts[kind];  // only a count that is set is held within the capacity
        return static_cast<int>(i);
    }
    return -1;
}

bool FakeWindowList::Unregister(int kind, CWnd* window) {
    std::lock_guard<std::recursive_mutex> l(lock);
    if (!window || Capacity(kind) == 0) return false;
    auto& list = List(kind);
    auto it = std::find_if(list.begin(), list.end(), [window](const TASK_INFO& e) { return e.window == window; });
    if (it == list.end()) return false;
    // Erasing shifts the later entries down and the blank restores the length: with A, B, C at 0
    // to 2 of five, removing B puts C at 1 and leaves 2 to 4 empty. Free flags move with their
    // entries.
    list.erase(it);
    list.push_back(TASK_INFO{});
    handles.erase(window);
    // SetCount may have put the count below the number of windows entered, so it is kept from
    // going negative.
    if (counts[kind] > 0) --counts[kind];
    return true;
}

// Blanks the entry where it stands, free flag included. Neighbours keep their indexes and the
// count is unchanged, so a hole is left that Register can fill.
bool FakeWindowList::ClearEntry(int kind, int index) {
    std::lock_guard<std::recursive_mutex> l(lock);
    if (index < 0 || index >= Capacity(kind)) return false;
    List(kind)[static_cast<size_t>(index)] = TASK_INFO{};
    return true;
}

void FakeWindowList::SetCount(int kind, int count) {
    std::lock_guard<std::recursive_mutex> l(lock);
    counts[kind] = std::clamp(count, 0, Capacity(kind));
}

int FakeWindowList::Count(int kind) const {
    std::lock_guard<std::recursive_mutex> l(lock);
    auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

// False means an index outside the capacity, and out is then untouched. A valid index in a kind
// without a list yields true with a blank entry.
bool FakeWindowList::GetEntry(int kind, int index, TASK_INFO& out) const {
    std::lock_guard<std::recursive_mutex> l(lock);
    if (index < 0 || index >= Capacity(kind)) return false;
    const auto* list = Find(kind, index);
    out = list ? (*list)[static_cast<size_t>(index)] : TASK_INFO{};
    return true;
}

CWnd* FakeWindowList::GetWindow(int kind, int index) const {
    TASK_INFO e{};
    return GetEntry(kind, index, e) ? e.window : nullptr;
}

// Gives the handle recorded by Register instead of asking the window again. GetEntry takes the
// lock a second time on this path, which is why the mutex must be recursive.
HWND FakeWindowList::GetHandle(int kind, int index) const {
    std::lock_guard<std::recursive_mutex> l(lock);
    const CWnd* window = GetWindow(kind, index);
    auto it = window ? handles.find(window) : handles.end();
    return it == handles.end() ? nullptr : it->second;
}

bool FakeWindowList::SetFreeFlag(int kind, int index, int flag) {
    std::lock_guard<std::recursive_mutex> l(lock);
    if (index < 0 || index >= Capacity(kind)) return false;
    List(kind)[static_cast<size_t>(index)].free_flag = flag;
    return true;
}

// Holes are skipped, so a position in the result need not be the registry index.
std::vector<TASK_INFO> FakeWindowList::Entries(int kind) const {
    std::lock_guard<std::recursive_mutex> l(lock);
    std::vector<TASK_INFO> out;
    auto it = lists.find(kind);
    if (it != lists.end())
        for (const TASK_INFO& e : it->second)
            if (e.window) out.push_back(e);
    return out;
}

// ---- The session's focus history and levels ----------------------------------------------

void FakeShellSession::ComputeScreenScale(int width, int height) {
    m_ScreenScaleX = static_cast<float>(width) / 800.0f;
    m_ScreenScaleY = static_cast<float>(height) / 600.0f;
    m_DefaultWindowRect = RECT{1, 40, static_cast<LONG>(802.0f * m_ScreenScaleX),
                               static_cast<LONG>(static_cast<float>(height) - 36.0f * m_ScreenScaleY)};
}

void FakeShellSession::FocusMainWindow() {
    if (mainFrame) ::SetFocus(mainFrame->GetSafeHwnd());
}

void FakeShellSession::RestoreFocusAfterHide(HWND frame) {
    auto frameOf = [](HWND h) { return dynamic_cast<CFocusFrame*>(CWnd::FromHandlePermanent(h)); };
    // A frame with a non-zero view mode sends the focus to the main window and returns here, so
    // its history entries stay.
    if (CFocusFrame* own = frameOf(frame); own && own->GetViewMode() != 0) {
        FocusMainWindow();
        return;
    }
    HWND candidate = nullptr;
    // Searches from the newest entry back, passing over the frame being hidden and windows
    // destroyed or invisible. With A, B, C and C being hidden, B is chosen if visible, else A.
    for (auto it = m_FocusHistory.rbegin(); it != m_FocusHistory.rend() && !candidate; ++it)
        if (*it != frame && ::IsWindow(*it) && ::IsWindowVisible(*it)) candidate = *it;
    m_FocusHistory.erase(std::remove(m_FocusHistory.begin(), m_FocusHistory.end(), frame), m_FocusHistory.end());
    if (!candidate) {
        FocusMainWindow();
        return;
    }
    CFocusFrame* f = frameOf(candidate);
    if (f) f->FocusActiveView();
    else ::SetFocus(candidate);
    // Appends without removing older entries, so a handle can occur more than once. A focus frame
    // with a non-zero view mode is not entered here.
    if (!f || f->GetViewMode() == 0) AddToFocusHistory(candidate);
}

void FakeShellSession::RemoveFromZOrder(CWnd* frame) {
    m_ZOrderList.erase(std::remove_if(m_ZOrderList.begin(), m_ZOrderList.end(),
                                      [frame](const WNDZORDER& e) { return e.frame == frame; }),
                       m_ZOrderList.end());
}

// Keeps the list in descending level with one entry per frame, hence the removal first. A level 2
// frame put into levels 3, 2, 1 lands between 3 and 2. Level 0 returns before the removal, so an
// existing entry keeps its place.
void FakeShellSession::UpdateZOrder(CWnd* frame, uint8_t level) {
    if (level == 0) return;
    RemoveFromZOrder(frame);
    // Before the first entry whose level is not greater: the newest of equal levels first.
    auto it = std::find_if(m_ZOrderList.begin(), m_ZOrderList.end(), [level](const WNDZORDER& e) { return e.level <= level; });
    m_ZOrderList.insert(it, WNDZORDER{frame, level});
}

// ---- The test view --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestView, CMDIChildView)

int TestView::s_kind = 12;
// When set, runs in place of the base class's defaults for views that have a frame.
std::function<void(CMDIChild&)> TestView::s_defaults;

// The kind is copied at construction, so a later change of s_kind leaves existing views alone.
TestView::TestView() { m_nWindowKind = s_kind; }

int TestView::SetPaneTitle(const std::string& title) {
    Note("SetPaneTitle");
    // With acceptTitle at 0 the title is refused without reaching the base class, though the call
    // is still noted.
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
    // Joins kind and current count in one number: kind 12 with one window counted gives 12001.
    // Services must be installed.
    return m_nWindowKind * 1000 + ui::Services().GetWindowCount(m_nWindowKind);
}
// Noted only, with no base class behaviour; the same goes for OnDefaultAction, OnArrowKey and
// OnClick.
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
    // Statics outlive a test, so what the last one left in them is reset.
    TestView::s_kind = 12;
    TestView::s_defaults = nullptr;
    session = std::make_unique<FakeShellSession>();
    session->ComputeScreenScale(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    ui::SetUiServices(&shell);
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    session->SetMainFrame(main);
    // The handle exists only once Create has succeeded.
    shell.mainWindow = main->m_hWnd;
    platform::MessageBoxService::Instance().Clear();
}

void MdiTest::TearDown() {
    if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
    // Messages left by the destruction are handled while the session and services can still answer
    // them.
    testsupport::PumpPending();
    session.reset();
    ui::SetUiServices(nullptr);
    // The function may refer to locals of the finished test.
    TestView::s_defaults = nullptr;
}

CMDIChild* MdiTest::Open(int kind, CRect rect, int slot, DWORD style, const CRuntimeClass* cls) {
    // Must precede Create, as the view's constructor reads it.
    TestView::s_kind = kind;
    auto* info = new WND_CREATE_INFO{};
    info->cs.x = rect.left;
    info->cs.y = rect.top;
    // The record takes a size, not a corner: the default rectangle 10, 10, 310, 210 becomes 300 by
    // 200.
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

// Converts the two corners in place, relying on RECT holding left, top and right, bottom as
// adjacent pairs laid out like POINTs.
CRect MdiTest::InClient(CMDIChild* f) const {
    CRect r;
    f->GetWindowRect(&r);
    ::ScreenToClient(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
    return r;
}

// An index outside the capacity gives a blank entry, the same as an empty one.
TASK_INFO MdiTest::Entry(int kind, int index) const {
    TASK_INFO e{};
    session->g_WindowList.GetEntry(kind, index, e);
    return e;
}

long SaveAndCompare(HWND hwnd, const std::string& name) {
    // Lets pending messages, paints among them, run before the picture is taken.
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
    // Read back even after an update, so a picture that could not be written or loaded still gives
    // -1. A differing size gives -1 too, so callers must rule out negatives as well as set an
    // upper limit.
    auto want = platform::gfx::LoadImageFile(golden);
    if (!want || want->Width() != shot->Width() || want->Height() != shot->Height()) return -1;
    long differing = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) {
            const COLORREF a = shot->Pixel(x, y);
            const COLORREF b = want->Pixel(x, y);
            // A pixel counts once if any channel is off by more than 40: a difference of 40
            // passes, 41 does not.
            if (std::abs(GetRValue(a) - GetRValue(b)) > 40 || std::abs(GetGValue(a) - GetGValue(b)) > 40 ||
                std::abs(GetBValue(a) - GetBValue(b)) > 40)
                ++differing;
        }
    return differing;
}

}  // namespace mditest
