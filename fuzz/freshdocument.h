// SPDX-License-Identifier: GPL-3.0-or-later
// Documents kept from one fuzz input to the next and reset by copying a fresh one, which reuses
// their tables: allocating 3.3 MB afresh for every input spends most of a run in page faults.
#pragma once

#include <memory>

#include "document/document.h"

namespace terramold::fuzz {

// A document as new; `which` (0..2) picks one of the kept documents.
inline Document& Fresh(int which) {
    static const auto pristine = std::make_unique<Document>();
    static std::unique_ptr<Document> kept[3];
    if (!kept[which]) kept[which] = std::make_unique<Document>();
    *kept[which] = *pristine;
    return *kept[which];
}

}  // namespace terramold::fuzz
