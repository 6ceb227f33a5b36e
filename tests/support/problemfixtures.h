// SPDX-License-Identifier: GPL-3.0-or-later
// Maps that each hold exactly the problems named, made from one sound map, for the checks of the
// map on their own, through validate and in the editor's problems list, which must all agree.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "document/problems.h"

namespace terramold::test {

void AddTriangle(Document& d, float x0, float y0, float x1, float y1, float x2, float y2,
                 uint8_t type = 0);
// Compile Map, the map moved and the table built.
void CompileDocument(Document& d);
// The table built for the polygons where they are, at the map's sector size: what a compile
// enters, without its move.
void BuildTableInPlace(Document& d);
// The first sample coordinate of sector s at size n.
int32_t SectorStart(int s, int32_t n);
void Join(Document& d, int from, int to);

// An image of the demo game's scenery folder, which every fixture's placed scenery shows.
inline constexpr const char* SoundSceneryName = "BUSH.BMP";

// A compiled map with nothing wrong: ground, a player spawn, a used scenery and a path of two
// waypoints joined both ways. Every table holds its objects in slots 1.. without gaps, as a
// file gives them back. `legacy`: read back from an old polymap file, the scenery list its
// catalogue.
std::unique_ptr<Document> SoundMap(bool legacy = false);

struct ProblemCase {
    std::string Name;
    std::function<void(Document&)> Spoil;
    // Exactly these, in the order listed.
    std::vector<std::pair<ProblemKind, ProblemSeverity>> Expected;
    std::string Words;                   // in the first line
    std::set<std::string> Missing = {};  // scenery images that do not load
    bool Legacy = false;                 // the sound map of an old polymap file, saved as one
    bool FileKeepsIt = true;  // false: the file cannot hold the fault (a name too long is cut)
};

// Every check, each on a map with exactly its problem, and the limits one step inside, which
// stay quiet or keep their severity.
std::vector<ProblemCase> ProblemCases();

}  // namespace terramold::test
