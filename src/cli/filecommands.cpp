#include <cstdio>

#include "cli/commands.h"

namespace terramold::cli {

int RunNew(const Args&, const char*) { return 2; }
int RunInfo(const Args&, const char*) { return 2; }
int RunValidate(const Args&, const char*) { return 2; }
int RunConvert(const Args&, const char*) { return 2; }

}  // namespace terramold::cli
