#include "cli/Batch.h"

#include <abrivo/abrivo.h>

#include <atomic>
#include <istream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "cli/Input.h"
#include "cli/LineReader.h"
#include "frontend/InOrderRunner.h"
#include "frontend/JsonLine.h"
#include "frontend/SummaryJson.h"

namespace abrivo::cli {
namespace {

using Status = LineReader::Status;

constexpr std::string_view kNullId = "null";

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

frontend::RecordDefaults defaultsOf(const Options& o) {
  return {o.length, o.method};
}

// The result for what the reader gave; line is the start of a line that is
// too long.
std::optional<std::string> resultFor(Status status, std::string_view line, std::size_t lineNumber,
                                     const Options& o) {
  switch (status) {
    case Status::TooLong:
      return frontend::errorLine(frontend::idOfPrefix(line).value_or(std::string(kNullId)),
                                 lineNumber, "the record is " + tooLargeMessage(o.maxBytes));
    case Status::OutOfMemory:
      return frontend::errorLine(kNullId, lineNumber, "out of memory");
    default:
      return processRecordLine(line, lineNumber, defaultsOf(o));
  }
}

// Writes one result line with its newline in one piece.
bool writeLine(std::ostream& out, std::string line) {
  line += '\n';
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  return static_cast<bool>(out);
}

int reportWriteError(std::ostream& err) {
  err << "abrivo-cli: cannot write the results\n";
  return 1;
}

int reportReadError(std::ostream& err, const std::string& error) {
  err << "abrivo-cli: cannot read <stdin>: " << error << '\n';
  return 1;
}

int runSequential(LineReader& reader, std::ostream& out, std::ostream& err, const Options& o) {
  std::string line;
  for (;;) {
    const Status status = reader.next(line);
    if (status == Status::End) return 0;
    if (status == Status::Error) return reportReadError(err, reader.error());
    std::optional<std::string> result = resultFor(status, line, reader.lineNumber(), o);
    if (result && !writeLine(out, std::move(*result))) return reportWriteError(err);
  }
}

// One input line on its way through the runner.
struct Job {
  std::string line;
  std::size_t lineNumber = 0;
  std::optional<std::string> result;
};

// A thread reads the lines into the runner, whose workers summarise them;
// this thread writes the results in input order.
int runParallel(LineReader& reader, std::ostream& out, std::ostream& err, const Options& o,
                std::size_t threads) {
  // Set when the batch ends early (a write error): the records in flight are
  // cancelled rather than finished.
  std::atomic<bool> ending{false};
  frontend::InOrderRunner<Job> runner(threads, [&o, &ending](Job& job) {
    try {
      job.result = processRecordLine(job.line, job.lineNumber, defaultsOf(o),
                                     [&ending] { return ending.load(std::memory_order_relaxed); });
    } catch (const std::bad_alloc&) {
      job.result = frontend::errorLine(kNullId, job.lineNumber, "out of memory");
    } catch (const abrivo::Cancelled&) {
      // Nothing more is written.
    }
    std::string().swap(job.line);
  });
  std::string readError;  // written before the runner is closed
  std::thread readerThread([&] {
    for (;;) {
      Job job;
      Status status = Status::Error;
      bool done = false;
      try {
        status = reader.next(job.line);
        job.lineNumber = reader.lineNumber();
        if (status == Status::Line && isBlank(job.line)) {
          done = true;
        } else if (status == Status::TooLong || status == Status::OutOfMemory) {
          job.result = resultFor(status, job.line, job.lineNumber, o);
          std::string().swap(job.line);
          done = true;
        }
      } catch (const std::bad_alloc&) {
        status = Status::Error;
      }
      if (status == Status::End || status == Status::Error) {
        if (status == Status::Error)
          readError = reader.error().empty() ? "out of memory" : reader.error();
        runner.close();
        return;
      }
      if (!runner.push(std::move(job), done)) return;
    }
  });
  // Stops the runner and the reader however this function is left, the
  // reader too while it waits for input that may never come.
  struct Stopper {
    std::atomic<bool>& ending;
    frontend::InOrderRunner<Job>& runner;
    LineReader& reader;
    std::thread& thread;
    ~Stopper() {
      ending = true;
      runner.stop();
      reader.stop();
      thread.join();
    }
  } stopper{ending, runner, reader, readerThread};

  while (std::optional<Job> job = runner.pop()) {
    if (job->result && !writeLine(out, std::move(*job->result))) return reportWriteError(err);
  }
  // pop() ends once the reader closed the runner, so its error is written.
  if (!readError.empty()) return reportReadError(err, readError);
  return 0;
}

}  // namespace

std::optional<std::string> processRecordLine(std::string_view line, std::size_t lineNumber,
                                             const frontend::RecordDefaults& defaults,
                                             const std::function<bool()>& cancelled) {
  if (isBlank(line)) return std::nullopt;
  std::string id(kNullId);
  try {
    frontend::RecordLine record = frontend::readRecordLine(line, defaults);
    id = std::move(record.id);
    if (!record.request) return frontend::errorLine(id, lineNumber, record.error);
    record.request->cancelled = cancelled;
    try {
      return frontend::resultLine(id, abrivo::summarise(*record.request));
    } catch (const std::invalid_argument& e) {
      return frontend::errorLine(id, lineNumber, e.what());
    }
  } catch (const std::bad_alloc&) {
    return frontend::errorLine(id, lineNumber, "out of memory");
  }
}

int runBatch(std::istream& in, std::ostream& out, std::ostream& err, const Options& options) {
  LineReader reader(in, options.maxBytes);
  const std::size_t threads = frontend::workerThreads(static_cast<std::size_t>(options.jobs));
  return threads == 1 ? runSequential(reader, out, err, options)
                      : runParallel(reader, out, err, options, threads);
}

}  // namespace abrivo::cli
