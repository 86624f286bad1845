// The byte boundary of abrivo-cli: reading files and standard input, turning
// the user's encoding into UTF-8 for the library and UTF-8 results into the
// output encoding.
#pragma once

#include <array>
#include <atomic>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "abrivo/internal/text/Encoding.h"
#include "cli/Options.h"

namespace abrivo::cli {

// "UTF-8", "GBK", "GB18030" or "Big5-HKSCS", for messages.
std::string_view encodingName(Encoding encoding);

// Input bytes in the given encoding as UTF-8, checked strictly, or nullopt
// and why not (a message without the input's name, e.g. "not valid GBK at
// byte 7"). UTF-8 drops a leading byte order mark; Auto reads a byte order
// mark (UTF-8, UTF-16LE, UTF-16BE), else UTF-8, else GB18030. Line breaks
// are left alone.
std::optional<std::string> decodeInput(std::string bytes, Encoding encoding, std::string* whyNot);

// UTF-8 output in the output encoding, or nullopt and why not: the first
// character the encoding lacks, by its code point. Never replaces one. With
// jsonEscapes (utf8 is JSON, whose non-ASCII characters are all inside
// strings) such a character is written as a \u escape instead, which JSON
// reads as the same character.
std::optional<std::string> encodeOutput(std::string_view utf8, Encoding encoding,
                                        std::string* whyNot, bool jsonEscapes = false);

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
