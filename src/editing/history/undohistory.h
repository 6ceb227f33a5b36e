// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: the map as it was before each named change, with Redo. Each state is the
// map's file bytes. The state next to the document is kept whole; the others are packed, on a
// thread of their own, as compressed differences against their neighbour towards the document,
// so hundreds of steps of the largest map fit in a few megabytes. When the packed history still
// outgrows its budget, the oldest steps go first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace terramold {

inline constexpr size_t DefaultUndoBudgetBytes = size_t{256} << 20;

using StateBytes = std::vector<uint8_t>;

// The name of the start state once the map has moved away from it by changes that take no step
// of their own.
inline constexpr const char* EarlierChangesName = "Changes without a step";

// `target` as a compressed difference from `reference`, and back. Expand returns nothing when
// the packed bytes are damaged or do not belong to `reference`.
std::vector<uint8_t> PackDifference(const StateBytes& reference, const StateBytes& target);
std::optional<StateBytes> ExpandDifference(const StateBytes& reference,
                                           const std::vector<uint8_t>& packed);

class UndoHistory {
  public:
    struct State {
        StateBytes Bytes;
        bool Compiled = false;  // the sector table matched the polygons in this state
    };

    explicit UndoHistory(size_t budgetBytes = DefaultUndoBudgetBytes);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    void SetBudget(size_t bytes);
    size_t Budget() const { return budget_; }

    // Everything goes; `start`, when given, is the state a first Undo returns to, with no name
    // (the map as opened).
    void Reset(std::optional<State> start = std::nullopt);
    // A new history whose only step is the newest one of this (New: Undo brings the map back).
    void KeepNewestOnly();
    // The state before a change called `name`. The steps ahead go. A state equal to the newest
    // one only renames it: a change that changed nothing is no step.
    void Record(const std::string& name, State before);

    // A change knows its name best at its end.
    void RenameNewest(const std::string& name);
    size_t UndoCount() const { return undo_.size(); }
    // The state the next Undo returns to, whole; none when there is no step.
    std::optional<State> Newest() const;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Names of the steps, nearest first. A start state has none and is not listed.
    std::vector<std::string> UndoNames() const;
    std::vector<std::string> RedoNames() const;

    // Given the document as it is now, the state to restore; nothing when there is no step. A
    // step that changed nothing gives its state back and goes; the start state stays.
    std::optional<State> Undo(State current);
    std::optional<State> Redo(State current);
    // The newest step goes when the document is as it was before it (its change was abandoned),
    // and `compiled`, when given, says whether the map was compiled then.
    bool DropNewestIfSame(const StateBytes& current, bool* compiled = nullptr);

    // Memory held by the steps, packed or not.
    size_t MemoryBytes() const;
    // Waits until every pending step is packed and the budget is applied.
    void Flush();

  private:
    struct Entry;
    using Stack = std::deque<std::shared_ptr<Entry>>;  // back() is nearest the document

    void Push(Stack& stack, std::shared_ptr<Entry> entry);
    std::optional<State> Pop(Stack& stack);
    void EnforceBudget();
    void Work();

    size_t budget_;
    Stack undo_, redo_;

    std::mutex jobsMutex_;
    std::condition_variable jobsChanged_;
    struct Job {
        std::weak_ptr<Entry> Target;
        std::shared_ptr<const StateBytes> Reference;
    };
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace terramold
