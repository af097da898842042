#include "platform/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/Errors.h"

namespace orvik {

namespace {

FileFaultHook& Hook() {
    static FileFaultHook hook;
    return hook;
}

// The injected failure of a step, or 0.
int Fault(std::string_view step, const std::string& path) {
    const auto& hook = Hook();
    return hook ? hook(step, path) : 0;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    int Close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path finally names: symbolic links are followed (also one whose target does not
// exist yet), so that a save writes the target and the link stays a link.
std::string FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) throw InOutError(errno);
        link.resize(static_cast<std::size_t>(length));
        if (link.empty()) throw InOutError(ENOENT);
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    throw InOutError(ELOOP);
}

// Opens a file without ever waiting: a FIFO or a device with no partner would block the open
// (or every read) forever. Only a plain file is accepted; the descriptor is made blocking again
// for the reads and writes that follow.
int OpenPlainFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw InOutError(errno);
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw InOutError(errno);
    if (S_ISDIR(info.st_mode)) throw InOutError(EISDIR);
    if (!S_ISREG(info.st_mode)) throw InOutError(EINVAL);
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) throw InOutError(errno);
    (void)file.Release();
    return fd;
}

// Writes all bytes at the file's current position.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

// Rewrites an existing file through its own descriptor, for the files a rename would change
// into another file: more than one hard link, a folder the user may not write, an owner or group
// that a new file cannot be given. The room for the new bytes is claimed first, so a full disk
// stops the save before the old bytes are touched where the file system can say so in advance.
void WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    if (int fault = Fault("create", path)) throw InOutError(fault);
    Descriptor file(OpenPlainFile(target, O_WRONLY));
    if (int fault = Fault("write", path)) throw InOutError(fault);
    if (!bytes.empty()) {
        const int reserved = ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) throw InOutError(errno);
    }
    if (int error = WriteAll(file.Get(), bytes)) throw InOutError(error);
    if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0) throw InOutError(errno);
    if (int fault = Fault("sync", path)) throw InOutError(fault);
    if (::fsync(file.Get()) != 0) throw InOutError(errno);
    if (file.Close() != 0) throw InOutError(errno);
}

// Gives a new file the owner, group and permissions of the file it will replace, as far as the
// user may; false when the owner or the group cannot be kept.
bool TakeOverIdentity(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }

std::string ReadWholeFile(const std::string& path) {
    if (int fault = Fault("open", path)) throw InOutError(fault);
    Descriptor file(OpenPlainFile(path, O_RDONLY));
    if (int fault = Fault("read", path)) throw InOutError(fault);
    std::string bytes;
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw InOutError(errno);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string target = FinalTarget(path);
    const std::string folder = FolderOf(target);
    const auto slash = target.find_last_of('/');
    const std::string baseName = slash == std::string::npos ? target : target.substr(slash + 1);
    if (baseName.empty()) throw InOutError(EISDIR);

    // A file that exists is only ever rewritten when the user may write it, and stays the same
    // file as far as other names and other users see it.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) throw InOutError(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) throw InOutError(EISDIR);
        if (!S_ISREG(old.st_mode)) throw InOutError(EINVAL);
        if (::access(target.c_str(), W_OK) != 0) throw InOutError(errno);
        if (old.st_nlink > 1 || ::access(folder.c_str(), W_OK | X_OK) != 0) {
            WriteInPlace(path, target, bytes);
            return;
        }
    }

    if (int fault = Fault("create", path)) throw InOutError(fault);
    // A fresh temporary file beside the target (same file system, so the rename is atomic).
    const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + "." + baseName + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) throw InOutError(errno);
    }
    if (fd < 0) throw InOutError(EEXIST);
    Descriptor file(fd);

    auto fail = [&](int error) {
        file.Close();
        ::unlink(temp.c_str());
        throw InOutError(error);
    };

    if (exists && !TakeOverIdentity(file.Get(), old)) {
        // The new file could not be the old one's owner or group: rewrite the old file instead.
        file.Close();
        ::unlink(temp.c_str());
        WriteInPlace(path, target, bytes);
        return;
    }

    if (int fault = Fault("write", path)) fail(fault);
    if (int error = WriteAll(file.Get(), bytes)) fail(error);
    if (int fault = Fault("sync", path)) fail(fault);
    if (::fsync(file.Get()) != 0) fail(errno);
    if (file.Close() != 0) fail(errno);
    if (int fault = Fault("rename", path)) fail(fault);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);

    // Make the rename itself durable; a failure here no longer endangers either file.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace orvik
