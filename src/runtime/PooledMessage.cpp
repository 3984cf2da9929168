#include "runtime/PooledMessage.h"

#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

CPooledMessage::CPooledMessage(WPARAM wParam, LPARAM lParam, int kind) : m_wParam(wParam), m_Handle(lParam), m_Kind(kind) {
    if (m_Handle != 0 && !CUtility::LockMessage(m_Handle, &m_Data, m_Kind)) m_Data = nullptr;
}

CPooledMessage::~CPooledMessage() {
    if (m_Handle != 0) CUtility::FreeMessage(m_Handle, m_Kind);
}

size_t CPooledMessage::block_size() const {
    if (m_Kind != 1 || !m_Data) return 0;
    return static_cast<size_t>(reinterpret_cast<const MSG_POOL_NODE*>(m_Handle)->block_size);
}
