#include "editing/documentchange.h"

namespace terramold {

DocumentChange::DocumentChange(Editor& editor, unsigned effects)
    : editor_(editor), effects_(effects) {
    if (editor_.RefuseWhileCompiling()) {
        ok_ = false;
        return;
    }
    if ((effects_ & Snapshot) && !editor_.WriteUndoSnapshot()) ok_ = false;
}

DocumentChange::~DocumentChange() {
    if (!ok_) return;
    Document& d = editor_.Doc();
    if (effects_ & Uncompile) d.MapCompiled = false;
    if (effects_ & Overlay) editor_.RebuildSelectionOverlay();
    if (effects_ & Refresh) editor_.RefreshBuffers();
    if (effects_ & Info) editor_.UpdateInfo();
    if (effects_ & Unsave) d.Saved = false;
}

}  // namespace terramold
