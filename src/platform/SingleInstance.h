#pragma once
// The single-instance guard: a named, system-wide lock held from start to exit. It is an advisory
// flock on a lock file of that name in the user's runtime folder ($XDG_RUNTIME_DIR, else the temp
// folder); the kernel frees it when the holder ends in any way, so a crashed copy never blocks the
// next start.
#include <string>

namespace orvik {

class SingleInstance {
public:
    // Tries to take the lock. folder: where the lock file lives (empty: the runtime folder).
    explicit SingleInstance(const std::string& name = "EX_Mutex", const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock.
    bool Acquired() const { return fd_ >= 0; }
    // True when another holder has the lock: another copy runs. (A lock file that cannot be
    // opened at all leaves both this and Acquired false: the program then runs unguarded rather
    // than not at all.)
    bool HeldElsewhere() const { return heldElsewhere_; }
    const std::string& LockPath() const { return path_; }

    // $XDG_RUNTIME_DIR when set and not empty, else the temp folder ($TMPDIR or /tmp).
    static std::string RuntimeFolder();

private:
    std::string path_;
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace orvik
