// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/documentchange.h"

namespace terramold {

DocumentChange::DocumentChange(Editor& editor, std::string name, unsigned effects)
    : editor_(editor), name_(std::move(name)), effects_(effects) {
    editor_.ChangeOpened();
    if (editor_.RefuseWhileCompiling()) {
        ok_ = false;
        return;
    }
    // A change that only carries the map over is no step, nor one that goes on with the step of
    // the change just before it.
    const bool continued =
        (effects_ & Continues) && editor_.ContinuesEdit(name_) && editor_.History().CanUndo();
    if ((effects_ & Snapshot) && !(effects_ & SameMap) && !continued) {
        if (!editor_.WriteUndoSnapshot(name_))
            ok_ = false;
        else
            step_ = editor_.History().UndoCount();
    }
    if (step_ && (effects_ & Begins)) editor_.gestureStep_ = step_;
}

DocumentChange::~DocumentChange() {
    Close();
    editor_.ChangeClosed();
}

void DocumentChange::Close() {
    if (!ok_) return;
    Document& d = Doc();
    // The map as it is now, weighed against the step before it where the change asks for that
    // or took a step of its own: one that left the map as it was goes.
    Editor::StepCheck check;
    const bool ownStep = step_ && !(effects_ & Begins) && editor_.History().UndoCount() == step_;
    size_t weighed = 0;
    if (effects_ & EndsGesture) {
        weighed = editor_.gestureStep_;
        editor_.gestureStep_ = 0;
    }
    if (effects_ & Abandons) editor_.gestureStep_ = 0;
    if (ownStep || (effects_ & Abandons)) weighed = editor_.History().UndoCount();
    if (weighed && !(effects_ & (MarkSaved | SameMap)))
        check = editor_.DropStepIfUnchanged(weighed);
    if (effects_ & EndsGesture) {
        // The release changes nothing itself; a gesture that changed nothing leaves the map
        // compiled and saved as it was before it.
        if (check.Dropped) {
            d.MapCompiled.Set(check.Compiled);
            d.Saved.Set(check.AsSaved);
        }
        return;
    }
    if (check.Dropped && ownStep) {
        // Nothing happened: no flag moves, and nobody is told of a change.
        if (effects_ & Refresh) editor_.RefreshBuffers();
        if (effects_ & Overlay) editor_.RebuildSelectionOverlay();
        if (effects_ & Info) editor_.ShowMapInfo();
        return;
    }
    if (effects_ & Uncompile) d.MapCompiled.Set(false);
    if (compiled_ >= 0) d.MapCompiled.Set(compiled_ == 1);
    if (effects_ & Overlay) editor_.RebuildSelectionOverlay();
    if (effects_ & Refresh) editor_.RefreshBuffers();
    if (effects_ & Info) editor_.ShowMapInfo();
    if (effects_ & (Info | Unsave)) d.Saved.Set(false);
    if (check.Dropped) d.MapCompiled.Set(check.Compiled);
    if (check.Weighed) d.Saved.Set(check.AsSaved);
    if (saved_ >= 0) d.Saved.Set(saved_ == 1);
    if (effects_ & MarkSaved) {
        d.Saved.Set(true);
        editor_.NoteSavedState();
    }
    // The step goes by the name the change ended with ("Move 12 polygons").
    if (step_ && editor_.History().UndoCount() == step_) editor_.History().RenameNewest(name_);
    editor_.ChangeDone(name_, effects_, (effects_ & Continues) != 0);
}

}  // namespace terramold
