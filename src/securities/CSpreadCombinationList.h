// The spread combination list page of the security list sheet.
#pragma once

#include "platform/framework/PropertySheet.h"

class CSpreadCombinationList : public CPropertyPage {
public:
    static constexpr UINT IDD = 210;
    CSpreadCombinationList();
};
