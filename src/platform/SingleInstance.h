#pragma once
// The single-instance guard: a named lock held from start to exit, one per user. It is an advisory
// flock on a lock file of that name in the user's own runtime folder ($XDG_RUNTIME_DIR when it is
// a folder of this user that no one else may write), else in a folder of the user's own cache
// ($XDG_CACHE_HOME or ~/.cache, then "orvik", mode 0700). Never a file that other users share: a
// lock of another user can neither stop this user's program nor be stopped by it. The kernel frees
// the lock when the holder ends in any way, so a crashed copy never blocks the next start.
#include <string>
#include <vector>

namespace orvik {

class SingleInstance {
public:
    // Tries to take the lock. folder: where the lock file lives (empty: LockFolders() in turn,
    // the next one when a folder cannot hold the lock file).
    explicit SingleInstance(const std::string& name = "EX_Mutex", const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock.
    bool Acquired() const { return fd_ >= 0; }
    // True when another holder has the lock: another copy runs.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // Neither: the lock could not be taken at all (no usable folder, a file that cannot be
    // opened or locked). The program then tells the user and runs unguarded rather than not at
    // all. The lock file tried last and the system's error number say why.
    bool Failed() const { return !Acquired() && !HeldElsewhere(); }
    int Error() const { return error_; }
    const std::string& LockPath() const { return path_; }

    // The runtime folder when it is usable (set, not empty, a folder owned by this user that
    // neither group nor others may write), then the cache folder when one can be named; the
    // cache folder is made (mode 0700) when the lock is taken.
    static std::vector<std::string> LockFolders();

private:
    // Opens and locks name in folder; false when the folder cannot hold the lock (error_ set).
    bool TryFolder(const std::string& folder, const std::string& name, bool create);

    std::string path_;
    int fd_ = -1;
    bool heldElsewhere_ = false;
    int error_ = 0;
};

// The message shown when the lock could not be taken (the program goes on).
std::string LockFailedMessage(const SingleInstance& guard);

}  // namespace orvik
