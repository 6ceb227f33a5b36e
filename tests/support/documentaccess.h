// SPDX-License-Identifier: GPL-3.0-or-later
// The document of an editor as a test arranges it, outside any change: polygons, waypoints or a
// whole map put straight in, as a file would have them, before the command under test runs.
// Commands change the document only through a DocumentChange.
#pragma once

#include <cstdint>

#include "editing/editor.h"

namespace terramold::test {

struct DocumentAccess {
    static Document& Of(Editor& e) { return *e.doc_; }
};

inline Document& Writable(Editor& e) {
    return DocumentAccess::Of(e);
}

// Everything a document holds, as one number: equal numbers, the same document.
uint64_t DocumentFingerprint(const Document& d);

}  // namespace terramold::test
