#include "document/gamefolders.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "document/safefile.h"

namespace terramold {

namespace fs = std::filesystem;

GameFolders GameFolders::FromGameDir(const fs::path& gameDir) {
    // A program folder inside the game folder: the same one the editor lives in.
    return GameFolders{gameDir / "Terramold"};
}

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    const fs::path exact = folder / PathFromUtf8(name);
    if (fs::is_regular_file(exact, ec)) return exact;
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = PathToUtf8(it->path().filename());
        if (SameNoCase(entry, name) && it->is_regular_file(ec)) {
            found = it->path();
            break;
        }
    }
    return found;
}

std::optional<int32_t> DosFileDate(const fs::path& file) {
    std::error_code ec;
    auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    auto sys = std::chrono::file_clock::to_sys(t);
    std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &tt);
#else
    localtime_r(&tt, &local);
#endif
    int year = local.tm_year + 1900 - 1980;
    if (year < 0) return 0;
    if (year > 127) year = 127;
    uint32_t date =
        (static_cast<uint32_t>(year) << 25) | (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
        (static_cast<uint32_t>(local.tm_mday) << 16) |
        (static_cast<uint32_t>(local.tm_hour) << 11) | (static_cast<uint32_t>(local.tm_min) << 5) |
        (static_cast<uint32_t>(local.tm_sec / 2));
    return static_cast<int32_t>(date);
}

}  // namespace terramold
