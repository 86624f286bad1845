// The in-order runner: results in input order whatever order the workers
// finish in, a bounded window, items that go in done, and stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "frontend/InOrderRunner.h"

namespace abrivo::frontend {
namespace {

struct Job {
  int number = 0;
  int result = -1;
};

TEST(InOrderRunner, ResultsComeInInputOrder) {
  for (const std::size_t threads : {1, 3, 8}) {
    // The work sleeps (50 - number % 50) × 20 µs: item 0 waits 1000 µs and item 49 only 20 µs, so
    // within each block of fifty the later items finish first.
    InOrderRunner<Job> runner(threads, [](Job& job) {
      // Later items finish first.
      std::this_thread::sleep_for(std::chrono::microseconds((50 - job.number % 50) * 20));
      job.result = job.number * 2;
    });
    std::thread reader([&] {
      // Every seventh item (0, 7, 14, ...) goes in marked done with result -2; it must come out in
      // its place with that result, the work never run on it.
      for (int i = 0; i < 200; ++i) runner.push({i, i % 7 == 0 ? -2 : -1}, i % 7 == 0);
      runner.close();
    });
    int expected = 0;
    // pop() gives an empty value once the runner is closed and every item has come out, which ends
    // the loop.
    while (const auto job = runner.pop()) {
      EXPECT_EQ(job->number, expected);
      EXPECT_EQ(job->result, expected % 7 == 0 ? -2 : expected * 2) << "a done item is not run";
      ++expected;
    }
    reader.join();
    EXPECT_EQ(expected, 200);
  }
}

// With two threads the window is eight items; the work spins until release, so none of them
// finishes while the window fills.
TEST(InOrderRunner, HoldsAtMostFourItemsPerThread) {
  std::atomic<bool> release{false};
  InOrderRunner<Job> runner(2, [&](Job&) {
    while (!release) std::this_thread::yield();
  });
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(runner.full());
    runner.push({i});
  }
  EXPECT_TRUE(runner.full());
  release = true;
  // pop() waits for item 0, the first in, and taking it frees one slot.
  EXPECT_EQ(runner.pop()->number, 0);
  EXPECT_FALSE(runner.full());
}

TEST(InOrderRunner, StoppingEndsWaitsAndTellsTheWork) {
  std::atomic<bool> sawStop{false};
  InOrderRunner<Job>* r = nullptr;  // set before the first item goes in
  auto runner = std::make_unique<InOrderRunner<Job>>(1, [&](Job&) {
    while (!r->stopping()) std::this_thread::yield();
    sawStop = true;
  });
  r = runner.get();
  runner->push({1});
  // The single item's work spins until stopping() holds, so this pop would wait until stop().
  std::thread popper([&] { EXPECT_FALSE(r->pop()) << "stopping ends a waiting pop"; });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  runner->stop();
  popper.join();
  EXPECT_TRUE(sawStop);
  EXPECT_FALSE(runner->push({2})) << "a stopped runner takes nothing";
  runner.reset();  // joins nothing twice
}

// A runner closed before any push ends a pop at once with an empty value, rather than waiting.
TEST(InOrderRunner, AClosedEmptyRunnerEnds) {
  InOrderRunner<Job> runner(4, [](Job&) {});
  runner.close();
  EXPECT_FALSE(runner.pop());
}

}  // namespace
}  // namespace abrivo::frontend
