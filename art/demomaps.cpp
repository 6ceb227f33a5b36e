#include "demomaps.h"

namespace terramold::art {

bool WriteDemoMaps(const std::filesystem::path&, const std::vector<NamedImage>&, std::string&) {
    return true;
}

}  // namespace terramold::art
