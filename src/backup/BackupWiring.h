// The online backup's place in the running terminal: the main frame's
// command opens its dialog.
#pragma once

namespace backup {

// Takes the online backup command from the shell's tool-window hook and
// hands every other command on.
void Install();

}  // namespace backup
