#include "platform/framework/AfxStringBox.h"

#include "platform/sys/StringTable.h"

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId) {
    // The prompt's id doubles as its help id, unless one is given.
    const UINT help = helpId == static_cast<UINT>(-1) ? idPrompt : helpId;
    return AfxMessageBox(platform::StringText(idPrompt), type, help);
}
