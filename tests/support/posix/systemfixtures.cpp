// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/systemfixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace terramold::test {

std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path& dir,
                                          const std::string& extension) {
    const std::string name = "pipe" + extension;
    if (::mkfifo((dir / name).c_str(), 0600) != 0) return {};
    return {{name, name + ": is a pipe, not a file"}};
}

int64_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

int64_t OtherRunningProcessId() {
    // The test's parent: the shell or the test runner.
    return ::getppid();
}

HeldFile::HeldFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return;
    }
    handle_ = fd;
}

HeldFile::~HeldFile() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
}

}  // namespace terramold::test
