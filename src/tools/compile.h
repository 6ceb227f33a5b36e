// SPDX-License-Identifier: GPL-3.0-or-later
// Compile Map: moves the map around the origin, chooses the sector size from its extent and
// enters every polygon into the sectors whose 5-unit sample points it contains.
//
// Two sample loops give the same table. The reference tests every polygon at every sample point,
// step by step as the table is defined; it is kept as the oracle for tests and benchmarks. The
// fast one, which the editor uses, finds each polygon's inside sample points column by column
// and orders every sector by first discovery, as the reference does; it shares the sector
// columns among threads and calls the callbacks on the calling thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/documenthost.h"
#include "document/samplelattice.h"

namespace terramold {

inline constexpr const char* NoPolygonsMessage = "Put the polygon.";
inline constexpr const char* PolygonsChangedMessage =
    "Polygons were added or deleted while the map was being compiled; compile it again.";

// What a running compile asks of the window. Every call has a harmless default.
class CompileCallbacks {
  public:
    virtual ~CompileCallbacks() = default;
    // The compile starts working: the window disables its Sectors button.
    virtual void Started() {}
    // The displayed value climbs by one: `caption` is "Progress... <percent>%", for the window
    // caption and the application title.
    virtual void Progress(int percent, const std::string& caption) { (void)percent, (void)caption; }
    // Lets pending window events run. They must not change the polygons: the window keeps the
    // polygon commands disabled while compiling. A compile that finds the polygon count changed
    // at its end reports PolygonsChangedMessage and leaves MapCompiled clear.
    virtual void PumpEvents() {}
    // True when the compile is to be abandoned (StopCompile).
    virtual bool StopCompile() { return false; }
    // The compile ran to its end: the window enables the button and restores its title. Not
    // called when the compile was stopped or refused.
    virtual void Finished() {}
};

enum class CompileMethod { Fast, Reference };

// A sector that had more candidates than a cell holds; the first 255 in discovery order were kept.
struct FullSector {
    int X = 0;
    int Y = 0;
    int Candidates = 0;  // distinct polygons that reached it
};

struct CompileResult {
    bool Compiled = false;  // ran to its end; the map and the grid were changed
    bool Stopped = false;   // abandoned through StopCompile: the map is moved, the grid partial
    // Why it did not compile: NoPolygonsMessage or a map that cannot be compiled (nothing was
    // changed), or PolygonsChangedMessage (the map was moved, the table is not valid).
    std::string Message;
    int32_t SectorsDivision = 0;
    float ShiftX = 0;  // the net move: |min| - (|min| + |max|) / 2 on each axis
    float ShiftY = 0;
    int FilledSectors = 0;
    int LongestList = 0;
    bool RefreshFailed = false;           // the host could not refresh the vertex buffers
    std::vector<FullSector> FullSectors;  // ordered by X, then Y
};

// Runs Compile Map on `doc`. The camera is moved with the map. `host` refreshes the vertex
// buffers at the end. What the result says (why it did not compile, the full sectors) is the
// caller's to show. A map refused before the move is left as it was. A
// stopped compile, or one whose events added or deleted polygons, leaves the map moved and
// clears MapCompiled, since the table does not match it.
CompileResult CompileMap(Document& doc, float& cameraX, float& cameraY,
                         CompileCallbacks* callbacks = nullptr, DocumentHost* host = nullptr,
                         CompileMethod method = CompileMethod::Fast);

// The information box text for the full sectors of a result; empty when there were none.
std::string FullSectorsMessage(const CompileResult& result);

// "Progress... 37%".
std::string ProgressCaption(int percent);

}  // namespace terramold
