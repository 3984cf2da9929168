// The client pick list as the order and trade windows open it: a modal list
// of one market's clients that answers the first window of a given kind with
// WM_CLIENT_PICKED, its data an ldb_client_info block (account, participant
// and PAN filled, the rest zero). Limits and user administration builds the
// dialog and installs its maker; until then Down on the account opens nothing.
#pragma once

#include <functional>
#include <memory>

#include "localdb/records/CommonRecords.h"
#include "platform/base/WinTypes.h"

class IClientDetails {
public:
    virtual ~IClientDetails() = default;
    // The market whose member's clients are listed (0 CM, 1 CD); -1 lists
    // the records without a member id.
    virtual void SetFilter(int market) = 0;
    // The kind of the window that receives the answer; set before DoModal.
    virtual void SetNotifyKind(int kind) = 0;
    virtual INT_PTR DoModal() = 0;
};

// Makes the dialog; unset (or answering null) while none is built.
std::function<std::unique_ptr<IClientDetails>()>& ClientDetailsMaker();
