// The session's local database, where the inquiry windows and the windows
// built on them look their contracts up.
#pragma once

class CKorvexDB;

namespace inquiry {

// Null before logon.
CKorvexDB* Db();

}  // namespace inquiry
