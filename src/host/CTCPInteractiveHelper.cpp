/*
 * Turns the link's byte stream into checked messages, and requests into numbered frames that leave
 * only as the host allows. Inbound, a whole frame is gathered, its sequence number and digest are
 * checked, and the message goes to the caller unless it is an invitation, which is used up here.
 * Outbound, a frame is written at once if there is allowance and nothing waits; otherwise it joins
 * the pending list. An invitation joins the two paths: it sets the allowance, which each written
 * frame lowers by one, and lets waiting frames go. A waiting frame may open a modal dialog whose
 * message loop can enter these methods again.
 */
#include "host/CTCPInteractiveHelper.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/TransactionCodes.h"
#include "host/CGPXErrorDlg.h"
#include "host/HostTexts.h"
#include "host/HostWire.h"
#include "platform/net/Sockets.h"
#include "platform/window/MessageBox.h"

// The pointer is only stored here: CTCPInteractive makes its helper inside its own constructor,
// when it is not yet ready to be called.
CTCPInteractiveHelper::CTCPInteractiveHelper(CTCPLinkIO* io, int market) : m_MarketIndex(market), m_pIO(io) {}

CTCPInteractiveHelper::~CTCPInteractiveHelper() { DeleteList(); }

void CTCPInteractiveHelper::Log(int error, const char* text) {
    char line[128];
    std::snprintf(line, sizeof(line), "%d %s", error, text);
    m_pIO->WriteAppLog(line);
}

// Asking for FD_READ again while data is already waiting posts a fresh notification, so a frame
// that arrived during the last read is not overlooked.
void CTCPInteractiveHelper::SelectAll() { m_pIO->SelectEvents(FD_CLOSE | FD_CONNECT | FD_READ); }

// Ending the dialog makes the DoModal in SendOrQueue return; the flag is set first, so that call
// reports its frame as dropped and WriteFrame sends nothing more.
void CTCPInteractiveHelper::Abandon() {
    m_Abandoned = true;
    if (m_DialogOpen && m_pErrorDlg) m_pErrorDlg->EndDialog(IDCANCEL);
}

// ---- reading -----------------------------------------------------------------

int CTCPInteractiveHelper::ReceiveFrame(uint8_t* area, int* frameLength) {
    // Read events are off while the frame is read in place, or each partial read could post
    // another one. The paths that keep the link in use turn them on again through SelectAll; the
    // failing ones do not.
    m_pIO->SelectEvents(FD_CLOSE | FD_CONNECT);
    // A total other than 0 means that an earlier call took the length but found no body yet; this
    // call then goes on with the body.
    if (m_Total == 0) {
        uint8_t length[2];
        int r = m_pIO->ReceiveBytes(length, 2);
        if (r < 0) {
            const int error = m_pIO->LastError();
            // A notification whose data an earlier read already took.
            if (error == WSAEWOULDBLOCK) {
                SelectAll();
                return kNothing;
            }
            Log(error, "Receive Block1 Failed");
            return kFailed;
        }
        if (r == 0) {
            Log(m_pIO->LastError(), "Receive Block2 Failed");
            AfxMessageBox(host_text::kClosedByHost, MB_OK);
            return kFailed;
        }
        if (r == 1) {
            // The length's second byte is still on its way: wait for it
            // within the frame's budget.
            int got = 0;
            for (int waited = 0; waited < kReceiveBudgetMs && got != 1; ++waited) {
                if (m_pIO->WaitReadable(1) < 0) break;
                got = m_pIO->ReceiveBytes(length + 1, 1);
                if (got == 0 || (got < 0 && m_pIO->LastError() != WSAEWOULDBLOCK)) break;
            }
            if (got != 1) {
                ResetReceive();
                m_pIO->WriteAppLog("RECEIVE FAILED, READ 1BYTE");
                return kFailed;
            }
        }
        // The length counts its own two bytes: 00 64 gives a total of 100 and leaves 98 to read.
        m_Total = host::GetBe16(length);
        m_Left = m_Total - 2;
    }
    // This check must come before the body is read: the upper limit is what keeps the reads inside
    // the caller's area, and a total below 2 would make m_Left negative.
    if (m_Total < kMinReceivedFrame || m_Total > kMaxReceivedFrame) {
        ResetReceive();
        Log(m_pIO->LastError(), "Receive Block5 Failed");
        return kFailed;
    }
    const int position = m_Total - 2 - m_Left;
    int r = m_pIO->ReceiveBytes(area + position, m_Left);
    if (r < 0) {
        const int error = m_pIO->LastError();
        // m_Total and m_Left are kept on purpose, since the length bytes are already gone from the
        // stream; resetting here would make the next call take body bytes for a length.
        if (error == WSAEWOULDBLOCK) {
            SelectAll();
            return kNothing;
        }
        ResetReceive();
        Log(error, "Receive Block3 Failed");
        return kFailed;
    }
    if (r == 0) {
        ResetReceive();
        Log(m_pIO->LastError(), "Receive Block4 Failed");
        return kFailed;
    }
    m_Left -= r;
    // One read seldom has to cover the frame. With a total of 3000, a first read of 1024 leaves
    // 1974, and ReceiveRest goes on at position 1024.
    if (m_Left > 0 && !ReceiveRest(area, position + r)) {
        ResetReceive();
        return kFailed;
    }
    *frameLength = m_Total;
    ResetReceive();
    SelectAll();
    return kDone;
}

// Returns 1 once m_Left is 0, otherwise 0, and leaves the reset to the caller. It holds the
// calling thread until then.
int CTCPInteractiveHelper::ReceiveRest(uint8_t* area, int position) {
    // Five seconds for the frame in all: every wait that finds nothing counts
    // one millisecond, and the clock bounds bytes that trickle in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReceiveBudgetMs);
    int waited = 0;
    auto outOfTime = [&] { return ++waited >= kReceiveBudgetMs || std::chrono::steady_clock::now() > deadline; };
    while (m_Left > 0) {
        const int ready = m_pIO->WaitReadable(1);
        if (ready < 0) return 0;
        if (ready == 0) {
            if (outOfTime()) break;
            continue;
        }
        if (m_Total < kMinReceivedFrame || m_Total > kMaxReceivedFrame) {
            Log(m_pIO->LastError(), "Receive Block5-1 Failed");
            return 0;
        }
        const int r = m_pIO->ReceiveBytes(area + position, m_Left);
        // Readiness without data counts as an empty wait, so it uses up the budget instead of
        // looping without end.
        if (r < 0 && m_pIO->LastError() == WSAEWOULDBLOCK) {
            if (outOfTime()) break;
            continue;
        }
        if (r < 0) {
            Log(m_pIO->LastError(), "Receive Block3-1 Failed");
            return 0;
        }
        if (r == 0) {
            Log(m_pIO->LastError(), "Receive Block4-1 Failed");
            return 0;
        }
        position += r;
        m_Left -= r;
    }
    if (m_Left == 0) return 1;
    Log(WSAETIMEDOUT, "Receive Block3-1 Failed");
    return 0;
}

// The length is tested first because the code lies inside the header; a shorter message is never
// taken for an invitation.
bool CTCPInteractiveHelper::IsInvitation(const uint8_t* message, int length) const {
    return length >= host::kHeaderLength &&
           static_cast<int16_t>(host::GetBe16(message + host::kHeaderCodeOffset)) == TC_INVITATION;
}

int CTCPInteractiveHelper::ReadAndValidate(uint8_t* area, int* messageLength) {
    uint8_t raw[kFrameArea];
    int total = 0;
    int r = ReceiveFrame(raw, &total);
    if (r != kDone) return r;
    // The frame rebuilt in a cleared area: length, sequence, digest, message.
    uint8_t frame[kFrameArea] = {};
    // ReceiveFrame delivers the frame without its length, which is put back in front for the
    // checks: with a total of 100, the 98 bytes read fill positions 2 to 99.
    host::PutBe16(frame, static_cast<uint16_t>(total));
    std::memcpy(frame + 2, raw, static_cast<size_t>(total - 2));
    if (!m_Validator.CheckSequence(frame)) {
        AfxMessageBox(host_text::kBadSequence, MB_OK);
        return kFailed;
    }
    if (!m_Validator.CheckChecksum(frame, total)) {
        AfxMessageBox(host_text::kBadChecksum, MB_OK);
        return kFailed;
    }
    const uint8_t* message = frame + kFrameHeaderLength;
    const int length = total - kFrameHeaderLength;
    if (IsInvitation(message, length)) {
        OnInvitation(message, length);
        // The caller gets nothing to pass on, although parked and pending requests may have been
        // sent by now.
        return kNothing;
    }
    std::memcpy(area, message, static_cast<size_t>(length));
    *messageLength = length;
    return kDone;
}

int CTCPInteractiveHelper::OnInvitation(const uint8_t* message, int length) {
    // The count takes bytes 40 and 41, so 42 bytes are the least that hold it.
    if (length < 42) {
        m_pIO->WriteAppLog("Invitation without its count ignored");
        return 1;
    }
    // The count replaces what was left of the old allowance and is not added to it.
    m_SendAllowance = static_cast<int16_t>(host::GetBe16(message + 40));
    m_pIO->SetMarketAllowance(m_SendAllowance);
    if (m_FirstInvitation) {
        // Cleared before the parked requests go, because sending them can open the waiting dialog,
        // whose message loop may bring in the next invitation.
        m_FirstInvitation = 0;
        m_pIO->SendParked();
    }
    // The oldest pending frame goes at once, whatever the count; the rest
    // while the allowance lasts.
    if (!m_Pending.empty() && SendOrQueue(2, nullptr) == kFailed) return 0;
    // With a count of 3 and four frames waiting, the call above sends one, this one sends two, and
    // the last waits for another invitation.
    if (DrainPending() == kFailed) return 0;
    m_pIO->AnnounceInvitation(m_SendAllowance);
    return 1;
}

// ---- writing -----------------------------------------------------------------

int CTCPInteractiveHelper::FrameAndSend(const uint8_t* message, int length, const uint8_t* digest) {
    // Only the frame's first `total` bytes are ever read: the header (its
    // sequence number still 0) is cleared, the message copied behind it.
    uint8_t frame[kFrameArea];
    std::memset(frame, 0, kFrameHeaderLength);
    // MakeLength has to accept the length before the copy below, as nothing else here holds the
    // message to the size of the frame area.
    if (!message || !m_Validator.MakeLength(frame, length)) {
        AfxMessageBox(host_text::kLengthFailed, MB_OK);
        return kFailed;
    }
    std::memcpy(frame + kFrameHeaderLength, message, static_cast<size_t>(length));
    if (digest != nullptr) {
        std::memcpy(frame + kFrameDigestOffset, digest, 16);
    } else if (!m_Validator.MakeChecksum(frame)) {
        AfxMessageBox(host_text::kChecksumFailed, MB_OK);
        return kFailed;
    }
    // The sequence number is written when the frame leaves (WriteFrame), so
    // frames that waited keep the order of the wire. The frame is this call's
    // own: one that may go at once gets its number in place, without a copy.
    const int total = length + kFrameHeaderLength;
    // Allowance alone is not enough: a new frame sent while others wait would overtake them.
    int r = m_SendAllowance > 0 && m_Pending.empty() ? WriteFrame(frame, total) : SendOrQueue(1, frame);
    if (r == kFailed) AfxMessageBox(host_text::kSendingFailed, MB_OK);
    return r;
}

// Numbers and writes one frame, however many sends it takes. An abandoned helper returns before a
// number is used, and the allowance drops only after the last byte has gone.
int CTCPInteractiveHelper::WriteFrame(uint8_t* frame, int total) {
    if (m_Abandoned) return kDropped;
    m_Validator.MakeSequence(frame);
    int written = 0;
    int waited = 0;
    while (written < total) {
        int r = m_pIO->SendBytes(frame + written, total - written);
        if (r > 0) {
            written += r;
            continue;
        }
        const int error = m_pIO->LastError();
        // The count of waits covers the whole frame and does not start again when some bytes get
        // through.
        if (r < 0 && error == WSAEWOULDBLOCK && waited < kReceiveBudgetMs) {
            waited += 1;
            m_pIO->WaitWritable(1);
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof(text), "%d", error);
        AfxMessageBox(text, MB_OK);
        return kFailed;
    }
    --m_SendAllowance;
    return kDone;
}

int CTCPInteractiveHelper::DrainPending() {
    while (m_SendAllowance > 0 && !m_Pending.empty()) {
        std::vector<uint8_t> frame = std::move(m_Pending.front());
        // The frame leaves the list before it is written, so a failed one is not tried again, and
        // the loop also ends when an abandoned helper drops each frame without lowering the
        // allowance.
        m_Pending.pop_front();
        if (WriteFrame(frame.data(), static_cast<int>(frame.size())) == kFailed) return kFailed;
    }
    if (m_Pending.empty() && m_DialogOpen && m_pErrorDlg) m_pErrorDlg->SendMessage(WM_COMMAND, IDOK, 0);
    return kDone;
}

// Mode 2 ignores `frame` and writes the oldest pending one without looking at the allowance; an
// empty list counts as done. Other modes send `frame` or queue it, and may stay in the dialog
// until it has left or is given up.
int CTCPInteractiveHelper::SendOrQueue(int mode, const uint8_t* frame) {
    if (mode == 2) {
        std::vector<uint8_t> oldest;
        if (GetMessageFromList(oldest) < 0) return kDone;
        int r = WriteFrame(oldest.data(), static_cast<int>(oldest.size()));
        if (r != kDone) return r;
        if (m_Pending.empty() && m_DialogOpen && m_pErrorDlg) m_pErrorDlg->SendMessage(WM_COMMAND, IDOK, 0);
        return kDone;
    }
    const int total = frame ? host::GetBe16(frame) : 0;
    if (total == 0) {
        m_pIO->WriteAppLog(host_text::kNoCurrentMessage);
        return kDropped;
    }
    if (m_SendAllowance > 0 && m_Pending.empty()) {
        // The sequence number goes into a copy, not the caller's frame; one
        // that fits the frame area is copied on the stack.
        if (total <= kFrameArea) {
            uint8_t copy[kFrameArea];
            std::memcpy(copy, frame, static_cast<size_t>(total));
            return WriteFrame(copy, total);
        }
        std::vector<uint8_t> copy(frame, frame + total);
        return WriteFrame(copy.data(), total);
    }
    // Frames wait in order; those already waiting leave first.
    AddMessageToPendingList(frame);
    if (DrainPending() == kFailed) return kFailed;
    if (m_Pending.empty() || m_DialogOpen) return kDone;  // one dialog at a time
    if (!m_pErrorDlg) m_pErrorDlg = std::make_unique<CGPXErrorDlg>();
    // Set before DoModal, because invitations handled in the dialog's message loop use it to find
    // the dialog and close it, and further requests use it to queue without opening a second one.
    m_DialogOpen = true;
    ++m_DialogsShown;
    const INT_PTR result = m_pErrorDlg->DoModal();
    m_DialogOpen = false;
    // Tested before m_pIO is used again: the link behind it may have been closed or destroyed
    // while the dialog was open.
    if (m_Abandoned) return kDropped;
    if (result == IDCANCEL && !m_Pending.empty()) {
        // Cancelling gives up only the oldest waiting frame; those queued behind it stay for the
        // next invitation.
        m_Pending.pop_front();
        m_pIO->WriteAppLog("Request cancelled while waiting for the host: frame dropped");
        return kDropped;
    }
    return kDone;
}

void CTCPInteractiveHelper::AddMessageToPendingList(const uint8_t* frame) {
    // The size comes from the frame's own first two bytes, so the length must already be written.
    // The bytes are copied because the caller's frame lives on its stack.
    const int total = host::GetBe16(frame);
    try {
        m_Pending.emplace_back(frame, frame + total);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(host_text::kPendingAllocFailed, MB_OK);
    }
}

// Returns how many frames are left, so 0 means that the last one was taken; only -1 says there was
// none.
int CTCPInteractiveHelper::GetMessageFromList(std::vector<uint8_t>& frame) {
    if (m_Pending.empty()) return -1;
    frame = std::move(m_Pending.front());
    m_Pending.pop_front();
    return static_cast<int>(m_Pending.size());
}

void CTCPInteractiveHelper::DeleteList() { m_Pending.clear(); }
