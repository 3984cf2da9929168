// The Appearance Settings page hosted in a sheet on the headless display, over
// fake windows and a temporary colour folder: the window and element lists,
// colours picked through the colour dialog and applied, scheme choices with
// Cancel, the scheme copy, the theme list and theme saving, the modified mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SchemeTestSupport.h"
#include "ThemeTestSupport.h"
#include "app/CSysConfiguration.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/PropertySheet.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "themes/CColorConfig.h"
#include "themes/CColorScheme.h"
#include "themes/CSaveUserTheme.h"

namespace {

using P = CColorConfig;
using schemetest::ColourView;
using schemetest::PutEntry;

// Reads the colour at position f of a record: f = 3 takes bytes 12 to 15. It copies with memcpy
// because the record is plain bytes, with no promise that it is aligned for a 32-bit read.
uint32_t FieldOf(const uint8_t* record, int f) {
    uint32_t x;
    std::memcpy(&x, record + 4 * f, 4);
    return x;
}

// The page is built over two fakes: schemes holds the colour files and coloured windows, while the
// base's themes holds the theme files. A test opens its windows, writes its files and sets the two
// target globals before Open(), because the lists are checked as the page filled them on opening.
struct ColourConfig : themetest::ThemeTest {
    std::unique_ptr<schemetest::FakeSession> schemes;
    std::unique_ptr<CPropertySheet> sheet;
    // Owned by the fixture, not by the sheet: Close() deletes it once the sheet is gone.
    P* page = nullptr;
    // Handed to the page, which writes its own number here when it comes to the front. A test sets
    // another value to play a different page becoming active.
    int activePage = 0;

    // The folder flag and the two dialog services outlive a single test, so they are cleared here,
    // or one test's answers and boxes would show up in the next. The session is made before the
    // folder tree because it brings the drive the tree is created on.
    void SetUp() override {
        ThemeTest::SetUp();
        CColorScheme::ResetFolderFlag();
        schemes = std::make_unique<schemetest::FakeSession>();  // the drive of both
        platform::CreateFolderTree(Folder());
        platform::MessageBoxService::Instance().Clear();
        platform::fw::CommonDialogService::Instance().Clear();
        g_ColourTargetKind = 0;
        g_ColourTargetInstance = 0;
    }
    // The page refers to the session, so it has to be closed before schemes is released, and the
    // base fixture goes last.
    void TearDown() override {
        Close();
        g_ColourTargetKind = 0;
        g_ColourTargetInstance = 0;
        platform::fw::CommonDialogService::Instance().Clear();
        schemes.reset();
        ThemeTest::TearDown();
    }
    // Create shows the sheet without a modal loop, so the test goes on running and drives the
    // controls by messages.
    void Open() {
        page = new P(*schemes, *themes, activePage);
        sheet = std::make_unique<CPropertySheet>("System Configuration", nullptr, 0);
        sheet->AddPage(page);
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        testsupport::PumpPending();
    }
    // The order matters: the windows go first, then the sheet forgets the page, then the sheet is
    // freed, and only then is the page deleted. A second call does no harm, since the sheet is
    // skipped when null and deleting a null page does nothing; TearDown relies on this after a
    // test that closed the page itself.
    void Close() {
        if (sheet) {
            sheet->DestroyWindow();
            sheet->RemovePage(page);
            sheet.reset();
        }
        delete page;
        page = nullptr;
        testsupport::PumpPending();
    }
    HWND Item(UINT id) const { return ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id)); }
    int Count(UINT id) const { return static_cast<int>(::SendMessage(Item(id), CB_GETCOUNT, 0, 0)); }
    int Selected(UINT id) const { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    std::string EntryText(UINT id, int i) const {
        // CB_GETLBTEXT is not told the buffer's size, so an entry has to stay below 256
        // characters. An index outside the list leaves the text empty.
        char text[256] = {};
        ::SendMessage(Item(id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::vector<std::string> Entries(UINT id) const {
        std::vector<std::string> out;
        for (int i = 0; i < Count(id); ++i) out.push_back(EntryText(id, i));
        return out;
    }
    LRESULT Data(UINT id, int i) const { return ::SendMessage(Item(id), CB_GETITEMDATA, i, 0); }
    // The user picks entry i of a list, as a click in its drop-down does.
    void Choose(UINT id, int i) {
        ::SendMessage(Item(id), CB_SETCURSEL, i, 0);
        ::SendMessage(page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
        testsupport::PumpPending();
    }
    // BM_CLICK makes the button notify its parent by itself. Choose has to send the notification
    // by hand, because CB_SETCURSEL changes the selection without telling anyone.
    void Click(UINT id) {
        ::SendMessage(Item(id), BM_CLICK, 0, 0);
        testsupport::PumpPending();
    }
    // Queues one answer for one opening of the colour dialog. It has to be pushed before the
    // click, since the dialog opens and returns while the click is being handled.
    static void AnswerColour(bool ok, COLORREF colour) {
        platform::fw::CommonDialogAnswer a;
        a.ok = ok;
        a.color = colour;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    void Apply() {
        ::SendMessage(sheet->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
        testsupport::PumpPending();
    }
    // Only the Cancel command is sent; the sheet object stays in the fixture, so Close() is still
    // needed before the page can be opened again.
    void Cancel() {
        ::SendMessage(sheet->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        testsupport::PumpPending();
    }
    // A scheme file with every record of the kinds given filled with `fill`.
    void WriteScheme(const std::string& name, uint8_t fill) {
        std::vector<uint8_t> file;
        // Eight bytes are two four-byte colours and 44 bytes are eleven. A fill of 0x33 therefore
        // reads back as the colour 0x33333333 in each field.
        PutEntry(file, kKindLogon, 0, fill, 8);
        for (int n = 1; n <= 5; ++n) PutEntry(file, kKindMarketWatch, n, fill, 44);
        PutEntry(file, kKindMessageWindow, 0, fill, 8);
        schemes->WriteScheme(name, file);
    }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }
};

TEST_F(ColourConfig, OpenedByNoWindowShowsTheLogonViewsColoursWithTheListsDisabled) {
    ColourView* logon = schemes->Open(kKindLogon);
    logon->Fill(0);
    const COLORREF back = RGB(10, 20, 30);
    // Only the first of the record's fields is set and the rest stay 0, so the colour shown later
    // can only come from the background field.
    std::memcpy(logon->record, &back, 4);
    Open();
    // SetUp left the target at 0; it is the page that turns it into the logon view.
    EXPECT_EQ(g_ColourTargetKind, kKindLogon);
    EXPECT_EQ(Entries(P::kItemList), (std::vector<std::string>{"BackGround", "ForeGround"}));
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kItemList)));
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kWindowList)));
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kColourButton)));
    EXPECT_FALSE(::IsWindowEnabled(Item(P::kThemeList)));
    EXPECT_EQ(page->m_clrCurrent, back);
}

TEST_F(ColourConfig, TwoMarketWatchesAreTwoEntriesAndPickingOneTwiceTellsItOnceAtApply) {
    schemes->Open(kKindLogon);
    ColourView* first = schemes->Open(kKindMarketWatch, -1, 1);
    ColourView* second = schemes->Open(kKindMarketWatch, -1, 2);
    schemes->Open(kKindMBO);  // never listed
    first->Fill(0x11);
    second->Fill(0x22);
    WriteScheme("Mine", 0x33);
    // Kept to show later that Apply rewrote the file of the scheme in force.
    const std::vector<uint8_t> fileBefore = schemes->ReadScheme("Mine");
    g_ColourTargetKind = kKindMarketWatch;
    g_ColourTargetInstance = 1;
    Open();
    // The logon view and the two market watches make three entries; the fourth window is left out.
    ASSERT_EQ(Count(P::kWindowList), 3);
    EXPECT_EQ(Data(P::kWindowList, 1), kKindMarketWatch);
    // The item data packs the window as instance * 65536 + kind. Instance 0 gives the bare kind,
    // and instance 1 gives 65536 more.
    EXPECT_EQ(Data(P::kWindowList, 2), 65536 + kKindMarketWatch);
    // Titles count from 1 while instances count from 0, so this is instance 0.
    EXPECT_EQ(EntryText(P::kWindowList, 1), "Market Watch- 1");
    EXPECT_EQ(Selected(P::kWindowList), 2);
    EXPECT_TRUE(::IsWindowEnabled(Item(P::kColourButton)));
    // Eleven elements, one for each four-byte colour of the 44-byte record.
    ASSERT_EQ(Count(P::kItemList), 11);
    EXPECT_EQ(EntryText(P::kItemList, 10), "Grid Lines");
    // 0x22 is the fill of the second window, while the file was filled with 0x33: the page shows
    // the colours of the open window, not those on disk.
    EXPECT_EQ(page->m_clrCurrent, 0x22222222u);

    // Element 3 is the field read back below with FieldOf(..., 3).
    Choose(P::kItemList, 3);
    AnswerColour(true, RGB(200, 0, 0));
    Click(P::kColourButton);
    AnswerColour(true, RGB(0, 200, 0));
    Click(P::kColourButton);
    AnswerColour(false, 0);  // cancelled: the colour stays
    Click(P::kColourButton);
    EXPECT_EQ(page->m_clrCurrent, RGB(0, 200, 0));
    EXPECT_EQ(FieldOf(second->record, 3), 0x22222222u);  // nothing changes before Apply
    // Two accepted picks leave one entry in the list of windows to tell. A repeated entry would
    // repaint the window twice at Apply.
    EXPECT_EQ(page->Scheme().m_notify[kKindMarketWatch].count, 1);

    Apply();
    EXPECT_EQ(FieldOf(second->record, 3), RGB(0, 200, 0));
    EXPECT_EQ(FieldOf(first->record, 3), 0x11111111u);
    // The window hears of the change through the message queue, so the test pumps until the count
    // arrives.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return second->told == 1; }));
    EXPECT_EQ(first->told, 0);
    EXPECT_NE(schemes->ReadScheme("Mine"), fileBefore);
    EXPECT_EQ(schemes->stored, "Mine");
}

TEST_F(ColourConfig, ApplyWithNoColourPickedStoresTheNameButWritesNoFile) {
    schemes->Open(kKindLogon);
    Open();
    Apply();
    EXPECT_EQ(schemes->stored, "Mine");
    // No scheme file was written beforehand, so one found here could only have come from Apply.
    EXPECT_FALSE(platform::FileExists(schemes->ColourPath("Mine")));
}

TEST_F(ColourConfig, AWindowBeyondTheSchemesRecordsOrAKindWithoutElementsDoesNothingOnAClick) {
    schemes->Open(kKindLogon);
    schemes->Open(kKindZCYCGraphDlg);
    g_ColourTargetKind = kKindZCYCGraphDlg;
    Open();
    ASSERT_EQ(Selected(P::kWindowList), 1);
    // A kind without elements gets a single blank entry, and a click on the colour button must
    // then open no dialog.
    EXPECT_EQ(Entries(P::kItemList), (std::vector<std::string>{""}));
    Click(P::kColourButton);
    EXPECT_EQ(platform::fw::CommonDialogService::Instance().Log().size(), 0u);

    page->m_nKind = kKindMarketWatch;  // no market watch open: no record to take
    // The members are set directly, since no entry of the window list leads to a market watch that
    // is not open.
    page->m_nInstance = 4;
    page->m_bPick = 1;
    page->OnChooseColour();
    EXPECT_EQ(platform::fw::CommonDialogService::Instance().Log().size(), 0u);
}

TEST_F(ColourConfig, TheSchemeListShowsThirtyFilesReversedWithTheUsersOwnByItsName) {
    schemes->Open(kKindLogon);
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "S%02d", i);
        WriteScheme(name, 1);
    }
    WriteScheme("Color_1234_CD", 2);  // sorted first of 31, so S29 is left out
    schemes->name = "s05";            // the scheme in force, found whatever its case
    Open();
    const std::vector<std::string> shown = Entries(P::kSchemeList);
    // Thirty-one files exist and the list stops at 30. Sorted, these are Color_1234_CD and S00 to
    // S28; reversed, S28 stands at 0, S05 at 23 and the user's own at 29.
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.front(), "S28");
    EXPECT_EQ(shown.back(), "My Color Scheme");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "S29"), 0);
    EXPECT_EQ(EntryText(P::kSchemeList, Selected(P::kSchemeList)), "S05");
    EXPECT_EQ(page->m_nSchemeIndex, Selected(P::kSchemeList));
}

TEST_F(ColourConfig, AChosenSchemeRecoloursAtOnceCancelTakesItBackUnlessApplied) {
    ColourView* logon = schemes->Open(kKindLogon);
    WriteScheme("Mine", 0x10);
    WriteScheme("Color_1234_CD", 0x20);
    WriteScheme("Night", 0x30);
    Open();
    // Found as Color_1234_CD, Mine, Night; shown the other way round.
    ASSERT_EQ(Entries(P::kSchemeList), (std::vector<std::string>{"Night", "Mine", "My Color Scheme"}));
    // Entry 2 is the file Color_1234_CD, filled with 0x20. The choice reaches the logon view
    // without an Apply.
    Choose(P::kSchemeList, 2);
    EXPECT_EQ(logon->record[0], 0x20);
    EXPECT_EQ(schemes->name, "Color_1234_CD");
    Cancel();
    EXPECT_EQ(schemes->name, "Mine");
    // 0x10 is the fill of the Mine file: Cancel brings back the colours as well as the name.
    EXPECT_EQ(logon->record[0], 0x10);
    Close();

    // A fresh page starts with nothing applied, so this half can show what one Apply changes.
    Open();
    Choose(P::kSchemeList, 0);
    EXPECT_EQ(schemes->name, "Night");
    EXPECT_EQ(logon->record[0], 0x30);
    Apply();
    // The session's name follows each choice at once, while the stored name is checked after
    // Apply.
    EXPECT_EQ(schemes->stored, "Night");
    Choose(P::kSchemeList, 2);
    EXPECT_EQ(logon->record[0], 0x20);
    Cancel();  // after an Apply nothing is taken back
    EXPECT_EQ(logon->record[0], 0x20);
}

TEST_F(ColourConfig, ASchemeThatCannotBeReadIsRefusedAndTheOldChoiceSelectedAgain) {
    ColourView* logon = schemes->Open(kKindLogon);
    WriteScheme("Mine", 0x10);
    // An empty file is still listed, because it exists, but there is no entry in it to load.
    schemes->WriteScheme("Broken", {});
    Open();
    const int mine = Selected(P::kSchemeList);
    logon->record[0] = 0x10;
    // Only two schemes are listed, so the entry that is not Mine is Broken.
    Choose(P::kSchemeList, mine == 0 ? 1 : 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Reading the Requested Color Scheme File was not successful!! Reverting Back To The Old Choice "}));
    EXPECT_EQ(schemes->name, "Mine");
    EXPECT_EQ(Selected(P::kSchemeList), mine);
    // The page's own index has to go back together with the list's selection, or the two would
    // stand for different schemes.
    EXPECT_EQ(page->m_nSchemeIndex, mine);
}

TEST_F(ColourConfig, TheSchemeCopyIsTheFileInForceAndAFailedCopyLeavesTheOldFileWhole) {
    schemes->Open(kKindLogon);
    WriteScheme("Mine", 0x10);
    const std::vector<uint8_t> mine = schemes->ReadScheme("Mine");
    WriteScheme("Copy", 0x44);
    const std::vector<uint8_t> before = schemes->ReadScheme("Copy");
    Open();
    auto& dialogs = platform::fw::CommonDialogService::Instance();
    platform::fw::CommonDialogAnswer a;
    a.ok = true;
    a.path = "D:\\VranCDData-QWX\\Colour\\Evening.ncf";
    dialogs.PushAnswer(a);
    Click(P::kSaveScheme);
    // The copy equals the Mine file byte for byte, so it is made from the file.
    EXPECT_EQ(schemes->ReadScheme("Evening"), mine);
    ASSERT_FALSE(dialogs.Log().empty());
    // The log keeps what the dialog was opened with, here the suggested name and extension, not
    // the path that was answered.
    EXPECT_EQ(dialogs.Log().back().fileName, "D:\\VranCDData-QWX\\Colour\\Colour");
    EXPECT_EQ(dialogs.Log().back().defaultExt, ".ncf");
    // The scheme list is filled again after a save, so the new file can be chosen without
    // reopening the page.
    const std::vector<std::string> shown = Entries(P::kSchemeList);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Evening"), shown.end());

    schemes->name = "Gone";  // the file in force is missing
    a.path = "D:\\VranCDData-QWX\\Colour\\Copy.ncf";
    dialogs.PushAnswer(a);
    Click(P::kSaveScheme);  // the dialog asks before it replaces the file
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back(), "System Couldnot save the Color Scheme!");
    // Copy still holds its 0x44 records: the missing source must not leave the target emptied or
    // half written.
    EXPECT_EQ(schemes->ReadScheme("Copy"), before);
}

TEST_F(ColourConfig, TheThemeListMarksAChangedLayoutAndSavingRefusesBuiltInsAndAsksBeforeOverwriting) {
    schemes->Open(kKindLogon);
    WriteTheme(Folder() + "\\VranCD Standard.thm", "VranCD Standard", 1);
    themes->themeName = "Evening";  // not among the files: the compare cannot succeed
    Open();
    EXPECT_EQ(page->m_strThemeShown, "Evening (Modified)");
    // The entry for the changed layout has no theme file behind it and carries -1.
    EXPECT_EQ(Data(P::kThemeList, Selected(P::kThemeList)), -1);

    // Runs one theme save under the given name. The script is started before the click, because
    // Click returns only when the modal name dialog has closed.
    const auto saveAs = [&](const std::string& name) {
        testsupport::ModalScript script;
        script.Add([&] {
            HWND dialog = ::GetActiveWindow();
            // False asks for the step to be tried again. Looking for the name edit keeps the step
            // from typing into the sheet while the dialog is not up yet.
            if (!dialog || !::GetDlgItem(dialog, CSaveUserTheme::kName)) return false;
            ::SetDlgItemText(dialog, CSaveUserTheme::kName, name.c_str());
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
        script.Start();
        Click(P::kSaveTheme);
    };
    // Differs from the built-in theme's name only in letter case, and is refused all the same.
    saveAs("vrancd STANDARD");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Cannot overwrite theme vrancd STANDARD"}));
    saveAs("Desk");
    const std::string desk = UserFolder() + "\\Desk.thm";
    EXPECT_TRUE(Exists(desk));
    EXPECT_EQ(page->m_arrThemeClasses.back(), 1001);
    // Saving a copy does not switch to it: the theme in force and the name shown stay as they
    // were.
    EXPECT_EQ(page->m_strThemeShown, "Evening (Modified)");
    EXPECT_EQ(themes->themeName, "Evening");
    // Drops the earlier refusal, so that the comparison below sees only the overwrite question.
    platform::MessageBoxService::Instance().Clear();
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    // Desk.thm was saved just before; the name matches it whatever the case, so the question is
    // asked and answered No.
    saveAs("desk");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you want to overwrite theme desk?"}));
}

// The name already ends in the mark. Adding it again would give "Evening (Modified) (Modified)".
TEST_F(ColourConfig, AChangedLayoutUnderAModifiedThemeKeepsItsName) {
    schemes->Open(kKindLogon);
    themes->themeName = "Evening (Modified)";
    Open();
    EXPECT_EQ(page->m_strThemeShown, "Evening (Modified)");
}

TEST_F(ColourConfig, AnyCommandAfterTheFirstMarksThePageAndAnotherPageTakesTheMarkDown) {
    schemes->Open(kKindLogon);
    Open();
    // The page has written its own number into the shared variable on opening.
    EXPECT_EQ(activePage, 2);
    // Opening the drop-down changes no setting, which shows that the mark depends on a command
    // arriving and not on what it does.
    const auto command = [&] {
        ::SendMessage(page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(P::kSchemeList, CBN_DROPDOWN),
                      reinterpret_cast<LPARAM>(Item(P::kSchemeList)));
    };
    command();
    // The first command after opening is let through without a mark; the second one sets it.
    EXPECT_FALSE(page->IsModified());
    command();
    EXPECT_TRUE(page->IsModified());
    activePage = 0;  // another page came to the front and asks its siblings
    // QuerySiblings passes the question to the sheet's pages and returns the first answer that is
    // not 0. The 1 says this page saw that it is no longer in front, and it drops its mark.
    EXPECT_EQ(sheet->QuerySiblings(0, 0), 1);
    EXPECT_FALSE(page->IsModified());
    // Any first argument but 0 is tried here as 1, and the page leaves it unanswered.
    EXPECT_EQ(sheet->QuerySiblings(1, 0), 0);
    activePage = 2;
    // Set by hand to stand for the page coming back to the front. One command is enough now, where
    // the newly opened page needed two.
    page->m_bJustActivated = 1;
    command();
    EXPECT_TRUE(page->IsModified());  // the mark comes back with the first command
}

TEST_F(ColourConfig, ThePageAsTheSheetShowsIt) {
    schemes->Open(kKindLogon);
    schemes->Open(kKindMarketWatch, -1, 1);
    WriteScheme("Mine", 0x10);
    // The instance stays at the 0 from SetUp, so the picture shows the first market watch
    // selected.
    g_ColourTargetKind = kKindMarketWatch;
    Open();
    EXPECT_EQ(mditest::SaveAndCompare(sheet->GetSafeHwnd(), "colour_config_page.png"), 0);
}

}  // namespace
