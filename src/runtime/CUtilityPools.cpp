#include <atomic>
#include <cstdlib>
#include <cstring>

#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"
#include "platform/window/PostWithRelease.h"
#include "platform/window/Window.h"
#include "runtime/CKXMemoryMgr.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

// Pooled posting: data travels in a pooled buffer posted as the LPARAM; the
// receiver frees it.

namespace {
bool ValidMarket(int market) { return market == 0 || market == 1; }
}  // namespace

int16_t CUtility::GetSendAllowance(int market) const {
    if (!ValidMarket(market)) return 0;
    return std::atomic_ref<int16_t>(const_cast<int16_t&>(SendAllowance[market])).load();
}

void CUtility::SetSendAllowance(int market, int16_t value) {
    if (ValidMarket(market)) std::atomic_ref<int16_t>(SendAllowance[market]).store(value);
}

int16_t CUtility::AddSendAllowance(int market, int16_t delta) {
    if (!ValidMarket(market)) return 0;
    return static_cast<int16_t>(std::atomic_ref<int16_t>(SendAllowance[market]).fetch_add(delta) + delta);
}

int32_t CUtility::GetOrderEntryWaiting() const {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(OrderEntryWaiting)).load();
}

void CUtility::SetOrderEntryWaiting(int32_t value) { std::atomic_ref<int32_t>(OrderEntryWaiting).store(value); }

MSG_POOL_NODE* CUtility::CopyToPooledBuffer(const void* data, size_t length) {
    const bool filled = data && length > 0;
    MSG_POOL_NODE* node = GetMemoryManager()->GetBlock(length, filled);
    if (!node) return nullptr;
    if (filled) std::memcpy(node->buffer, data, length);
    // Every block has a spare byte, so even a full block's data is terminated.
    node->buffer[length] = 0;
    return node;
}

int CUtility::PostPooledMessage(HWND window, UINT message, WORD argument, const void* data, size_t length) {
    if (!IsWindow(window)) return 0;
    MSG_POOL_NODE* node = CopyToPooledBuffer(data, length);
    if (!node) return 0;

    int lowered = -1;
    if (message == WM_SEND_TO_HOST) {
        CSessionLink* link = GetSessionLink();
        CInteractiveLinkInfo* info = link ? link->GetInteractiveLinkInfo(window) : nullptr;
        if (info && info->IsTcpLink()) {
            int market = info->GetMarketIndex();
            if (ValidMarket(market)) {
                AddSendAllowance(market, -1);
                lowered = market;
            }
        }
    }

    WPARAM wParam = MAKEWPARAM(argument, static_cast<WORD>(length));
    if (platform::PostMessageWithRelease(window, message, wParam, reinterpret_cast<LPARAM>(node), FreeDroppedMessage))
        return 1;

    // Nothing was sent, so neither the buffer nor the allowance is used up.
    FreeMessage(reinterpret_cast<LPARAM>(node), 1);
    if (lowered >= 0) AddSendAllowance(lowered, 1);
    return 0;
}

void CUtility::FreeDroppedMessage(const MSG& message) { FreeMessage(message.lParam, 1); }

int CUtility::PostPooledMessage(CWnd* window, UINT message, WORD argument, const void* data, size_t length) {
    return window ? PostPooledMessage(window->GetSafeHwnd(), message, argument, data, length) : 0;
}

int CUtility::LockMessage(LPARAM handle, void** pointer, int kind) {
    if (!pointer) return 0;
    if (kind == 1) {
        auto* node = reinterpret_cast<MSG_POOL_NODE*>(handle);
        *pointer = node ? node->buffer : nullptr;
    } else {
        *pointer = reinterpret_cast<void*>(handle);
    }
    return *pointer != nullptr;
}

void CUtility::FreeMessage(LPARAM handle, int kind) {
    if (kind != 1) {
        std::free(reinterpret_cast<void*>(handle));
        return;
    }
    auto* node = reinterpret_cast<MSG_POOL_NODE*>(handle);
    if (!node) return;
    if (node->pool_id == kOrphanPoolId) {
        CMsgPoolMgr::FreeOrphan(node);  // its pool was deleted while it was held
        return;
    }
    if (CKXMemoryMgr* mgr = PeekMemoryManager()) mgr->ReleaseBlock(node);
}
