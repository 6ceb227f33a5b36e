// SPDX-License-Identifier: GPL-3.0-or-later
// " Compile Map " from the tool bar: runs Compile Map on the open document, with the progress in
// the caption and the window's events let through, and moves the camera with the map.
#pragma once

#include <cstdint>
#include <functional>

#include "editing/editor.h"
#include "tools/compile.h"

namespace terramold {

// While Compile Map runs, the window's events are let through at most this often (and once at
// its start): each time draws a frame, and the frames' processor time is taken from the
// compile's threads. About 13 frames a second keep the window responsive.
inline constexpr uint32_t CompileEventsInterval = 75;

// `pumpEvents` lets pending window events run; while it does, every command that would change
// the document is refused (Editor::Compiling). With `clock` (milliseconds), the compile's calls
// reach `pumpEvents` at most once per CompileEventsInterval; without it, every call does.
CompileResult RunCompileMap(Editor& e, const std::function<void()>& pumpEvents,
                            CompileMethod method = CompileMethod::Fast,
                            const std::function<uint32_t()>& clock = {});

}  // namespace terramold
