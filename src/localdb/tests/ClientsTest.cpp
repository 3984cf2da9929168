/*
 * Checks how client and debarred-client records are added, changed, deleted, searched and restored
 * through db_. Tests store records built by Client(...), call one operation or more, then compare
 * the answer code and what All(...) or an out list shows. Both kinds of record sit under database
 * number -1 and are told apart by their record type. A code means different things from call to
 * call, so a list that was filled can still answer kLdbNotFound.
 */
#include "FamilyTestDb.h"

using namespace familytest;

namespace {

class ClientsTest : public FamilyTest {};

TEST_F(ClientsTest, AddIsUniquePerAccountAndBroker) {
    EXPECT_EQ(db_.AddClient(Client("A1", "First", "22222")), 0);
    // Account and broker id are the key; a different name does not make a new record.
    EXPECT_EQ(db_.AddClient(Client("A1", "Other name", "22222")), kLdbExists);
    EXPECT_EQ(db_.AddClient(Client("A1", "First", "33333")), 0);  // another member: a separate record
    EXPECT_EQ(All<ldb_client_info>(-1, REC_COM_CLIENT).size(), 2u);
    EXPECT_EQ(db_.IsClientPresent("A1", "22222"), kLdbExists);
    EXPECT_EQ(db_.IsClientPresent("A2", "22222"), kLdbNotFound);
}

TEST_F(ClientsTest, ModifyAnswersUnchangedEvenWhenOnlyTheMarketDiffers) {
    ASSERT_EQ(db_.AddClient(Client("A1", "First", "22222", "P1", "ABCDE1234F", 1)), 0);
    // Only the last argument went from 1 to 0, and that does not count as a change: the answer is
    // kLdbExists, not 0.
    EXPECT_EQ(db_.ModifyClientDB(Client("A1", "First", "22222", "P1", "ABCDE1234F", 0)), kLdbExists);
    // With the name changed too, the record is rewritten whole, so user_id reads 0 afterwards.
    EXPECT_EQ(db_.ModifyClientDB(Client("A1", "Renamed", "22222", "P1", "ABCDE1234F", 0)), 0);
    EXPECT_EQ(db_.ModifyClientDB(Client("ZZ", "Renamed", "22222")), kLdbNotFound);
    auto all = All<ldb_client_info>(-1, REC_COM_CLIENT);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all[0].client_name, "Renamed");
    EXPECT_EQ(all[0].user_id, 0);
}

TEST_F(ClientsTest, DeletingAMissingClientAnswersMinusThree) {
    ASSERT_EQ(db_.AddDebarredClient(Client("D1", "Debarred", "22222")), 0);
    // A missing record answers with the same code as a refused lock, so a caller cannot tell the
    // two apart by it.
    EXPECT_EQ(db_.DeleteDebarredClient(Client("D2", "", "22222")), kLdbLockRefused);
    // The name is left blank here and the record is still found by account and broker id.
    EXPECT_EQ(db_.DeleteDebarredClient(Client("D1", "", "22222")), 0);
    EXPECT_EQ(db_.IsDebarredCliDBEmpty(), 1);
}

TEST_F(ClientsTest, DebarredLookupsCutTrailingBlanks) {
    // This counter is global and outlives a test, so it is zeroed first; the 1 below then comes
    // from this add.
    g_DebarredClientsPresent = 0;
    ASSERT_EQ(db_.AddDebarredClient(Client("D1", "Debarred", "22222", "P9", "PAN_EXEMPT")), 0);
    EXPECT_EQ(g_DebarredClientsPresent.load(), 1);
    EXPECT_EQ(db_.IsDebarredClient("D1    ", "22222"), kLdbExists);
    EXPECT_EQ(db_.IsDebarredClient("D1", "33333"), kLdbNotFound);
    ldb_client_info out{};
    EXPECT_EQ(db_.GetClientInfo("D1  ", "22222", out), 0);
    EXPECT_STREQ(out.participant_id, "P9");
    EXPECT_EQ(db_.IsDebarredCliDBEmpty(), 0);
}

// A refused lock never reads as "not debarred", and writers report it.
TEST_F(ClientsTest, RefusedLocksAreFailures) {
    ASSERT_EQ(db_.AddDebarredClient(Client("D1", "Debarred", "22222")), 0);
    WithTypeHeldElsewhere(-1, REC_COM_DEBARREDCLI, [&] {
        EXPECT_EQ(db_.IsDebarredClient("D1", "22222"), kLdbLockRefused);
        // D9 was never stored, yet the answer is the refusal and not kLdbNotFound.
        EXPECT_EQ(db_.IsDebarredClient("D9", "22222"), kLdbLockRefused);
        EXPECT_EQ(db_.AddDebarredClient(Client("D2", "x", "22222")), kLdbLockRefused);
        std::vector<ldb_client_info> out;
        // The searches have no code of their own for a refused lock: D1 is stored, but the answer
        // reads as not found.
        EXPECT_EQ(db_.SearchDebarredClientDB(CLIENT_SEARCH{}, out), kLdbNotFound);
    });
    WithTypeHeldElsewhere(-1, REC_COM_CLIENT, [&] {
        std::vector<ldb_client_info> out;
        EXPECT_EQ(db_.SearchClientDB(CLIENT_SEARCH{}, out), kLdbNotFound);
        EXPECT_EQ(db_.ModifyClientDB(Client("A1", "x", "22222")), kLdbNotFound);
        EXPECT_EQ(db_.RestoreClients({Client("A1", "x", "22222")}), 1);
    });
}

TEST_F(ClientsTest, ListsKeepToTheSessionBrokerId) {
    // B2 goes in before A1, so the sorted result below shows account order and not insertion
    // order.
    ASSERT_EQ(db_.AddClient(Client("B2", "Beta", "22222", "P2", "BBBBB2222B")), 0);
    ASSERT_EQ(db_.AddClient(Client("A1", "Alpha", "22222", "P1", "AAAAA1111A")), 0);
    ASSERT_EQ(db_.AddClient(Client("A1", "Alpha", "11111")), 0);
    ASSERT_EQ(db_.AddClient(Client("A3", "Gamma", "99999")), 0);

    std::vector<ldb_client_info> byAccount;
    // The walk ends by running out of records, so kLdbNotFound comes back even though two were
    // listed.
    EXPECT_EQ(db_.ReadClientByAccount(byAccount), kLdbNotFound);
    ASSERT_EQ(byAccount.size(), 2u);
    EXPECT_STREQ(byAccount[0].account_number, "A1");
    EXPECT_STREQ(byAccount[1].account_number, "B2");
    // This list leaves the PAN empty although AAAAA1111A is stored; SearchClientDB below does fill
    // it.
    EXPECT_STREQ(byAccount[0].pan, "");

    CLIENT_SEARCH s;
    s.account_number = "A";
    // Index 1 goes with broker 22222 and index 0 with 11111. Of the two accounts under 22222, only
    // A1 begins with "A".
    s.market_index = 1;
    std::vector<ldb_client_info> found;
    EXPECT_EQ(db_.SearchClientDB(s, found), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].broker_id, "22222");
    EXPECT_STREQ(found[0].pan, "AAAAA1111A");

    s.market_index = 0;
    found.clear();
    EXPECT_EQ(db_.SearchClientDB(s, found), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].broker_id, "11111");

    s.account_number = "ZZ";  // nothing at or after the start
    EXPECT_EQ(db_.SearchClientDB(s, found), kLdbNotFound);

    std::vector<ldb_client_info> acc;
    EXPECT_EQ(db_.GetClientAccInfo("A", "22222", acc, 1), 0);
    ASSERT_EQ(acc.size(), 1u);
    EXPECT_STREQ(acc[0].client_name, "Alpha");
    acc.clear();
    EXPECT_EQ(db_.GetClientAccInfo("C", "22222", acc, 1), kLdbNotFound);

    std::vector<ldb_client_info> all;
    // This read does not filter by broker: all four records come back.
    EXPECT_EQ(db_.ReadMultipleClient(all), kLdbNotFound);
    EXPECT_EQ(all.size(), 4u);
}

TEST_F(ClientsTest, EmptyMasterAnswers) {
    std::vector<ldb_client_info> out;
    // On an empty master this read answers 0, while the two list reads below answer 7.
    EXPECT_EQ(db_.ReadClientInfo("22222", out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(db_.ReadMultipleClient(out), 7);
    EXPECT_EQ(db_.ReadClientByAccount(out), 7);
    EXPECT_EQ(db_.IsDebarredCliDBEmpty(), 1);
}

TEST_F(ClientsTest, ReadClientInfoTakesEmptyAndLeadingBrokerIds) {
    // A stored broker id matches when it is empty or begins the one asked for: "" and "222" lead
    // "22222", "333" does not.
    ASSERT_EQ(db_.AddClient(Client("A1", "Alpha", "")), 0);
    ASSERT_EQ(db_.AddClient(Client("A2", "Beta", "222")), 0);
    ASSERT_EQ(db_.AddClient(Client("A3", "Gamma", "333")), 0);
    std::vector<ldb_client_info> out;
    EXPECT_EQ(db_.ReadClientInfo("22222", out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_STREQ(out[0].account_number, "A1");
    EXPECT_STREQ(out[1].account_number, "A2");
    EXPECT_STREQ(out[1].pan, "PAN_EXEMPT");
}

TEST_F(ClientsTest, RestoreLeavesOutDuplicatesAndWritesTheRest) {
    ASSERT_EQ(db_.AddClient(Client("A1", "Alpha", "22222")), 0);
    // The duplicate comes first in the list, so A2 being written shows that the restore carries on
    // past it, and the answer is still 0.
    EXPECT_EQ(db_.RestoreClients({Client("A1", "Dup", "22222"), Client("A2", "Beta", "22222")}), 0);
    EXPECT_EQ(All<ldb_client_info>(-1, REC_COM_CLIENT).size(), 2u);
    EXPECT_EQ(db_.RestoreDebClients({}), 0);
}

}  // namespace
