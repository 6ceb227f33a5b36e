// SPDX-License-Identifier: GPL-3.0-or-later
// What tests need of the system that the program itself does not ask for: names that are no
// files, processes that ended or still run, a file held as another program holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace terramold::test {

// std::filesystem::remove_all, read-only files and all: Windows removes no read-only file, and a
// test may leave one behind.
inline void RemoveAllOf(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(path);
}

struct SpecialFile {
    std::string Name;  // in the folder given
    std::string Says;  // what a refusal of it says
};
// Names in `dir` ending in `extension` that are no regular file and would block or mislead a
// reader: a pipe on POSIX (made here), the devices every Windows folder has (CON, NUL ...).
std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path& dir,
                                          const std::string& extension);

// The id of a process that has ended (and, on Windows, whose id is not yet given to another).
int64_t EndedProcessId();
// The id of another process that runs for as long as the tests.
int64_t OtherRunningProcessId();

// A file held open, as a save still writing it holds its temporary (POSIX: locked) or as another
// program holds a document (Windows: open without letting it be renamed or removed).
class HeldFile {
  public:
    explicit HeldFile(const std::filesystem::path& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return handle_ != -1; }

  private:
    intptr_t handle_ = -1;
};

}  // namespace terramold::test
