// What the document's readers and writers ask of the rest of the program: the view loads
// textures and images and refreshes its buffers, the lifecycle takes undo snapshots, the game
// folder tells file dates. Every call has a harmless default, so the core runs without a view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace terramold {

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // Loads the map texture named `textureName` from the textures folder; a failure is shown by
    // the host itself and reading goes on.
    virtual void LoadMapTexture(const std::string& textureName) { (void)textureName; }
    // Loads scenery image `name` from the scenery folder as the texture of list entry `entry`.
    // Returns false when it cannot be loaded; otherwise gives the image's size.
    virtual bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                                  int32_t& height) {
        (void)entry, (void)name, (void)width, (void)height;
        return false;
    }
    // Copies the document's vertices to the device; false if that failed.
    virtual bool RefreshVertexBuffers() { return true; }
    virtual void SaveUndo() {}
    // Last-modification time of the scenery image as an MS-DOS date and time, if it exists.
    virtual std::optional<int32_t> SceneryFileDate(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    // A run of lookups begins (every image of a scenery list loaded, or dated for a save) and
    // ends: the host may list its folders once for the run instead of once for each name.
    virtual void BeginLookups() {}
    virtual void EndLookups() {}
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

}  // namespace terramold
