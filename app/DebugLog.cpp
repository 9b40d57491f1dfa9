#include "DebugLog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

std::string logFileName;
int logFile = -1;

// A file mapped whole for reading, for as long as the object lives.
class MappedFile {
 public:
  explicit MappedFile(const char* path) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    struct stat status {};
    if (fstat(file, &status) == 0 && status.st_size > 0) {
      void* const data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(data);
        size_ = static_cast<std::size_t>(status.st_size);
      }
    }
    close(file);
  }
  ~MappedFile() {
    if (data_) munmap(const_cast<unsigned char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The object of type T at offset, or nullptr where the file is too short for it.
  template <class T>
  const T* At(std::uint64_t offset, std::uint64_t count = 1) const {
    if (!data_ || offset > size_ || count > (size_ - offset) / sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(data_ + offset);
  }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

struct FoundSymbol {
  std::string name;
  std::uintptr_t start = 0;
};

// The function of the file's full symbol table (.symtab) that holds the address, as the object
// is loaded at base. The program exports none of its own functions (an export table is read at
// every start), so their names come from there, as long as the file is not stripped.
FoundSymbol SymbolTableFunction(const char* path, std::uintptr_t base, std::uintptr_t address) {
  const MappedFile file(path);
  const auto* header = file.At<ElfW(Ehdr)>(0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_shentsize != sizeof(ElfW(Shdr)))
    return {};
  const auto* sections = file.At<ElfW(Shdr)>(header->e_shoff, header->e_shnum);
  if (!sections) return {};
  for (int i = 0; i < header->e_shnum; ++i) {
    const ElfW(Shdr)& table = sections[i];
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
    const ElfW(Shdr)& names = sections[table.sh_link];
    const std::uint64_t count = table.sh_size / sizeof(ElfW(Sym));
    const auto* symbols = file.At<ElfW(Sym)>(table.sh_offset, count);
    const char* strings = file.At<char>(names.sh_offset, names.sh_size);
    if (!symbols || !strings || names.sh_size == 0 || strings[names.sh_size - 1] != '\0') return {};
    // A function can have a local alias beside its global name ("Recurse(int) [clone
    // .localalias]"): the global name wins.
    const ElfW(Sym)* found = nullptr;
    for (std::uint64_t k = 0; k < count; ++k) {
      const ElfW(Sym)& symbol = symbols[k];
      const std::uintptr_t start = base + symbol.st_value;
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_shndx != SHN_UNDEF && symbol.st_name < names.sh_size &&
          address >= start && address - start < symbol.st_size &&
          (!found || ELF64_ST_BIND(found->st_info) == STB_LOCAL))
        found = &symbol;
    }
    return found ? FoundSymbol{strings + found->st_name, base + found->st_value} : FoundSymbol{};
  }
  return {};
}

// The function that holds the address: from the dynamic symbols, else from the full symbol table.
FoundSymbol FunctionAt(void* frame, const Dl_info& info, const link_map* object) {
  if (info.dli_sname) return {info.dli_sname, reinterpret_cast<std::uintptr_t>(info.dli_saddr)};
  if (!object) return {};
  // The program itself has no name in its link map; the link opens its file even after an upgrade
  // removed or renamed it.
  const char* path = *object->l_name ? object->l_name : "/proc/self/exe";
  return SymbolTableFunction(path, object->l_addr, reinterpret_cast<std::uintptr_t>(frame));
}

std::string FrameLine(void* frame) {
  char address[32];
  std::snprintf(address, sizeof address, "  $%016" PRIxPTR, reinterpret_cast<std::uintptr_t>(frame));
  std::string line = address;
  Dl_info info{};
  link_map* object = nullptr;
  if (!dladdr1(frame, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP)) return line;
  if (const FoundSymbol function = FunctionAt(frame, info, object); !function.name.empty()) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(function.name.c_str(), nullptr, nullptr, &status), &std::free);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "+0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(frame) - function.start);
    return line + "  " + (status == 0 ? demangled.get() : function.name) + suffix;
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
