// UTF-8 names as Windows's wide ones and back, and the DOS code of a Windows error: what the
// Windows files of the DOS file layer share.
#pragma once

#include <string>

std::wstring WidePath(const std::string& utf8);
std::string Utf8Name(const wchar_t* wide);
// The DOS code for a Windows error, with fallback for anything unexpected.
int DosCodeForWindowsError(unsigned long error, int fallback);
