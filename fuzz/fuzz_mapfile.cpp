// Any bytes: the map reader either refuses them or yields a document that writes and reads
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "document/mapfile.h"

using namespace terramold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = std::make_unique<Document>();
    FileReport r = ParseMapBytes(std::span<const uint8_t>(data, size), *doc);
    if (!r.Ok) return 0;
    doc->Settings.GrenadeText = doc->Settings.GrenadeText;  // as read: always a number
    std::vector<uint8_t> first, second;
    if (!EncodeMapFile(*doc, first, nullptr, WriteOptions{1}).Ok) std::abort();
    auto back = std::make_unique<Document>();
    if (!ParseMapBytes(first, *back).Ok) std::abort();
    if (!EncodeMapFile(*back, second, nullptr, WriteOptions{1}).Ok) std::abort();
    if (first != second) std::abort();
    return 0;
}
