// The in-memory records of a connection profile and of a user's four view
// values, as the settings code and the connection windows read them.
#pragma once

#include <cstdint>

struct CONNECTION_SETTINGS {
    char Market[4];
    char KeyBoard[12];
    char LocalAddress[21];
    char LocalIPAddress[21];
    char EiconServerName[21];
    char LogDrive[4];
    char ReportDrive[4];
    char InteractiveAddress[21];
    char InteractiveCallData[21];
    char InteractiveProtocol[21];
    char InteractiveIPAddress[21];  // "Interactive IP Address"
    char InteractiveTCPPort[21];    // "Interactive TCP Port"
    char PrimaryMarketProtocol[21];
    char PrimaryMarketAddressX25[21];
    char PrimaryMarketCallDataX25[21];
    char PrimaryMarketAddressUDP[21];
    char PrimaryMarketCallDataUDP[21];
    char SecondaryMarketProtocol[21];
    char SecondaryMarketAddressX25[21];
    char SecondaryMarketCallDataX25[21];
    char SecondaryMarketAddressUDP[21];
    char SecondaryMarketCallDataUDP[21];
    char DRXPort[6];
    char DRXIPAddress[16];
};
static_assert(sizeof(CONNECTION_SETTINGS) == 4 + 12 + 21 * 3 + 4 + 4 + 21 * 15 + 6 + 16);

struct USER_VIEW_SETTINGS {
    int32_t Menu;
    int32_t Toolbar;
    int32_t IntRptPrint;
    int32_t BstRptPrint;
};
static_assert(sizeof(USER_VIEW_SETTINGS) == 16);
