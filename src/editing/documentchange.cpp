// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/documentchange.h"

namespace terramold {

DocumentChange::DocumentChange(Editor& editor, std::string name, unsigned effects)
    : editor_(editor), name_(std::move(name)), effects_(effects) {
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
}

DocumentChange::~DocumentChange() {
    if (!ok_) return;
    Document& d = editor_.Doc();
    if (effects_ & Uncompile) d.MapCompiled.Set(false);
    if (compiled_ >= 0) d.MapCompiled.Set(compiled_ == 1);
    if (effects_ & Overlay) editor_.RebuildSelectionOverlay();
    if (effects_ & Refresh) editor_.RefreshBuffers();
    if (effects_ & Info) editor_.UpdateInfo();
    if (effects_ & (Info | Unsave)) d.Saved.Set(false);
    if (effects_ & MarkSaved) d.Saved.Set(true);
    // The step goes by the name the change ended with ("Move 12 polygons").
    if (step_ && editor_.History().UndoCount() == step_) editor_.History().RenameNewest(name_);
    editor_.ChangeDone(name_, effects_);
}

}  // namespace terramold
