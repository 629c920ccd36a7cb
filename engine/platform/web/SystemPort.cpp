// The system port in the page. There are no Windows libraries to bind, so
// LoadLibraryA reports every library as not available and the engine's
// features that need one stay off. The processor is WebAssembly's: no
// CPUID and no time-stamp counter.
//
// Debugger output goes to the browser's console, converted from code page
// 932, one console line per line of text.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/SystemPort.h"
#include "engine/platform/posix/FilesPathView.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebWindows.h"

namespace {

char programModule;
constexpr uint32_t SHIFT_JIS_CODE_PAGE = 932;
constexpr uint64_t MEMORY_LIMIT = 2ull << 30;  // what the heap may grow to

// The text of the debugger output not yet ended by a new line.
std::string pendingLine;

std::string Utf8(const std::string& cp932) {
  std::string utf8;
  if (!filesview::Cp932ToUtf8(cp932.c_str(), &utf8)) utf8 = cp932;
  return utf8;
}

}  // namespace

namespace webwindows {

void TellInConsole(const char* caption, const char* text) {
  webpage::WriteToConsole(Utf8(std::string(caption ? caption : "") + ": " + (text ? text : "")).c_str());
}

}  // namespace webwindows

namespace port {

ModuleHandle LoadLibraryA(const char*) { return nullptr; }
ModuleHandle GetModuleHandleA(const char* name) { return name == nullptr ? &programModule : nullptr; }
ProcAddress GetProcAddress(ModuleHandle, const char*) { return nullptr; }
int FreeLibrary(ModuleHandle) { return 0; }

void GetSystemInfo(SystemInfo* info) {
  if (info == nullptr) return;
  *info = SystemInfo{};
  info->wProcessorArchitecture = 0xFFFF;  // PROCESSOR_ARCHITECTURE_UNKNOWN
  info->dwPageSize = 65536;               // WebAssembly's page
  info->dwNumberOfProcessors = 1;         // no threads in a plain page
  info->dwAllocationGranularity = info->dwPageSize;
}

int GetVersionExA(OsVersionInfoA* info) {
  if (info == nullptr) return 0;
  const uint32_t size = info->dwOSVersionInfoSize;
  *info = OsVersionInfoA{};
  info->dwOSVersionInfoSize = size;
  std::snprintf(info->szCSDVersion, sizeof(info->szCSDVersion), "WebAssembly");
  return 0;
}

int GlobalMemoryStatusEx(MemoryStatusEx* status) {
  if (status == nullptr || status->dwLength != MEMORYSTATUSEX_SIZE) return 0;
  *status = MemoryStatusEx{MEMORYSTATUSEX_SIZE, 0, MEMORY_LIMIT, MEMORY_LIMIT, MEMORY_LIMIT, MEMORY_LIMIT, 0, 0, 0};
  return 1;
}

void GlobalMemoryStatus(MemoryStatus* status) {
  if (status == nullptr) return;
  // The 32-bit form: the limit is 2 GiB, which it holds.
  const auto limit = static_cast<size_t>(MEMORY_LIMIT - 1);
  *status = MemoryStatus{sizeof(MemoryStatus), 0, limit, limit, limit, limit, 0, 0};
}

uint32_t GetOEMCP() { return SHIFT_JIS_CODE_PAGE; }

void OutputDebugStringA(const char* text) {
  if (text == nullptr) return;
  pendingLine += text;
  size_t end;
  while ((end = pendingLine.find('\n')) != std::string::npos) {
    std::string line = pendingLine.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    webpage::WriteToConsole(Utf8(line).c_str());
    pendingLine.erase(0, end + 1);
  }
}

// The program ends at once, as on the desktop; the page hears of it
// (Module.onExit) and says so in place of the canvas.
void ExitProcess(uint32_t exitCode) {
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}

int CpuidAvailable() { return 0; }
void Cpuid(uint32_t, uint32_t registers[4]) { registers[0] = registers[1] = registers[2] = registers[3] = 0; }
uint64_t ReadTimeStampCounter() { return 0; }
uint64_t Xgetbv(uint32_t) { return 0; }

}  // namespace port
