// The trade windows' bench: the order entry bench (database, CD session, the
// real host helper posting to a recording window) with a headless screen, a
// main frame, and helpers that make a trade log or trade window in an MDI
// frame and build host messages at their byte offsets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/WndCreateInfo.h"
#include "orderentry/tests/OrderWindowFixture.h"
#include "platform/framework/Mdi.h"

namespace tradetest {

using namespace oetest;

// A host message of `length` bytes with the code in the header (machine order).
class Msg {
public:
    Msg(int16_t code, size_t length) : bytes(length, 0) { std::memcpy(&bytes[10], &code, 2); }
    Msg& Be32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * i));
        return *this;
    }
    Msg& Be16(size_t at, int16_t v) {
        bytes[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    Msg& Double(size_t at, double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        for (int i = 0; i < 8; ++i) bytes[at + i] = b[7 - i];
        return *this;
    }
    Msg& Text(size_t at, const std::string& t, size_t width) {
        std::memset(&bytes[at], ' ', width);
        std::memcpy(&bytes[at], t.data(), t.size());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

class TradeWindowsTest : public owtest::OrderWindowTest {
protected:
    void SetUp() override {
        owtest::OrderWindowTest::SetUp();
        SetOrderEntryLink(link.get());
    }
    void TearDown() override {
        SetOrderEntryLink(nullptr);
        owtest::OrderWindowTest::TearDown();
    }

    // A frame with a view of the class given, as the window factory makes it.
    CMDIChild* OpenView(const CRuntimeClass* viewClass, int kind, const CRect& rect) {
        auto* info = new WND_CREATE_INFO{};
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = viewClass;
        info->kind = kind;
        auto* f = new CMDIChild;
        f->SetCreateInfo(info);
        if (!f->Create(nullptr, "", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) return nullptr;
        return f;
    }

    // Posts a pooled message as the receiver tables do, and handles it.
    void Deliver(CWnd* w, UINT message, WORD argument, const std::vector<uint8_t>& data) {
        ASSERT_EQ(session.GetUtility().PostPooledMessage(w, message, argument, data.data(), data.size()), 1);
        PumpPending();
    }

    void SaveFrame(CMDIChild* f, const std::string& name) {
        f->UpdateWindow();
        PumpPending();
        auto picture = platform::display::Compose(f->GetSafeHwnd());
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
};

}  // namespace tradetest
