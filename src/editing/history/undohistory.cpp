// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/history/undohistory.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace terramold {

namespace {

constexpr uint32_t PackMagic = 0x31444D54;  // "TMD1"
constexpr size_t Block = 16;
// No state comes near this: a map file is refused above 64 MB.
constexpr uint64_t MaxStateBytes = uint64_t{80} << 20;

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Reader {
    const uint8_t* p;
    size_t left;
    bool Get(uint64_t& v, int bytes) {
        if (left < static_cast<size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
        p += bytes;
        left -= static_cast<size_t>(bytes);
        return true;
    }
};

// memcpy may not be given the null pointer of an empty vector, even for no bytes.
void CopyBytes(uint8_t* to, const uint8_t* from, size_t count) {
    if (count) std::memcpy(to, from, count);
}

}  // namespace

// The target's bytes that equal the reference's at the same place are skipped, and a common
// tail is taken as a whole, so a polygon added in the middle costs about its own bytes.
std::vector<uint8_t> PackDifference(const StateBytes& reference, const StateBytes& target) {
    const size_t common = std::min(reference.size(), target.size());
    size_t tail = 0;
    while (tail + Block <= common &&
           std::memcmp(reference.data() + reference.size() - tail - Block,
                       target.data() + target.size() - tail - Block, Block) == 0)
        tail += Block;
    while (tail < common &&
           reference[reference.size() - tail - 1] == target[target.size() - tail - 1])
        ++tail;
    const size_t middle = target.size() - tail;
    const size_t comparable = std::min(middle, reference.size() - tail);

    std::vector<uint8_t> stream;
    PutU64(stream, middle);
    PutU64(stream, tail);
    size_t pos = 0;
    while (pos < middle) {
        size_t equal = pos;
        while (equal + Block <= comparable &&
               std::memcmp(reference.data() + equal, target.data() + equal, Block) == 0)
            equal += Block;
        while (equal < comparable && reference[equal] == target[equal]) ++equal;
        size_t differ = equal;
        while (differ < middle) {
            if (differ + Block <= comparable &&
                std::memcmp(reference.data() + differ, target.data() + differ, Block) == 0)
                break;
            differ = std::min(middle, differ + Block);
        }
        // Records stay within 32 bits of length each.
        const size_t skip = std::min<size_t>(equal - pos, UINT32_MAX);
        const size_t literal =
            skip == equal - pos ? std::min<size_t>(differ - equal, UINT32_MAX) : 0;
        PutU32(stream, static_cast<uint32_t>(skip));
        PutU32(stream, static_cast<uint32_t>(literal));
        const size_t from = pos + skip;
        stream.insert(stream.end(), target.begin() + static_cast<std::ptrdiff_t>(from),
                      target.begin() + static_cast<std::ptrdiff_t>(from + literal));
        pos = from + literal;
    }

    std::vector<uint8_t> packed;
    PutU32(packed, PackMagic);
    PutU64(packed, reference.size());
    PutU64(packed, target.size());
    PutU64(packed, stream.size());
    const size_t head = packed.size();
    uLongf room = compressBound(static_cast<uLong>(stream.size()));
    packed.resize(head + room);
    if (compress2(packed.data() + head, &room, stream.data(), static_cast<uLong>(stream.size()),
                  1) != Z_OK) {
        // zlib fails only for want of memory: the stream itself is still a valid packing.
        packed.resize(head);
        packed[0] ^= 0xFF;
        packed.insert(packed.end(), stream.begin(), stream.end());
        return packed;
    }
    packed.resize(head + room);
    packed.shrink_to_fit();
    return packed;
}

std::optional<StateBytes> ExpandDifference(const StateBytes& reference,
                                           const std::vector<uint8_t>& packed) {
    Reader in{packed.data(), packed.size()};
    uint64_t magic = 0, refSize = 0, targetSize = 0, streamSize = 0;
    if (!in.Get(magic, 4) || !in.Get(refSize, 8) || !in.Get(targetSize, 8) ||
        !in.Get(streamSize, 8))
        return std::nullopt;
    const bool compressed = magic == PackMagic;
    if ((!compressed && magic != (PackMagic ^ 0xFF)) || refSize != reference.size() ||
        targetSize > MaxStateBytes || streamSize > MaxStateBytes * 2)
        return std::nullopt;
    std::vector<uint8_t> stream;
    if (compressed) {
        stream.resize(streamSize);
        uLongf got = static_cast<uLongf>(streamSize);
        if (uncompress(stream.data(), &got, in.p, static_cast<uLong>(in.left)) != Z_OK ||
            got != streamSize)
            return std::nullopt;
    } else {
        if (in.left != streamSize) return std::nullopt;
        stream.assign(in.p, in.p + in.left);
    }

    Reader s{stream.data(), stream.size()};
    uint64_t middle = 0, tail = 0;
    if (!s.Get(middle, 8) || !s.Get(tail, 8) || tail > refSize || middle + tail != targetSize)
        return std::nullopt;
    StateBytes out(targetSize);
    uint64_t pos = 0;
    while (pos < middle) {
        uint64_t skip = 0, literal = 0;
        if (!s.Get(skip, 4) || !s.Get(literal, 4) || pos + skip + literal > middle ||
            pos + skip > refSize - tail || s.left < literal)
            return std::nullopt;
        CopyBytes(out.data() + pos, reference.data() + pos, skip);
        pos += skip;
        CopyBytes(out.data() + pos, s.p, literal);
        s.p += literal;
        s.left -= literal;
        pos += literal;
    }
    if (s.left != 0) return std::nullopt;
    CopyBytes(out.data() + middle, reference.data() + (refSize - tail), tail);
    return out;
}

struct UndoHistory::Entry {
    std::string Name;
    // The step was another's, renamed by a change that began where it began.
    std::string NameBefore;
    bool Renamed = false;
    bool Compiled = false;
    mutable std::mutex M;
    std::shared_ptr<const StateBytes> Raw;  // none once packed
    std::vector<uint8_t> Packed;  // against PackedAgainst, the neighbour towards the document
    const StateBytes* PackedAgainst = nullptr;

    size_t Size() const {
        std::lock_guard lock(M);
        return Raw ? Raw->size() : Packed.size();
    }
};

UndoHistory::UndoHistory(size_t budgetBytes) : budget_(budgetBytes) {
    worker_ = std::thread([this] { Work(); });
}

UndoHistory::~UndoHistory() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsChanged_.notify_all();
    worker_.join();
}

void UndoHistory::SetBudget(size_t bytes) {
    budget_ = bytes;
    EnforceBudget();
}

void UndoHistory::Reset(std::optional<State> start) {
    undo_.clear();
    redo_.clear();
    if (!start) return;
    auto e = std::make_shared<Entry>();
    e->Compiled = start->Compiled;
    e->Raw = std::make_shared<const StateBytes>(std::move(start->Bytes));
    undo_.push_back(std::move(e));
}

void UndoHistory::KeepNewestOnly() {
    redo_.clear();
    while (undo_.size() > 1) undo_.pop_front();
}

void UndoHistory::Push(Stack& stack, std::shared_ptr<Entry> entry) {
    if (!stack.empty()) {
        Entry& below = *stack.back();
        std::lock_guard lock(below.M);
        below.PackedAgainst = entry->Raw.get();
        {
            std::lock_guard jobs(jobsMutex_);
            jobs_.push_back({stack.back(), entry->Raw});
        }
        // Flush waits on the same condition.
        jobsChanged_.notify_all();
    }
    stack.push_back(std::move(entry));
}

std::optional<UndoHistory::State> UndoHistory::Pop(Stack& stack) {
    if (stack.empty()) return std::nullopt;
    std::shared_ptr<Entry> top = std::move(stack.back());
    stack.pop_back();
    std::shared_ptr<const StateBytes> raw;
    {
        std::lock_guard lock(top->M);
        raw = top->Raw;
    }
    if (!stack.empty()) {
        // The new top is the one next to the document: whole again, and no longer to be packed.
        const std::shared_ptr<Entry> next = stack.back();
        std::lock_guard lock(next->M);
        next->PackedAgainst = nullptr;
        if (!next->Raw) {
            auto expanded = ExpandDifference(*raw, next->Packed);
            if (expanded) {
                next->Raw = std::make_shared<const StateBytes>(std::move(*expanded));
                next->Packed = {};
            } else {
                // Cannot happen unless memory was damaged; the steps beyond are lost, not wrong.
                stack.clear();
            }
        }
    }
    State s;
    s.Compiled = top->Compiled;
    s.Bytes = *raw;
    return s;
}

void UndoHistory::Record(const std::string& name, State before) {
    redo_.clear();
    if (!undo_.empty()) {
        Entry& top = *undo_.back();
        if (*top.Raw == before.Bytes) {
            top.NameBefore = std::move(top.Name);
            top.Renamed = true;
            top.Name = name;
            // The same map, judged now: a flag cleared since (a recovered map) is the one kept.
            top.Compiled = before.Compiled;
            return;
        }
        if (top.Name.empty()) top.Name = EarlierChangesName;
        top.Renamed = false;  // a step of its own now lies above it
    }
    auto e = std::make_shared<Entry>();
    e->Name = name;
    e->Compiled = before.Compiled;
    e->Raw = std::make_shared<const StateBytes>(std::move(before.Bytes));
    Push(undo_, std::move(e));
    EnforceBudget();
}

std::optional<UndoHistory::State> UndoHistory::Undo(State current) {
    if (undo_.empty()) return std::nullopt;
    if (*undo_.back()->Raw == current.Bytes) {
        // Nothing changed since this state was taken: it comes back as it is, and unless it is
        // where the history starts, its step goes, so that the next Undo goes further.
        if (undo_.size() == 1) {
            State s;
            s.Bytes = *undo_.back()->Raw;
            s.Compiled = undo_.back()->Compiled;
            return s;
        }
        return Pop(undo_);
    }
    const std::string name = undo_.back()->Name;
    auto restored = Pop(undo_);
    if (!restored) return std::nullopt;
    auto e = std::make_shared<Entry>();
    e->Name = name;
    e->Compiled = current.Compiled;
    e->Raw = std::make_shared<const StateBytes>(std::move(current.Bytes));
    Push(redo_, std::move(e));
    EnforceBudget();
    return restored;
}

std::optional<UndoHistory::State> UndoHistory::Newest() const {
    if (undo_.empty()) return std::nullopt;
    const Entry& top = *undo_.back();
    std::lock_guard lock(top.M);
    // The step next to the document is never packed.
    if (!top.Raw) return std::nullopt;
    return State{*top.Raw, top.Compiled};
}

void UndoHistory::RenameNewest(const std::string& name) {
    if (!undo_.empty()) undo_.back()->Name = name;
}

bool UndoHistory::DropNewestIfSame(const StateBytes& current, bool* compiled) {
    if (undo_.empty() || *undo_.back()->Raw != current) return false;
    Entry& top = *undo_.back();
    if (compiled) *compiled = top.Compiled;
    // A step the change only renamed stays, with the name it had.
    if (top.Renamed) {
        top.Name = std::move(top.NameBefore);
        top.Renamed = false;
        return true;
    }
    Pop(undo_);
    return true;
}

std::optional<UndoHistory::State> UndoHistory::Redo(State current) {
    if (redo_.empty()) return std::nullopt;
    const std::string name = redo_.back()->Name;
    auto restored = Pop(redo_);
    if (!restored) return std::nullopt;
    if (!undo_.empty() && *undo_.back()->Raw == current.Bytes) {
        undo_.back()->Name = name;
    } else {
        auto e = std::make_shared<Entry>();
        e->Name = name;
        e->Compiled = current.Compiled;
        e->Raw = std::make_shared<const StateBytes>(std::move(current.Bytes));
        Push(undo_, std::move(e));
    }
    EnforceBudget();
    return restored;
}

std::vector<std::string> UndoHistory::UndoNames() const {
    std::vector<std::string> names;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        if (!(*it)->Name.empty()) names.push_back((*it)->Name);
    return names;
}

std::vector<std::string> UndoHistory::RedoNames() const {
    std::vector<std::string> names;
    for (auto it = redo_.rbegin(); it != redo_.rend(); ++it)
        if (!(*it)->Name.empty()) names.push_back((*it)->Name);
    return names;
}

size_t UndoHistory::MemoryBytes() const {
    size_t total = 0;
    for (const auto& e : undo_) total += e->Size();
    for (const auto& e : redo_) total += e->Size();
    return total;
}

void UndoHistory::EnforceBudget() {
    if (MemoryBytes() <= budget_) return;
    // Unpacked steps may only be waiting for the packer.
    Flush();
    size_t total = MemoryBytes();
    // The oldest steps go first, then the farthest ahead; the two next to the document stay.
    while (total > budget_ && undo_.size() > 1) {
        total -= undo_.front()->Size();
        undo_.pop_front();
    }
    while (total > budget_ && redo_.size() > 1) {
        total -= redo_.front()->Size();
        redo_.pop_front();
    }
}

void UndoHistory::Flush() {
    std::unique_lock lock(jobsMutex_);
    jobsChanged_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void UndoHistory::Work() {
    std::unique_lock lock(jobsMutex_);
    for (;;) {
        jobsChanged_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (auto target = job.Target.lock()) {
            std::shared_ptr<const StateBytes> raw;
            {
                std::lock_guard e(target->M);
                if (target->Raw && target->PackedAgainst == job.Reference.get()) raw = target->Raw;
            }
            if (raw) {
                std::vector<uint8_t> packed = PackDifference(*job.Reference, *raw);
                std::lock_guard e(target->M);
                // Still the same neighbour: the entry did not come back next to the document.
                if (target->Raw == raw && target->PackedAgainst == job.Reference.get() &&
                    packed.size() < raw->size()) {
                    target->Packed = std::move(packed);
                    target->Raw.reset();
                }
            }
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) jobsChanged_.notify_all();
    }
}

}  // namespace terramold
