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

namespace {

// The reader's report and the map's problems, each line naming the file once, in front.
MapValidation Checked(FileReport read, const Document& doc, const std::string& name,
                      const std::filesystem::path& sceneryFolder, const ImageRecorder& images) {
    MapValidation v;
    v.Read = std::move(read);
    const std::string prefix = name + ": ";
    auto unprefixed = [&](std::string& text) {
        if (text.starts_with(prefix)) text.erase(0, prefix.size());
    };
    unprefixed(v.Read.Error);
    for (std::string& w : v.Read.Warnings) unprefixed(w);
    if (!v.Read.Ok) return v;
    v.SectorsDivision = doc.Map.SectorsDivision;
    v.Problems = ReadWarningProblems(v.Read.Warnings, v.Read.WarningKinds);
    MapCheckInputs in = CheckInputsFor(
        doc, sceneryFolder, [&](const std::string& image) { return images.Missing.Has(image); });
    in.KeepTableJudgement = false;  // checked once
    for (MapProblem& p : CheckMap(doc, in)) v.Problems.push_back(std::move(p));
    return v;
}

}  // namespace

MapValidation ValidateMapFile(const std::string& path, const std::filesystem::path& sceneryFolder,
                              DocumentHost& host) {
    auto doc = std::make_unique<Document>();
    ImageRecorder images(host);
    FileReport r = ReadAnyMapFile(*doc, path, &images);
    return Checked(std::move(r), *doc, path, sceneryFolder, images);
}

MapValidation ValidateMapBytes(std::span<const uint8_t> bytes, const std::string& name,
                               MapFormat format, const std::filesystem::path& sceneryFolder,
                               DocumentHost& host) {
    auto doc = std::make_unique<Document>();
    ImageRecorder images(host);
    FileReport r = ReadAnyMapBytes(*doc, bytes, name, format, &images);
    return Checked(std::move(r), *doc, name, sceneryFolder, images);
}

}  // namespace terramold
