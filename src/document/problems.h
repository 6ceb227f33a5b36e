// Collects what a reader found unsound but kept, one line per kind of problem: a damaged file
// may repeat the same fault thousands of times.
#pragma once

#include <string>
#include <vector>

namespace terramold {

class Problems {
  public:
    // `kind` groups repeats; the first message of a kind is the one shown.
    void Add(const std::string& kind, const std::string& message);
    std::vector<std::string> Lines() const;

  private:
    struct Entry {
        std::string Kind;
        std::string First;
        int Count = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace terramold
