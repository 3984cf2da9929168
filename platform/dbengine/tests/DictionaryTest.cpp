/*
 * Checks key value layout, the text format and the refusal of bad declarations. The first and
 * third tests build dictionaries in memory with the Add calls and judge them only through
 * Validate, which returns false and fills an error string. The others go through text: a round
 * trip of ToText and FromText, then damaged files on disk read by Dictionary::ReadFile and again
 * by Database::Open, which has to turn the same damage into S_NODB. The tests share no state,
 * since each builds its own dictionaries or folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/dbengine/Database.h"
#include "platform/dbengine/Dictionary.h"
#include "platform/dbengine/tests/TestDb.h"

namespace dbtest {
namespace {

// Each part starts at the next multiple of its own alignment, and the total is padded to the
// widest one. In the first case the text ends at 9, so the int16 goes to 10 and ends at 12, the
// double goes to 16 and ends at 24. Text aligns to 1, so the all-text case stays packed at 43
// bytes.
TEST(Dictionary, KeyValuesAreLaidOutAtNaturalAlignment) {
    struct Case {
        std::vector<std::pair<FieldType, uint32_t>> parts;
        std::vector<uint32_t> offsets;
        uint32_t size;
    };
    const Case cases[] = {
        {{{FieldType::Text, 9}, {FieldType::Int16, 2}, {FieldType::Double, 8}}, {0, 10, 16}, 24},
        {{{FieldType::Text, 11}, {FieldType::Text, 26}, {FieldType::Text, 6}}, {0, 11, 37}, 43},
        {{{FieldType::Text, 7}, {FieldType::Text, 11}, {FieldType::Int32, 4}, {FieldType::Int32, 4},
          {FieldType::Text, 3}},
         {0, 7, 20, 24, 28},
         32},
        {{{FieldType::Double, 8}, {FieldType::Int32, 4}, {FieldType::Text, 1}}, {0, 8, 12}, 16},
        {{{FieldType::Int16, 2}, {FieldType::Int32, 4}}, {0, 4}, 8},
    };
    for (const auto& c : cases) {
        Dictionary d;
        d.AddDataFile(0, "a.dat", Durability::Synced).AddKeyFile(1, "a.ka").AddRecord(10000, 200, 0);
        std::vector<std::string> names;
        uint32_t off = 0;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            names.push_back("f" + std::to_string(i));
            d.AddField(10000, names.back(), off, c.parts[i].first, c.parts[i].second);
            // The 8-byte gap keeps a field's place in the record apart from its place in the key
            // value: the first case has record offsets 0, 17 and 27 against value offsets 0, 10
            // and 16.
            off += 8 + c.parts[i].second;
        }
        d.AddKey(1, 10000, 1, false, names);
        std::string err;
        ASSERT_TRUE(d.Validate(err)) << err;
        const KeyDef* k = d.FindKey(1);
        // Stops the test on a wrong part count, as the loop below indexes parts by the expected
        // offsets.
        ASSERT_EQ(k->parts.size(), c.offsets.size());
        for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_EQ(k->parts[i].valueOffset, c.offsets[i]) << i;
        EXPECT_EQ(k->valueSize, c.size);
    }
}

TEST(Dictionary, TextFormatRoundTrips) {
    Dictionary d = TestDictionary();
    Dictionary back;
    std::string err;
    ASSERT_TRUE(Dictionary::FromText(d.ToText(), back, err)) << err;
    EXPECT_EQ(back.ToText(), d.ToText());
    // Comparing texts can't reveal a property that ToText leaves out, so derived and parsed values
    // are also checked directly, the size against the C struct callers use.
    EXPECT_EQ(back.FindKey(kNameSide)->valueSize, sizeof(NameSideKey));
    EXPECT_EQ(back.FindFile(kItemFile)->durability, Durability::Synced);
    EXPECT_EQ(back.FindFile(kPairFile)->durability, Durability::MetaNoSync);
}

TEST(Dictionary, RefusesBrokenDeclarations) {
    struct Case {
        const char* what;
        void (*build)(Dictionary&);
    };
    const Case cases[] = {
        {"record type below 10000", [](Dictionary& d) { d.AddRecord(9999, 8, 0); }},
        {"record in a key file", [](Dictionary& d) { d.AddRecord(10000, 8, 1); }},
        {"field past the record", [](Dictionary& d) { d.AddRecord(10000, 8, 0).AddField(10000, "x", 6, FieldType::Int32, 4); }},
        {"int32 of wrong size", [](Dictionary& d) { d.AddRecord(10000, 8, 0).AddField(10000, "x", 0, FieldType::Int32, 2); }},
        {"key on unknown field",
         [](Dictionary& d) { d.AddRecord(10000, 8, 0).AddKey(1, 10000, 1, true, {"nope"}); }},
        {"key in a data file",
         [](Dictionary& d) {
             d.AddRecord(10000, 8, 0).AddField(10000, "x", 0, FieldType::Int32, 4).AddKey(1, 10000, 0, true, {"x"});
         }},
        {"file name with a separator", [](Dictionary& d) { d.AddDataFile(5, "../evil.dat", Durability::Synced); }},
        {"repeated file name", [](Dictionary& d) { d.AddKeyFile(7, "A.DAT"); }},
        {"record larger than the engine takes", [](Dictionary& d) { d.AddRecord(10000, kMaxRecordSize + 1, 0); }},
        {"key wider than the engine takes",
         [](Dictionary& d) {
             // The field is 7 bytes under kMaxKeyBytes and still has to be refused: an entry holds
             // the record id besides the key value, and the limit covers both.
             d.AddRecord(10000, 1000, 0).AddField(10000, "x", 0, FieldType::Bytes, kMaxKeyBytes - 7);
             d.AddKey(1, 10000, 1, true, {"x"});
         }},
    };
    for (const auto& c : cases) {
        Dictionary d;
        // Every case starts with data file 0 and key file 1, so the file numbers in the cases
        // refer to these, and "A.DAT" repeats "a.dat" by differing only in case.
        d.AddDataFile(0, "a.dat", Durability::Synced).AddKeyFile(1, "a.ka");
        c.build(d);
        std::string err;
        EXPECT_FALSE(d.Validate(err)) << c.what;
    }
    Dictionary out;
    std::string err;
    EXPECT_FALSE(Dictionary::FromText("vran-dbd 1\nfile 0 data a.dat synced\n", out, err));  // no end
    EXPECT_FALSE(Dictionary::FromText("something else\nend\n", out, err));
}

// A damaged dictionary file is refused with its reason, and the database does
// not open, before anything of the size it names is allocated.
TEST(Dictionary, DamagedFilesAreRefused) {
    testsupport::TempFolder tmp;
    const std::string folder = tmp.path + "/Db";
    std::filesystem::create_directories(folder);
    // Mode "wb" truncates, so each text replaces the previous one. A failed ASSERT in here leaves
    // only the lambda, not the test.
    auto write = [&](const std::string& text) {
        FILE* f = std::fopen((folder + "/Db.dbd").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    // Has no closing "end", so each case must append its own.
    const std::string head = "vran-dbd 1\nfile 0 data a.dat synced\nfile 1 key a.ka\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"huge record", head + "record 10000 4294967295 0\nend\n", "more than the engine's"},
        {"negative record size", head + "record 10000 -8 0\nend\n", "more than the engine's"},
        {"key too wide", head + "record 10000 1000 0\nfield 10000 x 0 bytes 600\nkey 1 10000 1 unique x\nend\n",
         "too long"},
        {"oversized file", head + std::string(kMaxDictionaryFile, '#') + "\nend\n", "no dictionary"},
    };
    for (const Case& c : cases) {
        write(c.text);
        Dictionary d;
        std::string err;
        EXPECT_FALSE(Dictionary::ReadFile(folder + "/Db.dbd", d, err)) << c.what;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
        // Preset to the opposite of the expected result, so that S_NODB can only come from Open;
        // the successful open below starts from S_INVPARAM for the same reason.
        int status = S_OKAY;
        EXPECT_EQ(Database::Open(folder, "Db", status, err), nullptr) << c.what;
        EXPECT_EQ(status, S_NODB) << c.what;
    }
    write(head + "record 10000 8 0\nend\n");  // the same folder opens with a sound dictionary
    int status = S_INVPARAM;
    std::string err;
    auto db = Database::Open(folder, "Db", status, err);
    ASSERT_NE(db, nullptr) << err;
    EXPECT_EQ(status, S_OKAY);
    Database::Close(db);
}

}  // namespace
}  // namespace dbtest
