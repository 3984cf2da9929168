// Themes over open test frames: the layout written and put back, damaged and
// refused files, entries for windows that are not open, one market watch's
// entry, the closed market watches' states, the first logon's standard
// theme, the close actions' files and the listing of theme files.
#include "ThemeTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/sys/FileSystem.h"
#include "themes/ThemeFile.h"

using namespace themetest;
using themes::ThemeFileContents;
using themes::ThemeReadResult;

namespace {

std::vector<uint8_t> Record(int16_t kind, int16_t instance, int32_t key, const std::vector<uint8_t>& data) {
    themes::ThemeBody b;
    b.Append(kind, instance, key, data.data(), data.size());
    return b.Bytes();
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Themes : ThemeTest {
    CTheme Theme() { return CTheme(*themes); }
    ThemeFileContents Contents(const std::string& path) {
        ThemeFileContents c;
        EXPECT_EQ(themes::ReadThemeFile(path, c), ThemeReadResult::kOk) << path;
        return c;
    }
    // The window entries of a file by kind and instance.
    std::map<std::pair<int, int>, std::vector<uint8_t>> WindowEntries(const std::string& path) {
        std::map<std::pair<int, int>, std::vector<uint8_t>> out;
        const ThemeFileContents c = Contents(path);
        for (const auto& e : themes::WalkEntries(c.body))
            if (e.header.windowKind != -1)
                out[{e.header.windowKind, e.header.instance}] = std::vector<uint8_t>(e.data, e.data + e.length);
        return out;
    }
    std::string Saved(const std::string& name, int themeClass = themes::kClassUserNamed) {
        const std::string path = Folder() + "\\" + name + ".thm";
        uint32_t checksum = 0;
        EXPECT_EQ(Theme().SaveCurrentTheme(name, path, themeClass, checksum, CTheme::kWrite, 0), 1);
        return path;
    }
};

TEST_F(Themes, LayoutWrittenComesBackOntoTheOpenWindows) {
    CMDIChild* depth = OpenState(5, CRect(10, 20, 310, 220));
    CMDIChild* watch = OpenState(7, CRect(40, 60, 440, 300), 1);
    ASSERT_TRUE(depth && watch);
    StateOf(depth)->state = {1, 2, 3};
    StateOf(watch)->state = {'m', 'w'};
    const CRect depthAt = InClient(depth), watchAt = InClient(watch);

    const std::string path = Folder() + "\\Mine.thm";
    uint32_t checksum = 0;
    ASSERT_EQ(Theme().SaveCurrentTheme("Mine", path, themes::kClassUserNamed, checksum, CTheme::kWrite, 0), 1);
    const ThemeFileContents c = Contents(path);
    EXPECT_EQ(c.name, "Mine");
    EXPECT_EQ(c.header.themeClass, themes::kClassUserNamed);
    EXPECT_EQ(static_cast<uint32_t>(c.header.checksum), checksum);  // a packed field, read by value
    EXPECT_EQ(themes->previousViewWritten, 1);
    EXPECT_EQ((WindowEntries(path)[{7, 1}]), (std::vector<uint8_t>{'m', 'w'}));

    depth->MoveWindow(CRect(200, 200, 420, 330));
    watch->MoveWindow(CRect(0, 0, 100, 100));
    StateOf(depth)->state = {9};
    StateOf(watch)->state = {8};
    EXPECT_EQ(Theme().SaveCurrentTheme("Mine", path, 0, checksum, CTheme::kCompare, c.header.checksum), 0);

    ASSERT_EQ(Theme().LoadTheme(path, 1, -1, -1, nullptr, 1), 1);
    EXPECT_EQ(InClient(depth), depthAt);
    EXPECT_EQ(InClient(watch), watchAt);
    EXPECT_EQ(StateOf(depth)->state, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(StateOf(watch)->state, (std::vector<uint8_t>{'m', 'w'}));
    EXPECT_EQ(themes->themeName, "Mine");
    EXPECT_EQ(themes->themeChecksum, static_cast<uint32_t>(c.header.checksum));  // packed, by value
    EXPECT_EQ(themes->zOrderCleared, 1);
    EXPECT_EQ(themes->logonStatusRaised, 2);  // after each frame placed
    // The layout put back compares unchanged, and mode 2 then writes nothing.
    EXPECT_EQ(Theme().SaveCurrentTheme("Mine", path, 0, checksum, CTheme::kCompare, c.header.checksum), 1);
    platform::DeleteFile(path);
    EXPECT_EQ(Theme().SaveCurrentTheme("Mine", path, 0, checksum, CTheme::kWriteIfChanged, c.header.checksum), 0);
    EXPECT_FALSE(Exists(path));
}

TEST_F(Themes, DamagedOrAbsentFileResetsTheWindowsAndKeepsTheThemeInForce) {
    CMDIChild* depth = OpenState(5);
    StateOf(depth)->state = {1, 2, 3};
    const std::string path = Saved("Mine");
    std::vector<uint8_t> bytes = Read(path);
    bytes.back() ^= 0x40;
    Write(path, bytes);
    themes->SetTheme("Before", 77);
    StateOf(depth)->state = {4};

    for (const std::string& p : {path, Folder() + "\\Gone.thm", std::string()}) {
        const int resets = StateOf(depth)->resets;
        EXPECT_EQ(Theme().LoadTheme(p, 1, -1, -1, nullptr, 1), 1) << p;
        EXPECT_EQ(StateOf(depth)->resets, resets + 1) << p;
        EXPECT_TRUE(StateOf(depth)->given.empty()) << p;
    }
    EXPECT_EQ(themes->themeName, "Before");
    EXPECT_EQ(themes->themeChecksum, 77u);
}

TEST_F(Themes, VersionFrom2001IsRefusedAfterTheChecksum) {
    CMDIChild* depth = OpenState(5);
    const std::vector<uint8_t> body = Record(5, 0, 5001, {'v'});
    struct Row {
        int16_t version;
        int result;
        bool applied;
    } rows[] = {{2000, 1, true}, {2001, 0, false}, {-4, 1, true}};
    for (const Row& row : rows) {
        std::vector<uint8_t> f =
            themes::BuildThemeFile("V", 1, themes::ComputeChecksum(body.data(), body.size(), 0), body);
        std::memcpy(f.data() + 8, &row.version, 2);
        Write(Folder() + "\\V.thm", f);
        StateOf(depth)->given.clear();
        themes->messages.clear();
        EXPECT_EQ(Theme().LoadTheme(Folder() + "\\V.thm", 1, -1, -1, nullptr, 1), row.result) << row.version;
        EXPECT_EQ(StateOf(depth)->given.size(), row.applied ? 1u : 0u) << row.version;
        EXPECT_EQ(themes->messages, row.applied ? std::vector<std::string>{}
                                                : std::vector<std::string>{"Incompatible Theme Version!Update the Theme file. "});
    }
}

TEST_F(Themes, EntriesForWindowsNotOpenArePassedOver) {
    CMDIChild* depth = OpenState(5);
    const int32_t key = depth->GetWindowId();
    FRAME_STATE shortState{};
    std::vector<uint8_t> tooShort(sizeof shortState);  // no caption's NUL
    const CRect at = InClient(depth);
    const std::vector<uint8_t> body = Join({
        Record(-1, -1, key, tooShort),        // a frame entry shorter than its record
        Record(-1, -1, 99000, {1, 2}),        // a frame that is not open
        Record(5, 1, key, {'x'}),             // the second market by price, not open
        Record(81, 0, key, {'k'}),            // no such kind
        Record(7, 4, 7000, {'w'}),            // no market watch of that number
        Record(5, 0, key, {'o', 'k'}),
    });
    WriteTheme(Folder() + "\\P.thm", "P", 1, body);
    ASSERT_EQ(Theme().LoadTheme(Folder() + "\\P.thm", 1, -1, -1, nullptr, 0), 1);
    EXPECT_EQ(StateOf(depth)->given, (std::vector<std::vector<uint8_t>>{{'o', 'k'}}));
    EXPECT_EQ(InClient(depth), at);
    EXPECT_EQ(themes->logonStatusRaised, 0);
}

TEST_F(Themes, OneMarketWatchEntryTouchesOnlyThatWatchAndMovesNoFrame) {
    CMDIChild* first = OpenState(7, CRect(0, 0, 300, 200), 1);
    CMDIChild* second = OpenState(7, CRect(20, 220, 320, 400), 2);
    StateOf(first)->state = {'a'};
    StateOf(second)->state = {'b'};
    const std::string path = Saved("Watches");
    StateOf(first)->state = {'A'};
    StateOf(second)->state = {'B'};
    second->MoveWindow(CRect(100, 100, 200, 200));
    const CRect moved = InClient(second);

    ASSERT_EQ(Theme().LoadTheme(path, 1, 7, 2, nullptr, 0), 1);
    EXPECT_EQ(StateOf(first)->state, (std::vector<uint8_t>{'A'}));
    EXPECT_EQ(StateOf(second)->state, (std::vector<uint8_t>{'b'}));
    EXPECT_EQ(InClient(second), moved);
    EXPECT_EQ(themes->zOrderCleared, 0);
    EXPECT_EQ(themes->themeName, "");

    // The newest market watch takes its number's state from the theme in force.
    themes->SetTheme("Watches", 0);
    StateOf(second)->state = {'B'};
    EXPECT_TRUE(Theme().RestoreMarketWatch(7));
    EXPECT_EQ(StateOf(second)->state, (std::vector<uint8_t>{'b'}));
    themes->SetTheme("Nowhere", 0);
    EXPECT_FALSE(Theme().RestoreMarketWatch(7));
}

TEST_F(Themes, ClosedMarketWatchNumbersKeepTheirStoredState) {
    CMDIChild* first = OpenState(7, CRect(0, 0, 300, 200), 1);
    StateOf(OpenState(7, CRect(0, 0, 300, 200), 2))->state = {'s', 'e', 'c'};
    const std::string in = Saved("Held");
    ASSERT_EQ((WindowEntries(in)[{7, 2}]), (std::vector<uint8_t>{'s', 'e', 'c'}));
    // Number 2's pane is gone; the theme in force still holds its state.
    session->g_WindowList.GetWindow(7, 1)->GetParent()->DestroyWindow();
    testsupport::PumpPending();
    ASSERT_EQ(themes->WindowCount(7), 1);
    themes->closedNumbers = {2, 3};
    themes->SetTheme("Held", 0);
    const std::string out = Saved("Later");
    auto entries = WindowEntries(out);
    EXPECT_EQ((entries[{7, 2}]), (std::vector<uint8_t>{'s', 'e', 'c'}));
    EXPECT_EQ(entries.count({7, 3}), 0u);  // nothing stored for it
    // Without the theme in force on disk, each takes a copy of the first watch's.
    themes->SetTheme("Missing", 0);
    entries = WindowEntries(Saved("Copied"));
    EXPECT_EQ((entries[{7, 2}]), (std::vector<uint8_t>{'d', 'e', 'f'}));
    EXPECT_EQ((entries[{7, 3}]), (std::vector<uint8_t>{'d', 'e', 'f'}));
    // A damaged theme in force gives nothing for them, and the open windows
    // are not reset to their defaults by the save.
    std::vector<uint8_t> damaged = Read(Folder() + "\\Held.thm");
    damaged.back() ^= 1;
    Write(Folder() + "\\Held.thm", damaged);
    themes->SetTheme("Held", 0);
    StateOf(first)->state = {'k', 'e', 'p', 't'};
    entries = WindowEntries(Saved("AfterDamage"));
    EXPECT_EQ(entries.count({7, 2}), 0u);
    EXPECT_EQ((entries[{7, 1}]), (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(StateOf(first)->state, (std::vector<uint8_t>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(StateOf(first)->resets, 0);
}

TEST_F(Themes, FirstLogonPutsTheDefaultOrTheStandardThemeInForce) {
    CMDIChild* depth = OpenState(5);
    const std::string standard = Folder() + "\\VranCD Standard.thm";

    // Nothing on disk: the windows are reset and the standard theme written.
    StateOf(depth)->state = {'x'};
    Theme().CreateStandardTheme();
    EXPECT_EQ(StateOf(depth)->resets, 1);
    const ThemeFileContents c = Contents(standard);
    EXPECT_EQ(c.header.themeClass, themes::kClassStandard);
    EXPECT_EQ(c.name, "VranCD Standard");
    EXPECT_EQ(themes->themeName, "VranCD Standard");
    EXPECT_EQ(themes->themeChecksum, static_cast<uint32_t>(c.header.checksum));  // packed, by value
    EXPECT_EQ(themes->defaults[1], "VranCD Standard");

    // A data folder that has no theme folder yet gets one.
    platform::DeleteFolderTree("D:\\Data");
    themes->SetTheme("", 0);
    Theme().CreateStandardTheme();
    EXPECT_TRUE(Exists(standard));

    // A default naming a theme whose file is gone: the standard theme.
    themes->SetTheme("", 0);
    themes->defaults[1] = "Gone";
    StateOf(depth)->state = {'y'};
    Theme().CreateStandardTheme();
    EXPECT_EQ(StateOf(depth)->state, (std::vector<uint8_t>{'d', 'e', 'f'}));
    EXPECT_EQ(themes->themeName, "VranCD Standard");
    EXPECT_EQ(themes->defaults[1], "VranCD Standard");

    // A default that is found is applied and the registry left alone.
    StateOf(depth)->state = {'m'};
    Saved("Mine");
    themes->defaults[1] = "Mine";
    StateOf(depth)->state = {'z'};
    Theme().CreateStandardTheme();
    EXPECT_EQ(StateOf(depth)->state, (std::vector<uint8_t>{'m'}));
    EXPECT_EQ(themes->themeName, "Mine");
    EXPECT_EQ(themes->defaults[1], "Mine");
}

TEST_F(Themes, LogOffWritesTheModifiedThemeOnlyWhenTheLayoutChanged) {
    CMDIChild* depth = OpenState(5);
    Theme().CreateStandardTheme();
    const std::string modified = UserFolder() + "\\Theme_1001_1.thm";

    Theme().SaveTheme(CTheme::kLogOff, 1);
    EXPECT_FALSE(Exists(modified));
    EXPECT_EQ(themes->defaults[1], "VranCD Standard");

    depth->MoveWindow(CRect(50, 60, 250, 200));
    Theme().SaveTheme(CTheme::kLogOff, 1);
    const ThemeFileContents c = Contents(modified);
    EXPECT_EQ(c.name, "VranCD Standard (Modified)");
    EXPECT_EQ(c.header.themeClass, themes::kClassAutomatic);
    EXPECT_EQ(themes->defaults[1], "VranCD Standard (Modified)");
    // Codes 3 and 5 write nothing.
    platform::DeleteFile(modified);
    for (int code : {CTheme::kOtherLoggedOffNoSave, CTheme::kUnsavedWatchNoSave}) Theme().SaveTheme(code, 1);
    EXPECT_FALSE(Exists(modified));
}

TEST_F(Themes, TemporaryThemeOfOneOfTwoMarketsAndItsRemoval) {
    OpenState(5);
    Theme().CreateStandardTheme();
    themes->loggedOn = 2;
    themes->SetThemeName("Mine (Modified)");
    Saved("Mine (Modified)", themes::kClassAutomatic);
    Theme().SaveTheme(CTheme::kOneOfTwoLoggedOff, 1);
    const std::string temporary = Folder() + "\\Theme_1001_1-Temporary.thm";
    EXPECT_EQ(Contents(temporary).name, "Mine (Modified)");
    EXPECT_EQ(themes->themeName, "Mine (Modified)");

    // The next save with one market logged on deletes the temporary theme in force.
    platform::DeleteFile(Folder() + "\\Mine (Modified).thm");
    themes->loggedOn = 1;
    Theme().SaveTheme(CTheme::kUnsavedWatchNoSave, 1);
    EXPECT_FALSE(Exists(temporary));

    // The first logon deletes every temporary theme, and nothing else.
    Write(Folder() + "\\Theme_2002_0-Temporary.thm", {1});
    EXPECT_TRUE(Theme().DeleteTemporaryThemes());
    EXPECT_FALSE(Exists(Folder() + "\\Theme_2002_0-Temporary.thm"));
    EXPECT_TRUE(Exists(Folder() + "\\VranCD Standard.thm"));
}

TEST_F(Themes, OtherMarketLoggedOffSavesTheLayoutAlways) {
    OpenState(5);
    const std::string target = UserFolder() + "\\Theme_1001_1.thm";
    // A built-in theme in force: the layout as its modified theme.
    Theme().CreateStandardTheme();
    Theme().SaveTheme(CTheme::kOtherLoggedOffSave, 1);
    EXPECT_EQ(Contents(target).name, "VranCD Standard (Modified)");
    EXPECT_EQ(themes->defaults[1], "VranCD Standard (Modified)");

    // An automatic theme in force: its own file copied over the target.
    Saved("Auto", themes::kClassAutomatic);
    themes->SetThemeName("Auto");
    Theme().SaveTheme(CTheme::kUnsavedWatchSave, 1);
    EXPECT_EQ(Read(target), Read(Folder() + "\\Auto.thm"));
    EXPECT_EQ(themes->defaults[1], "Auto");

    // The theme in force not on disk: the layout is kept all the same.
    platform::DeleteFile(target);
    themes->SetThemeName("");
    Theme().SaveTheme(CTheme::kOtherLoggedOffSave, 1);
    EXPECT_EQ(Contents(target).name, "VranCD Standard (Modified)");
    EXPECT_TRUE(themes->messages.empty());
}

TEST_F(Themes, FailedWritesLeaveTheOldFileAndTheThemeInForce) {
    CMDIChild* depth = OpenState(5);
    Theme().CreateStandardTheme();
    const std::string before = themes->themeName;
    // The user folder cannot be made: a file stands in its place.
    Write(UserFolder(), {0});
    depth->MoveWindow(CRect(50, 60, 250, 200));
    Theme().SaveTheme(CTheme::kLogOff, 1);
    EXPECT_EQ(themes->defaults[1], "VranCD Standard");
    EXPECT_FALSE(themes->log.empty());
    EXPECT_TRUE(themes->messages.empty());
    // A file that cannot be replaced (a folder of that name) is not written.
    platform::CreateFolder(Folder() + "\\Blocked.thm");
    uint32_t checksum = 0;
    EXPECT_EQ(Theme().SaveCurrentTheme("Blocked", Folder() + "\\Blocked.thm", 1, checksum, CTheme::kWrite, 0), 0);
    EXPECT_EQ(themes->themeName, before);
    // A comparison against a theme with no file counts as changed.
    EXPECT_EQ(Theme().SaveCurrentTheme(before, "", 0, checksum, CTheme::kCompare, themes->themeChecksum), 0);
}

TEST_F(Themes, ListingShowsNamedThemesAndFindingSeesAutomaticOnes) {
    OpenState(5);
    WriteTheme(Folder() + "\\A.thm", "Alpha", themes::kClassStandard);
    WriteTheme(Folder() + "\\B.thm", "Shared", themes::kClassStandard);
    platform::CreateFolderTree(UserFolder());
    WriteTheme(UserFolder() + "\\C.thm", "Shared", themes::kClassUserNamed);
    WriteTheme(UserFolder() + "\\D.thm", "Auto", themes::kClassAutomatic);
    platform::CreateFolder(Folder() + "\\x.thm");  // a folder is no theme
    Write(Folder() + "\\Short.thm", {1, 2, 3});

    std::vector<std::string> names, paths;
    std::vector<int> classes;
    EXPECT_EQ(Theme().ListThemes(CTheme::kListBoth, names, paths, classes), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Shared", "Shared"}));
    EXPECT_EQ(Theme().ListThemes(CTheme::kListUser, names, paths, classes), 1);
    EXPECT_EQ(paths, (std::vector<std::string>{UserFolder() + "\\C.thm"}));

    std::string path;
    int themeClass = -1;
    ASSERT_TRUE(Theme().FindTheme("Auto", path, themeClass));
    EXPECT_EQ(path, UserFolder() + "\\D.thm");
    EXPECT_EQ(themeClass, 0);
    ASSERT_TRUE(Theme().FindTheme("Shared", path, themeClass));
    EXPECT_EQ(path, Folder() + "\\B.thm");  // the common folder first
    for (const char* none : {"", ".", "..", "shared"}) {
        path = "kept";
        EXPECT_FALSE(Theme().FindTheme(none, path, themeClass)) << none;
        EXPECT_EQ(path, "kept");
    }
}

// Damaged bodies whose checksum still matches: every state a view is given
// is a run of the body's own bytes, never more than an entry holds.
TEST_F(Themes, MangledEntriesGiveNoViewMoreThanTheFileHolds) {
    CMDIChild* depth = OpenState(5);
    CMDIChild* watch = OpenState(7, CRect(0, 0, 300, 200), 1);
    StateOf(depth)->state = {1, 2, 3, 4, 5, 6};
    StateOf(watch)->state = {7, 8, 9};
    const std::vector<uint8_t> good = Read(Saved("Good"));
    ThemeFileContents original;
    ASSERT_EQ(themes::ParseThemeFile(good, original), ThemeReadResult::kOk);
    const size_t bodyAt = good.size() - original.body.size();
    std::mt19937 rng(991);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> body = original.body;
        for (int n = 0; n < 4; ++n) body[rng() % body.size()] = static_cast<uint8_t>(rng());
        body.resize(body.size() - rng() % 12);
        std::vector<uint8_t> f(good.begin(), good.begin() + static_cast<long>(bodyAt));
        const uint32_t checksum = themes::ComputeChecksum(body.data(), body.size(), 0);
        std::memcpy(f.data() + 2, &checksum, 4);
        f.insert(f.end(), body.begin(), body.end());
        Write(Folder() + "\\M.thm", f);
        StateOf(depth)->given.clear();
        StateOf(watch)->given.clear();
        Theme().LoadTheme(Folder() + "\\M.thm", 1, -1, -1, nullptr, 0);
        for (CMDIChild* frame : {depth, watch})
            for (const std::vector<uint8_t>& state : StateOf(frame)->given)
                EXPECT_NE(std::search(body.begin(), body.end(), state.begin(), state.end()), body.end())
                    << "round " << round;
    }
}

TEST_F(Themes, AWriteKilledAtAnyPointLeavesTheOldFileOrTheNewWhole) {
    CMDIChild* depth = OpenState(5);
    const std::string path = Folder() + "\\Killed.thm";
    StateOf(depth)->state.assign(30000, 'o');
    uint32_t checksum = 0;
    ASSERT_EQ(Theme().SaveCurrentTheme("Old", path, 1, checksum, CTheme::kWrite, 0), 1);
    StateOf(depth)->state.assign(30000, 'n');
    std::mt19937 rng(4113);
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            char go = 1;
            if (write(fds[1], &go, 1) != 1) _exit(4);
            for (int i = 0; i < 400; ++i)
                if (Theme().SaveCurrentTheme("New", path, 1, checksum, CTheme::kWrite, 0) != 1) _exit(3);
            _exit(0);
        }
        close(fds[1]);
        char go = 0;
        ASSERT_EQ(read(fds[0], &go, 1), 1);
        close(fds[0]);
        usleep(std::uniform_int_distribution<int>(0, 20'000)(rng));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ThemeFileContents c;
        ASSERT_EQ(themes::ReadThemeFile(path, c), ThemeReadResult::kOk) << "round " << round;
        EXPECT_TRUE(c.name == "Old" || c.name == "New") << c.name;
    }
}

}  // namespace
