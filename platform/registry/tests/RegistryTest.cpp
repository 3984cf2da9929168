#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const char* kRoot = "SOFTWARE\\ZEMLO\\VranCD-QWX";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::MakeTempFolder("regtest");
        ASSERT_FALSE(folder_.empty());
        platform::SetRegistryFolder(folder_);
        platform::SetRegistryReporter([this](const std::string& line) { reports_.push_back(line); });
    }
    void TearDown() override {
        platform::SetRegistryReporter(nullptr);
        testsupport::RemoveFolder(folder_);
    }
    // Drops every cached tree so the next call reads the files again.
    void Reopen() { platform::SetRegistryFolder(folder_); }

    HKEY Create(HKEY root, const char* path) {
        HKEY k = nullptr;
        DWORD disp = 0;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS)
            << path;
        return k;
    }
    std::string ReadSz(HKEY k, const char* name) {
        char buf[512];
        DWORD size = sizeof buf, type = 0;
        if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
            return "<missing>";
        EXPECT_EQ(type, REG_SZ);
        return std::string(buf, size - 1);
    }
    void SetSz(HKEY k, const char* name, const std::string& text) {
        ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
    }
    std::vector<std::string> SubKeys(HKEY k) {
        std::vector<std::string> out;
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD n = sizeof name;
            LONG r = RegEnumKeyEx(k, i, name, &n, nullptr, nullptr, nullptr, nullptr);
            if (r == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(r, ERROR_SUCCESS);
            out.emplace_back(name, n);
        }
        return out;
    }

    std::string folder_;
    std::vector<std::string> reports_;
};

TEST_F(RegistryTest, EveryValueKindSurvivesAReread) {
    HKEY k = Create(HKEY_CURRENT_USER, kRoot);
    std::string odd = "quote\" back\\ nl\n tab\t high\x80\xFF end";
    SetSz(k, "Text", odd);
    SetSz(k, "Empty", "");
    DWORD number = 0xDEADBEEF;
    ASSERT_EQ(RegSetValueEx(k, "Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 2, 0xFE, 0xFF, 0};
    ASSERT_EQ(RegSetValueEx(k, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    SetSz(k, "", "default value");
    RegCloseKey(k);

    Reopen();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(ReadSz(k, "Text"), odd);
    EXPECT_EQ(ReadSz(k, "Empty"), "");
    EXPECT_EQ(ReadSz(k, ""), "default value");
    DWORD type = 0, got = 0, size = sizeof got;
    ASSERT_EQ(RegQueryValueEx(k, "number", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, 0xDEADBEEF);
    BYTE back[16];
    size = sizeof back;
    ASSERT_EQ(RegQueryValueEx(k, "Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(back, blob, sizeof blob), 0);
    RegCloseKey(k);
}

TEST_F(RegistryTest, SizesAndShortBuffersFollowTheSystemRules) {
    HKEY k = Create(HKEY_CURRENT_USER, kRoot);
    // A string written without its zero still reads back terminated.
    ASSERT_EQ(RegSetValueEx(k, "NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueEx(k, "NoZero", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    char small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(k, "NoZero", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(ReadSz(k, "NoZero"), "abc");
    EXPECT_EQ(RegQueryValueEx(k, "Absent", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(k, "nozero"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(k, "NoZero"), ERROR_FILE_NOT_FOUND);
    HKEY bad = nullptr;
    std::string longName(256, 'k');
    EXPECT_EQ(RegCreateKeyEx(k, longName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bad, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(bad, nullptr);
    RegCloseKey(k);
    EXPECT_EQ(RegQueryValueEx(k, "x", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, NamesMatchWhateverTheirCaseAndKeepTheirOwn) {
    HKEY k = Create(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings");
    SetSz(k, "BackUPDrive", "A");
    RegCloseKey(k);
    const char* spellings[] = {"SOFTWARE\\ZEMLO\\VRANCD-QWX\\Application Settings",
                               "software\\zemlo\\vrancd-qwx\\APPLICATION SETTINGS\\",
                               "SOFTWARE\\\\ZEMLO\\VranCD-QWX\\Application Settings\\\\"};
    for (const char* s : spellings) {
        HKEY o = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, s, 0, KEY_READ, &o), ERROR_SUCCESS) << s;
        EXPECT_EQ(ReadSz(o, "backupdrive"), "A") << s;
        RegCloseKey(o);
    }
    HKEY zemlo = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zemlo", 0, KEY_READ, &zemlo), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(zemlo), std::vector<std::string>{"VranCD-QWX"});
    // Creating with another case opens the existing key.
    DWORD disp = 0;
    HKEY again = nullptr;
    ASSERT_EQ(RegCreateKeyEx(zemlo, "VRANCD-QWX", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SubKeys(zemlo), std::vector<std::string>{"VranCD-QWX"});
    RegCloseKey(again);
    RegCloseKey(zemlo);
    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Other", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RegistryTest, EnumerationIsInCreationOrder) {
    HKEY k = Create(HKEY_CURRENT_USER, kRoot);
    for (const char* n : {"Zeta", "alpha", "Mid"}) RegCloseKey(Create(k, n));
    SetSz(k, "second", "2");
    SetSz(k, "First", "1");
    EXPECT_EQ(SubKeys(k), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    char name[64];
    BYTE data[64];
    std::vector<std::string> values;
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name, size = sizeof data, type = 0;
        LONG r = RegEnumValue(k, i, name, &n, nullptr, &type, data, &size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        values.push_back(std::string(name, n) + "=" + reinterpret_cast<char*>(data));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"second=2", "First=1"}));
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumKeyEx(k, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(k);
    Reopen();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(k), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
    RegCloseKey(k);
}

TEST_F(RegistryTest, DeleteKeyTakesTheWholeSubtree) {
    HKEY k = Create(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\12\\Deep\\Deeper");
    SetSz(k, "v", "x");
    HKEY zemlo = Create(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO");
    EXPECT_EQ(RegDeleteKey(zemlo, "VRANCD-QWX"), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(zemlo).empty());
    EXPECT_EQ(RegDeleteKey(zemlo, "VranCD-QWX"), ERROR_FILE_NOT_FOUND);
    // A handle into the deleted tree reports it, and nothing comes back to life.
    EXPECT_EQ(RegSetValueEx(k, "w", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2), ERROR_KEY_DELETED);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX", 0, KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    EXPECT_NE(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_SUCCESS);
    RegCloseKey(k);
    RegCloseKey(zemlo);
}

TEST_F(RegistryTest, CopyTreeCopiesEverythingBelowAKey) {
    HKEY src = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZEMLO\\VRANCD-QWX");
    SetSz(src, "Version", "7");
    HKEY app = Create(src, "Application Settings");
    SetSz(app, "BackUPDrive", "D");
    HKEY prof = Create(app, "Profile1");
    DWORD one = 1;
    RegSetValueEx(prof, "Flag", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    HKEY dst = Create(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VRANCD-QWX");
    SetSz(dst, "Version", "old");
    ASSERT_EQ(RegCopyTree(src, nullptr, dst), ERROR_SUCCESS);
    Reopen();
    HKEY check = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings\\Profile1", 0,
                           KEY_READ, &check),
              ERROR_SUCCESS);
    DWORD got = 0, size = 4, type = 0;
    ASSERT_EQ(RegQueryValueEx(check, "Flag", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(got, 1u);
    RegCloseKey(check);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX", 0, KEY_READ, &check), ERROR_SUCCESS);
    EXPECT_EQ(ReadSz(check, "Version"), "7");
    RegCloseKey(check);
    // Into its own subtree: the copy is taken whole first, so it ends.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX", 0, KEY_READ, &check), ERROR_SUCCESS);
    HKEY inner = Create(check, "Application Settings\\Copy");
    EXPECT_EQ(RegCopyTree(check, nullptr, inner), ERROR_SUCCESS);
    RegCloseKey(inner);
    RegCloseKey(check);
}

TEST_F(RegistryTest, EightThreadsLoseNoValue) {
    constexpr int kThreads = 8, kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            HKEY k = Create(HKEY_CURRENT_USER, kRoot);
            for (int i = 0; i < kEach; ++i) {
                std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
                SetSz(k, name.c_str(), name);
            }
            RegCloseKey(k);
        });
    }
    for (auto& th : threads) th.join();
    Reopen();
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) {
            std::string name = "t" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(ReadSz(k, name.c_str()), name);
        }
    RegCloseKey(k);
}

// Writes count values named prefix<i> in a child process; returns its pid.
pid_t WriterChild(const std::string& folder, const std::string& prefix, int count) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    platform::SetRegistryFolder(folder);
    HKEY k = nullptr;
    DWORD disp;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp) != ERROR_SUCCESS)
        _exit(2);
    for (int i = 0; count < 0 || i < count; ++i) {
        std::string name = prefix + std::to_string(i);
        if (RegSetValueEx(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                          static_cast<DWORD>(name.size() + 1)) != ERROR_SUCCESS)
            _exit(3);
    }
    _exit(0);
}

TEST_F(RegistryTest, TwoProcessesLoseNoValue) {
    constexpr int kEach = 40;
    pid_t a = WriterChild(folder_, "a", kEach);
    pid_t b = WriterChild(folder_, "b", kEach);
    int sa = 0, sb = 0;
    ASSERT_EQ(waitpid(a, &sa, 0), a);
    ASSERT_EQ(waitpid(b, &sb, 0), b);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
    Reopen();
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    for (const char* p : {"a", "b"})
        for (int i = 0; i < kEach; ++i) {
            std::string name = p + std::to_string(i);
            EXPECT_EQ(ReadSz(k, name.c_str()), name);
        }
    RegCloseKey(k);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(RegistryTest, KillDuringWritesLeavesAReadableStore) {
    pid_t pid = WriterChild(folder_, "v", -1);
    // Wait (bounded) until the child has written a few values, then kill it mid-stream.
    HKEY k = nullptr;
    bool progressed = false;
    for (int tries = 0; tries < 20000 && !progressed; ++tries) {
        Reopen();
        if (RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k) == ERROR_SUCCESS) {
            progressed = ReadSz(k, "v20") == "v20";
            RegCloseKey(k);
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(progressed);
    Reopen();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(ReadSz(k, "v0"), "v0");
    EXPECT_EQ(ReadSz(k, "v20"), "v20");
    RegCloseKey(k);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(RegistryTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream f(folder_ + "/HKEY_CURRENT_USER.reg");
        f << "this is not\na registry file\n";
    }
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(reports_.size(), 1u);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder_)) {
        if (e.path().filename().string().rfind("HKEY_CURRENT_USER.reg.damaged-", 0) == 0) {
            ++aside;
            std::ifstream f(e.path());
            std::stringstream ss;
            ss << f.rdbuf();
            EXPECT_EQ(ss.str(), "this is not\na registry file\n");
        }
    }
    EXPECT_EQ(aside, 1);
    // The empty store works and writes a good file again.
    k = Create(HKEY_CURRENT_USER, kRoot);
    SetSz(k, "x", "y");
    RegCloseKey(k);
    Reopen();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(ReadSz(k, "x"), "y");
    RegCloseKey(k);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(RegistryTest, TheFileIsPlainTextAPersonCanRead) {
    HKEY k = Create(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings");
    SetSz(k, "BackUPDrive", "A");
    DWORD n = 10;
    RegSetValueEx(k, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4);
    RegCloseKey(k);
    std::ifstream f(folder_ + "/HKEY_CURRENT_USER.reg");
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    EXPECT_NE(text.find("[SOFTWARE\\ZEMLO\\VranCD-QWX\\Application Settings]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"BackUPDrive\"=sz:\"A\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Count\"=dword:0000000a\n"), std::string::npos) << text;
}

}  // namespace
