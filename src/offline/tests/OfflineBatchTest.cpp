// A batch as the list page runs it, against the recording CD window: the
// start and end requests, orders sent at chosen positions with their results
// in place, the host's delay, refusals and messages that are not the order's,
// failures before the host, and a result file that is lost on the way.
#include "OfflineFixture.h"

namespace {

using namespace offtest;

constexpr double kNumber = 1100000000012345.0;

class OfflineBatch : public OfflineTest {
protected:
    // Four good own-account orders saved to the result file, the batch started.
    void StartNormalBatch(std::vector<NormalFields> lines = std::vector<NormalFields>(4)) {
        std::vector<std::string> texts;
        for (const NormalFields& f : lines) texts.push_back(f.Text());
        ASSERT_EQ(LoadNormal(texts), kOfflnOk);
        ASSERT_EQ(offline->SaveOrderFile(Path("offlnres.txt")), kOfflnOk);
        saved = Disk("offlnres.txt");
        ASSERT_EQ(offline->RequestDelayTime(), 1);
        ASSERT_EQ(offline->StartSending(), kOfflnOk);
    }
    void StartSpreadBatch(std::vector<SpreadFields> lines) {
        std::vector<std::string> texts;
        for (const SpreadFields& f : lines) texts.push_back(f.Text());
        ASSERT_EQ(LoadSpread(texts), kOfflnOk);
        ASSERT_EQ(offline->SaveSpdOrderFile(Path("spdofflnres.txt")), kOfflnOk);
        saved = Disk("spdofflnres.txt");
        ASSERT_EQ(offline->RequestDelayTime(), 1);
        ASSERT_EQ(offline->StartSendingSpd(), kOfflnOk);
    }
    // Line k of a result file as it is on disk.
    std::string DiskLine(const std::string& name, int k, size_t size = 234) {
        return Disk(name).substr(static_cast<size_t>(k) * size, size);
    }
    std::string SavedLine(int k, size_t size = 234) { return saved.substr(static_cast<size_t>(k) * size, size); }
    static std::string ResultOf(const std::string& diskLine) { return diskLine.substr(219, 12); }
    static std::string NumberOf(const std::string& diskLine) { return diskLine.substr(202, 16); }
    // The last order request posted, answered by the host.
    int Confirm(double number = kNumber, int16_t code = TC_ORDER_ENTRY_RL_REPLY) {
        const auto orders = OrderRequests();
        if (orders.empty()) return -1;
        return Reply(ReplyTo(orders.back(), code, number));
    }

    std::string saved;
};

// A writer that fails its nth write (counting from when it is put in place).
class FailingWriter : public offline::COfflnFileWriter {
public:
    explicit FailingWriter(int failAt) : m_FailAt(failAt) {}
    bool Write(platform::CrtFile* file, const void* data, size_t n) override {
        if (++m_Calls == m_FailAt) return false;
        return COfflnFileWriter::Write(file, data, n);
    }

private:
    int m_FailAt;
    int m_Calls = 0;
};

TEST_F(OfflineBatch, PositionsOneAndThreeOfFourWriteTheirLinesOnly) {
    // What the result file holds when each order request reaches the CD window.
    std::vector<std::string> resultOnArrival;
    hookedHost->onMessage = [&](UINT message, WPARAM) {
        if (message == WM_SEND_TO_HOST) resultOnArrival.push_back(ResultOf(DiskLine("offlnres.txt", 1)));
    };
    ASSERT_NO_FATAL_FAILURE(StartNormalBatch());
    EXPECT_EQ(offline->SendOrder(1), kOfflnOrderHanded);
    const auto orders = OrderRequests();
    ASSERT_EQ(orders.size(), 1u);
    // The start request and the order: the order's line was marked before it went.
    ASSERT_EQ(resultOnArrival.size(), 2u);
    EXPECT_EQ(resultOnArrival[1], "SENT        ");
    EXPECT_EQ(Reply(ReplyTo(orders[0], TC_ORDER_ENTRY_RL_REPLY, kNumber)), kOfflnReplyWritten);
    EXPECT_EQ(offline->LastOrderNumber(), kNumber);
    EXPECT_EQ(offline->SendOrder(3), kOfflnOrderHanded);
    EXPECT_EQ(Confirm(kNumber + 1), kOfflnReplyWritten);
    EXPECT_EQ(DiskLine("offlnres.txt", 0), SavedLine(0));
    EXPECT_EQ(DiskLine("offlnres.txt", 2), SavedLine(2));
    EXPECT_EQ(NumberOf(DiskLine("offlnres.txt", 1)), "1100000000012345");
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 1)), std::string(12, ' '));
    EXPECT_EQ(NumberOf(DiskLine("offlnres.txt", 3)), "1100000000012346");
    EXPECT_EQ(Disk("offlnres.txt").size(), saved.size());
    // Apart from their results, the lines are as saved (the remark cleared).
    EXPECT_EQ(DiskLine("offlnres.txt", 1).substr(0, 174), SavedLine(1).substr(0, 174));

    EXPECT_EQ(offline->StopSending(), kOfflnOk);
    const auto batch = BatchRequests();
    ASSERT_EQ(batch.size(), 2u);
    const std::vector<uint8_t> start = batch[0];
    ASSERT_EQ(start.size(), 48u);
    EXPECT_EQ(Code(start), TC_OFFLINE_BATCH);
    EXPECT_EQ(start[8], ' ');
    EXPECT_EQ(start[9], ' ');
    int16_t length = 0;
    std::memcpy(&length, &start[38], 2);
    EXPECT_EQ(length, 48);
    EXPECT_EQ(start[40], 1);
    EXPECT_EQ(start[41], 0);
    EXPECT_EQ(Be32(start, 42), 0);
    EXPECT_EQ(batch[1][40], 0);
    EXPECT_EQ(batch[1][41], 0);
    EXPECT_EQ(Be32(batch[1], 42), 2);
    // The order-entry windows' client details of the CD market, on the main thread.
    EXPECT_EQ(g_ClientDetail[1].pro_cli, 1);
    // No batch runs now: a confirmation changes nothing.
    const std::string after = Disk("offlnres.txt");
    EXPECT_EQ(Confirm(), 0);
    EXPECT_EQ(Disk("offlnres.txt"), after);
    EXPECT_EQ(offline->ConfirmedCount(), -1);
}

TEST_F(OfflineBatch, DelayBetweenOrdersFromTheHost) {
    auto delayReply = [](uint16_t seconds, uint16_t error, size_t length = 48) {
        std::vector<uint8_t> m(length, 0);
        const int16_t code = TC_OFFLINE_BATCH_REPLY;
        std::memcpy(&m[10], &code, 2);
        std::memcpy(&m[12], &error, 2);
        if (length >= 48) {
            m[46] = static_cast<uint8_t>(seconds >> 8);
            m[47] = static_cast<uint8_t>(seconds);
        }
        return m;
    };
    EXPECT_EQ(offline->DelayMs(), 0);
    offline->StopSending();  // no batch runs: no end to tell
    EXPECT_TRUE(BatchRequests().empty());
    EXPECT_EQ(Reply(delayReply(2, 0)), kOfflnDelayTaken);
    EXPECT_EQ(offline->DelayMs(), 2000);
    EXPECT_EQ(Reply(delayReply(0xFFFF, 0)), kOfflnDelayTaken);
    EXPECT_EQ(offline->DelayMs(), 65535000);
    EXPECT_EQ(Reply(delayReply(5, 16000)), 0);  // a refused start keeps the delay
    EXPECT_EQ(Reply(delayReply(5, 0, 47)), 0);  // short
    EXPECT_EQ(offline->DelayMs(), 65535000);
    std::vector<uint8_t> other = delayReply(5, 0);
    const int16_t code = TC_ORDER_MSG_2003;
    std::memcpy(&other[10], &code, 2);
    EXPECT_EQ(Reply(other), 0);
}

TEST_F(OfflineBatch, OnlyTheReplyOfTheOrderInFlightIsItsOutcome) {
    ASSERT_NO_FATAL_FAILURE(StartNormalBatch());
    // Before any order is sent, a confirmation is no one's.
    EXPECT_EQ(Reply(ReplyTo(std::vector<uint8_t>(316, 0), TC_ORDER_ENTRY_RL_REPLY, kNumber)), 0);
    ASSERT_EQ(offline->SendOrder(0), kOfflnOrderHanded);
    const std::vector<uint8_t> request = OrderRequests().back();
    struct Foreign {
        const char* name;
        size_t at;
        uint8_t value;
    };
    for (const Foreign& f : {Foreign{"other token", 57, 0x99}, {"other side", 119, 2}, {"other quantity", 135, 11},
                             {"other user", 171, 0x77}}) {
        std::vector<uint8_t> m = ReplyTo(request, TC_ORDER_ENTRY_RL_REPLY, kNumber);
        m[f.at] = f.value;
        EXPECT_EQ(Reply(m), 0) << f.name;
    }
    EXPECT_EQ(Reply(ReplyTo(request, TC_ORDER_ENTRY_ST_REPLY, kNumber)), 0);  // not its code
    EXPECT_EQ(Reply(ReplyTo(request, TC_SPREAD_ENTRY_REPLY, kNumber)), 0);
    std::vector<uint8_t> cut = ReplyTo(request, TC_ORDER_ENTRY_RL_REPLY, kNumber);
    cut.resize(170);  // past the number, short of the user
    EXPECT_EQ(Reply(cut), 0);
    cut.resize(30);
    EXPECT_EQ(Reply(cut), 0);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 0)), "SENT        ");
    EXPECT_EQ(offline->ConfirmedCount(), 0);

    // The host's refusal of the order: its code on the line, not taken as a number.
    EXPECT_EQ(Reply(ReplyTo(request, TC_ORDER_ENTRY_RL_REPLY, 0, ERR_NOT_ACTIVE)), kOfflnOrderRefused);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 0)), "ERR #16285  ");
    EXPECT_EQ(NumberOf(DiskLine("offlnres.txt", 0)), std::string(16, ' '));
    EXPECT_EQ(offline->ErrorCode(), 16285);
    // Its confirmation arriving too late is no longer for the batch.
    EXPECT_EQ(Reply(ReplyTo(request, TC_ORDER_ENTRY_RL_REPLY, kNumber)), 0);

    ASSERT_EQ(offline->SendOrder(1), kOfflnOrderHanded);
    EXPECT_EQ(Confirm(), kOfflnReplyWritten);
    offline->StopSending();
    // The end counts the entries answered without error.
    EXPECT_EQ(Be32(BatchRequests().back(), 42), 1);
}

TEST_F(OfflineBatch, FailuresBeforeTheHostMarkTheirLines) {
    NormalFields badInstruction, client, noPan;
    badInstruction.instruction = "7";
    client.proCli = "2";
    client.account = "ACC1";
    client.participant = "PART01";
    noPan = client;
    noPan.account = "ACC2";
    ASSERT_NO_FATAL_FAILURE(StartNormalBatch({badInstruction, NormalFields{}, client, noPan}));
    EXPECT_EQ(offline->SendOrder(0), kOfflnOrderFailed);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 0)), "ERR #18006  ");
    EXPECT_EQ(offline->MessageText(), "Invalid values detected in order file");
    EXPECT_EQ(offline->SendOrder(9), kOfflnNoOrder);
    // PRO while the "PRO PAN Value" setting is empty.
    g_ProPan.clear();
    EXPECT_EQ(offline->SendOrder(1), kOfflnOrderFailed);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 1)), "ERR #18237  ");
    EXPECT_EQ(offline->MessageId(), 65422);
    // A client order takes its account's PAN; one without a PAN fails.
    EXPECT_EQ(offline->SendOrder(3), kOfflnOrderFailed);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 3)), "ERR #18237  ");
    EXPECT_EQ(offline->SendOrder(2), kOfflnOrderHanded);
    const std::vector<uint8_t> request = OrderRequests().back();
    EXPECT_EQ(Field(request, 240, 10), "ABCDE1234F");
    EXPECT_EQ(Field(request, 106, 10), "ACC1");
    EXPECT_EQ(Be16(request, 48), 0);  // the mark of a batch's order is the list page's flag
    EXPECT_TRUE(OrderRequests().size() == 1u);
    EXPECT_TRUE(PumpUntil([] { return g_ClientDetail[1].pro_cli == 2; }, 2000));
    EXPECT_EQ(localdb::FieldText(g_ClientDetail[1].account), "ACC1");
    EXPECT_EQ(localdb::FieldText(g_ClientDetail[1].participant), "PART01");
    EXPECT_EQ(Confirm(), kOfflnReplyWritten);

    // An order the host link could not take: its line says so (no silent line).
    otLink->failFrom = otLink->posts;
    EXPECT_EQ(offline->SendOrder(2), kOfflnOrderFailed);
    EXPECT_EQ(offline->MessageId(), 10077);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 2)), "ERR #10077  ");
    EXPECT_EQ(NumberOf(DiskLine("offlnres.txt", 2)), std::string(16, ' '));
}

TEST_F(OfflineBatch, AResultFileLostSendsNothingMore) {
    struct Loss {
        const char* name;
        std::function<void()> lose;
    };
    const Loss losses[] = {
        {"deleted", [this] { std::remove(Native("offlnres.txt").c_str()); }},
        {"replaced",
         [this] {
             PutDisk("other.txt", saved);
             std::rename(Native("other.txt").c_str(), Native("offlnres.txt").c_str());
         }},
    };
    for (const Loss& loss : losses) {
        ASSERT_NO_FATAL_FAILURE(StartNormalBatch());
        ASSERT_EQ(offline->SendOrder(0), kOfflnOrderHanded);
        const size_t posted = OrderRequests().size();
        loss.lose();
        // The outcome of the order in flight is kept and answered, not written.
        EXPECT_EQ(Confirm(), kOfflnReplyWritten) << loss.name;
        EXPECT_EQ(offline->SendOrder(1), kResultFileLost) << loss.name;
        EXPECT_EQ(offline->SendOrder(2), kResultFileLost) << loss.name;
        EXPECT_EQ(OrderRequests().size(), posted) << loss.name;
        if (std::string(loss.name) == "replaced") {
            EXPECT_EQ(Disk("offlnres.txt"), saved);  // the new file is left alone
        }
        offline->StopSending();
        EXPECT_EQ(Be32(BatchRequests().back(), 42), 1) << loss.name;
    }

    // A write that fails (the third since the batch began): the order is not sent.
    ASSERT_NO_FATAL_FAILURE(StartNormalBatch());
    FailingWriter writer(3);
    offline->SetFileWriter(&writer);
    ASSERT_EQ(offline->SendOrder(0), kOfflnOrderHanded);  // write 1: its mark
    EXPECT_EQ(Confirm(), kOfflnReplyWritten);               // write 2: its number
    const size_t posted = OrderRequests().size();
    EXPECT_EQ(offline->SendOrder(1), kResultFileLost);      // write 3 fails
    EXPECT_EQ(offline->SendOrder(2), kResultFileLost);
    EXPECT_EQ(OrderRequests().size(), posted);
    EXPECT_EQ(ResultOf(DiskLine("offlnres.txt", 1)), std::string(12, ' '));
    offline->SetFileWriter(nullptr);
    offline->StopSending();
}

TEST_F(OfflineBatch, AFailedSaveLeavesThePreviousFile) {
    ASSERT_EQ(LoadNormal({NormalFields{}.Text()}), kOfflnOk);
    PutDisk("offlnres.txt", "the previous result file\r\n");
    FailingWriter writer(1);
    offline->SetFileWriter(&writer);
    EXPECT_EQ(offline->SaveOrderFile(Path("offlnres.txt")), kOfflnCannotOpen);
    offline->SetFileWriter(nullptr);
    EXPECT_EQ(Disk("offlnres.txt"), "the previous result file\r\n");
    EXPECT_FALSE(std::filesystem::exists(Native("offlnres.txt.tmp")));
    EXPECT_EQ(offline->FileName(), "");
    // A read-only file and a folder that is not there.
    std::filesystem::permissions(Native("offlnres.txt"), std::filesystem::perms::owner_read);
    EXPECT_EQ(offline->SaveOrderFile(Path("offlnres.txt")), kOfflnCannotOpen);
    EXPECT_EQ(Disk("offlnres.txt"), "the previous result file\r\n");
    EXPECT_EQ(offline->SaveOrderFile(Path("gone\\offlnres.txt")), kOfflnCannotOpen);
    EXPECT_EQ(offline->StartSending(), kOfflnCannotOpen);  // nothing saved: no result file
    // The spread load's write-back likewise: the load changes nothing.
    SpreadFields s;
    PutDisk("spdbasket.txt", s.Text() + "\r\n");
    FailingWriter spreadWriter(1);
    offline->SetFileWriter(&spreadWriter);
    EXPECT_EQ(offline->LoadSpdOrderFile(Path("spdbasket.txt"), spreadRows), kOfflnCannotOpen);
    offline->SetFileWriter(nullptr);
    EXPECT_EQ(Disk("spdbasket.txt"), s.Text() + "\r\n");
    EXPECT_TRUE(spreadRows.empty());
    EXPECT_EQ(offline->SpdOrderCount(), 0);
}

TEST_F(OfflineBatch, SpreadOrdersOneAtATime) {
    SpreadFields good, marked, client;
    marked.side2 = "1";  // both legs buy: marked at load
    client.proCli = "2";
    client.account = "ACC1";
    client.participant = "PART01";
    ASSERT_NO_FATAL_FAILURE(StartSpreadBatch({good, marked, client}));
    EXPECT_EQ(offline->SendSpdOrder(1), kOfflnOrderFailed);
    EXPECT_EQ(offline->ErrorCode(), 0);
    EXPECT_EQ(DiskLine("spdofflnres.txt", 1, 265), SavedLine(1, 265));  // nothing written
    EXPECT_TRUE(OrderRequests().empty());

    EXPECT_EQ(offline->SendSpdOrder(2), kOfflnOrderHanded);
    ASSERT_EQ(OrderRequests().size(), 1u);
    const std::vector<uint8_t> request = OrderRequests().back();
    EXPECT_EQ(Code(request), TC_SPREAD_ENTRY);
    EXPECT_EQ(Field(request, 240, 10), "ABCDE1234F");
    EXPECT_EQ(DiskLine("spdofflnres.txt", 2, 265).substr(250, 12), "SENT        ");
    EXPECT_EQ(Reply(ReplyTo(request, TC_ORDER_ENTRY_RL_REPLY, kNumber)), 0);  // a normal order's code
    EXPECT_EQ(Reply(ReplyTo(request, TC_SPREAD_ENTRY_REPLY, kNumber)), kOfflnReplyWritten);
    EXPECT_EQ(DiskLine("spdofflnres.txt", 2, 265).substr(233, 16), "1100000000012345");
    EXPECT_EQ(DiskLine("spdofflnres.txt", 2, 265).substr(250, 12), std::string(12, ' '));

    // An own-account spread while the "PRO PAN Value" setting is empty.
    g_ProPan.clear();
    EXPECT_EQ(offline->SendSpdOrder(0), kOfflnOrderFailed);
    EXPECT_EQ(DiskLine("spdofflnres.txt", 0, 265).substr(250, 12), "ERR #18237  ");
    g_ProPan = "ABCDE1234F";
    EXPECT_EQ(offline->SendSpdOrder(0), kOfflnOrderHanded);
    EXPECT_EQ(Reply(ReplyTo(OrderRequests().back(), TC_SPREAD_ENTRY_REPLY, 0, ERR_NOT_ACTIVE)), kOfflnOrderRefused);
    EXPECT_EQ(DiskLine("spdofflnres.txt", 0, 265).substr(250, 12), "ERR #16285  ");
    offline->StopSending();
    EXPECT_EQ(Be32(BatchRequests().back(), 42), 1);
}

TEST_F(OfflineBatch, AResultFileLeftByACrashPlacesNothingTwice) {
    ASSERT_NO_FATAL_FAILURE(StartNormalBatch());
    ASSERT_EQ(offline->SendOrder(0), kOfflnOrderHanded);
    EXPECT_EQ(Confirm(), kOfflnReplyWritten);
    ASSERT_EQ(offline->SendOrder(1), kOfflnOrderHanded);
    // The terminal stops here, the reply never read. The file, loaded again:
    auto again = std::make_unique<COfflnOrdHelperFO>(offlineLink.get());
    std::vector<OFFLN_DISPLAY> loaded;
    ASSERT_EQ(again->LoadOrderFile(Path("offlnres.txt"), loaded), kOfflnOk);
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_TRUE(again->IsPlaced(0));
    EXPECT_STREQ(loaded[0].order_number, "1100000000012345");
    EXPECT_TRUE(again->IsPlaced(1));
    EXPECT_STREQ(loaded[1].result_text, "SENT");
    EXPECT_FALSE(again->IsPlaced(2));
    EXPECT_FALSE(again->IsPlaced(3));
    // Saved as the next batch's result file, the placed lines keep their results.
    ASSERT_EQ(again->SaveOrderFile(Path("next.txt")), kOfflnOk);
    EXPECT_EQ(Disk("next.txt").substr(234 + 219, 4), "SENT");
}

}  // namespace
