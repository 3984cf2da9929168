/*
 * Reads the session's database pointer afresh each call; null without a session.
 */
#include "inquiry/InquiryDb.h"

#include "app/CAppSession.h"

namespace inquiry {

CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

}  // namespace inquiry
