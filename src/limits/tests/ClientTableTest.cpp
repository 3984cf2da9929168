// What tells the two client dialogs apart, side by side: the PAN's length
// and characters, what Add requires, the files and settings they leave, and
// what Delete does besides deleting.
#include <gtest/gtest.h>

#include <string>

#include "limits/ClientTable.h"

namespace {

using limits::ClientTable;

TEST(ClientTables, TheClientMasterAndTheDebarredListDifferOnlyWhereTheyShould) {
    // The expected settings of one dialog. The initialisers below are positional, so a new member
    // must take the same place in both rows; the table is held by reference, not copied.
    struct Row {
        const ClientTable& table;
        ClientTable::Records records;
        UINT dialog;
        const char* caption;
        size_t panLength;
        bool underscore, panMandatory, exempt, exactLength, resetsDefaults, registry, preset, backup, flag;
    };
    const Row rows[] = {
        {limits::ClientMasterTable(), ClientTable::kClients, 163, "Client Master", 10, true, true, true, true, true,
         true, true, true, false},
        {limits::DebarredClientTable(), ClientTable::kDebarredClients, 213, "Debarred Client Master", 12, false,
         false, false, false, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        const ClientTable& t = r.table;
        // Adds the caption to a failure message, since both tables run through the same checks.
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(t.records, r.records);
        EXPECT_EQ(t.dialogId, r.dialog);
        EXPECT_STREQ(t.caption, r.caption);
        EXPECT_EQ(t.panLength, r.panLength);
        EXPECT_EQ(t.panTakesUnderscore, r.underscore);
        EXPECT_EQ(t.panMandatory, r.panMandatory);
        EXPECT_EQ(t.panExemptAllowed, r.exempt);
        EXPECT_EQ(t.panExactLength, r.exactLength);
        EXPECT_EQ(t.resetsDefaultAccounts, r.resetsDefaults);
        EXPECT_EQ(t.remembersFolders, r.registry);
        EXPECT_EQ(t.takesPreset, r.preset);
        EXPECT_EQ(t.writesBackup, r.backup);
        EXPECT_EQ(t.keepsDebarredFlag, r.flag);
    }
}

TEST(ClientTables, AnUploadedPanIsCheckedByItsTablesRule) {
    struct Case {
        const char* pan;
        bool master, debarred;
    };
    // The master wants exactly ten letters or digits, or PAN_EXEMPT. The debarred list takes up to
    // twelve letters or digits, and none at all. So the nine characters of ABCDE1234 pass for the
    // debarred list alone, and thirteen fail for both. PAN_EXEMPT is short enough for the debarred
    // list but is refused there, as that table allows neither the underscore nor the exemption.
    const Case cases[] = {
        {"", false, true},  // the master's empty PAN has its own code first
        {"ABCDE1234F", true, true},
        {"1234567890", true, true},
        {"ABCDE1234", false, true},
        {"ABCDE1234FG", false, true},
        {"ABCDE1234FGH", false, true},
        {"ABCDE1234FGHI", false, false},
        {"PAN_EXEMPT", true, false},
        {"ABCDE-234F", false, false},
        {"ABCDE 234F", false, false},
    };
    for (const Case& c : cases) {
        // The quotes in the message keep the empty PAN and the one with a blank readable when a
        // case fails.
        EXPECT_EQ(limits::UploadPanValid(limits::ClientMasterTable(), c.pan), c.master) << "'" << c.pan << "'";
        EXPECT_EQ(limits::UploadPanValid(limits::DebarredClientTable(), c.pan), c.debarred) << "'" << c.pan << "'";
    }
}

}  // namespace
