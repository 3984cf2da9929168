// The bulk upload dialogs' bench: a link whose CD connection is a TCP link
// with a send allowance the test sets, keeping every request it posts; the
// user's folder on a temporary drive L; the headless display.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "ordertrade/HostWire.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "posttrade/CBulkTradeLink.h"
#include "posttrade/CBulkTradeUpload.h"
#include "runtime/CPendingMsgQ.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace bulktest {

// CanSendOrQueue decides without posting, PostToHost records and spends the allowance, and
// FlushPendingQueue posts what was queued. A test drives the three through the public fields
// below.
class FakeBulkLink : public CBulkTradeLink {
public:
    int IsTcpLink() override { return tcp; }
    // Returns 1 when the caller may post now, 0 when the request was queued and -1 when the queue
    // did not take it. The queue has to be empty as well as the allowance positive; otherwise a
    // new request would overtake those waiting.
    int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) override {
        if (queue->GetCount() == 0 && allowance > 0) return 1;
        PENDING_MSG_RECORD r{};
        std::memcpy(r.request, request, length);
        r.length = static_cast<int32_t>(length);
        return queue->AddMessageToPendingList(r) ? 0 : -1;
    }
    // A refused post is neither recorded nor charged. Without TCP the allowance is never reduced,
    // so a positive one does not run out.
    int PostToHost(const void* request, size_t length) override {
        if (refusePosts) return 0;
        const uint8_t* p = static_cast<const uint8_t*>(request);
        posted.emplace_back(p, p + length);
        if (tcp) --allowance;
        return 1;
    }
    // The first request is dropped only after it was posted, so a refused post leaves it at the
    // head in its old order. The result is 1 even when the allowance ends with requests still
    // waiting; 0 means a post was refused.
    int FlushPendingQueue(CPendingMsgQ* queue) override {
        while (queue->GetCount() > 0 && allowance > 0) {
            const PENDING_MSG_RECORD* first = queue->PeekFirst();
            if (!PostToHost(first->request, static_cast<size_t>(first->length))) return 0;
            queue->DropFirst();
        }
        return 1;
    }
    std::string MemberId() override { return "DEM01"; }
    std::string UserFolder() override { return "L:\\user"; }
    int DebarredListPresent() override { return debarred; }
    CKorvexDB* Db() override { return db; }
    void SetWindowEntry(int kind, CWnd* window) override { entries.push_back({kind, window}); }

    // The trade numbers of the posted requests, in order.
    std::vector<int32_t> PostedTrades() const {
        std::vector<int32_t> out;
        for (const auto& p : posted) {
            TRADE_MOD_REQUEST q;
            // The posted bytes are copied into a request to read the big-endian number by its
            // field, so each post must be at least as long as TRADE_MOD_REQUEST.
            std::memcpy(&q, p.data(), sizeof q);
            out.push_back(ordertrade::GetBe32(q.trade_number));
        }
        return out;
    }

    int tcp = 1;
    int allowance = 100;
    bool refusePosts = false;
    int debarred = 0;
    CKorvexDB* db = nullptr;
    std::vector<std::vector<uint8_t>> posted;
    std::vector<std::pair<int, CWnd*>> entries;
};

// Base can be replaced by another fixture, such as a parameterised one. Its SetUp runs first and
// its TearDown last, around the bench's own.
template <class Base = ::testing::Test>
class BulkDialogBench : public Base {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        Base::SetUp();
        platform::SetDriveMap({{'L', drive.path}});
        std::error_code ec;
        // Write opens files in this folder, and an ofstream does not create directories.
        std::filesystem::create_directories(drive.path + "/user", ec);
        SetBulkTradeLink(&link);
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture and must be cleared before the
        // fixture is destroyed.
        SetBulkTradeLink(nullptr);
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        Base::TearDown();
    }

    // A file of the user's folder: its Windows path.
    std::string Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR and LF as the test gave them. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is used.
        std::ofstream(drive.path + "/user/" + name, std::ios::binary) << bytes;
        return "L:\\user\\" + name;
    }
    // A file that does not exist reads as an empty string.
    std::string Read(const std::string& name) {
        std::ifstream in(drive.path + "/user/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static HWND Item(CBulkTradeUpload& d, UINT id) { return ::GetDlgItem(d.GetSafeHwnd(), static_cast<int>(id)); }
    static void Type(CBulkTradeUpload& d, const std::string& text) {
        ::SetWindowText(Item(d, CBulkTradeUpload::kPath), text.c_str());
    }
    static void Press(CBulkTradeUpload& d, UINT id) { ::SendMessage(Item(d, id), BM_CLICK, 0, 0); }
    static bool Enabled(CBulkTradeUpload& d, UINT id) { return ::IsWindowEnabled(Item(d, id)); }
    void Invite(CBulkTradeUpload& d, int allowance) {
        // SendMessage returns only after the dialog has handled the invitation, so the link must
        // have the new allowance before it is sent.
        link.allowance = allowance;
        ::SendMessage(d.GetSafeHwnd(), WM_INVITATION, 1, allowance);
    }
    // Repaints the dialog and its controls at once, so that the picture composed next shows their
    // current state.
    static void Save(CBulkTradeUpload& d, const char* name) {
        ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(d.GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }

    // Runs the dialog modally with the steps, the first once it shows; what
    // is still open at the end is closed with Yes to any question.
    // closes: the last step closes the dialog itself.
    void Run(CBulkTradeUpload& d, std::vector<std::function<void()>> steps, bool closes = false) {
        testsupport::ModalScript script;
        script.Add([&d] { return d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd()); });
        for (auto& s : steps)
            script.Add([s] {
                s();
                return true;
            });
        if (!closes) script.Add([&d] {
            if (d.GetSafeHwnd() && ::IsWindowVisible(d.GetSafeHwnd())) {
                // The answer has to be waiting before the cancel is sent, because a question would
                // be asked while SendMessage is still running.
                platform::MessageBoxService::Instance().PushAnswer(IDYES);
                ::SendMessage(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return true;
        });
        script.Start();
        d.DoModal();
        EXPECT_TRUE(script.Done());
    }

    testsupport::TempFolder drive{"bulktrade"};
    FakeBulkLink link;
};
using BulkDialogTest = BulkDialogBench<>;

}  // namespace bulktest
