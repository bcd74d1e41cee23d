#include <mutex>

#include "engine/platform/pending_fetch.h"
#include "engine/platform/task_runner.h"

namespace eng {

struct PendingFetch::State {
    FetchAbort abort;
    mutable std::mutex mutex;
    std::optional<FetchReply> reply;  // guarded by mutex
    BackgroundTask task;
    // An owner that goes while the request runs abandons it; the task's destructor then takes back
    // its thread, which lets go within milliseconds.
    ~State() { abort.abandon(); }
};

PendingFetch PendingFetch::start(const HttpFetcher& fetcher, const std::string& url) {
    PendingFetch out;
    out.state_ = std::make_shared<State>();
    // The state's members outlive its task, whose destructor waits for the thread.
    out.state_->task = BackgroundTask([fetcher, url, raw = out.state_.get()] {
        FetchReply reply = fetcher.fetch(url, raw->abort);
        const std::lock_guard lock(raw->mutex);
        raw->reply = std::move(reply);
        return true;
    });
    return out;
}

bool PendingFetch::ready() const {
    if (!state_) return false;
    const std::lock_guard lock(state_->mutex);
    return state_->reply.has_value();
}

std::optional<FetchReply> PendingFetch::take() {
    if (!state_) return std::nullopt;
    std::optional<FetchReply> out;
    {
        const std::lock_guard lock(state_->mutex);
        out = std::move(state_->reply);
        state_->reply.reset();
    }
    if (out) state_->task.finish();
    return out;
}

}  // namespace eng
