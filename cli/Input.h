// How abrivo-cli reads its input: whole files and standard input up to
// --max-bytes, and standard input as a stream that --jsonl -j can stop.
#pragma once

#include <array>
#include <atomic>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/Options.h"

namespace abrivo::cli {

struct ReadResult {
  std::string bytes;
  std::string error;  // why the input could not be read; empty on success
};

// Reads a whole input of at most maxBytes bytes. A larger one is refused
// before it is held whole: a file from its size, a stream as soon as it
// passes the limit. A read error is reported, never thrown.
ReadResult readFile(const std::string& path, std::size_t maxBytes = kDefaultMaxBytes);
ReadResult readStream(std::istream& in, std::size_t maxBytes = kDefaultMaxBytes);

// A file descriptor (standard input) as a stream buffer whose wait for bytes
// another thread can end: after stop(), a read that waits, and every later
// one, gives the end of the input. A read error throws std::system_error, as
// std::filebuf does. --jsonl -j N stops its reader so when the output fails.
class FdInput : public std::streambuf {
 public:
  explicit FdInput(int fd);
  ~FdInput() override;
  FdInput(const FdInput&) = delete;
  FdInput& operator=(const FdInput&) = delete;

  // Safe to call from any thread, any number of times.
  void stop();

 protected:
  int_type underflow() override;

 private:
  int m_fd;
  int m_wake[2] = {-1, -1};  // stop() writes to [1], which a waiting read polls
  std::atomic<bool> m_stopped{false};
  std::array<char, 1 << 16> m_buffer;
};

// The error of an input longer than maxBytes.
std::string tooLargeMessage(std::size_t maxBytes);

// Drops one final line break, which ends a one-line file but is not part of
// its text.
std::string_view withoutFinalLineBreak(std::string_view text);

}  // namespace abrivo::cli
