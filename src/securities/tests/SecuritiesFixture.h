// What the window tests of this folder set up: the headless display and its
// controls, a registry folder of their own, a session on the test databases
// (derivatives current, a user in it), the assets and contracts the windows
// show, and the asset broadcasts as the host sends them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace sectest {

// A host message: header in the machine's order (code, length), body big-endian.
class Packet {
public:
    Packet(int16_t code, size_t length) : bytes(length, 0) {
        std::memcpy(bytes.data() + 10, &code, 2);
        const auto n = static_cast<int16_t>(length);
        std::memcpy(bytes.data() + 38, &n, 2);
    }
    Packet& Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
        return *this;
    }
    Packet& Text(size_t at, const char* text) {
        std::memcpy(bytes.data() + at, text, std::strlen(text));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

struct Asset7213 {
    int32_t token;
    int32_t bid, ask, spot;
    const char* instrument;
    int32_t close;
};

inline Packet Make7213(const Asset7213& a, size_t length = 76) {
    Packet p(TC_BCAST_INDEX, length);
    if (length >= 76) p.Be32(40, a.token).Be32(44, a.bid).Be32(48, a.ask).Be32(52, a.spot).Text(66, a.instrument).Be32(72, a.close);
    return p;
}

inline Packet Make7214(int32_t token, int32_t bid, int32_t ask, size_t length = 162) {
    Packet p(TC_BCAST_ASSET_MBP, length);
    if (length >= 162) p.Be32(40, token).Be32(58, bid).Be32(158, ask);
    return p;
}

inline int32_t Machine32(const std::vector<uint8_t>& p, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, p.data() + at, 4);
    return v;
}

class SecuritiesTest : public familytest::FamilyTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        FamilyTest::SetUp();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registry.path);
        platform::MessageBoxService::Instance().Clear();
        session.m_pDatabase = &db_;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1234;
    }
    void TearDown() override {
        testsupport::PumpPending();
        platform::SetRegistryFolder(savedRegistry);
        FamilyTest::TearDown();
    }
    void AddAsset(int32_t token, const char* name, int16_t precision) {
        ldb_asset_info a{};
        a.asset_token = token;
        std::memcpy(a.asset_name, name, std::strlen(name));
        a.price_precision = precision;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    ldb_asset_info StoredAsset(int32_t token) {
        for (const ldb_asset_info& a : All<ldb_asset_info>(-1, REC_COM_ASSET))
            if (a.asset_token == token) return a;
        ADD_FAILURE() << "no asset record of token " << token;
        return {};
    }
    void SendTo(CWnd& w, const Packet& p) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(p.bytes.data(), p.bytes.size());
        ASSERT_NE(node, nullptr);
        w.SendMessage(WM_HOST_DATA, MAKEWPARAM(1, p.bytes.size()), reinterpret_cast<LPARAM>(node));
    }
    std::vector<std::string> Boxes() { return platform::MessageBoxService::Instance().Texts(); }
    static bool Save(HWND w, const std::string& name) {
        ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpPending();
        auto picture = platform::display::Compose(w);
        return picture && picture->SavePng(testsupport::OutputPath(name));
    }

    testsupport::TempFolder registry{"secreg"};
    std::string savedRegistry;
    CAppSession session;
};

}  // namespace sectest
