#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Errors.h"

namespace orvik {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A folder only this user controls: a folder (not a link), owned by the user, that neither group
// nor others may write.
bool OwnFolder(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folder and the folders above it that are missing; the last one with mode 0700.
bool MakeFolders(const std::string& folder, mode_t lastMode) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const bool last = slash == std::string::npos;
        const std::string part = last ? folder : folder.substr(0, slash);
        if (::mkdir(part.c_str(), last ? lastMode : 0755) != 0 && errno != EEXIST) return false;
        if (last) return true;
    }
}

}  // namespace

std::vector<std::string> SingleInstance::LockFolders() {
    std::vector<std::string> folders;
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/' && OwnFolder(runtime)) folders.push_back(runtime);
    std::string cache = Variable("XDG_CACHE_HOME");
    if (cache.empty() || cache[0] != '/') {
        const std::string home = Variable("HOME");
        cache = !home.empty() && home[0] == '/' ? home + "/.cache" : "";
    }
    if (!cache.empty()) folders.push_back(cache + "/orvik");
    return folders;
}

SingleInstance::SingleInstance(const std::string& name, const std::string& folder) {
    if (!folder.empty()) {
        TryFolder(folder, name, false);
        return;
    }
    const std::vector<std::string> folders = LockFolders();
    if (folders.empty()) {
        path_ = name;
        error_ = ENOENT;  // no folder of this user could be named
        return;
    }
    // The runtime folder is the system's; the cache folder is made when it is missing.
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    for (const std::string& candidate : folders)
        if (TryFolder(candidate, name, candidate != runtime)) return;
}

bool SingleInstance::TryFolder(const std::string& folder, const std::string& name, bool create) {
    path_ = folder + "/" + name;
    if (create && !MakeFolders(folder, 0700)) {
        error_ = errno;
        return false;
    }
    if (create && !OwnFolder(folder)) {
        error_ = EACCES;
        return false;
    }
    int fd;
    do {
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error_ = errno;
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        // Another copy holds it: the answer. Any other failure: the next folder may do.
        return heldElsewhere_;
    }
    error_ = 0;
    fd_ = fd;
    return true;
}

SingleInstance::~SingleInstance() {
    // The lock file stays: removing it would let a third copy lock a new file while a second
    // still waits on the old one.
    if (fd_ >= 0) ::close(fd_);
}

std::string LockFailedMessage(const SingleInstance& guard) {
    return "二重起動を防ぐロックファイル " + guard.LockPath() + " を使えません（" + InOutMessage(guard.Error()) +
           "）。このまま起動します。";
}

}  // namespace orvik
