// Message boxes whose text comes from the string table by id.
#pragma once

#include "platform/window/MessageBox.h"

// Shows the string-table text `idPrompt` (an empty text when the id has none).
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
