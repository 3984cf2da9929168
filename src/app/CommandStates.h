// The main frame's command states: which menu items, keys and toolbar
// buttons are enabled (and which are checked) for the logon state, user types
// and member categories, and the open windows. A disabled command does not
// run, from the menu or from a key.
#pragma once

#include "platform/base/WinTypes.h"

class CAppSession;
class CAppCommandEnv;

struct COMMAND_STATE {
    bool handled = false;  // false: the command keeps its default state
    bool enabled = true;
    int checked = -1;      // -1: no check mark
};

COMMAND_STATE GetCommandState(UINT id, const CAppSession& session, CAppCommandEnv& env);
