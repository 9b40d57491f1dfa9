#pragma once
// The diagnostic log: lines about failures, dropped unless a file is named for them. The file is
// named by the last "--debug-log=FILE" argument, or else by the environment variable named after
// the program ("vartypes_debuglog"); a relative name is taken from the current folder. Lines are
// appended; a missing file is created.
//   DebugLogFileName({"vartypes", "--debug-log=a.log", "--debug-log=b.log"}, nullptr) -> "$PWD/b.log"
//   DebugLogFileName({"vartypes"}, "/tmp/v.log")                                    -> "/tmp/v.log"
//   DebugLogFileName({"vartypes"}, nullptr)                                         -> "" (dropped)

#include <span>
#include <string>
#include <string_view>
#include <vector>

std::string DebugLogFileName(std::span<const std::string> arguments, const char* environmentValue);

// Directs the lines to fileName ("" drops them); the file is opened at the first line.
void OpenDebugLog(std::string fileName);
void CloseDebugLog();

// Writes one line, straight to the file (nothing is buffered, so a line survives a sudden end).
void DebugLn(std::string_view line);

// "  Stack trace:", then one line for address and one for each frame:
//   "  $00005581f2a4c1d7  TForm1::Button1Click(TObject*)+0x27"
void DumpStackTrace(void* address, std::span<void* const> frames);
