// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/validation.h"

#include <memory>

#include "document/mapformats.h"

namespace terramold {

namespace {

// Passes everything to the host and keeps the names of the images it could not load.
class ImageRecorder final : public DocumentHost {
  public:
    explicit ImageRecorder(DocumentHost& host) : host_(host) {}
    void LoadMapTexture(const std::string& name) override { host_.LoadMapTexture(name); }
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& w, int32_t& h) override {
        return Missing.Note(name, host_.LoadSceneryImage(entry, name, w, h));
    }
    bool RefreshVertexBuffers() override { return host_.RefreshVertexBuffers(); }
    std::optional<int32_t> SceneryFileDate(const std::string& name) override {
        return host_.SceneryFileDate(name);
    }
    void BeginLookups() override { host_.BeginLookups(); }
    void EndLookups() override { host_.EndLookups(); }

    MissingImages Missing;

  private:
    DocumentHost& host_;
};

}  // namespace

MapValidation ValidateMapFile(const std::string& path, const std::filesystem::path& sceneryFolder,
                              DocumentHost& host) {
    MapValidation v;
    auto doc = std::make_unique<Document>();
    ImageRecorder images(host);
    v.Read = ReadAnyMapFile(*doc, path, &images);
    // Each line names the file once, in front.
    const std::string prefix = path + ": ";
    auto unprefixed = [&](std::string& text) {
        if (text.starts_with(prefix)) text.erase(0, prefix.size());
    };
    unprefixed(v.Read.Error);
    for (std::string& w : v.Read.Warnings) unprefixed(w);
    if (!v.Read.Ok) return v;
    v.Problems = ReadWarningProblems(v.Read.Warnings, v.Read.WarningKinds);
    const MapCheckInputs in = CheckInputsFor(
        *doc, sceneryFolder, [&](const std::string& name) { return images.Missing.Has(name); });
    for (MapProblem& p : CheckMap(*doc, in)) v.Problems.push_back(std::move(p));
    return v;
}

}  // namespace terramold
