/*
 * Splits the source's bytes into lines. next() copies buffered bytes up to each newline, capped at
 * the limit, and calls fill() for more; fill() asks the source only for what it reports ready.
 */
#include "cli/LineReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "cli/Input.h"

namespace abrivo::cli {

LineReader::Status LineReader::next(std::string& line) {
  line.clear();
  Status status = Status::Line;
  bool any = false;
  for (;;) {
    if (m_begin == m_end && !fill()) {
      if (!m_error.empty()) return Status::Error;
      // Bytes read before the end with no final newline still form a last line.
      return any ? status : Status::End;
    }
    if (!any) ++m_lineNumber;
    any = true;
    const char* begin = m_buffer.data() + m_begin;
    const std::size_t size = m_end - m_begin;
    const void* newline = std::memchr(begin, '\n', size);
    const std::size_t take =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : size;
    // Once TooLong or OutOfMemory is set, later chunks of the same line are only skipped. With
    // maxBytes 4, "abcdef\n" keeps "abcd".
    if (status == Status::Line) {
      const std::size_t room = m_maxBytes - line.size();
      if (take > room) status = Status::TooLong;
      try {
        line.append(begin, std::min(take, room));
      } catch (const std::bad_alloc&) {
        status = Status::OutOfMemory;
        std::string().swap(line);
      }
    }
    m_begin += newline ? take + 1 : take;
    if (newline) return status;
  }
}

void LineReader::stop() {
  if (auto* input = dynamic_cast<FdInput*>(m_source)) input->stop();
}

bool LineReader::fill() {
  try {
    if (m_source->sgetc() == std::streambuf::traits_type::eof()) return false;
    // Takes at least one byte, since sgetc just showed one is there, and no more than in_avail
    // reports ready.
    const std::streamsize available = std::max<std::streamsize>(m_source->in_avail(), 1);
    const std::streamsize n = m_source->sgetn(
        m_buffer.data(), std::min(available, static_cast<std::streamsize>(m_buffer.size())));
    m_begin = 0;
    m_end = static_cast<std::size_t>(std::max<std::streamsize>(n, 0));
    return m_end > 0;
  } catch (const std::system_error& e) {  // std::ios_base::failure among them
    m_error = e.code().message();
    return false;
  }
}

}  // namespace abrivo::cli
