#include "view/softwaredevice.h"

#include <algorithm>
#include <cmath>

namespace terramold {

namespace {

// a * b / 255, rounded, for a and b in 0 .. 255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t Premultiply(uint32_t argb) {
    uint32_t a = Channel(argb, 24);
    return Pack(a, Mul255(Channel(argb, 16), a), Mul255(Channel(argb, 8), a),
                Mul255(Channel(argb, 0), a));
}

inline uint32_t ToByte(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 255.0f) return 255;
    return static_cast<uint32_t>(f + 0.5f);
}

// Straight-alpha "source alpha, inverse source alpha" blend of src over dst.
inline uint32_t BlendStraight(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint32_t ia = 255 - a;
    return Pack(0xFF, Mul255(r, a) + Mul255(Channel(dst, 16), ia),
                Mul255(g, a) + Mul255(Channel(dst, 8), ia),
                Mul255(b, a) + Mul255(Channel(dst, 0), ia));
}

// Alpha below this is discarded by the blended triangles, as the font's alpha test asks.
constexpr uint32_t AlphaTestRef = 8;

bool Finite(const TMapVertex& v) {
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Tu) && std::isfinite(v.Tv);
}

// Interpolated vertex attributes: colour channels in 0 .. 255 and texture coordinates.
struct Attributes {
    float A, R, G, B, U, V;
};

Attributes AttributesOf(const TMapVertex& v, float du, float dv) {
    return {static_cast<float>(Channel(v.Color, 24)),
            static_cast<float>(Channel(v.Color, 16)),
            static_cast<float>(Channel(v.Color, 8)),
            static_cast<float>(Channel(v.Color, 0)),
            v.Tu - du,
            v.Tv - dv};
}

Attributes Add(const Attributes& a, const Attributes& d, float k) {
    return {a.A + d.A * k, a.R + d.R * k, a.G + d.G * k,
            a.B + d.B * k, a.U + d.U * k, a.V + d.V * k};
}

Attributes Sub(const Attributes& a, const Attributes& b) {
    return {a.A - b.A, a.R - b.R, a.G - b.G, a.B - b.B, a.U - b.U, a.V - b.V};
}

// Nearest texel with wrap; coordinates are already shifted near the origin by the caller.
inline int WrapTexel(float t, int size) {
    float f = t * static_cast<float>(size);
    if (!(f > -1.0e8f && f < 1.0e8f)) return 0;
    int i = static_cast<int>(std::floor(f)) % size;
    return i < 0 ? i + size : i;
}

// The colour one triangle pixel gets, written over `dst`.
inline uint32_t ShadePixel(uint32_t dst, const Attributes& at, const SoftwareTexture* texture,
                           bool blended) {
    uint32_t a = ToByte(at.A), r = ToByte(at.R), g = ToByte(at.G), b = ToByte(at.B);
    if (texture) {
        const Image32& img = texture->Straight;
        uint32_t t = img.At(WrapTexel(at.U, img.Width), WrapTexel(at.V, img.Height));
        a = Mul255(a, Channel(t, 24));
        r = Mul255(r, Channel(t, 16));
        g = Mul255(g, Channel(t, 8));
        b = Mul255(b, Channel(t, 0));
    }
    if (!blended) return Pack(0xFF, r, g, b);
    if (a < AlphaTestRef) return dst;
    return BlendStraight(dst, r, g, b, a);
}

inline int ClampedCeil(float f, int lo, int hi) {
    if (!(f > static_cast<float>(lo))) return lo;
    if (f >= static_cast<float>(hi)) return hi;
    return static_cast<int>(std::ceil(f));
}

}  // namespace

SoftwareTexture::SoftwareTexture(const Image32& image) : Straight(image) {
    Premultiplied.resize(Straight.Pixels.size());
    std::transform(Straight.Pixels.begin(), Straight.Pixels.end(), Premultiplied.begin(),
                   Premultiply);
}

SoftwareVertexBuffer::SoftwareVertexBuffer(size_t bytes)
    : Bytes(bytes), Vertices((bytes + sizeof(TMapVertex) - 1) / sizeof(TMapVertex)) {}

TMapVertex* SoftwareVertexBuffer::Lock(size_t offset, size_t bytes) {
    if (Locked || offset % sizeof(TMapVertex) != 0 || offset > Bytes || bytes > Bytes - offset)
        return nullptr;
    Locked = true;
    return Vertices.data() + offset / sizeof(TMapVertex);
}

SoftwareDevice::SoftwareDevice(int width, int height) {
    Resize(width, height);
}

void SoftwareDevice::Resize(int width, int height) {
    width = std::clamp(width, 0, MaxSize);
    height = std::clamp(height, 0, MaxSize);
    Back = Image32(width, height, 0xFF000000);
    Front = Back;
}

VertexBufferPtr SoftwareDevice::CreateVertexBuffer(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 30)) return nullptr;
    return std::make_unique<SoftwareVertexBuffer>(bytes);
}

TexturePtr SoftwareDevice::CreateTexture(const Image32& image) {
    if (image.Width <= 0 || image.Height <= 0 || image.Width > MaxSize || image.Height > MaxSize ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height)
        return nullptr;
    return std::make_shared<SoftwareTexture>(image);
}

void SoftwareDevice::Clear(uint32_t argb) {
    std::fill(Back.Pixels.begin(), Back.Pixels.end(), argb);
}

Image32 SoftwareDevice::ReadFrame() {
    Image32 out = Front;
    for (uint32_t& p : out.Pixels) p |= 0xFF000000u;
    return out;
}

void SoftwareDevice::DrawTriangleList(const VertexBuffer& buffer, int triangleCount,
                                      const DeviceTexture* texture) {
    auto* vb = dynamic_cast<const SoftwareVertexBuffer*>(&buffer);
    if (!vb || triangleCount <= 0) return;
    // A draw asking for more vertices than the buffer holds is refused whole.
    if (static_cast<size_t>(triangleCount) * 3 > vb->VertexCount()) return;
    DrawTriangles(vb->Data(), triangleCount, dynamic_cast<const SoftwareTexture*>(texture), false);
}

void SoftwareDevice::DrawTrianglesBlended(const TMapVertex* vertices, int triangleCount,
                                          const DeviceTexture* texture) {
    if (!vertices || triangleCount <= 0) return;
    DrawTriangles(vertices, triangleCount, dynamic_cast<const SoftwareTexture*>(texture), true);
}

void SoftwareDevice::DrawTriangles(const TMapVertex* v, int triangleCount,
                                   const SoftwareTexture* texture, bool blended) {
    for (int t = 0; t < triangleCount; ++t) {
        const TMapVertex& a = v[3 * t];
        const TMapVertex& b = v[3 * t + 1];
        const TMapVertex& c = v[3 * t + 2];
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        if (Fill == FillMode::Wireframe) {
            DrawEdge(a, b, texture, blended);
            DrawEdge(b, c, texture, blended);
            DrawEdge(c, a, texture, blended);
        } else {
            FillTriangle(a, b, c, texture, blended);
        }
    }
}

void SoftwareDevice::FillTriangle(const TMapVertex& va, const TMapVertex& vb, const TMapVertex& vc,
                                  const SoftwareTexture* texture, bool blended) {
    const int W = Back.Width, H = Back.Height;
    if (W == 0 || H == 0) return;
    // Wrapping is periodic, so a whole-number shift keeps the texture coordinates small.
    const float du = std::floor(va.Tu), dv = std::floor(va.Tv);
    const TMapVertex* p[3] = {&va, &vb, &vc};
    std::sort(p, p + 3, [](const TMapVertex* l, const TMapVertex* r) { return l->Y < r->Y; });
    const float x0 = p[0]->X, y0 = p[0]->Y, x1 = p[1]->X, y1 = p[1]->Y, x2 = p[2]->X, y2 = p[2]->Y;
    const float det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (det == 0.0f || !std::isfinite(det)) return;

    const Attributes a0 = AttributesOf(*p[0], du, dv);
    const Attributes e1 = Sub(AttributesOf(*p[1], du, dv), a0);
    const Attributes e2 = Sub(AttributesOf(*p[2], du, dv), a0);
    // Plane gradients of every attribute.
    const float k1x = (y2 - y0) / det, k2x = -(y1 - y0) / det;
    const float k1y = -(x2 - x0) / det, k2y = (x1 - x0) / det;
    const Attributes ddx = Add(Add({0, 0, 0, 0, 0, 0}, e1, k1x), e2, k2x);
    const Attributes ddy = Add(Add({0, 0, 0, 0, 0, 0}, e1, k1y), e2, k2y);

    const int jStart = ClampedCeil(y0, 0, H), jEnd = ClampedCeil(y2, 0, H);
    const float longSlope = (x2 - x0) / (y2 - y0);
    for (int j = jStart; j < jEnd; ++j) {
        const float fy = static_cast<float>(j);
        float xa = x0 + (fy - y0) * longSlope;
        float xb = fy < y1 ? x0 + (fy - y0) * (x1 - x0) / (y1 - y0)
                           : x1 + (fy - y1) * (x2 - x1) / (y2 - y1);
        if (xa > xb) std::swap(xa, xb);
        const int iStart = ClampedCeil(xa, 0, W), iEnd = ClampedCeil(xb, 0, W);
        if (iStart >= iEnd) continue;
        Attributes at = Add(Add(a0, ddx, static_cast<float>(iStart) - x0), ddy, fy - y0);
        uint32_t* row = &Back.Pixels[static_cast<size_t>(j) * W];
        for (int i = iStart; i < iEnd; ++i) {
            row[i] = ShadePixel(row[i], at, texture, blended);
            at = Add(at, ddx, 1.0f);
        }
    }
}

void SoftwareDevice::DrawEdge(const TMapVertex& va, const TMapVertex& vb,
                              const SoftwareTexture* texture, bool blended) {
    const int W = Back.Width, H = Back.Height;
    const float du = std::floor(va.Tu), dv = std::floor(va.Tv);
    const Attributes aa = AttributesOf(va, du, dv);
    const Attributes d = Sub(AttributesOf(vb, du, dv), aa);
    const float dx = vb.X - va.X, dy = vb.Y - va.Y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major0 = xMajor ? va.X : va.Y, majorD = xMajor ? dx : dy;
    const float minor0 = xMajor ? va.Y : va.X, minorD = xMajor ? dy : dx;
    if (majorD == 0.0f) return;
    const int limit = xMajor ? W : H, other = xMajor ? H : W;
    // Half-open along the major axis: the end pixel belongs to the next edge.
    const float lo = std::min(major0, major0 + majorD), hi = std::max(major0, major0 + majorD);
    const int kStart = ClampedCeil(lo, 0, limit), kEnd = ClampedCeil(hi, 0, limit);
    for (int k = kStart; k < kEnd; ++k) {
        const float t = (static_cast<float>(k) - major0) / majorD;
        const float m = std::floor(minor0 + t * minorD + 0.5f);
        if (!(m >= 0.0f && m < static_cast<float>(other))) continue;
        const int mi = static_cast<int>(m);
        const int x = xMajor ? k : mi, y = xMajor ? mi : k;
        uint32_t& px = Back.Pixels[static_cast<size_t>(y) * W + x];
        px = ShadePixel(px, Add(aa, d, t), texture, blended);
    }
}

void SoftwareDevice::DrawSprite(const SpriteDraw& s) {
    auto* tex = dynamic_cast<const SoftwareTexture*>(s.Texture);
    if (!tex || s.Alpha == 0) return;
    const int W = Back.Width, H = Back.Height;
    int left = 0, top = 0, right = tex->Width(), bottom = tex->Height();
    if (s.Source) {
        left = std::clamp(s.Source->Left, 0, tex->Width());
        right = std::clamp(s.Source->Right, 0, tex->Width());
        top = std::clamp(s.Source->Top, 0, tex->Height());
        bottom = std::clamp(s.Source->Bottom, 0, tex->Height());
    }
    const int sw = right - left, sh = bottom - top;
    if (sw <= 0 || sh <= 0 || W == 0 || H == 0) return;
    for (float f : {s.X, s.Y, s.ScaleX, s.ScaleY, s.CenterX, s.CenterY, s.Rotation})
        if (!std::isfinite(f)) return;
    if (s.ScaleX == 0.0f || s.ScaleY == 0.0f) return;

    const uint32_t sa = s.Alpha, sr = Channel(s.Rgb, 16), sg = Channel(s.Rgb, 8),
                   sb = Channel(s.Rgb, 0);
    const uint32_t tex0 = static_cast<uint32_t>(tex->Width());
    auto texel = [&](int x, int y) {
        return tex
            ->Premultiplied[static_cast<size_t>(top + y) * tex0 + static_cast<size_t>(left + x)];
    };
    auto put = [&](uint32_t& dst, uint32_t p) {
        uint32_t a = Mul255(Channel(p, 24), sa);
        if (a == 0) return;
        uint32_t r = Mul255(Mul255(Channel(p, 16), sr), sa);
        uint32_t g = Mul255(Mul255(Channel(p, 8), sg), sa);
        uint32_t b = Mul255(Mul255(Channel(p, 0), sb), sa);
        uint32_t ia = 255 - a;
        dst = Pack(0xFF, std::min(255u, r + Mul255(Channel(dst, 16), ia)),
                   std::min(255u, g + Mul255(Channel(dst, 8), ia)),
                   std::min(255u, b + Mul255(Channel(dst, 0), ia)));
    };

    // One for one: the texels land on whole pixels.
    if (s.Rotation == 0.0f && s.ScaleX == 1.0f && s.ScaleY == 1.0f && s.X == std::floor(s.X) &&
        s.Y == std::floor(s.Y) && std::fabs(s.X) < 1.0e7f && std::fabs(s.Y) < 1.0e7f) {
        const int px = static_cast<int>(s.X), py = static_cast<int>(s.Y);
        const int y0 = std::max(0, -py), y1 = std::min(sh, H - py);
        const int x0 = std::max(0, -px), x1 = std::min(sw, W - px);
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = &Back.Pixels[static_cast<size_t>(py + y) * W];
            for (int x = x0; x < x1; ++x) put(row[px + x], texel(x, y));
        }
        return;
    }

    const float c = std::cos(s.Rotation), sn = std::sin(s.Rotation);
    // Sprite pixel (scaled) q -> screen: Position + Center + R (q - Center), where R turns
    // counter-clockwise on the y-down screen: (x, y) -> (x c + y s, -x s + y c).
    auto forward = [&](float tx, float ty) {
        float qx = tx * s.ScaleX - s.CenterX, qy = ty * s.ScaleY - s.CenterY;
        return std::pair<float, float>{s.X + s.CenterX + qx * c + qy * sn,
                                       s.Y + s.CenterY - qx * sn + qy * c};
    };
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto [tx, ty] : {std::pair<float, float>{0.0f, 0.0f},
                          {float(sw), 0.0f},
                          {0.0f, float(sh)},
                          {float(sw), float(sh)}}) {
        auto [x, y] = forward(tx, ty);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Pixels whose centres (i + 0.5) fall inside the bounds.
    const int i0 = ClampedCeil(minX - 0.5f, 0, W), i1 = ClampedCeil(maxX - 0.5f, 0, W);
    const int j0 = ClampedCeil(minY - 0.5f, 0, H), j1 = ClampedCeil(maxY - 0.5f, 0, H);
    // Inverse: texel position t of a screen point P: q = R^-1 (P - Position - Center) + Center.
    const float dtxdi = c / s.ScaleX, dtydi = sn / s.ScaleY;
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    for (int j = j0; j < j1; ++j) {
        const float dxs = static_cast<float>(i0) + 0.5f - s.X - s.CenterX;
        const float dys = static_cast<float>(j) + 0.5f - s.Y - s.CenterY;
        float tx = ((dxs * c - dys * sn) + s.CenterX) / s.ScaleX;
        float ty = ((dxs * sn + dys * c) + s.CenterY) / s.ScaleY;
        uint32_t* row = &Back.Pixels[static_cast<size_t>(j) * W];
        for (int i = i0; i < i1; ++i, tx += dtxdi, ty += dtydi) {
            if (!(tx >= 0.0f && tx < fw && ty >= 0.0f && ty < fh)) continue;
            // Bilinear between the four nearest texel centres, 8-bit weights.
            const int fx = static_cast<int>((tx + 0.5f) * 256.0f) - 256;
            const int fy = static_cast<int>((ty + 0.5f) * 256.0f) - 256;
            const int xa = fx >> 8, ya = fy >> 8;
            const uint32_t wx = static_cast<uint32_t>(fx & 255),
                           wy = static_cast<uint32_t>(fy & 255);
            const int xl = std::max(xa, 0), xr = std::min(xa + 1, sw - 1);
            const int yt = std::max(ya, 0), yb = std::min(ya + 1, sh - 1);
            auto lerp = [](uint32_t p, uint32_t q, uint32_t w) {
                uint32_t rb = ((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8;
                uint32_t ag = (((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w);
                return (rb & 0x00FF00FF) | (ag & 0xFF00FF00);
            };
            const uint32_t p = lerp(lerp(texel(xl, yt), texel(xr, yt), wx),
                                    lerp(texel(xl, yb), texel(xr, yb), wx), wy);
            put(row[i], p);
        }
    }
}

}  // namespace terramold
