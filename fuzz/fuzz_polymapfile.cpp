// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes: the polymap reader either refuses them or yields a document that writes a record
// which reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/polymapfile.h"
#include "freshdocument.h"

using namespace terramold;
using terramold::fuzz::Fresh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Most of the record is zeros; spread the input over its interesting fields so that the
    // fuzzer reaches them.
    std::vector<uint8_t> record(PolymapRecordSize, 0);
    if (size >= PolymapRecordSize) {
        record.assign(data, data + size);
    } else {
        const size_t starts[] = {0, 33600, 48000, 48032, 48544, 434866, 434880, 444064, 500064};
        size_t used = 0;
        for (size_t s : starts) {
            const size_t n = std::min<size_t>((size - used), 256);
            std::copy(data + used, data + used + n, record.begin() + static_cast<long>(s));
            used += n;
            if (used >= size) break;
        }
    }
    Document* doc = &Fresh(0);
    FileReport r = ParsePolymapBytes(record, *doc);
    if (!r.Ok) return 0;
    (void)PolymapLosses(*doc);
    std::vector<uint8_t> first, second;
    if (!EncodePolymapFile(*doc, first, WriteOptions{1}).Ok) std::abort();
    Document* back = &Fresh(1);
    if (!ParsePolymapBytes(first, *back).Ok) std::abort();
    if (!EncodePolymapFile(*back, second, WriteOptions{1}).Ok) std::abort();
    if (first != second) std::abort();
    return 0;
}
