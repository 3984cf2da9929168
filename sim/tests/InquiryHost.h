// A running host with dealer 1001 logged on and a gateway client of its own,
// for the inquiry tests: replies are awaited by their code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/tests/HostFixture.h"
#include "sim/tests/TestClient.h"

namespace hostsim::test {

struct InquiryHost : RunningHost {
    using RunningHost::RunningHost;
    std::unique_ptr<TestClient> client;

    void SetUp() override {
        RunningHost::SetUp();
        ASSERT_EQ(Command("assume_logon 1001"), "ok");
        client = std::make_unique<TestClient>(host.keys);
        ASSERT_TRUE(client->Connect(server->GatewayPort()));
    }
    // The next message of `code` (confirmations of orders may come between).
    Bytes Next(uint16_t code, int ms = 5000) {
        InFrame f;
        while (client->Receive(f, ms))
            if (MsgCode(f.message) == code) return f.message;
        ADD_FAILURE() << "no message " << code;
        return {};
    }
};

// The same, trading the market's first future inside a band of 80 to 90, so
// orders at the usual prices rest or trade as a test places them.
struct FutureInquiryHost : InquiryHost {
    using InquiryHost::InquiryHost;
    int32_t token = 0;
    std::string tok;

    void SetUp() override {
        InquiryHost::SetUp();
        for (const Contract& k : host.master.contracts)
            if (k.token >= 1001 && k.optionType == "XX") {
                token = k.token;
                break;
            }
        tok = std::to_string(token);
        ASSERT_EQ(Command("band " + tok + " 80.0000 90.0000").rfind("ok", 0), 0u);
    }
};

}  // namespace hostsim::test
