/*
 * Reads abrivo-cli's input under a byte limit. FdInput is a stream buffer over a descriptor whose
 * blocking wait can be broken. stop sets a flag and writes to a self-pipe, and underflow polls the
 * input and that pipe together, so a waiting read ends as end of input. readFile and readStream
 * return either every byte up to maxBytes or an error message with no bytes. withoutFinalLineBreak
 * trims one trailing line break.
 */
#include "cli/Input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <system_error>

namespace abrivo::cli {
namespace {

// fd moved to a number above 2, so that a closed standard stream never gets
// it; -1 on failure.
int aboveStandardStreams(int fd) {
  // Only descriptors 0 to 2 move; F_DUPFD_CLOEXEC takes the lowest free number from 3, and the
  // original is closed either way.
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

}  // namespace

FdInput::FdInput(int fd) : m_fd(fd) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;  // stop() then cannot wake a read
  m_wake[0] = aboveStandardStreams(wake[0]);
  m_wake[1] = aboveStandardStreams(wake[1]);
}

FdInput::~FdInput() {
  for (const int fd : m_wake)
    if (fd >= 0) close(fd);
}

void FdInput::stop() {
  // The flag is set before the wake byte, so a read woken by the pipe finds it set.
  m_stopped.store(true);
  if (m_wake[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(m_wake[1], &byte, 1);  // a full pipe wakes too
  }
}

FdInput::int_type FdInput::underflow() {
  // Bytes still buffered are returned without touching the descriptor.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    if (m_stopped.load()) return traits_type::eof();
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // poll waits with no timeout, watching only the input when there is no wake pipe; after EINTR
    // the loop checks the flag again.
    if (poll(fds, m_wake[0] >= 0 ? 2 : 1, -1) < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category());
    // Checking again after poll turns a wake from stop into end of input, even when data arrived
    // too.
    if (m_stopped.load()) return traits_type::eof();
    // Nothing readable on the input, as after an interrupted poll, means waiting again.
    if (fds[0].revents == 0) continue;
    const ssize_t n = read(m_fd, m_buffer.data(), m_buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category());
    // A read of 0 bytes is the end of the input.
    if (n == 0) return traits_type::eof();
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
    return traits_type::to_int_type(*gptr());
  }
}

std::string tooLargeMessage(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes (see --max-bytes)";
}

ReadResult readFile(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    result.error = std::strerror(errno);
    return result;
  }
  struct stat info = {};
  // A regular file's size is checked first, so an oversized one is refused unread; pipes and
  // devices are limited by the loop.
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    std::fclose(file);
    result.error = tooLargeMessage(maxBytes);
    return result;
  }
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
    // Comparing with the room left rather than adding to the size cannot overflow, since the size
    // never exceeds maxBytes here.
    if (n > maxBytes - result.bytes.size()) {  // a file that grew, or a pipe
      result.error = tooLargeMessage(maxBytes);
      break;
    }
    result.bytes.append(buf, n);
  }
  if (result.error.empty() && std::ferror(file)) result.error = std::strerror(errno);
  // On any error the partial bytes are dropped, so a caller never gets half an input.
  if (!result.error.empty()) result.bytes.clear();
  std::fclose(file);
  return result;
}

ReadResult readStream(std::istream& in, std::size_t maxBytes) {
  ReadResult result;
  std::streambuf* source = in.rdbuf();
  char buf[65536];
  try {
    // Takes what each read brings, so that nothing waits for more input than
    // is needed.
    while (source->sgetc() != std::streambuf::traits_type::eof()) {
      // in_avail may be 0 or -1 when nothing is buffered; asking for at least 1 byte, and at most
      // what is buffered, lets a short stdin return without waiting for a full 64 KiB.
      const std::streamsize available = std::max<std::streamsize>(source->in_avail(), 1);
      const std::streamsize n =
          source->sgetn(buf, std::min<std::streamsize>(available, sizeof buf));
      if (static_cast<std::size_t>(n) > maxBytes - result.bytes.size()) {
        result.error = tooLargeMessage(maxBytes);
        break;
      }
      result.bytes.append(buf, static_cast<std::size_t>(n));
    }
  } catch (const std::system_error& e) {  // std::ios_base::failure among them
    result.error = e.code().message();
  }
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

std::string_view withoutFinalLineBreak(std::string_view text) {
  // \r\n is tested first so it goes as one break; only one is removed, so "a\n\n" becomes "a\n".
  if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
  if (text.ends_with('\n') || text.ends_with('\r')) return text.substr(0, text.size() - 1);
  return text;
}

}  // namespace abrivo::cli
