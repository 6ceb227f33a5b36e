// " Compile Map " from the tool bar: runs Compile Map on the open document, with the progress in
// the caption and the window's events let through, and moves the camera with the map.
#pragma once

#include <functional>

#include "editing/editor.h"
#include "tools/compile.h"

namespace terramold {

// `pumpEvents` lets pending window events run; while it does, every command that would change
// the document is refused (Editor::Compiling). `showControls` lets the window show the caption
// and the disabled button.
CompileResult SectorsClick(Editor& e, const std::function<void()>& pumpEvents,
                           CompileMethod method = CompileMethod::Fast);

}  // namespace terramold
