// The stepped threads of the desktop model: pooled threads that run by turns with the scheduler.
#include "tests/input/multi_keyboard/stepped_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace desk {

// One thread that runs the jobs handed to it by give, taking turns with the scheduler through
// turn_. When turn_ is true the worker runs and when it is false the scheduler runs. resume and
// stop each flip turn_, then wait until the other side flips it back, so only one side is ever
// past its wait.
class SteppedWorker {
  public:
    // The thread starts at once but blocks in loop until the first resume sets turn_.
    SteppedWorker() : thread_([this] { loop(); }) {}
    ~SteppedWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // quit_ and turn_ are set under one lock so the wait in loop wakes and returns before
            // it takes another job.
            quit_ = true;
            turn_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // Only stores the next job and clears ended_; the job starts at the next resume.
    void give(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        ended_ = false;
    }
    bool ended() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_;
    }
    // Blocks the scheduler until the job calls stop or returns, since both of these clear turn_.
    void resume() {
        std::unique_lock<std::mutex> lock(mutex_);
        turn_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !turn_; });
    }
    // Runs on the worker thread inside the job: hands the turn back and blocks until the next
    // resume.
    void stop() {
        std::unique_lock<std::mutex> lock(mutex_);
        turn_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return turn_; });
    }

  private:
    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return turn_; });
                if (quit_) {
                    return;
                }
                // The job is moved out under the lock and run without it, because the job's own
                // stop must take the same mutex.
                job = std::move(job_);
            }
            job();
            std::lock_guard<std::mutex> lock(mutex_);
            // ended_ and turn_ change together under the lock, so a resume that wakes here already
            // sees the job as ended.
            ended_ = true;
            turn_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool turn_ = false;
    bool ended_ = false;
    bool quit_ = false;
    std::thread thread_;
};

namespace {

// Idle workers; only the scheduler thread takes and gives them back.
std::vector<std::unique_ptr<SteppedWorker>>& idleWorkers() {
    // A function-local static, so the pool is built on first use and its workers are joined only
    // when it is destroyed at exit.
    static std::vector<std::unique_ptr<SteppedWorker>> idle;
    return idle;
}

}  // namespace

SteppedThread::SteppedThread(uint32_t id, std::function<void()> body) : id_(id) {
    std::vector<std::unique_ptr<SteppedWorker>>& idle = idleWorkers();
    // With an empty pool a new thread is started; otherwise the worker given back most recently is
    // reused.
    if (idle.empty()) {
        worker_ = std::make_unique<SteppedWorker>();
    } else {
        worker_ = std::move(idle.back());
        idle.pop_back();
    }
    worker_->give(std::move(body));
}

SteppedThread::~SteppedThread() {
    // The worker is returned without a join: with the body ended it is waiting in loop, ready for
    // its next give.
    idleWorkers().push_back(std::move(worker_));
}

bool SteppedThread::ended() const {
    return worker_->ended();
}

void SteppedThread::resume() {
    worker_->resume();
}

void SteppedThread::stop() {
    worker_->stop();
}

namespace {

// The body runs only between resume and its next stop, and a worker serves one body after
// another.
TEST(SteppedThread, RunsByTurnsWithTheScheduler) {
    // The first round's SteppedThread gives its worker back when it is destroyed, so the later
    // rounds run on a pooled worker.
    for (int round = 0; round < 3; ++round) {
        std::vector<int> seen;
        // self is set only after construction, which works because the body reads it at the first
        // resume and not before.
        SteppedThread* self = nullptr;
        SteppedThread thread(7, [&seen, &self] {
            seen.push_back(1);
            self->stop();
            seen.push_back(2);
        });
        self = &thread;
        EXPECT_TRUE(seen.empty());
        thread.resume();
        EXPECT_EQ(seen, std::vector<int>({1}));
        EXPECT_FALSE(thread.ended());
        // The 9 pushed between the two resumes lands between 1 and 2, which shows the body was
        // held at its stop.
        seen.push_back(9);
        thread.resume();
        EXPECT_EQ(seen, std::vector<int>({1, 9, 2}));
        EXPECT_TRUE(thread.ended());
    }
}

}  // namespace

}  // namespace desk
