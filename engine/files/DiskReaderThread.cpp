// The reader thread of a threaded DiskFile: serves one command at a time and,
// with a cache, reads ahead after DISK_CACHE_IDLE_MS without a request. On a
// platform without threads the caller serves each command itself.
#include <algorithm>
#include <cstring>

#include "engine/files/DiskFile.h"

namespace {

// Places the thread's own handle at an absolute offset; false when the platform refuses the
// position.
bool SeekThreadFile(DiskFile* file, int32_t offset) {
  return port::SetFilePointer(file->threadFile, offset, nullptr, port::FILE_BEGIN) !=
         port::INVALID_SET_FILE_POINTER;
}

uint32_t ReadThreadFile(DiskFile* file, void* destination, int32_t count) {
  uint32_t got = 0;
  // A count of zero or less, or a failed platform read, gives 0, so callers can add the result
  // unchecked.
  if (count <= 0) return 0;
  if (!port::ReadFile(file->threadFile, destination, static_cast<uint32_t>(count), &got, nullptr))
    return 0;
  return got;
}

// Appends to the cache from the file byte just after its last valid one. For example, with
// cacheOffset 4096 and cacheFill 1000, it reads up to 130072 bytes from offset 5096 into cache +
// 1000. It does nothing without a handle or with a full cache.
void ReadAhead(DiskFile* file) {
  if (!file->threadFile || file->cacheFill >= DISK_CACHE_SIZE) return;
  if (!SeekThreadFile(file, file->cacheOffset + file->cacheFill)) return;
  uint32_t got = ReadThreadFile(file, file->cache + file->cacheFill, DISK_CACHE_SIZE - file->cacheFill);
  file->cacheFill += static_cast<int32_t>(got);
}

void ServeRead(DiskFile* file) {
  auto* destination = static_cast<uint8_t*>(file->readDestination);
  int32_t offset = file->readOffset;
  int32_t remaining = file->readCount;
  int32_t delivered = 0;
  // The cache serves a read only when its first byte is exactly where the read starts; otherwise
  // it is left as it is and the disk serves the whole read.
  if (file->cache && file->cacheOffset == offset && file->cacheFill > 0) {
    int32_t n = std::min(remaining, file->cacheFill);
    std::memcpy(destination, file->cache, static_cast<size_t>(n));
    destination += n;
    offset += n;
    remaining -= n;
    delivered += n;
    // Consumed bytes leave the cache, so its front stays at cacheOffset. For example, a fill of
    // 5000 and a read of 3000 leave 2000 bytes, moved to the front.
    file->cacheOffset += n;
    file->cacheFill -= n;
    std::memmove(file->cache, file->cache + n, static_cast<size_t>(file->cacheFill));
  }
  if (remaining > 0) {
    uint32_t got = SeekThreadFile(file, offset) ? ReadThreadFile(file, destination, remaining) : 0;
    delivered += static_cast<int32_t>(got);
    // After a disk read the cache starts empty at the next byte, so read-ahead continues where the
    // caller is reading.
    if (file->cache) {
      file->cacheOffset = offset + static_cast<int32_t>(got);
      file->cacheFill = 0;
    }
  }
  // The caller's DiskFileRead divides this count by the element size.
  file->readCount = delivered;
}

}  // namespace

bool ServeDiskCommand(DiskFile* file) {
  file->requestEvent.Reset();
  file->doneEvent.Reset();
  switch (file->command) {
    case DISK_COMMAND_OPEN:
      // Shared for reading, so that the same file can be open twice (an
      // image loaded twice, a member and its archive probed together).
      file->threadFile = port::CreateFileA(file->path, port::GENERIC_READ, port::FILE_SHARE_READ, nullptr,
                                           port::OPEN_EXISTING, port::FILE_ATTRIBUTE_NORMAL, nullptr);
      // Setting doneEvent lets OpenThreaded's wait return and see openFailed; false ends the
      // thread's loop.
      if (file->threadFile == port::INVALID_HANDLE_VALUE) {
        file->threadFile = nullptr;
        file->openFailed = 1;
        file->threadEnded = 1;
        file->doneEvent.Set();
        return false;
      }
      break;
    case DISK_COMMAND_READ:
      ServeRead(file);
      break;
    case DISK_COMMAND_SEEK:
      SeekThreadFile(file, file->seekOffset);
      // Cached bytes from the old place would be served at the wrong offset, so the cache restarts
      // empty here.
      if (file->cache) {
        file->cacheOffset = file->seekOffset;
        file->cacheFill = 0;
      }
      break;
    case DISK_COMMAND_QUIT:
      port::CloseHandle(file->threadFile);
      file->threadFile = nullptr;
      file->threadEnded = 1;
      file->doneEvent.Set();
      return false;
    default:
      break;
  }
  file->doneEvent.Set();
  return true;
}

void RunDiskReaderThread(DiskFile* file) {
  for (;;) {
    if (file->cache) {
      // When no command arrives within DISK_CACHE_IDLE_MS, the thread reads ahead, then waits
      // again.
      if (!file->requestEvent.WaitFor(DISK_CACHE_IDLE_MS)) {
        ReadAhead(file);
        continue;
      }
    } else {
      file->requestEvent.Wait();
    }
    if (!ServeDiskCommand(file)) return;
  }
}
