/*
 * Implements the byte streams. TStream builds all-or-nothing reads and writes, copying and a
 * generic size on the virtual Read, Write and Seek. TMemoryStream keeps its bytes in a vector
 * capped at MaxSize, and TFileStream wraps one file descriptor. SaveToFile goes through
 * CreateReplacement: the bytes go into a new hidden file beside the target, are flushed with
 * fsync, and only then are renamed over the target, so a failed save leaves the old file as it
 * was. Failures become EStreamError subclasses carrying errno where there is one.
 */
#include "platform/core/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace quillet {

namespace {

// CopyFrom moves at most this many bytes per step, so its buffer never exceeds 64 KiB.
constexpr int64_t kCopyChunk = 64 * 1024;
// Largest single read(2)/write(2) request; the kernel caps it near this anyway.
constexpr int64_t kIoChunk = int64_t(1) << 30;

[[noreturn]] void ThrowReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void ThrowWriteError() { throw EWriteError("Stream write error"); }

std::string ErrnoText(int err) { return std::strerror(err); }

std::string OpenErrorText(const char* verb, const std::string& fileName, int err) {
  return std::string("Cannot ") + verb + " file \"" + fileName + "\". " + ErrnoText(err);
}

// Position arithmetic for Seek, refusing results that are negative or overflow.
int64_t SeekTarget(int64_t base, int64_t offset) {
  int64_t target = 0;
  // e.g. base 10 with offset -20 gives -10 and is refused, as is any sum past INT64_MAX.
  if (__builtin_add_overflow(base, offset, &target) || target < 0)
    throw EStreamError("Invalid stream position");
  return target;
}

// Writes the whole buffer, retrying partial writes and interrupted calls.
bool WriteAll(int fd, const uint8_t* p, size_t n, int& err) {
  while (n > 0) {
    size_t chunk = n > static_cast<size_t>(kIoChunk) ? static_cast<size_t>(kIoChunk) : n;
    ssize_t w = ::write(fd, p, chunk);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // A write of zero bytes for a non-empty request would loop forever, so it counts as an I/O
    // error.
    if (w == 0) {
      err = EIO;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "file" gives ".", "/file" gives "/" and "a/b" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link is saved through: the file it names is replaced, the link stays.
std::string ResolveSaveTarget(const std::string& fileName) {
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // realpath resolves the whole chain of links. When it fails, the name itself is used, and the
    // rename then replaces the link.
    if (char* real = ::realpath(fileName.c_str(), nullptr)) {
      std::string resolved(real);
      ::free(real);
      return resolved;
    }
  }
  return fileName;
}

}  // namespace

int CreateReplacement(const std::string& fileName, std::string& target, std::string& temp) {
  target = ResolveSaveTarget(fileName);
  const std::string dir = DirectoryOf(target);
  const std::string base = BaseNameOf(target);
  // The pid together with a counter shared by all threads makes each name distinct; O_EXCL still
  // refuses a name that exists, and only that failure tries the next one, at most 100 times.
  static std::atomic<unsigned> counter{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return -1;
  // Not fatal: the content is what matters, the mode is a courtesy.
  struct stat old {};
  // The target's permission bits, special bits included, are copied to the new file before it
  // replaces the target.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);
  return fd;
}

// ---------------------------------------------------------------- TStream

int64_t TStream::GetSize() {
  // Seeks to the end and back, restoring the position; subclasses that know their size override
  // this.
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0) ThrowReadError();
  if (count == 0) return;
  // A short Read becomes EReadError; a count of zero never calls Read at all.
  if (Read(buffer, count) != count) ThrowReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0) ThrowWriteError();
  if (count == 0) return;
  if (Write(buffer, count) != count) ThrowWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count < 0) ThrowReadError();
  if (count == 0) {
    // A count of 0 rewinds the source and copies all of it; an empty source then copies nothing
    // and answers 0.
    source.SetPosition(0);
    count = source.GetSize();
  }
  // The buffer is the smaller of count and the chunk: 200 KiB moves as 64, 64, 64 and 8 KiB.
  std::vector<uint8_t> buffer(static_cast<size_t>(count < kCopyChunk ? count : kCopyChunk));
  int64_t left = count;
  while (left > 0) {
    int64_t n = left < kCopyChunk ? left : kCopyChunk;
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

// ---------------------------------------------------------------- TMemoryStream

// The memory stream's own operations use the vector's size, never the virtual
// GetSize, so a subclass cannot make them reach outside the buffer.
int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const auto size = static_cast<int64_t>(data_.size());
  // A position past the end, which Seek allows, reads nothing.
  if (count <= 0 || pos_ >= size) return 0;
  int64_t n = size - pos_ < count ? size - pos_ : count;
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = 0;
  // The end is checked before any allocation, so a seek far past the end cannot request a huge
  // buffer.
  if (__builtin_add_overflow(pos_, count, &end) || end > MaxSize) ThrowWriteError();
  const auto size = static_cast<int64_t>(data_.size());
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  try {
    if (pos_ == size) {
      // The usual case, writing at the end: appended without first filling
      // the new room with zeros. Past 64 KiB the room grows fourfold, not
      // twofold: a long save copies a third of what it writes on the way
      // instead of as much again, and the allocator keeps blocks that size
      // for the next save rather than handing them back to the system and
      // faulting them in anew, which costs more than the writing itself.
      const auto room = static_cast<int64_t>(data_.capacity());
      // e.g. capacity 100 KiB and a write ending at 150 KiB reserves min(max(150, 400), MaxSize) =
      // 400 KiB.
      if (end > room && room >= kFourfoldGrowthFrom) {
        try {
          data_.reserve(static_cast<size_t>(std::min(std::max(end, 4 * room), MaxSize)));
        } catch (const std::bad_alloc&) {
          // Less room may still be had: the insertion below asks for it.
        }
      }
      data_.insert(data_.end(), bytes, bytes + count);
    } else {
      // Writing past the end after a seek zero-fills the gap: size 10, position 20, 5 bytes gives
      // size 25 with bytes 10 to 19 zero.
      if (end > size) data_.resize(static_cast<size_t>(end));
      std::memcpy(data_.data() + pos_, bytes, static_cast<size_t>(count));
    }
  } catch (const std::bad_alloc&) {
    ThrowWriteError();
  }
  // Only reached when the write succeeded, so a failed allocation leaves the position where it
  // was.
  pos_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: pos_ = SeekTarget(0, offset); break;
    case TSeekOrigin::soCurrent: pos_ = SeekTarget(pos_, offset); break;
    case TSeekOrigin::soEnd: pos_ = SeekTarget(static_cast<int64_t>(data_.size()), offset); break;
  }
  return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0 || size > MaxSize) ThrowWriteError();
  try {
    data_.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    ThrowWriteError();
  }
  // A shrink pulls the position back to the new end.
  if (pos_ > size) pos_ = size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // Asks the vector to give back its memory as well as its contents.
  data_.shrink_to_fit();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // The whole source is loaded, wherever its position was.
  source.SetPosition(0);
  int64_t size = source.GetSize();
  if (size < 0 || size > MaxSize) ThrowReadError();
  // Read into a scratch buffer so that a failed load leaves the contents as they were.
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    ThrowReadError();
  }
  source.ReadBuffer(bytes.data(), size);
  data_ = std::move(bytes);
  pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream& target) {
  target.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  struct stat old {};
  // A folder is refused up front with EISDIR before any temporary file is made.
  if (::stat(fileName.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
    throw EFOpenError(OpenErrorText("create", fileName, EISDIR), EISDIR);
  std::string target, temp;
  const int fd = CreateReplacement(fileName, target, temp);
  if (fd < 0) {
    // errno is saved at once, before building the message can change it.
    const int err = errno;
    throw EFOpenError(OpenErrorText("create", fileName, err), err);
  }

  int err = 0;
  bool ok = WriteAll(fd, data_.data(), data_.size(), err);
  // The data reaches the disk before the rename makes it the target.
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // close is always called, but its error only counts when nothing failed before, so the first
  // error is the one reported.
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw EWriteError("Cannot write file \"" + fileName + "\". " + ErrnoText(err), err);
  }
}

// ---------------------------------------------------------------- TFileStream

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case fmOpenRead: flags |= O_RDONLY; break;
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    // fmCreate empties an existing file.
    case fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  const char* verb = mode == fmCreate ? "create" : "open";
  // open is retried while a signal interrupts it.
  do {
    fd_ = ::open(fileName.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const int err = errno;
    throw EFOpenError(OpenErrorText(verb, fileName, err), err);
  }
  // A directory opens read-only on Linux but cannot be read; refuse it here.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(OpenErrorText(verb, fileName, EISDIR), EISDIR);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    int64_t chunk = count - done < kIoChunk ? count - done : kIoChunk;
    ssize_t r = ::read(fd_, p + done, static_cast<size_t>(chunk));
    if (r < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      throw EReadError("Stream read error. " + ErrnoText(err), err);
    }
    // End of file ends the loop, so a short count is answered; ReadBuffer turns it into
    // EReadError.
    if (r == 0) break;
    done += r;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int err = 0;
  if (!WriteAll(fd_, static_cast<const uint8_t*>(buffer), static_cast<size_t>(count), err))
    throw EWriteError("Stream write error. " + ErrnoText(err), err);
  return count;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // A target before the start makes lseek fail, and that failure raises.
  if (r < 0) throw EStreamError("Invalid stream position");
  return static_cast<int64_t>(r);
}

int64_t TFileStream::GetSize() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw EStreamError("Stream size error. " + ErrnoText(errno));
  // fstat gives the size without moving the position, unlike the base GetSize.
  return static_cast<int64_t>(st.st_size);
}

void TFileStream::SetSize(int64_t size) {
  if (size < 0) ThrowWriteError();
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EWriteError("Stream write error. " + ErrnoText(errno));
  // Keep the position inside the file, as the memory stream does.
  if (Seek(0, TSeekOrigin::soCurrent) > size) Seek(size, TSeekOrigin::soBeginning);
}

// ---------------------------------------------------------------- little-endian helpers

namespace {

template <typename T>
T ReadLE(TStream& s) {
  uint8_t b[sizeof(T)];
  s.ReadBuffer(b, sizeof(T));
  std::make_unsigned_t<T> v = 0;
  // Bytes are taken from the last one down: 0x34 0x12 gives 0x12, then 0x1234. Shifting in the
  // unsigned type keeps the shifts defined for signed T.
  for (size_t i = sizeof(T); i-- > 0;) v = static_cast<std::make_unsigned_t<T>>((v << 8) | b[i]);
  // The bits are kept as they are, so 0xFFFF read as int16_t is -1.
  return static_cast<T>(v);
}

template <typename T>
void WriteLE(TStream& s, T value) {
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  uint8_t b[sizeof(T)];
  // Byte i holds bits 8i to 8i+7, least significant first, the inverse of ReadLE.
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  s.WriteBuffer(b, sizeof(T));
}

}  // namespace

uint8_t ReadU8(TStream& s) { return ReadLE<uint8_t>(s); }
int16_t ReadI16(TStream& s) { return ReadLE<int16_t>(s); }
uint16_t ReadU16(TStream& s) { return ReadLE<uint16_t>(s); }
int32_t ReadI32(TStream& s) { return ReadLE<int32_t>(s); }
uint32_t ReadU32(TStream& s) { return ReadLE<uint32_t>(s); }
int64_t ReadI64(TStream& s) { return ReadLE<int64_t>(s); }
void WriteU8(TStream& s, uint8_t v) { WriteLE(s, v); }
void WriteI16(TStream& s, int16_t v) { WriteLE(s, v); }
void WriteU16(TStream& s, uint16_t v) { WriteLE(s, v); }
void WriteI32(TStream& s, int32_t v) { WriteLE(s, v); }
void WriteU32(TStream& s, uint32_t v) { WriteLE(s, v); }
void WriteI64(TStream& s, int64_t v) { WriteLE(s, v); }

}  // namespace quillet
