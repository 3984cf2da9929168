#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/CRegistry.h"
#include "test-support/TempFolder.h"

namespace {

// Each case keeps its registry files in its own temporary folder.
class RegistryTest : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override {
        folder = testsupport::MakeTempFolder("s1areg");
        ASSERT_FALSE(folder.empty());
        platform::SetRegistryFolder(folder);
    }
    void TearDown() override { testsupport::RemoveFolder(folder); }
};

const char* const kBase = "SOFTWARE\\Test\\Terminal";

}  // namespace

TEST_F(RegistryTest, OpenWithAndWithoutSubKey) {
    CRegistry create;
    EXPECT_EQ(create.Open(HKEY_CURRENT_USER, kBase, "User Settings", 1), 1);
    EXPECT_EQ(create.GetDisposition(), REG_CREATED_NEW_KEY);
    EXPECT_EQ(create.WriteString("Name", "value"), 1);
    EXPECT_EQ(create.Close(), 1);
    EXPECT_EQ(create.Close(), 0);

    CRegistry base;
    EXPECT_EQ(base.Open(HKEY_CURRENT_USER, kBase, "", 0), 1);  // root\basePath alone
    EXPECT_EQ(base.KeyExists("User Settings"), 1);
    EXPECT_EQ(base.KeyExists("Missing"), 0);
    EXPECT_EQ(base.KeyExists(nullptr), 0);
    EXPECT_EQ(base.GetPath(), kBase);

    CRegistry missing;
    EXPECT_EQ(missing.Open(HKEY_CURRENT_USER, kBase, "Missing", 0), 0);
    EXPECT_EQ(missing.GetKey(), nullptr);
    EXPECT_EQ(missing.ReadString("Name"), "");
    EXPECT_EQ(missing.WriteString("Name", "x"), 0);

    EXPECT_EQ(CRegistry::KeyExistsUnder(HKEY_CURRENT_USER, "SOFTWARE\\Test\\Terminal\\User Settings"), 1);
    EXPECT_EQ(CRegistry::KeyExistsUnder(HKEY_CURRENT_USER, "SOFTWARE\\Nothing"), 0);
}

TEST_F(RegistryTest, ReadsWritesAndDeletesStrings) {
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kBase, "", 1), 1);
    EXPECT_EQ(reg.WriteString("LogDrive", "D"), 1);
    EXPECT_EQ(reg.WriteString("Empty", ""), 1);
    EXPECT_EQ(reg.ReadString("LogDrive"), "D");
    EXPECT_EQ(reg.ReadString("logdrive"), "D");  // names ignore case
    EXPECT_EQ(reg.ReadString("Empty"), "");
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.ReadString(nullptr), "");
    EXPECT_EQ(reg.WriteString(nullptr, "x"), 0);
    EXPECT_EQ(reg.WriteString("x", nullptr), 0);
    const std::string longText(5000, 'q');
    EXPECT_EQ(reg.WriteString("Long", longText.c_str()), 1);
    EXPECT_EQ(reg.ReadString("Long"), longText);
    EXPECT_EQ(reg.DeleteValue("LogDrive"), 1);
    EXPECT_EQ(reg.DeleteValue("LogDrive"), 0);
    EXPECT_EQ(reg.ReadString("LogDrive"), "");
}

TEST_F(RegistryTest, ReadStringOrDefaultWritesTheDefaultOnce) {
    {
        CRegistry make;
        ASSERT_EQ(make.Open(HKEY_CURRENT_USER, kBase, "", 1), 1);
    }
    CRegistry reg;
    // The empty sub-key still gets its backslash: root\basePath\ names basePath.
    EXPECT_EQ(reg.ReadStringOrDefault(HKEY_CURRENT_USER, kBase, "", "Theme", "Classic"), "Classic");
    CRegistry again;
    ASSERT_EQ(again.Open(HKEY_CURRENT_USER, kBase, "", 0), 1);
    EXPECT_EQ(again.WriteString("Theme", "Dark"), 1);
    EXPECT_EQ(reg.ReadStringOrDefault(HKEY_CURRENT_USER, kBase, "", "Theme", "Classic"), "Dark");
    EXPECT_EQ(reg.ReadStringOrDefault(HKEY_CURRENT_USER, kBase, "", "Other", nullptr), "");
    EXPECT_EQ(reg.ReadString("Other"), "");
    // A missing key is not created.
    EXPECT_EQ(reg.ReadStringOrDefault(HKEY_CURRENT_USER, kBase, "Nope", "Theme", "Classic"), "");
    EXPECT_EQ(reg.GetKey(), nullptr);
    EXPECT_EQ(CRegistry::KeyExistsUnder(HKEY_CURRENT_USER, "SOFTWARE\\Test\\Terminal\\Nope"), 0);
}

TEST_F(RegistryTest, EnumKeyReturnsEverySubKeyOnce) {
    {
        CRegistry make;
        for (const char* k : {"A", "B", "C"}) {
            CRegistry sub;
            ASSERT_EQ(sub.Open(HKEY_CURRENT_USER, kBase, k, 1), 1);
        }
    }
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kBase, "", 0), 1);
    std::set<std::string> seen;
    std::string name;
    while (reg.EnumKey(name) == 1) EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(name, "");
    EXPECT_EQ(reg.EnumKey(name), 0);
    CRegistry none;
    name = "x";
    EXPECT_EQ(none.EnumKey(name), 0);
    EXPECT_EQ(name, "");
}

TEST_F(RegistryTest, DeleteKeyTreeRemovesNestedKeys) {
    for (const char* k : {"Tree\\One\\Deep\\Deeper", "Tree\\One\\Side", "Tree\\Two", "Keep"}) {
        CRegistry sub;
        ASSERT_EQ(sub.Open(HKEY_CURRENT_USER, kBase, k, 1), 1);
        EXPECT_EQ(sub.WriteString("v", "1"), 1);
    }
    CRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, kBase, "", 0), 1);
    EXPECT_EQ(reg.DeleteKeyTree("Tree"), 1);
    EXPECT_EQ(reg.KeyExists("Tree"), 0);
    EXPECT_EQ(reg.KeyExists("Keep"), 1);
    EXPECT_EQ(reg.DeleteKeyTree("Tree"), 0);
    EXPECT_EQ(reg.DeleteKeyTree(nullptr), 0);
}
