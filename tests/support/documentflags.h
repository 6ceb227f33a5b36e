// SPDX-License-Identifier: GPL-3.0-or-later
// Sets the saved and compiled flags of a document directly, for a test that needs a map in a
// given state before the command under test runs. Commands set them only through DocumentChange.
#pragma once

#include "document/document.h"

namespace terramold::test {

struct DocumentFlagSetter {
    static void Set(DocumentFlag& flag, bool on) { flag.Set(on); }
};

inline void SetFlag(DocumentFlag& flag, bool on) {
    DocumentFlagSetter::Set(flag, on);
}

}  // namespace terramold::test
