/*
 * Keeps one process-wide page pointer without owning it; installing null clears it.
 */
#include "orderentry/CSecurityListSelection.h"

namespace {
CSecurityListSelection* g_Page = nullptr;
}

void CSecurityListSelection::Install(CSecurityListSelection* page) { g_Page = page; }

CSecurityListSelection* CSecurityListSelection::Installed() { return g_Page; }
