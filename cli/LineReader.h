// The lines of --jsonl's input, each at most maxBytes long without its
// newline. Of a longer line only its first maxBytes bytes are kept, and a
// line that does not fit in memory is dropped; the rest is skipped as it is
// read. Each read takes what one read of the source brings, so that no
// record waits for the next.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace abrivo::cli {

class LineReader {
 public:
  enum class Status { Line, TooLong, OutOfMemory, End, Error };

  LineReader(std::istream& in, std::size_t maxBytes)
      : m_source(in.rdbuf()), m_maxBytes(maxBytes), m_buffer(1 << 16) {}

  // The next line into line: Line, or TooLong with its first maxBytes bytes,
  // or OutOfMemory; End after the last line, Error when reading failed.
  Status next(std::string& line);

  // Why reading failed, after Error.
  const std::string& error() const { return m_error; }

  // Ends a wait for input in another thread, where the source allows it
  // (FdInput): next() then gives End.
  void stop();

  // The number of the line that next() gave last, counted from 1.
  std::size_t lineNumber() const { return m_lineNumber; }

 private:
  bool fill();

  std::streambuf* m_source;
  std::size_t m_maxBytes;
  std::vector<char> m_buffer;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  std::size_t m_lineNumber = 0;
  std::string m_error;
};

}  // namespace abrivo::cli
