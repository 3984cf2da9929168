/*
 * Owns the session link and lends the shared host helper a raw pointer to it, which is cleared
 * before the link is replaced or reset, so neither step leaves it dangling.
 */
#include "ordertrade/OTWiring.h"

#include <memory>

#include "ordertrade/COTHostHelperFOImpl.h"

namespace {
std::unique_ptr<CAppOTHostLink> g_Link;
}

void InstallOTHostHelper(CAppSession& session, CKorvexDB* db) {
    COTHostHelperFOImpl* helper = GetOTHostHelperFO();
    helper->SetLink(nullptr);
    g_Link = std::make_unique<CAppOTHostLink>(session, db);
    helper->SetLink(g_Link.get());
    SetOTHostHelper(helper);
}

void OTHostHelperEndOfLogon() { GetOTHostHelperFO()->LoadSequenceNumber(); }

void UninstallOTHostHelper() {
    SetOTHostHelper(nullptr);
    GetOTHostHelperFO()->SetLink(nullptr);
    g_Link.reset();
}
