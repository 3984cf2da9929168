// The local-database update messages of the logon (each delivered inside a
// 7304 after request 7300): contracts, spread contracts, participants,
// instruments, security statuses, assets with their volatility and rate
// records, and the index map, written into the common database. The header
// is in machine order; the handlers convert the body fields they use in
// place. A message shorter than its layout, or whose count runs past its
// end, writes nothing (-1).
#pragma once

#include <cstdint>

class CKorvexDB;
class CAppSession;

// Minimum lengths of the fixed layouts.
constexpr int kContractUpdateLength = 298;
constexpr int kSpdContractUpdateLength = 131;
constexpr int kParticipantUpdateLength = 83;
constexpr int kInstrumentUpdateLength = 79;

// 7305, 7340.
int StoreContractUpdate(uint8_t* message, int length, CKorvexDB& db);
// 7309, 7341.
int StoreSpreadContractUpdate(uint8_t* message, int length, CKorvexDB& db);
// 7306.
int StoreParticipantUpdate(uint8_t* message, int length, CKorvexDB& db);
// 7324; instrument ids 101 to 200 are left alone.
int StoreInstrumentUpdate(uint8_t* message, int length, CKorvexDB& db);
// 7320.
int StoreSecurityStatusUpdate(uint8_t* message, int length, CKorvexDB& db);
// 7325: reads the CD market session's system value 102, and afterwards asks
// the first kind-24 window to reload its rates.
int StoreAssetUpdate(uint8_t* message, int length, CKorvexDB& db, CAppSession& session);
// 7326.
int StoreIndexMapUpdate(uint8_t* message, int length, CKorvexDB& db);
