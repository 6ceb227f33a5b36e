// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/renderframe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "document/geometry.h"
#include "view/d3dfont.h"

namespace terramold {

const std::array<uint32_t, PolygonTypeCount> PolygonTypeColors = {
    0xFFFFFF, 0xD6ED56, 0x99CC33, 0x66EE11, 0x4444FF,
    0xFF3333, 0xFF1111, 0xFF4500, 0x228B22, 0x8B0000};

uint32_t PolygonTypeColor(uint8_t type) {
    return type < PolygonTypeCount ? PolygonTypeColors[type] : UnknownPolygonTypeColor;
}

const DeviceTexture* ColliderIcon(const ViewResources& r, float size) {
    if (!std::isfinite(size)) return nullptr;
    switch (RoundToInt32(size)) {
        case 12:
            return r.Gfx(GfxCollider0);
        case 16:
            return r.Gfx(GfxCollider1);
        case 24:
            return r.Gfx(GfxCollider2);
        case 32:
            return r.Gfx(GfxCollider3);
        default:
            return nullptr;
    }
}

void DrawSegment(GraphicsDevice& device, const DeviceTexture* texture, ScreenPoint p, ScreenPoint q,
                 float length, uint32_t rgb, uint8_t alpha) {
    if (!texture) return;
    SpriteDraw s;
    s.Texture = texture;
    s.X = p.X;
    s.Y = p.Y;
    s.ScaleX = PointDistance({p.X, p.Y}, {q.X, q.Y}) / length;
    s.ScaleY = 1.0f;
    s.Rotation = -PointAngle({p.X, p.Y}, {q.X, q.Y});
    s.Rgb = rgb;
    s.Alpha = alpha;
    device.DrawSprite(s);
}

namespace {

constexpr float LineTextureLength = 10.0f;
constexpr float LinkTextureLength = 5.0f;

void DrawIcon(GraphicsDevice& device, const DeviceTexture* texture, float x, float y, uint8_t alpha,
              uint32_t rgb = 0xFFFFFF) {
    if (!texture) return;
    SpriteDraw s;
    s.Texture = texture;
    s.X = x;
    s.Y = y;
    s.Rgb = rgb;
    s.Alpha = alpha;
    device.DrawSprite(s);
}

// Integer screen positions of spawn points and waypoints; widened so that no map value can
// overflow them.
float IntScreen(int32_t map, int32_t center, int32_t camera, int32_t offset) {
    return static_cast<float>(int64_t{map} + center - camera - offset);
}

class FrameRenderer {
  public:
    FrameRenderer(ViewResources& r, const Document& doc, const ViewCamera& c,
                  const RenderEditState& e)
        : r_(r), dev_(r.Device()), doc_(doc), cam_(c), edit_(e) {
        polyCount_ = doc.Map.PolyCount;
        if (polyCount_ < 0) polyCount_ = 0;
        if (polyCount_ > MaxPolygons) polyCount_ = MaxPolygons;
    }

    void Run() {
        dev_.Clear(0x00FFFFFF);
        dev_.BeginScene();
        TransformMap();
        if (r_.BackgroundBuffer) dev_.DrawTriangleList(*r_.BackgroundBuffer, 2, nullptr);
        const int overlay = TransformOverlay();

        dev_.SpriteBegin();
        if (!cam_.Zoomed) Colliders();
        Props(false);
        dev_.SpriteEnd();

        if (r_.PolygonBuffer)
            dev_.DrawTriangleList(*r_.PolygonBuffer, polyCount_, r_.MapTexture.get());
        if (r_.SelectionOverlayBuffer)
            dev_.DrawTriangleList(*r_.SelectionOverlayBuffer, overlay,
                                  r_.SelectionOverlayTexture.get());

        dev_.SpriteBegin();
        if (cam_.GridOn) Grid();
        Props(true);
        SelectedPolygon();
        if (!cam_.Zoomed) Spawns();
        Cursors();
        if (!cam_.Zoomed && edit_.WaypointMode) Waypoints();
        if (edit_.SelectionRectangle) SelectionRectangle(*edit_.SelectionRectangle);
        dev_.SpriteEnd();
        // Text last, after the sprites are out, so that it lies on top of them.
        if (!cam_.Zoomed && edit_.Wireframe && edit_.RenderNumber) Numbers();

        dev_.EndScene();
        dev_.Present();
    }

  private:
    ScreenPoint Screen(float x, float y) const { return MapToScreen(cam_, x, y); }

    void TransformMap() {
        const auto& verts = doc_.Map.Vertices;
        if (r_.PolygonBuffer && polyCount_ > 0) {
            const size_t bytes = static_cast<size_t>(polyCount_) * 3 * sizeof(TMapVertex);
            if (TMapVertex* dst = r_.PolygonBuffer->Lock(0, bytes)) {
                const TMapVertex* src = verts[1].data();
                Transform(src, dst, static_cast<size_t>(polyCount_) * 3);
                r_.PolygonBuffer->Unlock();
            }
        }
        if (r_.BackgroundBuffer) {
            if (TMapVertex* dst = r_.BackgroundBuffer->Lock(0, BackgroundBufferBytes)) {
                Transform(doc_.Map.BackgroundVertices.data(), dst, 6);
                r_.BackgroundBuffer->Unlock();
            }
        }
    }

    int TransformOverlay() {
        int n = r_.SelectionOverlayCount;
        if (n < 0) n = 0;
        if (n > MaxOverlayPolygons) n = MaxOverlayPolygons;
        if (!r_.SelectionOverlayBuffer || n == 0) return n;
        const size_t bytes = static_cast<size_t>(n) * 3 * sizeof(TMapVertex);
        if (TMapVertex* dst = r_.SelectionOverlayBuffer->Lock(0, bytes)) {
            Transform(r_.SelectionOverlay.data(), dst, static_cast<size_t>(n) * 3);
            r_.SelectionOverlayBuffer->Unlock();
        }
        return n;
    }

    // Only X and Y are written: colours and texture coordinates come from the refresh.
    void Transform(const TMapVertex* src, TMapVertex* dst, size_t count) const {
        if (cam_.Zoomed) {
            const float zx = cam_.ZoomX, zy = cam_.ZoomY;
            const float cx = static_cast<float>(cam_.CameraX);
            const float cy = static_cast<float>(cam_.CameraY);
            for (size_t i = 0; i < count; ++i) {
                dst[i].X = zx * src[i].X - cx;
                dst[i].Y = zy * src[i].Y - cy;
            }
        } else {
            const ScreenPoint o = UnzoomedScreen(cam_, 0.0f, 0.0f);
            for (size_t i = 0; i < count; ++i) {
                dst[i].X = src[i].X + o.X;
                dst[i].Y = src[i].Y + o.Y;
            }
        }
    }

    void Colliders() {
        for (int s = 1; s <= MaxColliders; ++s) {
            const TMapCollider& c = doc_.Colliders[s];
            if (!c.Active) continue;
            const float size = c.Radius;
            const DeviceTexture* icon = ColliderIcon(r_, size);
            if (!icon) continue;
            const ScreenPoint p = UnzoomedScreen(cam_, c.X - size / 2, c.Y - size / 2);
            DrawIcon(dev_, icon, p.X, p.Y, 80);
        }
    }

    void Props(bool front) {
        int top = doc_.PropTop;
        if (top > MaxProps) top = MaxProps;
        const int listed = doc_.SceneryCount();
        for (int s = 1; s <= top; ++s) {
            const TMapProp& p = doc_.Props[s];
            if (!p.Active) continue;
            if (front ? p.Level != 2 : p.Level >= 2) continue;
            // A style past the list (a slot may still hold an image of an earlier list) or the
            // placeholder 0 (whose slot holds the line texture) has no image: nothing is drawn.
            if (p.Style > listed) continue;
            const DeviceTexture* tex = r_.SceneryTexture(p.Style);
            if (!tex) continue;
            SpriteDraw d;
            d.Texture = tex;
            const ScreenPoint sp = Screen(p.X, p.Y);
            d.X = sp.X;
            d.Y = sp.Y;
            d.ScaleX = cam_.Zoomed ? p.ScaleX * cam_.ZoomX : p.ScaleX;
            d.ScaleY = cam_.Zoomed ? p.ScaleY * cam_.ZoomY : p.ScaleY;
            d.CenterX = 0.0f;
            d.CenterY = 0.5f;
            d.Rotation = p.Rotation;
            d.Rgb = p.Color & 0xFFFFFF;
            d.Alpha = p.Alpha;
            dev_.DrawSprite(d);
        }
    }

    void Grid() {
        const DeviceTexture* tile = r_.Gfx(GfxGrid);
        if (!tile) return;
        const int n = GridTilesPerSide(cam_.GridLevel);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const GridTile t = GridTileAt(cam_.GridLevel, i, j);
                SpriteDraw d;
                d.Texture = tile;
                d.X = t.X;
                d.Y = t.Y;
                d.ScaleX = d.ScaleY = t.Scale;
                d.Alpha = 100;
                dev_.DrawSprite(d);
            }
        }
    }

    void SelectedPolygon() {
        const int k = edit_.SelectedPolygon;
        if (k < 1 || k > polyCount_) return;
        const PolygonVertices& v = doc_.Map.Vertices[static_cast<size_t>(k)];
        const ScreenPoint a = Screen(v[0].X, v[0].Y), b = Screen(v[1].X, v[1].Y),
                          c = Screen(v[2].X, v[2].Y);
        const float off = cam_.Zoomed ? 6.0f : 3.0f;
        const DeviceTexture* marker = r_.Gfx(GfxVertex);
        DrawIcon(dev_, marker, a.X - off, a.Y - off, 240, 0x33BB33);
        DrawIcon(dev_, marker, b.X - off, b.Y - off, 240, 0xBBBB33);
        DrawIcon(dev_, marker, c.X - off, c.Y - off, 240, 0xBB3333);
        const DeviceTexture* line = r_.SceneryTextures[0].get();
        const uint32_t color = PolygonTypeColor(doc_.Map.PolyTypes[static_cast<size_t>(k)]);
        const uint8_t alpha = cam_.Zoomed ? 100 : 150;
        DrawSegment(dev_, line, a, b, LineTextureLength, color, alpha);
        DrawSegment(dev_, line, b, c, LineTextureLength, color, alpha);
        DrawSegment(dev_, line, c, a, LineTextureLength, color, alpha);
    }

    void SelectionRectangle(const MapRect& r) {
        const ScreenPoint a = Screen(r.Left, r.Top), b = Screen(r.Right, r.Top),
                          c = Screen(r.Right, r.Bottom), d = Screen(r.Left, r.Bottom);
        const DeviceTexture* line = r_.SceneryTextures[0].get();
        for (const auto& [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}})
            DrawSegment(dev_, line, p, q, LineTextureLength, SelectionRectangleColor, 220);
    }

    void Spawns() {
        for (int s = 1; s <= MaxSpawns; ++s) {
            const TMapSpawnPoint& sp = doc_.Spawns[s];
            if (!sp.Active) continue;
            DrawIcon(dev_, r_.SpawnIcon(sp.Team), IntScreen(sp.X, ViewCenterX, cam_.CameraX, 16),
                     IntScreen(sp.Y, ViewCenterY, cam_.CameraY, 16), 250);
        }
    }

    void Cursors() {
        const float mx = static_cast<float>(cam_.LastMouseX);
        const float my = static_cast<float>(cam_.LastMouseY);
        if (edit_.PlacingSpawn)
            DrawIcon(dev_, r_.SpawnIcon(edit_.SpawnType), mx - 16, my - 16, 130);
        if (edit_.PlacingCollider && !cam_.Zoomed) {
            const float size = edit_.ColliderSize;
            DrawIcon(dev_, ColliderIcon(r_, size), mx - size / 2, my - size / 2, 80);
        }
        if (edit_.PlacingScenery && edit_.SceneryClicks == 0 &&
            edit_.SceneryStyle <= doc_.SceneryCount()) {
            if (const DeviceTexture* tex = r_.SceneryTexture(edit_.SceneryStyle)) {
                SpriteDraw d;
                d.Texture = tex;
                d.X = mx;
                d.Y = my;
                if (cam_.Zoomed) {
                    d.ScaleX = cam_.ZoomX;
                    d.ScaleY = cam_.ZoomY;
                }
                d.Alpha = 130;
                dev_.DrawSprite(d);
            }
        }
    }

    // Icons: a waypoint not on path 1 is drawn as one of path 2.
    bool PathShown(bool path1) const { return edit_.AllC || (path1 ? edit_.Path1C : edit_.Path2C); }
    // Links: between two paths always; within path 1 or path 2 by the filter; within any other
    // path (a value only a file can hold) never.
    bool LinkShown(uint8_t from, uint8_t to) const {
        if (from != to) return true;
        if (from == 1) return edit_.AllC || edit_.Path1C;
        if (from == 2) return edit_.AllC || edit_.Path2C;
        return false;
    }

    ScreenPoint WaypointScreen(const TMapWaypoint& w, int32_t offset) const {
        return {IntScreen(w.X, ViewCenterX, cam_.CameraX, offset),
                IntScreen(w.Y, ViewCenterY, cam_.CameraY, offset)};
    }

    void Waypoints() {
        const auto& ways = doc_.Map.Waypoints;
        int top = doc_.WayTop;
        if (top > MaxWaypoints) top = MaxWaypoints;
        for (int k = 1; k <= top; ++k) {
            const TMapWaypoint& w = ways[k];
            if (!w.Active) continue;
            const ScreenPoint p = WaypointScreen(w, 7);
            const bool path1 = w.Path == 1;
            if (PathShown(path1)) {
                if (path1)
                    DrawIcon(dev_, r_.Gfx(GfxWaypoint), p.X, p.Y, 250);
                else
                    DrawIcon(dev_, r_.Gfx(GfxWaypointPath2), p.X, p.Y, 250, 0x889988);
            }
            if (k == edit_.SelectedWaypoint)
                DrawIcon(dev_, r_.Gfx(GfxWaypointSelected), p.X, p.Y, 255);
        }
        const DeviceTexture* link = r_.Gfx(GfxLink);
        for (int k = 1; k <= top; ++k) {
            const TMapWaypoint& w = ways[k];
            if (!w.Active) continue;
            const int n = UsableConnections(w);
            for (int i = 0; i < n; ++i) {
                const int32_t t = w.Connections[i];
                if (t <= 0 || t >= LinkTargetLimit) continue;
                const TMapWaypoint& target = ways[t];
                if (!LinkShown(w.Path, target.Path)) continue;
                const ScreenPoint p = WaypointScreen(w, 0), q = WaypointScreen(target, 0);
                DrawSegment(dev_, link, p, q, LinkTextureLength, LinkColor, 125);
                if (target.Left)
                    DrawSegment(dev_, link, p, q, LinkTextureLength, LinkLeftColor, 250);
                if (target.Right)
                    DrawSegment(dev_, link, p, q, LinkTextureLength, LinkRightColor, 250);
                if (target.Up) DrawSegment(dev_, link, p, q, LinkTextureLength, LinkUpColor, 250);
                if (target.Down)
                    DrawSegment(dev_, link, p, q, LinkTextureLength, LinkDownColor, 250);
            }
        }
    }

    void Numbers() {
        CD3DFont* font = r_.Font.get();
        if (!font) return;
        font->BeginBatch();
        for (int i = 1; i <= polyCount_; ++i) {
            const PolygonVertices& v = doc_.Map.Vertices[static_cast<size_t>(i)];
            const float cx = (v[0].X + v[1].X + v[2].X) / 3.0f;
            const float cy = (v[0].Y + v[1].Y + v[2].Y) / 3.0f;
            const ScreenPoint p = UnzoomedScreen(cam_, cx - 4, cy - 4);
            const std::string text = std::to_string(i);
            font->DrawString(p.X, p.Y, 0xFF000000, text, 0);
        }
        font->EndBatch();
    }

    ViewResources& r_;
    GraphicsDevice& dev_;
    const Document& doc_;
    const ViewCamera& cam_;
    const RenderEditState& edit_;
    int polyCount_ = 0;
};

}  // namespace

std::optional<MapRect> MapContentBounds(const Document& doc) {
    std::optional<MapRect> r;
    auto add = [&r](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (!r) {
            r = MapRect{fx, fy, fx, fy};
            return;
        }
        r->Left = std::min(r->Left, fx);
        r->Top = std::min(r->Top, fy);
        r->Right = std::max(r->Right, fx);
        r->Bottom = std::max(r->Bottom, fy);
    };
    const int polys = std::clamp(doc.Map.PolyCount, 0, MaxPolygons);
    for (int i = 1; i <= polys; ++i)
        for (const TMapVertex& v : doc.Map.Vertices[static_cast<size_t>(i)]) add(v.X, v.Y);
    for (int s = 1; s <= MaxProps; ++s) {
        const TMapProp& p = doc.Props[s];
        if (!p.Active) continue;
        // The image's corners: its x axis points along -Rotation (y grows downward).
        const double w = double(p.Width) * p.ScaleX, h = double(p.Height) * p.ScaleY;
        const double cs = std::cos(-double(p.Rotation)), sn = std::sin(-double(p.Rotation));
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                add(p.X + a * w * cs - b * h * sn, p.Y + a * w * sn + b * h * cs);
    }
    for (int s = 1; s <= MaxSpawns; ++s) {
        const TMapSpawnPoint& sp = doc.Spawns[s];
        if (!sp.Active) continue;
        add(double(sp.X) - 16, double(sp.Y) - 16);
        add(double(sp.X) + 16, double(sp.Y) + 16);
    }
    for (int s = 1; s <= MaxColliders; ++s) {
        const TMapCollider& c = doc.Colliders[s];
        if (!c.Active) continue;
        add(double(c.X) - c.Radius / 2.0, double(c.Y) - c.Radius / 2.0);
        add(double(c.X) + c.Radius / 2.0, double(c.Y) + c.Radius / 2.0);
    }
    for (int s = 1; s <= MaxWaypoints; ++s) {
        const TMapWaypoint& w = doc.Map.Waypoints[s];
        if (!w.Active) continue;
        add(double(w.X) - 7, double(w.Y) - 7);
        add(double(w.X) + 7, double(w.Y) + 7);
    }
    return r;
}

RenderEditState RenderEditStateOf(const EditingState& edit, const EditorControls& controls,
                                  const TConfig& config) {
    RenderEditState r;
    r.SelectedPolygon = edit.SelectedPolygon;
    r.SelectedWaypoint = edit.SelectedWaypoint;
    r.PlacingSpawn = edit.Armed(OneShot::PlacingSpawn);
    r.SpawnType = edit.SpawnType;
    r.PlacingCollider = edit.Armed(OneShot::PlacingCollider);
    r.ColliderSize = edit.ColliderSize;
    r.PlacingScenery = edit.Armed(OneShot::PlacingScenery);
    r.SceneryClicks = edit.SceneryClicks;
    r.SceneryStyle = edit.SceneryStyle;
    r.WaypointMode = edit.WaypointMode;
    r.AllC = controls.ShowAllPaths;
    r.Path1C = controls.ShowPath1;
    r.Path2C = controls.ShowPath2;
    r.Wireframe = controls.Wireframe;
    r.RenderNumber = config.RenderNumber;
    if (edit.RectangleShown()) r.SelectionRectangle = edit.SelectionRectangle();
    return r;
}

void RenderFrame(ViewResources& resources, const Document& doc, const ViewCamera& camera,
                 const RenderEditState& edit) {
    FrameRenderer(resources, doc, camera, edit).Run();
}

void ToggleWireframe(bool& wireframe, GraphicsDevice* device) {
    wireframe = !wireframe;
    if (device) device->SetFillMode(wireframe ? FillMode::Wireframe : FillMode::Solid);
}

}  // namespace terramold
