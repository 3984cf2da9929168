// The client pick list as order entry opens it: a modal list of one market's
// clients that answers the first window of a given kind with WM_CLIENT_PICKED.
// The dialog itself belongs to limits and user administration, which installs
// its maker; until then Down on the account opens nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/WinTypes.h"

class CClientDetails {
public:
    virtual ~CClientDetails() = default;
    // The market whose clients are listed (0 CM, 1 CD).
    virtual void SetFilter(int market) = 0;
    // The kind of the window that receives the answer.
    virtual void SetAnswerKind(int kind) = 0;
    virtual INT_PTR DoModal() = 0;
};

// Makes the dialog; unset (or answering null) while none is built.
std::function<std::unique_ptr<CClientDetails>()>& ClientDetailsMaker();

// WM_CLIENT_PICKED's pooled data.
struct CLIENT_PICKED {
    char account[37];
    char participant[23];  // the market's member id when the client has none
    char pan[16];
};
static_assert(sizeof(CLIENT_PICKED) == 76);
