// The client master dialog as order entry opens it: an account that the
// client master does not know is added there, then searched for again. The
// dialog belongs to limits and user administration, which installs its
// maker; until then a Yes to adding the account only focuses the account.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

class CClientMasterUpdt {
public:
    virtual ~CClientMasterUpdt() = default;
    // Mode 1: add the account given.
    virtual void SetClientInfo(int mode, const std::string& account) = 0;
    virtual INT_PTR DoModal() = 0;
};

// Makes the dialog; unset (or answering null) while none is built.
std::function<std::unique_ptr<CClientMasterUpdt>()>& ClientMasterMaker();
