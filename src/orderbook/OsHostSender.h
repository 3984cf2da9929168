// Posts the outstanding-order inquiry to the derivatives market's
// interactive connection, as every inquiry window posts its requests.
#pragma once

#include "orderbook/COSOrdersFO.h"

class COsHostSender : public IOsHostSender {
public:
    bool Post(const uint8_t* bytes, size_t length) override;
};
