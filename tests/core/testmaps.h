// SPDX-License-Identifier: GPL-3.0-or-later
// Small documents and hand-built file bytes for the core tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/documenthost.h"

namespace terramold::test {

// Appends little-endian values and raw bytes.
class Bytes {
  public:
    template <class T>
    Bytes& Add(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        data.insert(data.end(), b, b + sizeof(T));
        return *this;
    }
    Bytes& Zeros(size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    Bytes& ShortString(const std::string& s, size_t capacity) {
        Add<uint8_t>(static_cast<uint8_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return Zeros(capacity - s.size());
    }
    std::vector<uint8_t> data;
};

// A value of type T read from, or written into, the bytes at `offset`.
template <class T>
T At(const std::vector<uint8_t>& b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

template <class T>
void Patch(std::vector<uint8_t>& b, size_t offset, T v) {
    std::memcpy(b.data() + offset, &v, sizeof(T));
}

// A document with every kind of object, in slots with gaps where the format allows them.
std::unique_ptr<Document> RichDocument();

// A fresh folder under the test's temporary directory.
std::filesystem::path TempDir(const std::string& name);

// Records what the readers ask of the view.
class RecordingHost : public DocumentHost {
  public:
    void LoadMapTexture(const std::string& name) override { Textures.push_back(name); }
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& w, int32_t& h) override {
        Images.push_back(name);
        (void)entry;
        for (const auto& m : Missing)
            if (m == name) return false;
        w = static_cast<int32_t>(name.size()) * 10;
        h = 7;
        return true;
    }
    bool RefreshVertexBuffers() override {
        ++Refreshes;
        return !FailRefresh;
    }
    std::optional<int32_t> SceneryFileDate(const std::string&) override { return std::nullopt; }

    std::vector<std::string> Textures, Images, Missing;
    int Refreshes = 0;
    bool FailRefresh = false;
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);

}  // namespace terramold::test
