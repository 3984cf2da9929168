#include "runtime/CPendingMsgQ.h"

#include <cstring>
#include <new>

#include "platform/window/MessageBox.h"


CPendingMsgQ::~CPendingMsgQ() {
    if (GetCount() != 0) DeleteList();
}

bool CPendingMsgQ::AddMessageToPendingList(const PENDING_MSG_RECORD& record) {
    if (record.length < 0 || record.length > kMaxRequest) return false;
    try {
        m_Blocks.push_back(record);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("Error in allocating memory in AddMessageToPendingList ");
        return false;
    }
    return true;
}

int CPendingMsgQ::GetMessageFromList(uint8_t* buffer, int32_t& length) {
    if (m_Blocks.empty()) return 0;
    const PENDING_MSG_RECORD& first = m_Blocks.front();
    std::memcpy(buffer, first.request, sizeof(first.request));
    length = first.length;
    m_Blocks.pop_front();
    return GetCount();
}

const PENDING_MSG_RECORD* CPendingMsgQ::PeekFirst() const { return m_Blocks.empty() ? nullptr : &m_Blocks.front(); }

void CPendingMsgQ::DropFirst() {
    if (!m_Blocks.empty()) m_Blocks.pop_front();
}

void CPendingMsgQ::DeleteList() { m_Blocks.clear(); }
