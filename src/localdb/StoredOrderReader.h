// Gives the runtime's host order conversions their read of an order's stored
// current version from this database, so that the runtime needs no header of
// the database to do it.
#pragma once

class CKorvexDB;
class CUtility;

namespace localdb {

// Points both of the utility's stored-version reads at db (market 1).
void InstallStoredOrderReader(CUtility& utility, CKorvexDB& db);

}  // namespace localdb
