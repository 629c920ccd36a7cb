/*
 * Answers the operating-system queries the engine makes on a headless run from one process-wide
 * SystemScript. These cover library loading, system and version info, memory status, code page,
 * debugger output, process exit and CPUID. Tests set values through the headless functions and the
 * port functions read them back, so a test configures first and then lets the engine call. Library
 * loads and frees are counted per case-folded name and appended to a call log, and handles are
 * handed out from a fixed base. ResetSystem rebuilds the script from its defaults, dropping every
 * library, log entry, debugger output and exit handler.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "engine/platform/headless/HeadlessClock.h"
#include "engine/platform/headless/HeadlessSystem.h"

namespace {

// Set or cleared in the fourth register of CPUID leaf 1 by SetTimeStampCounterPresent.
constexpr uint32_t TSC_BIT = 1u << 4;
constexpr uint32_t MMX_SSE_SSE2_BITS = (1u << 23) | (1u << 25) | (1u << 26);
// Library handles start here and step by LIBRARY_HANDLE_STRIDE, so the first library loaded gets
// 0x7E000000 and the second 0x7E010000; they are never zero, which FindByHandle relies on to skip
// libraries not yet loaded.
constexpr uintptr_t FIRST_LIBRARY_HANDLE = 0x7E000000;
constexpr uintptr_t LIBRARY_HANDLE_STRIDE = 0x10000;
// The program's own module, as GetModuleHandleA(null) reports it.
char programModule;

// Library names are keyed without regard to case, and a null name folds to the empty string so it
// still has a key. Each byte goes through unsigned char because tolower on a negative char is
// undefined.
std::string Folded(const char* name) {
  std::string folded = name != nullptr ? name : "";
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

// Packs four bytes into one register value in host byte order; the caller must supply at least
// four readable bytes.
uint32_t Word(const char* four) {
  uint32_t value = 0;
  std::memcpy(&value, four, 4);
  return value;
}

// handle stays zero until the first successful load and is then kept, so a library that is loaded,
// freed and loaded again gets the same handle back. references counts loads minus frees;
// GetModuleHandleA and GetProcAddress treat a library with zero references as not loaded.
struct Library {
  bool available = true;
  int references = 0;
  uintptr_t handle = 0;
  std::map<std::string, port::ProcAddress> procedures;
};

// Defaults describe four processors, 8 GiB of physical memory with 4 GiB free, code page 932 and
// version 6.1 build 7601.
struct SystemScript {
  bool librariesAvailable = true;
  std::map<std::string, Library> libraries;  // by folded name
  std::vector<headless::LibraryCall> libraryCalls;
  uintptr_t nextHandle = FIRST_LIBRARY_HANDLE;

  uint32_t processorCount = 4;
  port::OsVersionInfoA version{};
  int versionResult = 1;
  uint64_t totalPhysical = 8ull << 30;
  uint64_t availablePhysical = 4ull << 30;
  // When zero, GlobalMemoryStatusEx returns 0 and leaves its argument untouched.
  int memoryExSucceeds = 1;
  uint32_t oemCodePage = 932;

  bool cpuidAvailable = true;
  std::map<uint32_t, std::vector<uint32_t>> cpuidLeaves;
  uint64_t xcr0 = 0;

  std::string debuggerOutput;
  headless::ExitHandler exitHandler = nullptr;

  SystemScript() {
    version = port::OsVersionInfoA{port::OSVERSIONINFOA_SIZE, 6, 1, 7601, port::VER_PLATFORM_WIN32_NT, {}};
    std::strcpy(version.szCSDVersion, "Service Pack 1");
    SetDefaultProcessor();
  }

  // Leaf 0 reports 1 as the highest basic leaf and 0x80000000 reports 0x80000004 as the highest
  // extended leaf, so callers that check those limits find leaf 1 and the three name leaves. The
  // 48-byte name buffer is zero past its text and is split into three 16-byte leaves, four bytes
  // per register.
  void SetDefaultProcessor() {
    cpuidLeaves.clear();
    cpuidLeaves[0] = {1, Word("Vexl"), Word("tual"), Word("oVir")};
    cpuidLeaves[1] = {0, 0, 0, MMX_SSE_SSE2_BITS};
    cpuidLeaves[0x80000000u] = {0x80000004u, 0, 0, 0};
    char name[48] = "Vexlo Virtual Processor";
    for (uint32_t leaf = 0; leaf < 3; ++leaf) {
      const char* piece = name + 16 * leaf;
      cpuidLeaves[0x80000002u + leaf] = {Word(piece), Word(piece + 4), Word(piece + 8), Word(piece + 12)};
    }
  }

  // Inserts a default Library when the name is new, so code that only looks up must use
  // libraries.find instead.
  Library& Find(const char* name) { return libraries[Folded(name)]; }

  // Linear search; libraries never loaded have handle zero and are skipped, so a null module never
  // matches.
  Library* FindByHandle(port::ModuleHandle module) {
    for (auto& entry : libraries)
      if (entry.second.handle != 0 && reinterpret_cast<port::ModuleHandle>(entry.second.handle) == module)
        return &entry.second;
    return nullptr;
  }
  const std::string* NameOf(const Library* library) {
    for (auto& entry : libraries)
      if (&entry.second == library) return &entry.first;
    return nullptr;
  }
};

std::mutex scriptLock;

SystemScript& Script() {
  static SystemScript script;
  return script;
}

}  // namespace

namespace headless {

// Applies to every library already known and, through librariesAvailable, to each name
// LoadLibraryA sees for the first time.
void SetLibrariesAvailable(bool available) {
  std::lock_guard<std::mutex> hold(scriptLock);
  Script().librariesAvailable = available;
  for (auto& entry : Script().libraries) entry.second.available = available;
}

// Creates the entry if needed, so a later LoadLibraryA treats the name as known and keeps this
// setting whatever SetLibrariesAvailable said.
void SetLibraryAvailable(const char* name, bool available) {
  std::lock_guard<std::mutex> hold(scriptLock);
  Script().Find(name).available = available;
}

// Also creates the library entry, available by default, so a library first named here after
// SetLibrariesAvailable(false) still loads. Procedure names are matched case-sensitively.
void ProvideProcedure(const char* library, const char* procedure, port::ProcAddress address) {
  std::lock_guard<std::mutex> hold(scriptLock);
  Script().Find(library).procedures[procedure] = address;
}

const std::vector<LibraryCall>& LibraryCalls() { return Script().libraryCalls; }

int LibraryReferences(const char* name) {
  std::lock_guard<std::mutex> hold(scriptLock);
  auto found = Script().libraries.find(Folded(name));
  return found == Script().libraries.end() ? 0 : found->second.references;
}

void SetProcessorCount(uint32_t count) { Script().processorCount = count; }
void SetVersionInfo(const port::OsVersionInfoA& info, int result) {
  Script().version = info;
  Script().versionResult = result;
}
void SetMemoryStatus(uint64_t totalPhysical, uint64_t availablePhysical, int exSucceeds) {
  Script().totalPhysical = totalPhysical;
  Script().availablePhysical = availablePhysical;
  Script().memoryExSucceeds = exSucceeds;
}
void SetOemCodePage(uint32_t codePage) { Script().oemCodePage = codePage; }

void SetCpuidAvailable(bool available) { Script().cpuidAvailable = available; }
void SetCpuidLeaf(uint32_t leaf, uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
  Script().cpuidLeaves[leaf] = {eax, ebx, ecx, edx};
}
void ClearCpuidLeaves() { Script().cpuidLeaves.clear(); }
void SetXcr0(uint64_t value) { Script().xcr0 = value; }
// Creates leaf 1 if absent and pads it to four registers, so only the counter bit of the fourth
// register changes and all other bits are kept.
void SetTimeStampCounterPresent(bool present) {
  std::vector<uint32_t>& leaf1 = Script().cpuidLeaves[1];
  leaf1.resize(4, 0);
  leaf1[3] = present ? (leaf1[3] | TSC_BIT) : (leaf1[3] & ~TSC_BIT);
}

std::string DebuggerOutput() {
  std::lock_guard<std::mutex> hold(scriptLock);
  return Script().debuggerOutput;
}
void ClearDebuggerOutput() {
  std::lock_guard<std::mutex> hold(scriptLock);
  Script().debuggerOutput.clear();
}

void SetExitHandler(ExitHandler handler) { Script().exitHandler = handler; }

// Assigning a freshly constructed script brings back the constructor's defaults, including the
// default processor leaves and a null exit handler.
void ResetSystem() {
  std::lock_guard<std::mutex> hold(scriptLock);
  Script() = SystemScript{};
}

}  // namespace headless

namespace port {

// known must be read before Find, which inserts the name: a new name takes the global
// availability, while a known one keeps its own. Every call is logged, failures too, with a null
// name logged as empty and never loading. A success assigns the handle on first load and adds one
// reference, so two loads need two frees before GetModuleHandleA returns null.
ModuleHandle LoadLibraryA(const char* name) {
  std::lock_guard<std::mutex> hold(scriptLock);
  SystemScript& script = Script();
  const bool known = script.libraries.count(Folded(name)) != 0;
  Library& library = script.Find(name);
  if (!known) library.available = script.librariesAvailable;
  const bool loads = name != nullptr && library.available;
  script.libraryCalls.push_back({headless::LibraryCall::LOAD, name != nullptr ? name : "", loads});
  if (!loads) return nullptr;
  if (library.handle == 0) {
    library.handle = script.nextHandle;
    script.nextHandle += LIBRARY_HANDLE_STRIDE;
  }
  library.references += 1;
  return reinterpret_cast<ModuleHandle>(library.handle);
}

// A null name always yields the program module without touching the script; a named library must
// currently hold a reference.
ModuleHandle GetModuleHandleA(const char* name) {
  if (name == nullptr) return &programModule;
  std::lock_guard<std::mutex> hold(scriptLock);
  auto found = Script().libraries.find(Folded(name));
  if (found == Script().libraries.end() || found->second.references == 0) return nullptr;
  return reinterpret_cast<ModuleHandle>(found->second.handle);
}

// Fails for an unknown or fully freed module even if procedures were provided; a procedure never
// provided yields null.
ProcAddress GetProcAddress(ModuleHandle module, const char* name) {
  std::lock_guard<std::mutex> hold(scriptLock);
  Library* library = Script().FindByHandle(module);
  if (library == nullptr || library->references == 0 || name == nullptr) return nullptr;
  auto found = library->procedures.find(name);
  return found == library->procedures.end() ? nullptr : found->second;
}

// A free of an unknown handle is still logged, with an empty name, and fails, as does a free of a
// library whose references are already zero.
int FreeLibrary(ModuleHandle module) {
  std::lock_guard<std::mutex> hold(scriptLock);
  SystemScript& script = Script();
  Library* library = script.FindByHandle(module);
  const bool frees = library != nullptr && library->references > 0;
  const std::string* name = library != nullptr ? script.NameOf(library) : nullptr;
  script.libraryCalls.push_back({headless::LibraryCall::FREE, name != nullptr ? *name : "", frees});
  if (!frees) return 0;
  library->references -= 1;
  return 1;
}

// The mask has one bit per processor, so a count of 4 gives 0xF. A count at or above the pointer
// width in bits sets every bit, because shifting by the full width is undefined.
void GetSystemInfo(SystemInfo* info) {
  if (info == nullptr) return;
  *info = SystemInfo{};
  info->wProcessorArchitecture = 9;  // AMD64
  info->dwPageSize = 4096;
  info->dwNumberOfProcessors = Script().processorCount;
  info->dwActiveProcessorMask =
      Script().processorCount >= 8 * sizeof(uintptr_t) ? ~uintptr_t{0} : (uintptr_t{1} << Script().processorCount) - 1;
  info->dwProcessorType = 8664;
  info->dwAllocationGranularity = 65536;
}

// The caller's size field must match exactly. The scripted record is copied whole and the size
// then restored, since SetVersionInfo may store any size. The result is versionResult, so a test
// can report failure while still filling the record.
int GetVersionExA(OsVersionInfoA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != OSVERSIONINFOA_SIZE) return 0;
  *info = Script().version;
  info->dwOSVersionInfoSize = OSVERSIONINFOA_SIZE;
  return Script().versionResult;
}

// Page file totals are twice the physical figures, the virtual space is 128 TiB with 127 TiB free,
// and the memory load is fixed at 50.
int GlobalMemoryStatusEx(MemoryStatusEx* status) {
  if (status == nullptr || status->dwLength != MEMORYSTATUSEX_SIZE || !Script().memoryExSucceeds) return 0;
  *status = MemoryStatusEx{MEMORYSTATUSEX_SIZE, 50, Script().totalPhysical, Script().availablePhysical,
                           Script().totalPhysical * 2, Script().availablePhysical * 2,
                           128ull << 40, 127ull << 40, 0};
  return 1;
}

// The sizes are size_t: one that does not fit (a 32-bit program on a
// machine of more than 4 GiB) is reported as the largest, as Windows
// reports -1 for an overflow.
void GlobalMemoryStatus(MemoryStatus* status) {
  if (status == nullptr) return;
  const auto fit = [](uint64_t bytes) {
    return static_cast<size_t>(std::min<uint64_t>(bytes, std::numeric_limits<size_t>::max()));
  };
  *status = MemoryStatus{sizeof(MemoryStatus), 50, fit(Script().totalPhysical), fit(Script().availablePhysical),
                         fit(Script().totalPhysical * 2), fit(Script().availablePhysical * 2), 0, 0};
}

uint32_t GetOEMCP() { return Script().oemCodePage; }

// Appends without a separator; DebuggerOutput returns everything since the last clear or reset.
void OutputDebugStringA(const char* text) {
  if (text == nullptr) return;
  std::lock_guard<std::mutex> hold(scriptLock);
  Script().debuggerOutput += text;
}

// The handler runs first so a test can observe the code. If it returns, _Exit ends the process
// without atexit handlers or static destructors.
void ExitProcess(uint32_t exitCode) {
  if (Script().exitHandler != nullptr) Script().exitHandler(exitCode);
  std::_Exit(static_cast<int>(exitCode));
}

int CpuidAvailable() { return Script().cpuidAvailable ? 1 : 0; }

// An unknown leaf, or a leaf vector shorter than four, reads as zero for each missing register.
void Cpuid(uint32_t leaf, uint32_t registers[4]) {
  auto found = Script().cpuidLeaves.find(leaf);
  for (int i = 0; i < 4; ++i) {
    registers[i] = found != Script().cpuidLeaves.end() && found->second.size() > size_t(i) ? found->second[i] : 0;
  }
}

uint64_t ReadTimeStampCounter() { return headless::TimeStampCounterNow(); }

// Only XCR0 is scripted; any other index reads zero.
uint64_t Xgetbv(uint32_t index) { return index == 0 ? Script().xcr0 : 0; }

}  // namespace port
