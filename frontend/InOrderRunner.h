// The bounded, in-order parallel runner of abrivo-cli --jsonl -j and
// Python's summarise_many. Items go in at one end, worker threads process
// them, and they come out at the other end in the order they went in. At
// most 4 items per thread are held at once, so memory stays bounded however
// long the input. An item may go in done (a blank line, a refused record),
// and then only keeps its place.
//
//   InOrderRunner<Job> runner(jobs, [](Job& job) { job.result = run(job); });
//   runner.push(job);        // waits while the window is full
//   runner.close();          // no more items
//   while (auto job = runner.pop()) write(*job);
//
// push and close may come from one thread (the reader) while pop comes from
// another (the writer), or all from the same thread that checks full()
// before pushing. The destructor stops the runner: workers finish the item
// in hand (stopping() tells them to hurry), and every thread is joined.
//
// Tested by tests/frontend/runner_test.cpp.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace abrivo::frontend {

// The number of worker threads for a request of jobs: jobs, or one per core
// for 0.
inline std::size_t workerThreads(std::size_t jobs) {
  return jobs != 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
}

template <typename Item>
class InOrderRunner {
 public:
  // Runs on a worker thread; must not throw.
  using Work = std::function<void(Item&)>;

  // Starts threads workers (at least one). Throws std::system_error when a
  // thread cannot start, after stopping those that did.
  InOrderRunner(std::size_t threads, Work work)
      : m_work(std::move(work)), m_capacity(4 * (threads ? threads : 1)) {
    try {
      m_threads.reserve(threads ? threads : 1);
      for (std::size_t i = 0; i < (threads ? threads : 1); ++i)
        m_threads.emplace_back([this] { serve(); });
    } catch (...) {
      stop();
      throw;
    }
  }
  InOrderRunner(const InOrderRunner&) = delete;
  InOrderRunner& operator=(const InOrderRunner&) = delete;
  ~InOrderRunner() { stop(); }

  // Whether push would wait.
  bool full() const {
    const std::lock_guard lock(m_mutex);
    return m_slots.size() >= m_capacity;
  }
  bool empty() const {
    const std::lock_guard lock(m_mutex);
    return m_slots.empty();
  }

  // Adds an item after the others, waiting while the window is full; an item
  // that is done needs no worker. Returns false, dropping the item, once the
  // runner is stopping.
  bool push(Item item, bool done = false) {
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [&] { return m_stopping || m_slots.size() < m_capacity; });
    if (m_stopping) return false;
    m_slots.push_back(std::make_unique<Slot>(Slot{std::move(item), done, done}));
    if (done)
      m_finished.notify_all();
    else
      m_queued.notify_one();
    return true;
  }

  // No more items will be pushed.
  void close() {
    {
      const std::lock_guard lock(m_mutex);
      m_closed = true;
    }
    m_finished.notify_all();
  }

  // The oldest item once it is done; nullopt when the runner is closed and
  // empty, or stopping.
  std::optional<Item> pop() {
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] {
      return m_stopping || (!m_slots.empty() && m_slots.front()->done) ||
             (m_slots.empty() && m_closed);
    });
    if (m_stopping || m_slots.empty()) return std::nullopt;
    std::optional<Item> item(std::move(m_slots.front()->item));
    m_slots.pop_front();
    if (m_scan > 0) --m_scan;
    lock.unlock();
    m_freed.notify_one();
    return item;
  }

  // Stops the runner: waiting calls return, workers finish the item in hand
  // and are joined. Items not yet popped are dropped with the runner.
  void stop() {
    {
      const std::lock_guard lock(m_mutex);
      m_stopping = true;
      m_stoppingFlag.store(true, std::memory_order_relaxed);
    }
    m_queued.notify_all();
    m_freed.notify_all();
    m_finished.notify_all();
    for (std::thread& thread : m_threads)
      if (thread.joinable()) thread.join();
  }

  // True once the runner is stopping; work may check it to end early.
  bool stopping() const { return m_stoppingFlag.load(std::memory_order_relaxed); }

 private:
  struct Slot {
    Item item;
    bool taken;  // by a worker, or done when pushed
    bool done;
  };

  void serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      Slot* slot = nullptr;
      m_queued.wait(lock, [&] { return m_stopping || (slot = nextJob()) != nullptr; });
      if (m_stopping) return;
      slot->taken = true;
      lock.unlock();
      // A slot stays in place until it is done: only pop removes slots, and
      // only done ones.
      m_work(slot->item);
      lock.lock();
      slot->done = true;
      m_finished.notify_all();
    }
  }

  // The oldest slot no worker has taken, or nullptr.
  Slot* nextJob() {
    for (; m_scan < m_slots.size(); ++m_scan)
      if (!m_slots[m_scan]->taken) return m_slots[m_scan].get();
    return nullptr;
  }

  Work m_work;
  const std::size_t m_capacity;
  mutable std::mutex m_mutex;
  std::condition_variable m_queued;    // for the workers
  std::condition_variable m_finished;  // for pop
  std::condition_variable m_freed;     // for push
  std::deque<std::unique_ptr<Slot>> m_slots;
  std::size_t m_scan = 0;  // slots before it are all taken
  bool m_closed = false;
  bool m_stopping = false;
  std::atomic<bool> m_stoppingFlag{false};
  std::vector<std::thread> m_threads;
};

}  // namespace abrivo::frontend
