// The built abrivo-cli as a process: each result line reaches its output in
// one write; SIGINT or SIGTERM while it writes leave whole lines, or end a
// write that stays blocked; a failed output ends the program however idle
// its input, and leaves a regular file with whole lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts the program with args, standard input from inFd and standard output
// into outFd; inChild runs in the child before the program starts.
pid_t spawn(
    std::vector<std::string> args, int inFd, int outFd,
    const std::function<void()>& inChild = [] {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(inFd, 0);
    dup2(outFd, 1);
    inChild();
    args.insert(args.begin(), ABRIVO_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(ABRIVO_CLI, argv.data());
    _exit(127);
  }
  return pid;
}

// A file descriptor reading input from its start.
int inputFile(const std::string& input) {
  char path[] = "/tmp/abrivo-process-XXXXXX";
  const int inFd = mkstemp(path);
  EXPECT_GE(inFd, 0);
  EXPECT_EQ(write(inFd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  lseek(inFd, 0, SEEK_SET);
  unlink(path);
  return inFd;
}

// Starts the program with --jsonl and extra arguments, standard input from
// a file holding input, and standard output into outFd.
pid_t start(const std::string& input, int outFd, const char* extra = nullptr) {
  const int inFd = inputFile(input);
  const pid_t pid = spawn(
      extra ? std::vector<std::string>{"--jsonl", extra, "2"} : std::vector<std::string>{"--jsonl"},
      inFd, outFd);
  close(inFd);
  return pid;
}

// The exit status of pid, or -1 when it runs on for longer than a generous
// limit (then it is killed): the process hangs.
int exitStatus(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Everything left to read from fd, which is then closed.
std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return out;
}

// Records whose results are each longer than a few pages.
std::string records(int count) {
  std::string article;
  for (int i = 0; i < 150; ++i)
    article += "The ferry number " + std::to_string(i) + " left the harbour at dawn. ";
  std::string input;
  for (int i = 0; i < count; ++i)
    input += "{\"id\":" + std::to_string(i) + ",\"content\":\"" + article + "\"}\n";
  return input;
}

// A packet socket keeps the bounds of every write: each message read is one
// write of the program.
TEST(CliProcess, EachResultLineIsOneWrite) {
  for (const char* jobs : {"-j", static_cast<const char*>(nullptr)}) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    const int size = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    const pid_t pid = start(records(20) + "\nnot json\n", fds[1], jobs);
    close(fds[1]);
    std::string message(1 << 20, '\0');
    int count = 0;
    for (ssize_t n; (n = read(fds[0], message.data(), message.size())) > 0; ++count) {
      const std::string_view line(message.data(), static_cast<std::size_t>(n));
      ASSERT_EQ(line.find('\n'), line.size() - 1) << "message " << count;
      EXPECT_TRUE(nlohmann::json::accept(line)) << "message " << count;
    }
    close(fds[0]);
    EXPECT_EQ(count, 21);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST(CliProcess, InterruptLeavesWholeLines) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t pid = start(records(50), fds[1]);
    close(fds[1]);
    // Wait until the pipe is full: the program is then inside a result line,
    // each being longer than the pipe holds.
    const int capacity = fcntl(fds[0], F_GETPIPE_SZ);
    for (int queued = 0; queued < capacity;) {
      std::this_thread::yield();
      ioctl(fds[0], FIONREAD, &queued);
    }
    kill(pid, c.signal);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n') << "a partial line at the end";
    EXPECT_LT(out.size(), records(50).size()) << "stopped early";
  }
}

// SIGINT or SIGTERM while a write stays blocked (a pipe that nobody reads)
// end the program anyway, with the status that tells of the cut line.
TEST(CliProcess, InterruptEndsABlockedWrite) {
  std::string article;
  while (article.size() < (1 << 20))
    article += "The ferry left the harbour at dawn number " + std::to_string(article.size()) + ". ";
  const struct {
    std::vector<std::string> args;
    std::string input;
    int signal;
  } cases[] = {
      {{"-f", "json"}, article, SIGTERM},
      {{"-f", "json"}, article, SIGINT},
      {{"--jsonl", "-j", "2"}, records(4), SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + std::to_string(c.signal));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const int inFd = inputFile(c.input);
    const pid_t pid = spawn(c.args, inFd, fds[1]);
    close(inFd);
    close(fds[1]);
    const int capacity = fcntl(fds[0], F_GETPIPE_SZ);
    for (int queued = 0; queued < capacity;) {
      std::this_thread::yield();
      ioctl(fds[0], FIONREAD, &queued);
    }
    kill(pid, c.signal);
    EXPECT_EQ(exitStatus(pid), 4);
    const std::string out = readAll(fds[0]);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.back(), '\n') << "the line was cut";
  }
}

// A failed output ends a batch of several jobs at once, even while standard
// input stays open and idle.
TEST(CliProcess, WriteErrorEndsABatchWhoseInputIsIdle) {
  const struct {
    const char* name;
    bool closedPipe;  // else /dev/full
  } cases[] = {{"/dev/full", false}, {"closed pipe, SIGPIPE ignored", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    int outFd = -1;
    if (c.closedPipe) {
      int out[2];
      ASSERT_EQ(pipe(out), 0);
      close(out[0]);
      outFd = out[1];
    } else {
      outFd = open("/dev/full", O_WRONLY);
      ASSERT_GE(outFd, 0);
    }
    const pid_t pid =
        spawn({"--jsonl", "-j", "2"}, input[0], outFd, [] { signal(SIGPIPE, SIG_IGN); });
    close(input[0]);
    close(outFd);
    const std::string record = R"({"id":1,"content":"The tree is green."})"
                               "\n";
    ASSERT_EQ(write(input[1], record.data(), record.size()), static_cast<ssize_t>(record.size()));
    EXPECT_EQ(exitStatus(pid), 1) << "the input is still open";
    close(input[1]);
  }
}

// A write error in a regular file (here its size limit) leaves the file
// ending with the last whole line.
TEST(CliProcess, WriteErrorLeavesWholeLinesInAFile) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    char path[] = "/tmp/abrivo-process-out-XXXXXX";
    const int outFd = mkstemp(path);
    ASSERT_GE(outFd, 0);
    const int inFd = inputFile(records(20));
    const pid_t pid = spawn({"--jsonl", "-j", jobs}, inFd, outFd, [] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {100000, 100000};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    close(inFd);
    close(outFd);
    EXPECT_EQ(exitStatus(pid), 1);
    const int readFd = open(path, O_RDONLY);
    unlink(path);
    const std::string out = readAll(readFd);
    ASSERT_FALSE(out.empty());
    EXPECT_LT(out.size(), 100000u);
    EXPECT_EQ(out.back(), '\n');
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(nlohmann::json::accept(line));
  }
}

}  // namespace
