#include "cli/Output.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "cli/Cli.h"

namespace abrivo::cli {
namespace {

// Whether a block is being written, or the program is ending.
enum State : int { kIdle, kWriting, kEnding };
std::atomic<int> gState{kIdle};
std::atomic<int> gPendingSignal{0};
// The bytes of the block being written that have gone out.
std::atomic<std::size_t> gBlockDone{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// How long a write may still take after SIGINT or SIGTERM.
constexpr long kGraceNanoseconds = 500'000'000;
timer_t gGraceTimer;
bool gHaveGraceTimer = false;

void say(const char* text, std::size_t size) {
  [[maybe_unused]] const ssize_t n = ::write(2, text, size);
}

// Runs in whichever thread the signal reaches. The signal is noted first, so
// a writer that finishes its block afterwards sees it and ends the program.
extern "C" void onInterrupt(int signal) {
  int expected = 0;
  if (!gPendingSignal.compare_exchange_strong(expected, signal)) return;  // the first one counts
  int idle = kIdle;
  if (gState.compare_exchange_strong(idle, kEnding)) _exit(128 + signal);
  // A block is being written: it may finish within the grace period.
  if (gHaveGraceTimer) {
    itimerspec grace = {};
    grace.it_value.tv_nsec = kGraceNanoseconds;
    timer_settime(gGraceTimer, 0, &grace, nullptr);
  } else {
    alarm(1);
  }
}

// The grace period is over and the block is still being written: the
// program ends in the middle of it.
extern "C" void onGraceOver(int) {
  int writing = kWriting;
  if (!gState.compare_exchange_strong(writing, kEnding)) return;  // the writer ends it
  const int signal = gPendingSignal.load();
  if (gBlockDone.load() == 0) _exit(128 + signal);  // nothing of the block went out
  static constexpr char kMessage[] =
      "abrivo-cli: interrupted while the output was blocked; "
      "its last line is incomplete\n";
  say(kMessage, sizeof kMessage - 1);
  _exit(kExitInterruptedMidLine);
}

// Takes the part of a block that a write error cut short back out of a
// regular file, when nothing was written after it.
void removePartialBlock(int fd, std::size_t written) {
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end < 0 || end != info.st_size || static_cast<std::size_t>(end) < written) return;
  const off_t start = end - static_cast<off_t>(written);
  if (ftruncate(fd, start) == 0) lseek(fd, start, SEEK_SET);
}

// Writes all of data, or stops at the first error. Returns the bytes written.
std::size_t writeAll(int fd, const char* data, std::size_t size) {
  int idle = kIdle;
  if (!gState.compare_exchange_strong(idle, kWriting)) {
    for (;;) pause();  // a handler is ending the program
  }
  gBlockDone.store(0);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
    gBlockDone.store(done);
  }
  if (done > 0 && done < size) removePartialBlock(fd, done);
  gState.store(kIdle);
  if (const int signal = gPendingSignal.load(); signal != 0) {
    idle = kIdle;
    if (gState.compare_exchange_strong(idle, kEnding)) _exit(128 + signal);
    for (;;) pause();
  }
  return done;
}

}  // namespace

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return writeAll(m_fd, &byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  if (n <= 0) return 0;
  return static_cast<std::streamsize>(writeAll(m_fd, s, static_cast<std::size_t>(n)));
}

void installInterruptHandlers() {
  sigevent event = {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  gHaveGraceTimer = timer_create(CLOCK_MONOTONIC, &event, &gGraceTimer) == 0;

  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  // A blocked write goes on after the signal, so that a line can still be
  // finished in the grace period.
  action.sa_flags = SA_RESTART;
  action.sa_handler = onGraceOver;
  sigaction(SIGALRM, &action, nullptr);
  action.sa_handler = onInterrupt;
  for (const int signal : {SIGINT, SIGTERM}) {
    // A signal ignored when the program started (a background job's SIGINT)
    // stays ignored.
    struct sigaction old = {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace abrivo::cli
