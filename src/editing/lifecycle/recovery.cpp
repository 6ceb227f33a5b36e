// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/lifecycle/recovery.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/editor.h"
#include "editing/lifecycle/lifecycle.h"

namespace terramold {

namespace fs = std::filesystem;

void SweepEditorFolders(const Editor& e) {
    const EditorPaths& p = e.Paths();
    RemoveStaleTempFiles(p.TempDir, OwnProcessId());
    for (const fs::path& folder : {p.TempDir, p.RecoveryDir, p.ScreensDir})
        RemoveStaleSaveTemporaries(folder);
    std::error_code ec;
    if (p.BackupsDir.empty() || IsLinkedFolder(p.BackupsDir)) return;
    for (fs::directory_iterator it(p.BackupsDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dirEc;
        if (fs::is_directory(it->symlink_status(dirEc))) RemoveStaleSaveTemporaries(it->path());
    }
}

namespace {

void WriteRecoveryCopy(Editor& e, uint32_t nowMs) {
    std::vector<uint8_t> bytes;
    WriteOptions options = e.SaveOptions;
    // A polygon still being drawn is no work to give back: half a triangle would come back as
    // a polygon of the map.
    if (e.Edit.DrawnVertexCount > 0) options.PolygonsLeftOut = 1;
    const FileReport r = EncodeMapFile(e.Doc(), bytes, nullptr, options);
    if (!r.Ok) return;  // the map cannot be saved either; the save says why
    e.Recovery().Write(std::move(bytes), e.MapFile, nowMs);
}

}  // namespace

void KeepRecoveryCopy(Editor& e, uint32_t nowMs) {
    // The undo snapshot is written in the background too: a failure is said here, once.
    e.ReportFileFailures();
    RecoveryKeeper& keeper = e.Recovery();
    bool recovered = false;
    if (auto failure = keeper.TakeFailure(nowMs, &recovered))
        e.Controls.SetNotice(NoticeKind::Recovery, "Could not keep a recovery copy of the map: " +
                                                       *failure + " (still trying)");
    if (recovered) e.Controls.ClearNotice(NoticeKind::Recovery);
    keeper.Note(e.ChangeCount(), e.Doc().Saved, nowMs);
    // The map must not be read while Compile Map or a reader rebuilds it.
    if (!keeper.Due(nowMs) || e.Compiling() || e.Quiet()) return;
    WriteRecoveryCopy(e, nowMs);
}

void KeepRecoveryCopyAtEnd(Editor& e, uint32_t nowMs) {
    RecoveryKeeper& keeper = e.Recovery();
    keeper.Note(e.ChangeCount(), e.Doc().Saved, nowMs);
    // A map half moved by Compile Map or half read keeps the copy written before.
    if (keeper.Pending() && !e.Compiling() && !e.Quiet()) WriteRecoveryCopy(e, nowMs);
    keeper.Flush();
    e.FlushFiles();
}

void CloseRecovery(Editor& e) {
    e.Recovery().Discard();
    e.Recovery().Flush();
}

namespace {

std::string TimeText(int64_t seconds) {
    char when[64] = "";
    if (const std::tm local = LocalTime(static_cast<std::time_t>(seconds)); local.tm_mday != 0)
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return when;
}

std::string NameOf(const RecoveryCopy& copy) {
    return copy.MapFile.empty() ? UntitledMapName : MapNameOfPath(copy.MapFile);
}

std::string SizeText(uint64_t bytes) {
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%llu KB",
                      static_cast<unsigned long long>((bytes + 1023) / 1024));
    return text;
}

// Opens the copy as an unsaved map named after its file; its files go once this editor's own
// copy replaces them or the map is saved. A copy that cannot be read is set aside.
bool OpenRecoveryCopy(Editor& e, const RecoveryCopy& copy) {
    if (!LoadFile(e, PathToUtf8(copy.Map))) {
        SetRecoveryCopyAside(copy);
        return false;
    }
    e.Recovery().Adopt(copy);
    return true;
}

// The damaged copies in one message, however many there are.
void SayDamaged(Editor& e, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    constexpr size_t shown = 10;
    std::string text = problems.size() == 1
                           ? "A recovered map could not be read and was set aside:"
                           : std::to_string(problems.size()) +
                                 " recovered maps could not be read and were set aside:";
    for (size_t i = 0; i < problems.size() && i < shown; ++i) text += "\n" + problems[i];
    if (problems.size() > shown)
        text += "\nand " + std::to_string(problems.size() - shown) + " more.";
    e.Dialogs().OkBox(text, ApplicationTitle, MessageIcon::Warning);
}

// Several copies: one list, until one is opened or none is left to choose.
bool OfferList(Editor& e, std::vector<RecoveryCopy> copies) {
    while (!copies.empty()) {
        const RecoveryListAnswer answer =
            e.Dialogs().RecoveryList(RecoveryListText, RecoveryRows(copies));
        std::vector<size_t> chosen;
        for (int r : answer.Rows)
            if (r >= 0 && static_cast<size_t>(r) < copies.size())
                chosen.push_back(static_cast<size_t>(r));
        switch (answer.Action) {
            case RecoveryAction::KeepAll:
                return false;
            case RecoveryAction::Open:
                if (chosen.size() == 1 && OpenRecoveryCopy(e, copies[chosen[0]])) return true;
                if (chosen.size() == 1)
                    copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(chosen[0]));
                break;
            case RecoveryAction::Keep:
            case RecoveryAction::Discard:
            case RecoveryAction::DiscardAll: {
                if (answer.Action == RecoveryAction::DiscardAll) {
                    chosen.clear();
                    for (size_t i = 0; i < copies.size(); ++i) chosen.push_back(i);
                }
                if (chosen.empty()) break;
                const bool discard = answer.Action != RecoveryAction::Keep;
                if (discard && !e.Dialogs().ConfirmBox(
                                   chosen.size() == 1
                                       ? "Discard the recovered map? Its unsaved changes are lost."
                                       : "Discard the " + std::to_string(chosen.size()) +
                                             " recovered maps? Their unsaved changes are lost."))
                    break;
                // From the last, so that the numbers before stay.
                std::sort(chosen.rbegin(), chosen.rend());
                for (size_t i : chosen) {
                    if (discard) RemoveRecoveryCopy(copies[i]);
                    copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            }
        }
    }
    return false;
}

}  // namespace

std::string RecoveryQuestion(const RecoveryCopy& copy) {
    const std::string file = copy.MapFile.empty() ? "a new map" : copy.MapFile;
    std::string text = "Terramold ended without saving \xC2\xAB" + NameOf(copy) + "\xC2\xBB (" +
                       file + ", " + TimeText(copy.ChangedAt) + "). Open the recovered map?";
    if (copy.FileNewer())
        text += "\n\n" + copy.MapFile + " was saved after this copy was made (at " +
                TimeText(*copy.FileWrittenAt) +
                "), so the copy is likely older than the file: open it only if it holds work the "
                "file lacks.";
    return text;
}

std::vector<RecoveredMapRow> RecoveryRows(const std::vector<RecoveryCopy>& copies) {
    std::vector<RecoveredMapRow> rows;
    for (const RecoveryCopy& c : copies)
        rows.push_back({NameOf(c), c.MapFile.empty() ? "a new map" : c.MapFile,
                        TimeText(c.ChangedAt), SizeText(c.Size),
                        c.FileNewer() ? "the file is newer" : ""});
    return rows;
}

bool OfferRecoveredMaps(Editor& e) {
    SweepEditorFolders(e);
    std::vector<std::string> problems;
    std::vector<RecoveryCopy> copies =
        FindRecoveryCopies(e.Paths().RecoveryDir, OwnProcessId(), WallSeconds(), problems);
    SayDamaged(e, problems);
    if (copies.size() > 1) return OfferList(e, std::move(copies));
    if (copies.empty()) return false;
    const RecoveryCopy& copy = copies.front();
    // Where the file is newer, keeping it is the answer that asks least of the user.
    const int answer =
        e.Dialogs().ChoiceBox(RecoveryQuestion(copy), {RecoveryYes, RecoveryNo, RecoveryDiscard},
                              copy.FileNewer() ? 1 : 0);
    if (answer == 2) RemoveRecoveryCopy(copy);
    return answer == 0 && OpenRecoveryCopy(e, copy);
}

}  // namespace terramold
