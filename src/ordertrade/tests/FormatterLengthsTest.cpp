// Every code the formatter reads, at exactly its length in the catalogue and
// one byte short, through the formatter and the order and trade helper over a
// test user database: each message is exactly what arrived, so under the
// address sanitizer a read past it by either of them is out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "UserDbTest.h"
#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "messages/CFOMessage.h"
#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"

using namespace ottest;

namespace {

class FormatterLengthsTest : public UserDbTest {
protected:
    void SetUp() override {
        UserDbTest::SetUp();
        savedRegistry_ = platform::RegistryFolder();
        platform::SetRegistryFolder(registry_.path);  // the settings the formatter writes
        SetOTHostHelper(&helper);
        COnLineFilter* filters[2] = {nullptr, nullptr};
        formatter_ = std::make_unique<CFOMessage>(session_, db_, filters);
    }
    void TearDown() override {
        formatter_.reset();
        SetOTHostHelper(nullptr);
        platform::SetRegistryFolder(savedRegistry_);
        UserDbTest::TearDown();
    }
    testsupport::TempFolder registry_{"otlenreg"};
    std::string savedRegistry_;
    CAppSession session_;
    std::unique_ptr<CFOMessage> formatter_;
};

TEST_F(FormatterLengthsTest, EachCodeIsReadNoFurtherThanItsLength) {
    // Bodies of zeros and of the characters that mark the auction book ('7'
    // at 166, '4' at 84), so that each family's other branch reads too.
    const uint8_t kFills[] = {0, '7', '4'};
    for (const HOST_CODE_LENGTH& row : kHostCodeLengths) {
        if (row.message == 0) continue;  // read only as a reply
        SCOPED_TRACE(row.code);
        for (const uint8_t fill : kFills) {
            for (size_t length : {size_t(row.message) - 1, size_t(row.message)}) {
                std::vector<uint8_t> bytes(length, fill);
                std::memset(bytes.data(), 0, kHostHeaderLength);
                std::memcpy(bytes.data() + 10, &row.code, 2);
                MSG_AREA_RECORD r{};
                int handled = 0;
                uint16_t flags = 0xFFFF;
                formatter_->FormatHostMessage(&handled, HostMessage{bytes.data(), bytes.size()}, row.code, &r,
                                              &flags);
                EXPECT_EQ(handled, 1) << length;
                if (length < row.message) {
                    EXPECT_EQ(flags, 0) << length;
                }
            }
        }
    }
}

}  // namespace
