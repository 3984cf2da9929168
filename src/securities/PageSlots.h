// The object-table entries by which the security list sheet's pages stand as
// the open page of their kind while their windows exist.
#pragma once

class CWnd;

namespace securities {

// Sets the slot's object and/or window field to the page (main thread's id).
void SetPageSlot(int slot, CWnd* page, bool objectField, bool windowField);
// Empties the slot when it still names the page in either field.
void ClearPageSlot(int slot, const CWnd* page);

}  // namespace securities
