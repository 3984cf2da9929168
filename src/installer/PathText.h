#pragma once
// Small text helpers for the installer's drive-letter paths.

#include <string>

namespace installer {

std::string Upper(std::string text);
// Folder and file names compare without regard to case.
bool SameName(const std::string& a, const std::string& b);
// A name listed in a folder that may be put after a '\' without leaving it:
// not empty, no "." or "..", no separator or drive colon (a Linux name may
// hold a '\', which the drive paths would take as a folder).
bool SafeEntryName(const std::string& name);

}  // namespace installer
