// SPDX-License-Identifier: GPL-3.0-or-later
// How many threads the heavy work (Compile Map, the software device's bands, picture encoding)
// may use: the processors this process may run on, not all the machine has. A CPU affinity
// (taskset, a container's CPU set, a CI runner given two cores of a large machine) leaves the
// rest to others, and threads beyond it only queue.
#pragma once

#include <string>

namespace terramold {

// TERRAMOLD_THREADS sets the count instead, for measuring: a whole number from 1 to this.
inline constexpr int MaxThreadSetting = 256;

// The processors in the calling thread's CPU affinity (which threads inherit from the process),
// or the machine's count where the system keeps no such mask. At least 1.
int AllowedProcessors();

// TERRAMOLD_THREADS when it holds a usable count, else 0.
int ThreadSetting();

// What is wrong with TERRAMOLD_THREADS when it is set but unusable (it is then ignored); empty
// when it is unset, empty or usable.
std::string ThreadSettingProblem();

// The threads for work that gains nothing beyond `most`: the setting when there is one (it is
// obeyed as given), else the allowed processors, at most `most`.
int WorkerThreads(int most);

}  // namespace terramold
