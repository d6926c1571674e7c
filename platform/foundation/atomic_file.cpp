/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so a
 * reader finds either the old contents or the new. With syncing on, the data reaches the disk
 * before the rename and the folder entry after it. Callers that cannot wait write without syncing
 * and queue the path, which a single background thread passes to syncToDisk.
 */
#include "platform/foundation/atomic_file_p.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace vlm::foundation::detail {

namespace {

bool writeAll(int fd, const std::string& contents) {
    const char* next = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        // A signal that arrives before any byte is taken is no failure; the same range is tried
        // again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // write may take fewer bytes than asked: when it takes 4 of 10, the next call starts at
        // byte 4 with 6 left.
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The thread behind syncToDiskLater, started on first use. It and its state are never
// destroyed: the process may end while it still syncs.
class BackgroundSync {
  public:
    static BackgroundSync& shared() {
        static auto* const sync = new BackgroundSync;
        return *sync;
    }

    void add(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            if (std::find(waiting_.begin(), waiting_.end(), path) != waiting_.end()) {
                return;
            }
            waiting_.push_back(path);
            // Tested and set under the mutex, so two first callers cannot start two threads.
            if (!started_) {
                started_ = true;
                std::thread([this] { run(); }).detach();
            }
        }
        wake_.notify_one();
    }

  private:
    [[noreturn]] void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The condition is tested before sleeping, so a path queued before the thread got here
            // is not missed.
            wake_.wait(lock, [this] { return !waiting_.empty(); });
            // Off the list before it syncs: a write landing meanwhile queues its own sync.
            const std::string path = std::move(waiting_.front());
            waiting_.pop_front();
            // Released during the sync, so add never waits for the disk.
            lock.unlock();
            syncToDisk(path);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> waiting_;
    bool started_ = false;
};

}  // namespace

void syncToDiskLater(const std::string& path) {
    BackgroundSync::shared().add(path);
}

bool writeFileAtomically(const std::string& path, const std::string& contents,
                         bool stopBeforeRename, bool syncToDisk) {
    const std::filesystem::path target(path);
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    // In the target's own folder, because rename cannot cross file systems.
    std::string pattern = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        return false;
    }
    // The sync runs only after a full write. close is checked too, since some file systems report
    // a write error only there.
    const bool written = writeAll(fd, contents) && (!syncToDisk || ::fsync(fd) == 0);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.data());
        return false;
    }
    if (stopBeforeRename) {
        return false;
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    if (syncToDisk) {
        syncFolder(folder);
    }
    return true;
}

void syncToDisk(const std::string& path) {
    const std::filesystem::path target(path);
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    syncFolder(target.has_parent_path() ? target.parent_path() : ".");
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    // An empty file sets the fail bit on contents, not on in, so it returns an empty string rather
    // than none.
    contents << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return contents.str();
}

}  // namespace vlm::foundation::detail
