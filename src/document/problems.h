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
#include "document/sectorreach.h"

namespace terramold {

class Problems {
  public:
    // `kind` groups repeats; the first message of a kind is the one shown.
    void Add(const std::string& kind, const std::string& message);
    std::vector<std::string> Lines() const;
    // The kind of each line of Lines().
    std::vector<std::string> Kinds() const;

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

// Each kind has a stable name for scripts (ProblemKindName); new kinds go at the end, before
// MoreOfAKind.
enum class ProblemKind : uint8_t {
    ReadWarning,           // what reading the file found unsound that the map no longer holds
    SectorSizeInvalid,     // Other the size; Detail 0 not positive, 1 above what a compile makes
    SectorListsNoPolygon,  // sector (CellX, CellY) lists Other, which the map lacks
    SectorListsTwice,      // sector (CellX, CellY) lists polygon Other more than once
    PolygonInNoSector,     // polygon Number; Detail a NoSectorCause; Count, CellX, CellY below
    PolygonMissingFromSectors,  // Count sectors it reaches do not list it (first CellX, CellY)
    PolygonListedWhereAbsent,   // Count sectors list it that it does not reach (first ...)
    PolygonLeftOut,             // Count full sectors it reaches left it out (first CellX, CellY);
                                // Other the entries a sector holds
    PolygonPartlyOutside,       // part of it lies beyond the sector square; Other its half-width
    PolygonBadNormals,          // its stored edge normal Detail (1..3) does not fit its corners
    DegeneratePolygon,          // no area (Detail 0) or a corner at no place (1)
    PolygonBadType,             // type Other names no type
    OldFormatOuterSectors,      // Count polygons reach sectors the old format's 31 x 31 lack
    SceneryImageMissing,        // entry Number (Text its name); Count sceneries use it
    SceneryUnused,              // entry Number (Text its name)
    SceneryImagesUnchecked,     // no scenery folder to look in; Text is the folder
    PropBadScenery,             // prop Number uses entry Other of a list of Count
    PropBadLevel,               // prop Number is on level Other
    SpawnBadType,               // spawn point Number has type Other
    WaypointBadCount,           // waypoint Number says it has Other connections
    WaypointBrokenLink,         // waypoint Number leads to Other, which is no waypoint
    WaypointOneWay,             // waypoint Number leads to Other, which does not lead back
    WaypointAlone,              // waypoint Number is joined to no other
    OutsideMap,                 // the object lies outside the sector square; Other its half-width
    NameTooLong,                // the map's name, the texture's or entry Number's; Other its length
    Capacity,                   // Detail a CapacityTable; Other the count
    NoPolygons,
    NoPlayerSpawn,
    SettingUnlisted,  // Detail a MapSetting; Other its value
    MoreOfAKind,      // Other more problems of kind Detail, beyond those listed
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
    Thin,     // no sample point lies inside it: it is narrower than the 5-unit grid
    Full,     // every sector it reaches was full; Count of them, the first (CellX, CellY)
    Outside,  // it lies outside the sector square
    Stale,    // the table is older than it: Count sectors it reaches, the first (CellX, CellY)
    Small,    // no sample point lies inside it, though it is wide enough: those near it lie on
              // its edges, which count as outside
};

enum class CapacityTable : uint8_t {
    Polygons,
    PolygonsOverLimit,  // beyond the limit shown (400 in legacy mode)
    SceneriesOver500,   // the game shows at most 500
    SceneriesOver255,   // older versions of the game show 255; an old polymap file keeps 255
    WaypointsOver500,   // the game uses at most 500
    Waypoints,
    SpawnPoints,
    Colliders,
    SceneryList,
};

enum class MapSetting : uint8_t { JetAmount, Weather, Steps };

struct MapProblem {
    ProblemKind Kind = ProblemKind::ReadWarning;
    ProblemSeverity Severity = ProblemSeverity::Error;
    ProblemObject Object = ProblemObject::Map;
    int32_t Number = 0;  // polygon, slot, entry or waypoint number
    int32_t Other = 0;   // see ProblemKind
    int32_t Count = 0;   // see ProblemKind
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
    // Per scenery entry 1..count, non-zero when its image could not be loaded. Empty when there
    // was no scenery folder to look in (then `SceneryFolder` names it).
    std::vector<uint8_t> MissingImages;
    std::string SceneryFolder;
    // The polygon being drawn holds the last slot and is not yet a polygon; 0 for none.
    int32_t PolygonBeingDrawn = 0;
    // For a caller that checks the same map again and again: the sectors shapes reached before.
    SectorReachCache* ReachCache = nullptr;
    // Threads for finding them; 0: as many as the work merits.
    int ReachThreads = 0;
    // The table's judgement is kept for the next check of the same table (the editor checks
    // after every change); a check made once (validate) need not pay for the key.
    bool KeepTableJudgement = true;
};

// The inputs as the editor and `validate` both build them. `imageMissing` says whether the image
// of a scenery name could not be loaded; it is asked only when the scenery folder exists.
MapCheckInputs CheckInputsFor(const Document& doc, const std::filesystem::path& sceneryFolder,
                              const std::function<bool(const std::string&)>& imageMissing);

// Every problem of the map, errors first, then warnings, then notes; within each, by kind and
// object number. The map is judged as its file would hold it: a map read from an old polymap
// file by what that format keeps.
std::vector<MapProblem> CheckMap(const Document& doc, const MapCheckInputs& inputs);

// Whether Compile Map would change the sector table or the polygons' normals: the table is not
// the one a compile builds for the polygons where they are (a sector misses a polygon that
// reaches it, lists one that does not or one the map lacks), the sector size is none a compile
// makes, a polygon reaches beyond the table or its normals do not fit its corners. As the
// problems list finds it; a polygon being drawn (`polygonBeingDrawn`) does not count.
bool SectorTableNeedsCompile(const Document& doc, int32_t polygonBeingDrawn = 0);

// The judgements of the sector table are kept for the last few tables checked, as the editor
// checks the same table after every change; this forgets them (for measuring the cost of a
// first check).
void ForgetTableJudgements();

// The reader's lines as problems, to stand before the map's own. Lines of the kinds the map's own
// checks report (Problems kinds, from FileReport::WarningKinds) are left out: those faults are
// still in the map, and its checks name them.
std::vector<MapProblem> ReadWarningProblems(const std::vector<std::string>& warnings,
                                            const std::vector<std::string>& kinds);

// The square of the map whose sample points sector (cellX, cellY) of a table of `division`-unit
// sectors collects.
struct SectorSquare {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
SectorSquare SectorSquareOf(int cellX, int cellY, int32_t division);

// A sentence for the map's author, naming the object and where it is (Windows-1252 as the names
// are).
std::string DescribeProblem(const MapProblem& p);
// "error: ..." as validate prints it after the file name and the window lists it.
std::string ProblemLine(const MapProblem& p);
// "error", "warning", "note".
const char* SeverityWord(ProblemSeverity s);
// The stable name of a kind for scripts: "polygon-in-no-sector".
const char* ProblemKindName(ProblemKind k);
// "polygon", "spawn-point", ... "map".
const char* ProblemObjectName(ProblemObject o);
// Whether any problem is an error or a warning (validate's exit status).
bool AnyErrorOrWarning(const std::vector<MapProblem>& problems);
// Whether Compile Map is the fix of the problem.
bool FixedByCompile(const MapProblem& p);

// At this share of a table's slots a capacity counts as nearly reached.
inline constexpr int NearlyFullPercent = 90;

}  // namespace terramold
