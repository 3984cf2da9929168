// Property sheets: conditional pages, the start page, Apply following the
// pages' modified state, OK applying every shown page, validation on leaving
// a page, and wizard steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/KeyCodes.h"
#include "platform/framework/Framework.h"
#include "platform/framework/PropertySheet.h"

namespace {

using platform::fw::DialogTemplate;
// Drives the script: CScriptSheet posts it to itself, and each arrival runs one step from inside
// the modal loop.
constexpr UINT kStep = WM_APP + 11;

// Each page registered here has one edit field with ID 500, the ID CTestPage exchanges its value
// with. The height cy is in dialog units and differs between pages, so a test can tell from the
// pixels which page set the size.
void RegisterPage(UINT id, const char* caption, int cy) {
    DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = WS_CHILD | WS_CAPTION;
    t.cx = 160;
    t.cy = cy;
    t.items = {{500, "Edit", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 10, 60, 12}};
    platform::fw::RegisterDialogTemplate(t);
}

class CTestPage : public CPropertyPage {
public:
    // The log is held by reference, so it has to outlive the page. Pages sharing one vector also
    // record the order of calls between them.
    CTestPage(UINT id, std::vector<std::string>& log) : CPropertyPage(id), log_(log) {}
    int value = 1;
    BOOL OnSetActive() override {
        log_.push_back("set " + Title());
        return CPropertyPage::OnSetActive();
    }
    // Does not go on to the base class; the log entry is the whole effect, as in OnCancel.
    void OnOK() override { log_.push_back("ok " + Title()); }
    void OnCancel() override { log_.push_back("cancel " + Title()); }
    // The range check works on what DDX_Text has just transferred, so it has to come second. On
    // saving, "4" passes and "42" is refused.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 500, value);
        DDV_MinMaxInt(dx, value, 0, 9);
    }
    // The answer chooses the page that Next leads to: 0 takes the following page, a page's
    // template ID jumps to that page.
    LRESULT OnWizardNext() override { return nextAnswer; }
    LRESULT nextAnswer = 0;

private:
    std::vector<std::string>& log_;
};

// DoModal does not return until the sheet closes, so a test cannot act on the open sheet from
// outside. It fills steps beforehand, and the sheet runs them one at a time from its own message
// loop.
class CScriptSheet : public CPropertySheet {
public:
    CScriptSheet() : CPropertySheet("Settings") {}
    std::vector<std::function<void(CScriptSheet&)>> steps;
    size_t next = 0;
    BOOL OnInitDialog() override {
        const BOOL r = CPropertySheet::OnInitDialog();
        // Posted after the base class has set up the sheet, so the first step runs from the loop
        // and not in the middle of initialisation.
        PostMessage(kStep);
        return r;
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, static_cast<int>(id))) != FALSE; }
    // Posts the command instead of sending it, so the click is handled after the current step has
    // returned. A step that clicks OK therefore never has the sheet close underneath it.
    void Click(UINT id) { PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }

protected:
    afx_msg LRESULT OnStep(WPARAM, LPARAM) {
        if (next < steps.size()) {
            // The index moves on before the step's body runs, so a kStep that arrives while the
            // step is still busy cannot start the same step again.
            steps[next++](*this);
            // Posted after the step, and so behind any click the step posted: the next step sees
            // the result of that click. A sheet whose window has gone gets no further message, and
            // once the steps run out the chain ends by itself.
            if (m_hWnd) PostMessage(kStep);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScriptSheet, CPropertySheet)
    ON_MESSAGE(kStep, OnStep)
END_MESSAGE_MAP()

class PropertySheetTest : public ::testing::Test {
protected:
    // The heights are chosen so that Protocol (90) is the tallest and Users (70) still exceeds
    // General (60); leaving Protocol out must then change the size of the page area.
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        platform::MessageBoxService::Instance().Clear();
        RegisterPage(7001, "General", 60);
        RegisterPage(7002, "Protocol", 90);
        RegisterPage(7003, "Users", 70);
    }
    void TearDown() override {
        // The services object is a member of the fixture, so the controls are detached from it
        // before it is destroyed.
        platform::controls::SetControlServices(nullptr);
        platform::MessageBoxService::Instance().Clear();
    }
    platform::controls::MemoryServices services;
    std::vector<std::string> log;
};

TEST_F(PropertySheetTest, ConditionalPageApplyStateAndOkAppliesShownPages) {
    for (bool withProtocol : {true, false}) {
        SCOPED_TRACE(withProtocol);
        log.clear();
        // The protocol page is constructed in both passes but added in just one. The pages are
        // declared before the sheet and so outlive it.
        CTestPage general(7001, log), protocol(7002, log), users(7003, log);
        CScriptSheet sheet;
        sheet.AddPage(&general);
        if (withProtocol) sheet.AddPage(&protocol);
        sheet.AddPage(&users);
        std::vector<bool> apply;
        int count = 0;
        RECT pageRect{}, sheetClient{};
        sheet.steps = {
            [&](CScriptSheet& s) {
                count = s.GetPageCount();
                apply.push_back(s.Enabled(ID_APPLY_NOW));
                // General is the active page here; setting and clearing its modified flag must
                // switch Apply on and off again, giving false, true, false.
                general.SetModified(TRUE);
                apply.push_back(s.Enabled(ID_APPLY_NOW));
                general.SetModified(FALSE);
                apply.push_back(s.Enabled(ID_APPLY_NOW));
                s.SetActivePage(&users);
                users.GetWindowRect(&pageRect);
                // GetWindowRect answers in screen coordinates; converted to the sheet's client
                // area, the rectangle can be compared with sheetClient.
                s.ScreenToClient(&pageRect);
                s.GetClientRect(&sheetClient);
            },
            [](CScriptSheet& s) { s.Click(IDOK); }};
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(count, withProtocol ? 3 : 2);
        EXPECT_EQ(apply, (std::vector<bool>{false, true, false}));
        // Only the pages that were shown are applied; the protocol page never was.
        EXPECT_EQ(log, (std::vector<std::string>{"set General", "set Users", "ok General", "ok Users"}));
        // The page area is as large as the largest page that was added.
        const SIZE u = platform::fw::DialogBaseUnits("MS Sans Serif", 8);
        // A vertical dialog unit is an eighth of the base height, in whole pixels. With a base
        // height of 13, for example, 90 units give 146 and 70 give 113.
        EXPECT_EQ(pageRect.bottom - pageRect.top, (withProtocol ? 90 : 70) * u.cy / 8);
        EXPECT_LT(pageRect.bottom, sheetClient.bottom);
    }
}

// A page in a larger font than the sheet's first page is laid out in its own
// font; the page area gives it room for all of it.
TEST_F(PropertySheetTest, APageInALargerFontFitsTheAreaWhole) {
    DialogTemplate big;
    big.id = 7004;
    big.caption = "Appearance";
    big.style = WS_CHILD | WS_CAPTION;
    big.fontFace = "Tahoma";
    big.fontPoints = 12;
    big.cx = 160;
    big.cy = 60;
    platform::fw::RegisterDialogTemplate(big);
    // Mapped with the template's own 12 point font. As the rectangle starts at (0, 0), its right
    // and bottom are the width and height in pixels.
    const RECT needed = platform::fw::MapDialogUnits(big, RECT{0, 0, big.cx, big.cy});
    CTestPage general(7001, log), appearance(7004, log);
    CScriptSheet sheet;
    sheet.AddPage(&general);
    sheet.AddPage(&appearance);
    RECT area{};
    sheet.steps = {[&](CScriptSheet& s) {
                       s.SetActivePage(&appearance);
                       appearance.GetWindowRect(&area);
                   },
                   [](CScriptSheet& s) { s.Click(IDCANCEL); }};
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_GE(area.right - area.left, needed.right);
    EXPECT_GE(area.bottom - area.top, needed.bottom);
}

TEST_F(PropertySheetTest, StartPageCancelAndEnterFromAPage) {
    CTestPage general(7001, log), users(7003, log);
    {
        CScriptSheet sheet;
        sheet.AddPage(&general);
        sheet.AddPage(&users);
        // The index counts from 0, so this opens the sheet on Users. General is never shown, which
        // is why the log has neither a "set" nor a "cancel" for it.
        sheet.m_psh.nStartPage = 1;
        int active = -1;
        sheet.steps = {[&](CScriptSheet& s) {
                           active = s.GetActiveIndex();
                           ::PostMessage(::GetFocus(), WM_KEYDOWN, platform::controls::vk::kEscape, 0);
                       }};
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(active, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"set Users", "cancel Users"}));
    }
    log.clear();
    // The first sheet ended with its block, so the same page objects can be added to a new one.
    CScriptSheet sheet;
    sheet.AddPage(&general);
    sheet.steps = {[&](CScriptSheet&) {
        ::SetFocus(general.GetDlgItem(500)->m_hWnd);
        ::PostMessage(::GetFocus(), WM_KEYDOWN, platform::controls::vk::kReturn, 0);  // Enter in a page is the sheet's OK
    }};
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(log, (std::vector<std::string>{"set General", "ok General"}));
}

TEST_F(PropertySheetTest, ClickingATabActivatesItsPage) {
    CTestPage general(7001, log), users(7003, log);
    CScriptSheet sheet;
    sheet.AddPage(&general);
    sheet.AddPage(&users);
    int active = -1;
    size_t tabs = 0;
    sheet.steps = {[&](CScriptSheet& s) {
                       const std::vector<RECT> r = s.TabRects();
                       tabs = r.size();
                       // The middle of the second tab, used unchanged as the mouse position in the
                       // sheet's client area.
                       const POINT c{(r[1].left + r[1].right) / 2, (r[1].top + r[1].bottom) / 2};
                       // Sent, not posted, so the page has already changed when the active index
                       // is read on the next line.
                       s.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)));
                       active = s.GetActiveIndex();
                   },
                   [](CScriptSheet& s) { s.Click(IDCANCEL); }};
    sheet.DoModal();
    EXPECT_EQ(tabs, 2u);
    EXPECT_EQ(active, 1);
    // The page object is still alive here, but its window must have gone with the sheet.
    EXPECT_FALSE(::IsWindow(general.m_hWnd));
}

TEST_F(PropertySheetTest, InvalidPageDataKeepsThePageAndTheSheet) {
    CTestPage general(7001, log), users(7003, log);
    CScriptSheet sheet;
    sheet.AddPage(&general);
    sheet.AddPage(&users);
    // Neither starting value is one the test expects, so a step that failed to run shows up as a
    // failure.
    int activeAfterSwitch = -1;
    bool openAfterOk = false;
    sheet.steps = {[&](CScriptSheet& s) {
                       general.SetDlgItemText(500, "42");  // out of range
                       // Leaving General checks its data first; 42 lies outside 0 to 9, so the
                       // index stays 0.
                       s.SetActivePage(1);
                       activeAfterSwitch = s.GetActiveIndex();
                       s.Click(IDOK);
                   },
                   [&](CScriptSheet& s) {
                       // Runs after the posted OK has been handled, so a visible window means that
                       // OK was refused. With 4 in the field the next OK goes through.
                       openAfterOk = ::IsWindowVisible(s.m_hWnd) != FALSE;
                       general.SetDlgItemText(500, "4");
                       s.Click(IDOK);
                   }};
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(activeAfterSwitch, 0);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(general.value, 4);
    // One message for the refused page change and one for the refused OK; the final OK adds none.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 2u);
}

TEST_F(PropertySheetTest, WizardStepsAndFinish) {
    CTestPage first(7001, log), second(7002, log), third(7003, log);
    CScriptSheet sheet;
    sheet.SetWizardMode();
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    first.nextAnswer = 7003;  // jumps over the second page
    std::vector<int> pages;
    bool hasApply = true, finishShown = false;
    sheet.steps = {[&](CScriptSheet& s) {
                       hasApply = ::GetDlgItem(s.m_hWnd, ID_APPLY_NOW) != nullptr;
                       s.Click(ID_WIZNEXT);
                   },
                   [&](CScriptSheet& s) {
                       // Next went from index 0 straight to 2, because the first page answered
                       // 7003. Back then goes to index 1, the page before in order, not back to
                       // the page the user came from.
                       pages.push_back(s.GetActiveIndex());
                       s.Click(ID_WIZBACK);
                   },
                   [&](CScriptSheet& s) {
                       pages.push_back(s.GetActiveIndex());
                       // Offers Finish on the middle page, so the wizard can end without reaching
                       // the last one.
                       s.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
                       finishShown = ::IsWindowVisible(::GetDlgItem(s.m_hWnd, ID_WIZFINISH)) != FALSE;
                       s.Click(ID_WIZFINISH);
                   }};
    // A finished wizard reports the Finish button's ID, not IDOK.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_FALSE(hasApply);
    EXPECT_EQ(pages, (std::vector<int>{2, 1}));
    EXPECT_TRUE(finishShown);
}

}  // namespace
