// SPDX-License-Identifier: GPL-3.0-or-later
// What is wrong with a map, in two forms. `Problems` collects what a reader found unsound but
// kept, one line per kind: a damaged file may repeat the same fault thousands of times.
// `CheckMap` finds what would make the map misbehave in the game, one entry per object, for
// `terramold-cli validate` and the window's problems list alike, so that both always agree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"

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

// Error: the game misbehaves. Warning: probably not what the author meant. Note: worth knowing.
enum class ProblemSeverity : uint8_t { Error, Warning, Note };

enum class ProblemKind : uint8_t {
    ReadWarning,             // what reading the file found unsound but kept; the text says what
    NotCompiled,             // the sector table is older than the polygons
    SectorTableStale,        // sector (CellX, CellY) names polygon Other, which the map lacks;
                             // Detail 1: the sector size Other is no size at all
    PolygonInNoSector,       // polygon Number; Detail is a NoSectorCause
    SectorFull,              // sector (CellX, CellY) lists the 255 polygons a sector holds
    DegeneratePolygon,       // polygon Number has no area (Detail 0) or a corner at no place (1)
    SceneryImageMissing,     // entry Number (Text its name); Other sceneries use it
    SceneryUnused,           // entry Number (Text its name)
    SceneryImagesUnchecked,  // no scenery folder to look in; Text is the folder
    WaypointBadCount,        // waypoint Number says it has Other connections
    WaypointBrokenLink,      // waypoint Number leads to Other, which is no waypoint
    WaypointOneWay,          // waypoint Number leads to Other, which does not lead back
    WaypointAlone,           // waypoint Number is joined to no other
    OutsideMap,              // the object lies outside the sector square; Other its half-width
    NameTooLong,             // the map's name, the texture's or entry Number's; Other its length
    Capacity,                // Detail a CapacityTable; Other the count
    NoPolygons,
    NoPlayerSpawn,
    MoreOfAKind,  // Other more problems of kind Detail, beyond those listed
};
inline constexpr size_t ProblemKindCount = static_cast<size_t>(ProblemKind::MoreOfAKind) + 1;
// The problems of one kind listed one by one; a last line counts the rest.
inline constexpr int32_t MaxProblemsOfAKind = 100;

enum class ProblemObject : uint8_t {
    Map,
    Polygon,
    Sector,
    SceneryEntry,
    Prop,
    Spawn,
    Collider,
    Waypoint,
    Texture
};

enum class NoSectorCause : uint8_t {
    Thin,     // no sample point lies inside it
    Full,     // the sector (CellX, CellY) of a sample point inside it was full
    Outside,  // it lies outside the sector square
    Stale,    // the table was built before it
};

enum class CapacityTable : uint8_t {
    Polygons,
    PolygonsOverLimit,  // beyond the limit shown (400 in legacy mode)
    SceneriesOver500,   // the game shows at most 500
    SceneriesOver255,   // older versions of the game show 255
    WaypointsOver500,   // the game uses at most 500
    Waypoints,
    SpawnPoints,
    Colliders,
    SceneryList,
};

struct MapProblem {
    ProblemKind Kind = ProblemKind::ReadWarning;
    ProblemSeverity Severity = ProblemSeverity::Error;
    ProblemObject Object = ProblemObject::Map;
    int32_t Number = 0;  // polygon, slot, entry or waypoint number; a sector's x cell
    int32_t Other = 0;   // see ProblemKind
    int16_t CellX = 0;   // a sector, where the kind names one
    int16_t CellY = 0;
    uint8_t Detail = 0;     // see ProblemKind
    bool HasPlace = false;  // X, Y: where on the map to look
    float X = 0;
    float Y = 0;
    std::string Text;  // a name (Windows-1252) or the reader's line
    bool operator==(const MapProblem&) const = default;
};

struct MapCheckInputs {
    // The sector table was built for the polygons as they are (SectorTableCurrent). When it is
    // not, the table's own checks give way to one "not compiled" problem.
    bool SectorTableCurrent = true;
    // Per scenery entry 1..count, non-zero when its image could not be loaded. Empty when there
    // was no scenery folder to look in (then `SceneryFolder` names it).
    std::vector<uint8_t> MissingImages;
    std::string SceneryFolder;
    // The polygon being drawn holds the last slot and is not yet a polygon; 0 for none.
    int32_t PolygonBeingDrawn = 0;
};

// The inputs as the editor and `validate` both build them. `imageMissing` says whether the image
// of a scenery name could not be loaded; it is asked only when the scenery folder exists.
MapCheckInputs CheckInputsFor(const Document& doc, const std::filesystem::path& sceneryFolder,
                              const std::function<bool(const std::string&)>& imageMissing);

// Every problem of the map, errors first, then warnings, then notes; within each, by kind and
// object number.
std::vector<MapProblem> CheckMap(const Document& doc, const MapCheckInputs& inputs);

// The reader's lines as problems, to stand before the map's own.
std::vector<MapProblem> ReadWarningProblems(const std::vector<std::string>& warnings);

// A sentence for the map's author, naming the object (Windows-1252 as the names are).
std::string DescribeProblem(const MapProblem& p);
// "error: ..." as validate prints it after the file name and the window lists it.
std::string ProblemLine(const MapProblem& p);
// "error", "warning", "note".
const char* SeverityWord(ProblemSeverity s);
// Whether any problem is an error or a warning (validate's exit status).
bool AnyErrorOrWarning(const std::vector<MapProblem>& problems);

// At this share of a table's slots a capacity counts as nearly reached.
inline constexpr int NearlyFullPercent = 90;

}  // namespace terramold
