// The master-file upload into a real common database: generated files load
// every family; newer lines only rewrite; the delete flag; cut columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "localdb/upload/CUploadLDB.h"
#include "localdb/upload/KorvexUploadTarget.h"
#include "localdb/tests/LdbTestDb.h"
#include "localdb/tests/SampleContract.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"
#include "platform/window/MessageBox.h"
#include "tools/mastergen/MasterGen.h"

namespace {

// Each test has a folder of its own, mapped as drive Q. The upload reads the master files from it
// and writes its log there, and the records land in the common database.
class UploadDbTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        drive_ = root_ + "/drive";
        std::filesystem::create_directories(drive_);
        platform::SetDriveMap({{'Q', drive_}});
        // The message box service is shared by the whole process, so texts left by an earlier test
        // would spoil the checks on Texts().
        platform::MessageBoxService::Instance().Clear();
        OpenCommon();
    }
    void TearDown() override {
        // The drive map is undone before the base class removes the folder it points to.
        platform::ResetDriveMap();
        LdbTest::TearDown();
    }
    // Runs one upload with a target and an upload object of its own; answers 1 when the file was
    // taken completely and 0 when a bad line stopped it.
    int UploadContracts() {
        KorvexUploadTarget target(db_);
        CUploadLDB up(target, 'Q');
        return up.UploadContractFile();
    }
    // Writes a heading line and then one line per record. Binary mode keeps the carriage return
    // and line feed as written on every platform.
    void WriteContracts(const std::vector<std::string>& lines) {
        std::ofstream out(drive_ + "/cd_contract.txt", std::ios::binary);
        out << "VRANCD test\r\n";
        for (const auto& l : lines) out << l << "\r\n";
    }
    std::string Log() {
        std::ifstream in(drive_ + "/QCDldbUpdate.out", std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out;
        // Carriage returns are dropped, so that the tests can look for lines ending in a plain
        // newline.
        for (char c : s)
            if (c != '\r') out += c;
        return out;
    }
    static mastergen::Contract Contract(int32_t token, int32_t updateTime) {
        return uploadtest::SampleContract(token, updateTime);
    }
    std::string drive_;
};

TEST_F(UploadDbTest, GeneratedFilesLeaveEveryFamilyReadable) {
    mastergen::Options o;
    o.assets = 2;
    o.contracts = 12;
    o.spreads = 3;
    o.combinations = 2;
    o.participants = 4;
    std::string error;
    ASSERT_TRUE(mastergen::WriteMasterFiles(drive_, o, error)) << error;
    mastergen::MasterSet set = mastergen::Generate(o);
    KorvexUploadTarget target(db_);
    // Only the status text is kept; the other notices of the upload are required by the interface
    // and ignored.
    struct Ui : UploadProgress {
        void SetStatusText(const char* t) override { status = t; }
        void SetParticipantFileState(int) override {}
        void SetContractFileState(int) override {}
        void SetSpdContractFileState(int) override {}
        void SetCombContractFileState(int) override {}
        void MarkParticipantUploaded() override {}
        void MarkContractUploaded() override {}
        void MarkSpdContractUploaded() override {}
        void MarkCrossCurrUploaded() override {}
        void SetProgressRange(int, int) override {}
        void StepProgress() override {}
        void SetProgress(int) override {}
        void EnableOk() override {}
        void CloseAsOk() override {}
        std::string status;
    } ui;
    EXPECT_EQ(RunMasterUpload(target, 'Q', ui, {}), 1);
    EXPECT_EQ(ui.status, "Upload Completed Successfully");
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());

    // Asset lines are stored as contracts as well: 12 contracts and 2 assets make 14. Token 1,
    // read further down, is such an asset.
    EXPECT_EQ(Count(-1, REC_COM_SECURITY, sizeof(ldb_security_info)), 14u);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_STREQ(s.instrument_name, "FUTCUR");
    EXPECT_STREQ(s.symbol, "CUR0001");
    EXPECT_STREQ(s.master_symbol, "CUR0001");
    EXPECT_EQ(s.expiry_date, o.baseTime);
    EXPECT_EQ(s.price_precision, 4);
    EXPECT_EQ(s.price_multiplier, 1000);
    EXPECT_EQ(s.security_flags, 15);
    EXPECT_EQ(s.market_state[0].eligibility, '1');
    EXPECT_EQ(s.market_state[1].status, 2);
    EXPECT_EQ(s.update_time, o.updateTime);
    EXPECT_STREQ(s.contract_name, "CUR0001FUTCUR1001");  // blanks removed
    EXPECT_EQ(s.price_param_1, 1);
    EXPECT_EQ(s.price_param_2, 1);
    EXPECT_EQ(s.price_param_3, 25000);
    EXPECT_EQ(s.master_long_28, 1028);
    EXPECT_DOUBLE_EQ(s.master_double_33, 1.25);
    EXPECT_EQ(s.master_long_34, 2500);
    ASSERT_EQ(db_.GetSecurityInfoByToken(1, &s), 0);
    EXPECT_STREQ(s.series, "GS");  // asset lines carry "GS"

    ldb_asset_info a{};
    ASSERT_EQ(db_.GetAssetInfoFromDB(2, &a), 0);
    EXPECT_STREQ(a.asset_name, "CUR0002");
    EXPECT_EQ(a.price_multiplier, 1000);  // column 52
    EXPECT_EQ(a.price_precision, 4);      // column 10
    // A currency's asset line carries no coupon and no maturity (columns 14 and 29).
    EXPECT_EQ(static_cast<int32_t>(a.interest_rate_date), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(a.interest_rate_value), 0.0);

    ldb_participant_info p{};
    EXPECT_EQ(db_.GetParticpantInfo(1, "MEMB00000003", &p), 0);
    EXPECT_EQ(p.participant_status, 'A');
    EXPECT_EQ(db_.GetParticpantInfo(0, "MEMB00000003", &p), -1);  // loaded for the CD market
    EXPECT_EQ(db_.GetPrecedingParticipant(1), o.updateTime);

    ASSERT_EQ(set.spreads.size(), 3u);
    ldb_spdcontract_info sp{};
    // Index 1 is the second spread generated, hence sequence number 2; the tokens of its two legs
    // together find it.
    ASSERT_EQ(db_.GetSpdContractInfo(set.spreads[1].first, set.spreads[1].second, &sp), 0);
    EXPECT_EQ(sp.spread_seq, 2);
    EXPECT_STREQ(sp.leg1_symbol, "CUR0002");
    EXPECT_EQ(sp.spread_values[4], 2700);
    EXPECT_EQ(sp.spread_name, CUtility::FormatDateRange(sp.leg1_expiry, sp.leg2_expiry));
    // The same spread is found by instrument, symbol and the name made from its two expiry dates,
    // and the second leg's token confirms that it is the same one.
    ldb_spdcontract_info byName{};
    EXPECT_EQ(db_.GetSpdContractInfo("FUTCUR", "CUR0002", sp.spread_name, &byName), 0);
    EXPECT_EQ(byName.leg2_token, sp.leg2_token);

    ldb_crosscurrency_info cc{};
    ASSERT_EQ(db_.GetCrossCurrencyContractInfo(5003, 5004, &cc), 0);
    EXPECT_EQ(cc.cc_seq, 2);
    EXPECT_STREQ(cc.cc_symbol, "CURCUR");
    EXPECT_STREQ(cc.leg2_symbol, "CUR0002");

    // A second upload empties the spread tables before loading them again.
    EXPECT_EQ(RunMasterUpload(target, 'Q', ui, {}), 1);
    // The counts are those of a single upload: 3 spreads, 2 combinations, and 14 contracts, whose
    // lines come with the same update times as in the first run.
    EXPECT_EQ(Count(-1, REC_COM_SPDCONTRACT, sizeof(ldb_spdcontract_info)), 3u);
    EXPECT_EQ(Count(-1, REC_COM_CROSSCURRENCY, sizeof(ldb_crosscurrency_info)), 2u);
    EXPECT_EQ(Count(-1, REC_COM_SECURITY, sizeof(ldb_security_info)), 14u);
}

TEST_F(UploadDbTest, OnlyNewerLinesRewriteAndDeletesRemove) {
    // Column 53 is the contract name, and the tail is the delete flag that ends the line: N keeps
    // the contract, Y removes it. Changing the name shows whether a line was written.
    auto line = [](mastergen::Contract c, const char* tail, const char* name = nullptr) {
        auto cols = mastergen::ContractColumns(c);
        if (name) cols[53] = name;
        return mastergen::JoinLine(cols, tail);
    };
    WriteContracts({line(Contract(1001, 500), "N", "FIRST NAME"), line(Contract(1002, 500), "N")});
    ASSERT_EQ(UploadContracts(), 1);
    EXPECT_NE(Log().find("CUR0001 XX Added to LDB.\n"), std::string::npos);

    // Same time: untouched and not logged; newer: rewritten; older: kept.
    WriteContracts({line(Contract(1001, 500), "N", "SAME TIME"), line(Contract(1002, 600), "N", "NEWER"),
                    line(Contract(1003, 500), "Y")});
    ASSERT_EQ(UploadContracts(), 1);
    ldb_security_info s{};
    // 1001 came with the stored time 500 and keeps its first name; 1002 rose from 500 to 600 and
    // is rewritten.
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_STREQ(s.contract_name, "FIRSTNAME");
    ASSERT_EQ(db_.GetSecurityInfoByToken(1002, &s), 0);
    EXPECT_STREQ(s.contract_name, "NEWER");
    EXPECT_EQ(s.update_time, 600);
    EXPECT_EQ(db_.IsSecurityValid(1003), -2);  // a delete of a missing contract adds nothing
    std::string log = Log();
    // The first upload logged additions, so their absence here also shows that each upload begins
    // a new log.
    EXPECT_EQ(log.find("Added"), std::string::npos);
    EXPECT_NE(log.find("CUR0001 XX Updated in LDB.\n"), std::string::npos);

    // The file names 1002 only. 1001 is missing from it and still stays, since being left out of a
    // file does not remove a contract.
    WriteContracts({line(Contract(1002, 700), "Y")});
    ASSERT_EQ(UploadContracts(), 1);
    EXPECT_EQ(db_.IsSecurityValid(1002), -2);
    EXPECT_EQ(db_.IsSecurityValid(1001), 0);
    EXPECT_NE(Log().find("CUR0001 XX Deleted from LDB.\n"), std::string::npos);
}

// The records go in batches of many to a transaction. An upload stopped by a
// bad line keeps every record before it, over several batches, and the next
// upload of the mended file adds the rest.
TEST_F(UploadDbTest, AnUploadStoppedMidwayKeepsWhatCameBeforeAndTheNextOneCompletesIt) {
    // The bad line falls in the third batch: 50,000 records are in two full batches and 5,000 in
    // the one that is open when the upload stops. That open batch has to be committed too, or the
    // count would be 50,000.
    constexpr int32_t kLines = 56000, kBad = 55000;  // over batches of 25,000
    std::vector<std::string> lines;
    for (int32_t i = 0; i < kLines; ++i)
        lines.push_back(mastergen::JoinLine(mastergen::ContractColumns(Contract(1001 + i, 500)), i == kBad ? "X" : "N"));
    WriteContracts(lines);
    EXPECT_EQ(UploadContracts(), 0);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              std::vector<std::string>{"Invalid Character in Delete flag in Security file "});
    EXPECT_EQ(Count(-1, REC_COM_SECURITY, sizeof(ldb_security_info)), size_t(kBad));
    // Lines count from 0, so kBad lines came before the bad one: the last stored token is 56000
    // and the bad line's is 56001.
    EXPECT_EQ(db_.IsSecurityValid(1001 + kBad - 1), 0);
    EXPECT_EQ(db_.IsSecurityValid(1001 + kBad), -2);

    // The first 55,000 lines are stored already with the same time 500, so this run has only 1,000
    // records to add.
    lines[kBad] = mastergen::JoinLine(mastergen::ContractColumns(Contract(1001 + kBad, 500)), "N");
    WriteContracts(lines);
    ASSERT_EQ(UploadContracts(), 1);
    EXPECT_EQ(Count(-1, REC_COM_SECURITY, sizeof(ldb_security_info)), size_t(kLines));
    EXPECT_NE(Log().find("UPDATION OF CONTRACT FILE COMPLETED SUCCESSFULLY. "), std::string::npos);
}

TEST_F(UploadDbTest, OverLongColumnsAreCutToTheirFields) {
    auto c = Contract(1001, 500);
    // Columns 2, 3, 52, 53 and 65 get texts longer than their fields, which keep 6, 10, 12, 25 and
    // 9 characters in turn.
    auto cols = mastergen::ContractColumns(c);
    cols[2] = "INSTRUMENTNAME";
    cols[3] = "AVERYLONGSYMBOLTEXT";
    cols[52] = std::string(40, 'T');
    cols[53] = std::string(200, 'N');
    cols[65] = std::string(30, 'C');
    WriteContracts({mastergen::JoinLine(cols, "N")});
    ASSERT_EQ(UploadContracts(), 1);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_STREQ(s.instrument_name, "INSTRU");
    EXPECT_STREQ(s.symbol, "AVERYLONGS");
    EXPECT_STREQ(s.master_symbol, "AVERYLONGS");
    // Looks at up to 13 characters, so a thirteenth T kept by mistake would show.
    EXPECT_EQ(std::string(s.master_text_52, strnlen(s.master_text_52, 13)), std::string(12, 'T'));
    EXPECT_EQ(std::string(s.contract_name), std::string(25, 'N'));
    EXPECT_EQ(std::string(s.master_text_65), std::string(9, 'C'));

    // Participant ids and names longer than their slots are cut too.
    std::ofstream(drive_ + "/cd_participant.txt", std::ios::binary)
        << "VRANCD\r\nPARTICIPANT-ID-TOO-LONG|A NAME THAT IS FAR TOO LONG FOR ITS FIELD|A|N|100\r\n";
    KorvexUploadTarget target(db_);
    CUploadLDB up(target, 'Q');
    ASSERT_EQ(up.UploadParticipantFile(1), 1);
    auto all = All<ldb_participant_info>(-1, REC_COM_PARTICIPANT);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all[0].participant_id, "PARTICIPANT-");
    // The cut has to come first. Removing the blanks before it would keep 25 letters, up to
    // ANAMETHATISFARTOOLONGFORI.
    EXPECT_STREQ(all[0].participant_name, "ANAMETHATISFARTOOLO"  /* 25 characters kept, then the blanks removed */);
    EXPECT_EQ(all[0].update_time, 100);
}

TEST_F(UploadDbTest, ParticipantStatusAndNewerOnlyUpdate) {
    // The columns are id, name, status, delete flag and update time. The stream is a temporary, so
    // the file is closed at the end of the statement, before an upload reads it.
    auto write = [&](const std::string& body) {
        std::ofstream(drive_ + "/cd_participant.txt", std::ios::binary) << "VRANCD\r\n" << body;
    };
    KorvexUploadTarget target(db_);
    write("M1|First Name|A| |100\r\n");
    {
        // The inner block ends the life of the upload object before the next file is written.
        CUploadLDB up(target, 'Q');
        ASSERT_EQ(up.UploadParticipantFile(1), 1);
    }
    auto all = All<ldb_participant_info>(-1, REC_COM_PARTICIPANT);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].participant_status, '\0');  // a blank delete flag adds a status of 0
    EXPECT_STREQ(all[0].participant_name, "FirstName");
    // The delete flag is blank again, yet the status S is stored this time: an update takes the
    // status as it stands, unlike the adding of a record.
    write("M1|New Name|S| |200\r\n");
    {
        CUploadLDB up(target, 'Q');
        ASSERT_EQ(up.UploadParticipantFile(1), 1);
    }
    all = All<ldb_participant_info>(-1, REC_COM_PARTICIPANT);
    EXPECT_EQ(all[0].participant_status, 'S');
    EXPECT_STREQ(all[0].participant_name, "New Name");  // an update keeps the blanks
    EXPECT_EQ(all[0].update_time, 200);
    write("M1|New Name|S|Y|300\r\n");
    {
        CUploadLDB up(target, 'Q');
        ASSERT_EQ(up.UploadParticipantFile(1), 1);
    }
    EXPECT_TRUE(All<ldb_participant_info>(-1, REC_COM_PARTICIPANT).empty());
    EXPECT_NE(Log().find("M1 Deleted from LDB.\n"), std::string::npos);
}

}  // namespace
