/*
 * Runs stream stop and close calls one job at a time on a detached worker thread fed by a
 * mutex-guarded queue. Close creates the shared state and the thread on first use, posts a job and
 * waits on the condition variable until the worker marks it done or the bound expires. Busy
 * reports jobs posted and not yet done. The shared state is held by shared_ptr from both sides, so
 * a worker still inside the library keeps it alive after the StreamCloser is destroyed.
 */
#include "engine/audio/StreamCloser.h"

#include "engine/audio/KeepForGood.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct StreamCloser::Shared {
    struct Job {
        std::shared_ptr<AudioBackend> backend;
        StreamHandle stream = nullptr;
        bool abort = false;
        std::shared_ptr<void> keep;
        bool done = false;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> jobs;
    int pending = 0;  // jobs posted and not done
    bool quit = false;

    // The closer's thread: runs the jobs in order until told to quit.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return quit || !jobs.empty(); });
            // Reached empty only after quit, so jobs still queued at quit are run before the
            // thread ends.
            if (jobs.empty()) return;
            const std::shared_ptr<Job> job = jobs.front();
            jobs.pop_front();
            // Unlocked during the library calls so that Close and Busy can still take the mutex
            // while a call hangs.
            lock.unlock();
            AudioBackend& backend = *job->backend;
            const int stopped = job->abort ? backend.AbortStream(job->stream) : backend.StopStream(job->stream);
            // The abort's own result is ignored; the close is tried in any case.
            if (stopped != 0) backend.AbortStream(job->stream);
            const int closed = backend.CloseStream(job->stream);
            if (stopped == kLibraryHeldCode || closed == kLibraryHeldCode) KeepForGood(std::move(job->keep));
            // Nothing is held once the job counts as done: the engine that
            // waited ends its library itself. One that went meanwhile left
            // the library to this thread.
            job->keep.reset();
            job->backend.reset();
            lock.lock();
            // Both are changed under the lock, so the predicate in Close's wait_for and Busy see
            // them together.
            job->done = true;
            --pending;
            changed.notify_all();
        }
    }
};

// The thread is not joined; it leaves Run once quit is set and the queue is empty.
StreamCloser::~StreamCloser() {
    if (!m_shared) return;
    std::lock_guard lock(m_shared->mutex);
    m_shared->quit = true;
    m_shared->changed.notify_all();
}

bool StreamCloser::Close(std::shared_ptr<AudioBackend> backend, StreamHandle stream, bool abort,
                         std::shared_ptr<void> keep, std::chrono::milliseconds bound) {
    if (!m_shared) {
        m_shared = std::make_shared<Shared>();
        std::thread([shared = m_shared] { shared->Run(); }).detach();
    }
    auto job = std::make_shared<Shared::Job>();
    job->backend = std::move(backend);
    job->stream = stream;
    job->abort = abort;
    job->keep = std::move(keep);
    std::unique_lock lock(m_shared->mutex);
    m_shared->jobs.push_back(job);
    ++m_shared->pending;
    m_shared->changed.notify_all();
    // False on timeout; the job then stays with the worker, which still owns its backend and keep.
    return m_shared->changed.wait_for(lock, bound, [&] { return job->done; });
}

bool StreamCloser::Busy() const {
    if (!m_shared) return false;
    std::lock_guard lock(m_shared->mutex);
    return m_shared->pending > 0;
}

}  // namespace engine
