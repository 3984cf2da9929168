// The status texts and captions of the security list sheet and its pages.
#pragma once

namespace seclist {

// Inline constexpr pointers can sit in a header that several sources include without clashing
// definitions at link time.
inline constexpr const char* kSheetCaption = "Security List";
inline constexpr const char* kPleaseWait = "   Please Wait  ...";
inline constexpr const char* kNoRecordsFound = "No records found.";
// A printf format that needs a long as its one argument; another integer type has to be cast
// first.
inline constexpr const char* kRecordsFound = "%ld records found.";
inline constexpr const char* kNoSecuritiesSelected = "No Securities Selected";
// Differs from kNoSecuritySelectedRemove just in its capital S, so an exact comparison with one
// does not match the other.
inline constexpr const char* kNoSecuritySelectedMove = "No Security has been selected";
inline constexpr const char* kNoSecuritiesToMove = "No Securities to move";
inline constexpr const char* kNoSecuritySelectedRemove = "No security has been selected";
inline constexpr const char* kNoRecordSelected = "No Record has been selected";
// The wording makes two characters the shortest name, so it has to change together with the check
// it reports.
inline constexpr const char* kInvalidName = "Invalid Portfolio Name. Should be more than One Character";
inline constexpr const char* kAlreadyExists = "Portfolio already exists";
inline constexpr const char* kSaved = "Portfolio has been Saved";
inline constexpr const char* kNotExists = "This Portfolio does not exist";
inline constexpr const char* kCannotDelete = "Cannot delete exchange defined portfolio";
inline constexpr const char* kDeleted = "Portfolio has been deleted";
inline constexpr const char* kDownloading = "Downloading  Exchange defined portfolios";
// Takes a C string first and an int second; a std::string has to go through c_str().
inline constexpr const char* kErrorCode = "%s - Error Code %d";
inline constexpr const char* kCouldNotDownload = "Could Not Download Exchange defined portfolios";
inline constexpr const char* kAreYouSure = "Are You Sure!";
inline constexpr const char* kWarning = "Warning";

// The asset list page.
inline constexpr const char* kAssetRecordsFound = "  records found";
// Differs from kNoRecordsFound in wording, case and full stop, so the two are not interchangeable.
inline constexpr const char* kNoRecordFound = "No record Found";
inline constexpr const char* kZeroRowToSelect = "0 row to select";
inline constexpr const char* kNoRowSelected = "No row selected";
inline constexpr const char* kNoAssetSelected = "No Asset selected";

}  // namespace seclist

namespace seclist {
// The spread combination list.
inline constexpr const char* kSelectMatchType = "Select atleast one Match Type.";
}  // namespace seclist

namespace seclist {
// Printing.
inline constexpr const char* kNoDataToPrint = "No Data avilable for Printing";
}  // namespace seclist
