// Installs the trade log (kind 64) and the trade window (kind 22) as the view
// classes the window factory makes at logon.
#pragma once

void InstallTradeLog();
