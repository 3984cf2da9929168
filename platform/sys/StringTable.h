// The string table: texts by id. Each folder under src/ and platform/ keeps
// its own texts in a file named "strings.txt"; the build collects every such
// file, refuses duplicate ids, and compiles the texts into this library.
//
// File format (UTF-8, one entry per line, '#' starts a comment line):
//     7026  "&Help"
//     0x1F40 "Tab\there, quote \", backslash \\, byte \x80"
// The id is decimal or 0x-hex (0 .. 65535); the text is in double quotes with
// the escapes \" \\ \n \r \t \xHH. Texts are held as code page 1252 bytes: the
// build converts the file's UTF-8 and refuses characters outside that set.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

// True and the text when id has one (an empty text is a text).
bool LoadString(UINT id, std::string& out);
// The text, or "" when id has none. The pointer stays valid for the process.
const char* StringText(UINT id);

// Tests add or replace texts; ClearTestStrings removes what they added.
void AddTestString(UINT id, const std::string& text);
void ClearTestStrings();

}  // namespace platform
