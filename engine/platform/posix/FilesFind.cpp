// Directory listing for the Linux files port: FindFirstFileA and friends
// over readdir, with Windows' wildcard rules (* and ?, case-insensitive) and
// names converted to code page 932. Entries come sorted by name, "." and
// ".." first (the root has neither), so listings are the same on every run.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/FilesPort.h"
#include "engine/platform/posix/FilesPathView.h"

namespace port {
namespace {

// FindFirstFileA reads, filters and sorts the whole listing up front. The handle is this object,
// next indexes the entry FindNextFileA returns, and FindClose deletes it.
struct PosixFind {
  std::vector<FindData> entries;
  size_t next;
};

// Lead bytes of a double-byte character in code page 932; the byte after one belongs to the same
// character.
bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Folds to upper case, ASCII letters only.
unsigned char FoldCase(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Length in bytes of the character at text (1 or 2).
size_t CharLength(const char* text) {
  // A lead byte followed by the terminator counts as one byte, so the scan never reads past the
  // end.
  return IsCp932Lead(static_cast<unsigned char>(text[0])) && text[1] ? 2 : 1;
}

bool SameChar(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Windows wildcard matching: '*' any run of characters, '?' one character,
// double-byte characters as units, ASCII letters without regard to case.
bool WildcardMatches(const char* name, const char* pattern) {
  // Backtracks to the last star only: starPattern is the pattern just after it and starName the
  // name position it has absorbed up to. On a mismatch the star swallows one more character and
  // matching restarts. For a*c against abc, the star first takes nothing, b fails against c, the
  // star takes b, then c matches.
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      starPattern = pattern;
      starName = name;
      continue;
    }
    size_t nameChar = CharLength(name);
    if (*pattern == '?') {
      name += nameChar;
      ++pattern;
      continue;
    }
    // A finished pattern has length 0, never equal to a name character's length, so extra name
    // text falls back to the star or fails.
    size_t patternChar = *pattern ? CharLength(pattern) : 0;
    if (patternChar == nameChar && SameChar(name, pattern, nameChar)) {
      name += nameChar;
      pattern += patternChar;
      continue;
    }
    if (!starPattern) return false;
    starName += CharLength(starName);
    name = starName;
    pattern = starPattern;
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// Splits a pattern after its last separator or drive colon.
void SplitPattern(const std::string& pattern, std::string* directory, std::string* name) {
  // Stepping by whole characters keeps a trail byte equal to a backslash from counting as a
  // separator; the directory part keeps its trailing separator.
  size_t cut = 0;
  for (size_t i = 0; i < pattern.size(); i += CharLength(pattern.c_str() + i)) {
    char c = pattern[i];
    if (c == '\\' || c == '/' || c == ':') cut = i + 1;
  }
  *directory = pattern.substr(0, cut);
  *name = pattern.substr(cut);
}

// Ticks are hundreds of nanoseconds since 1601; earlier times clamp to 0, and the 64-bit value
// splits into low and high halves.
FileTime FileTimeOf(int64_t seconds, int64_t nanoseconds) {
  // 11644473600 seconds from 1601-01-01 to 1970-01-01.
  int64_t ticks = (seconds + 11644473600LL) * 10000000LL + nanoseconds / 100;
  if (ticks < 0) ticks = 0;
  return FileTime{static_cast<uint32_t>(ticks), static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32)};
}

// What the listing shows of an entry: its kind, mode, size and times, the
// creation time being the last write where the system keeps no birth time.
struct EntryStatus {
  uint32_t mode = 0;
  uint64_t size = 0;
  FileTime written{}, accessed{}, created{};
};

#if defined(STATX_BASIC_STATS)
bool StatusOf(const std::string& hostPath, EntryStatus* status) {
  struct statx info;
  if (statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  status->mode = info.stx_mode;
  status->size = info.stx_size;
  status->written = FileTimeOf(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  status->accessed = FileTimeOf(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
  status->created = (info.stx_mask & STATX_BTIME) ? FileTimeOf(info.stx_btime.tv_sec, info.stx_btime.tv_nsec)
                                                  : status->written;
  return true;
}
#else
// Without statx (emscripten's libc): stat, which has no birth time.
bool StatusOf(const std::string& hostPath, EntryStatus* status) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) return false;
  status->mode = info.st_mode;
  status->size = static_cast<uint64_t>(info.st_size);
  status->written = FileTimeOf(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  status->accessed = FileTimeOf(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  status->created = status->written;
  return true;
}
#endif

// Directories report zero size, an entry with no write bit for anyone is read-only, and one with
// no attribute at all reports FILE_ATTRIBUTE_NORMAL. Fails when the entry cannot be stat'ed, and
// the caller then skips it.
bool DescribeEntry(const std::string& hostPath, const std::string& cp932Name, FindData* data) {
  EntryStatus info;
  if (!StatusOf(hostPath, &info)) return false;
  std::memset(data, 0, sizeof *data);
  bool directory = S_ISDIR(info.mode);
  bool writable = (info.mode & 0222) != 0;
  data->dwFileAttributes = directory ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!writable) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  if (data->dwFileAttributes == 0) data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  data->ftLastWriteTime = info.written;
  data->ftLastAccessTime = info.accessed;
  data->ftCreationTime = info.created;
  if (!directory) {
    data->nFileSizeLow = static_cast<uint32_t>(info.size);
    data->nFileSizeHigh = static_cast<uint32_t>(info.size >> 32);
  }
  std::memcpy(data->cFileName, cp932Name.c_str(), cp932Name.size() + 1);
  return true;
}

std::string FoldedName(const char* name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  return folded;
}

// . sorts first, .. second, then every other name by its case-folded form.
bool ListingOrder(const FindData& a, const FindData& b) {
  auto rank = [](const FindData& d) {
    return std::strcmp(d.cFileName, ".") == 0 ? 0 : std::strcmp(d.cFileName, "..") == 0 ? 1 : 2;
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return FoldedName(a.cFileName) < FoldedName(b.cFileName);
}

}  // namespace

// Resolves the directory, the current one when none is given, and reads it whole. It keeps entries
// whose name converts to code page 932, fits under MAX_PATH and matches; entries that fail to
// convert or stat are skipped. No match gives INVALID_HANDLE_VALUE; otherwise the first sorted
// entry is returned now and next points past it.
HostHandle FindFirstFileA(const char* pattern, FindData* data) {
  if (!pattern) return INVALID_HANDLE_VALUE;
  std::string directory, namePattern;
  SplitPattern(pattern, &directory, &namePattern);
  if (namePattern.empty()) return INVALID_HANDLE_VALUE;
  if (namePattern == "*.*") namePattern = "*";  // Windows lists every name for *.*
  std::string hostDirectory;
  if (!filesview::HostPathOf(directory.empty() ? "." : directory.c_str(), false, &hostDirectory))
    return INVALID_HANDLE_VALUE;
  std::vector<std::string> hostNames;
  if (!filesview::ListDirectory(hostDirectory, &hostNames)) return INVALID_HANDLE_VALUE;

  auto* find = new PosixFind{{}, 0};
  // At the root, . and .. are dropped even if listed, and child paths are built without a doubled
  // slash.
  bool atRoot = hostDirectory == "/";
  for (const std::string& hostName : hostNames) {
    if (atRoot && (hostName == "." || hostName == "..")) continue;
    std::string name;
    if (!filesview::Utf8ToCp932(hostName, &name) || name.size() >= MAX_PATH) continue;
    if (!WildcardMatches(name.c_str(), namePattern.c_str())) continue;
    FindData found;
    std::string hostPath = (atRoot ? "/" : hostDirectory + "/") + hostName;
    if (DescribeEntry(hostPath, name, &found)) find->entries.push_back(found);
  }
  if (find->entries.empty()) {
    delete find;
    return INVALID_HANDLE_VALUE;
  }
  std::sort(find->entries.begin(), find->entries.end(), ListingOrder);
  if (data) *data = find->entries[0];
  find->next = 1;
  return find;
}

// Returns 0 once every entry has been handed out; the listing stays allocated until FindClose.
int FindNextFileA(HostHandle find, FindData* data) {
  if (!find || find == INVALID_HANDLE_VALUE) return 0;
  auto* listing = static_cast<PosixFind*>(find);
  if (listing->next >= listing->entries.size()) return 0;
  if (data) *data = listing->entries[listing->next];
  ++listing->next;
  return 1;
}

int FindClose(HostHandle find) {
  if (!find || find == INVALID_HANDLE_VALUE) return 0;
  delete static_cast<PosixFind*>(find);
  return 1;
}

}  // namespace port
