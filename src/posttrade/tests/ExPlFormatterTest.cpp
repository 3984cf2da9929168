// The helper under the real formatter: the line after the formatter's head,
// and the slip copies the formatter queues after the helper has run, which
// must be the confirmations as the host sent them.
#include <gtest/gtest.h>

#include "ExPlTestSupport.h"
#include "common/TransactionCodes.h"
#include "posttrade/CExPlHostHelperImpl.h"

using namespace expltest;

namespace {

class ExPlFormatterTest : public fmttest::FormatterTest {
protected:
    void SetUp() override {
        FormatterTest::SetUp();
        SetExPlHostHelperMaker([this] { return std::make_unique<CExPlHostHelperImpl>(&link); });
    }
    void TearDown() override {
        SetExPlHostHelperMaker(nullptr);
        FormatterTest::TearDown();
    }
    FakeLink link;
};

TEST_F(ExPlFormatterTest, TheSlipsAreTheConfirmationsAsReceived) {
    std::vector<std::vector<uint8_t>> sent;
    for (int16_t code : {TC_EXPL_ENTRY_CONF, TC_EXPL_MODIFY_CONF, TC_EXPL_CANCEL_CONF}) {
        ExPlMsg m(code);
        m.Byte(37, 2);
        sent.push_back(m.Bytes());
        const Result r = Format(m);
        EXPECT_EQ(r.flags, 7);
        EXPECT_EQ(m.Bytes(), sent.back()) << code;  // the handler wrote nothing into it
        EXPECT_EQ(std::string(r.record.lines[0]),
                  Head('2', kLogTime) + "Exercise E 7001  100 OPTCUR USDINR 29DEC2016 82.5000 CE N market For DEM01");
    }
    // A refused one: its error line and no slip.
    ExPlMsg refused(TC_EXPL_CANCEL_CONF, 16273);
    refused.Be16(40, 2);
    const Result r = Format(refused);
    EXPECT_EQ(r.record.line_count, 3);
    EXPECT_EQ(std::string(r.record.lines[2]), "\tExercise  Not Found");
    EXPECT_EQ(print_.Slips(), (std::vector<std::string>{"2033:160", "2033:160", "2033:160"}));
    EXPECT_EQ(print_.Records(), sent);
}

}  // namespace
