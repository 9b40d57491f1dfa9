#include "DebugLog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::string logFileName;
int logFile = -1;

std::string FrameLine(void* frame) {
  char address[32];
  std::snprintf(address, sizeof address, "  $%016" PRIxPTR, reinterpret_cast<std::uintptr_t>(frame));
  std::string line = address;
  Dl_info info{};
  if (!dladdr(frame, &info)) return line;
  if (info.dli_sname) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    const auto offset = reinterpret_cast<std::uintptr_t>(frame) - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "+0x%" PRIxPTR, offset);
    return line + "  " + (status == 0 ? demangled.get() : info.dli_sname) + suffix;
  }
  return info.dli_fname ? line + "  in " + info.dli_fname : line;
}

}  // namespace

std::string DebugLogFileName(std::span<const std::string> arguments, const char* environmentValue) {
  constexpr std::string_view kOption = "--debug-log=";
  std::string name;
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i].starts_with(kOption)) name = arguments[i].substr(kOption.size());
  if (name.empty() && environmentValue) name = environmentValue;
  if (name.empty()) return {};
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute.string();
}

void OpenDebugLog(std::string fileName) {
  CloseDebugLog();
  logFileName = std::move(fileName);
}

void CloseDebugLog() {
  if (logFile >= 0) close(logFile);
  logFile = -1;
  logFileName.clear();
}

void DebugLn(std::string_view line) {
  if (logFileName.empty()) return;
  if (logFile < 0) logFile = open(logFileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (logFile < 0) return;  // a log that cannot be written is no reason to stop the program
  std::string text(line);
  text += '\n';
  // One write per line, so that lines of a log shared by several runs never interleave.
  [[maybe_unused]] const ssize_t written = write(logFile, text.data(), text.size());
}

void DumpStackTrace(void* address, std::span<void* const> frames) {
  if (logFileName.empty()) return;
  DebugLn("  Stack trace:");
  DebugLn(FrameLine(address));
  for (void* frame : frames) DebugLn(FrameLine(frame));
}
