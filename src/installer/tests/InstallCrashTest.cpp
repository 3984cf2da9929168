// An upgrade killed at random points: every file of the old installation is
// either in place unchanged or in a complete copy of the old installation,
// and a new run completes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "InstallerFixture.h"

namespace installertest {
namespace {

// Runs the installer as a separate process, since a kill must not take the test along. Spawn
// starts the child program and returns at once, and RunToEnd also waits for its exit code. Restore
// puts back a saved state between rounds, while Files and CompleteCopies supply what the
// comparison needs.
class InstallCrash : public InstallerTest {
protected:
    pid_t Spawn() {
        // Pending output is written out before the fork, so the child does not start with a copy
        // of it in its buffers.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The order of the five folders is the one the child reads: package, drive C, drive D,
            // registry, runtime.
            execl(INSTALL_CRASH_CHILD, INSTALL_CRASH_CHILD, Native("package").c_str(), Native("drives/C").c_str(),
                  Native("drives/D").c_str(), Native("registry").c_str(), Native("runtime").c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the test program's exit
            // handlers a second time, and 127 differs from the child's own codes 0, 2 and 3.
            _exit(127);
        }
        return pid;
    }
    int RunToEnd() {
        const pid_t child = Spawn();
        int status = 0;
        // A child ended by a signal has no exit code and gives -1, which no caller takes for
        // success.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    void Restore(const std::string& from, const std::string& to) {
        // The target is deleted first because a copy over it would leave behind files that an
        // earlier round had added.
        fs::remove_all(Native(to));
        fs::copy(Native(from), Native(to), fs::copy_options::recursive);
    }
    // The relative names of every file below a native folder.
    static std::vector<std::string> Files(const std::string& native) {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(native))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), native).string());
        return names;
    }
    // The complete copies of the old installation on drive D.
    std::vector<std::string> CompleteCopies() const {
        std::vector<std::string> copies;
        // With the error code a missing backup folder gives an empty loop instead of an exception;
        // a kill may come before that folder exists.
        std::error_code ec;
        // An upgrade folder without Complete.txt may be half copied, so it does not count as a
        // place where a file is kept.
        for (auto& e : fs::directory_iterator(Native("drives/D/BackUpCDDB-QWX"), ec))
            if (e.path().filename().string().rfind("Upgrade-", 0) == 0 && fs::exists(e.path() / "Complete.txt"))
                copies.push_back(e.path().string());
        return copies;
    }
};

// A file that cannot be opened yields a marker text, so a lost file differs from an empty one,
// which yields "".
std::string ReadNative(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return in ? s.str() : std::string("\x01missing");
}

TEST_F(InstallCrash, AKilledUpgradeLosesNoFileAndANewRunCompletes) {
    MakePackage();
    // Forty files of 40000 bytes, 1.6 MB in all, give the copy enough work for a kill to land in
    // the middle.
    for (int i = 0; i < 40; ++i) Put("package/VranCDDB-QWX/INITIAL/f" + std::to_string(i) + ".dat", std::string(40000, 'p'));
    ASSERT_EQ(RunToEnd(), 0);  // a drive installed by the installer
    SetValue(HKEY_CURRENT_USER, "Application Settings", "Version", "3.5.2");
    for (const char* user : {"User11", "User22"})
        for (int i = 0; i < 30; ++i)
            Put(std::string("drives/D/VranCDDB-QWX/") + user + "/ldbfile" + std::to_string(i) + ".dat",
                std::string(30000, static_cast<char>('a' + i % 26)) + user);
    Put("drives/D/VranCDDB-QWX/ComVranCDDB/ldbclientinfo.dat", "clients");
    Put("drives/D/VRANCDData-QWX/MWTemp.dat", "watch");
    // Both states are saved before the timed run below, because that run already upgrades the live
    // drive.
    Restore("drives/D", "installed-D");
    Restore("registry", "installed-registry");
    std::vector<std::string> old;
    for (const char* top : {"VranCDDB-QWX", "VRANCDData-QWX"})
        for (const std::string& f : Files(Native("installed-D/") + top)) old.push_back(std::string(top) + "/" + f);

    // One undisturbed upgrade is timed, and the kills are then spread from its start to its full
    // length.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunToEnd(), 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    // The fixed seed repeats the sequence of draws, but the moment of each kill still follows the
    // measured time and the machine's load.
    std::mt19937 random(20261231);
    std::uniform_int_distribution<long> delayUs(0, static_cast<long>(run.count()));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        Restore("installed-D", "drives/D");
        Restore("installed-registry", "registry");
        const pid_t child = Spawn();
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting ends the child for certain before its files are looked at. The status is not
        // judged, as a late kill may find the install already finished.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::vector<std::string> copies = CompleteCopies();
        for (const std::string& f : old) {
            const std::string was = ReadNative(Native("installed-D/") + f);
            // Equal bytes in place are enough, and so are equal bytes in one complete copy. A
            // user's file already deleted from the drive thus passes if a finished Upgrade- folder
            // holds it.
            bool kept = ReadNative(Native("drives/D/") + f) == was;
            for (const std::string& c : copies) kept = kept || ReadNative(c + "/" + f) == was;
            ASSERT_TRUE(kept) << f;
        }
        // The new run starts from whatever the kill left behind, not from a restored drive.
        ASSERT_EQ(RunToEnd(), 0);
    }
}

// The program refuses before its dialog shows while a terminal runs, and the
// terminal keeps its name.
TEST_F(InstallCrash, ARunningTerminalMakesTheInstallerEndAtOnce) {
    MakePackage();
    // The test process holds the name while the installer runs in another process, as a real
    // terminal would.
    platform::NamedMutex terminal("XFNARVXWQ");
    ASSERT_FALSE(terminal.AlreadyExisted());
    // Taken with the empty drive D below, code 0 means that the program ended without installing.
    EXPECT_EQ(RunToEnd(), 0);
    EXPECT_TRUE(fs::is_empty(Native("drives/D")));
    platform::NamedMutex second("XFNARVXWQ");
    EXPECT_TRUE(second.AlreadyExisted());
}

}  // namespace
}  // namespace installertest
