// SPDX-License-Identifier: GPL-3.0-or-later
// What the document's readers, writers and Compile Map ask of the rest of the program: the view
// loads textures and images and refreshes its buffers, the game folder tells file dates. Every
// method must be answered, so that no host can silently drop one; programs without a view use
// NullDocumentHost.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace terramold {

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // Loads the map texture named `textureName` from the textures folder; a failure is shown by
    // the host itself and reading goes on.
    virtual void LoadMapTexture(const std::string& textureName) = 0;
    // Loads scenery image `name` from the scenery folder as the texture of list entry `entry`.
    // Returns false when it cannot be loaded; otherwise gives the image's size.
    virtual bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                                  int32_t& height) = 0;
    // Copies the document's vertices to the device (Compile Map, once it has moved them); false
    // if that failed.
    virtual bool RefreshVertexBuffers() = 0;
    // Last-modification time of the scenery image as an MS-DOS date and time, if it exists.
    virtual std::optional<int32_t> SceneryFileDate(const std::string& name) = 0;
    // A run of lookups begins (every image of a scenery list loaded, or dated for a save) and
    // ends: the host may list its folders once for the run instead of once for each name.
    virtual void BeginLookups() {}
    virtual void EndLookups() {}
};

// The scenery images that failed to load at their last try, as a host notes them.
class MissingImages {
  public:
    // Notes how loading `name` went; returns `loaded`.
    bool Note(const std::string& name, bool loaded) {
        if (loaded)
            names_.erase(name);
        else
            names_.insert(name);
        return loaded;
    }
    bool Has(const std::string& name) const { return names_.count(name) != 0; }

  private:
    std::set<std::string> names_;
};

// Holds a host's run of lookups open for a scope.
class LookupRun {
  public:
    explicit LookupRun(DocumentHost* host) : host_(host) {
        if (host_) host_->BeginLookups();
    }
    ~LookupRun() {
        if (host_) host_->EndLookups();
    }
    LookupRun(const LookupRun&) = delete;
    LookupRun& operator=(const LookupRun&) = delete;

  private:
    DocumentHost* host_;
};

// For programs and tests with no view: nothing is loaded.
class NullDocumentHost : public DocumentHost {
  public:
    void LoadMapTexture(const std::string&) override {}
    bool LoadSceneryImage(int, const std::string&, int32_t&, int32_t&) override { return false; }
    bool RefreshVertexBuffers() override { return true; }
    std::optional<int32_t> SceneryFileDate(const std::string&) override { return std::nullopt; }
};

}  // namespace terramold
