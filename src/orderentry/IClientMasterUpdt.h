// The client master dialog as the order and trade windows open it: an
// account that the client master does not know is added there, then searched
// for again. Limits and user administration builds the dialog and installs
// its maker; until then a Yes to adding the account only focuses the account.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

class IClientMasterUpdt {
public:
    enum : int { kMarketCm = 0, kMarketCd = 1 };
    virtual ~IClientMasterUpdt() = default;
    // Opens on this market (0 CM, 1 CD) with the account in its account field.
    virtual void SetClientInfo(int market, const std::string& account) = 0;
    virtual INT_PTR DoModal() = 0;
};

// Makes the dialog; unset (or answering null) while none is built.
std::function<std::unique_ptr<IClientMasterUpdt>()>& ClientMasterMaker();
