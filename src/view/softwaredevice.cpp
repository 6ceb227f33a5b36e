// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/softwaredevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/processors.h"
#include "document/threadteam.h"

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
    // Halves up, as every frame (and the golden ones) has it; f is in (0, 255) here.
    return static_cast<uint32_t>(f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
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

// Rows of filled triangles step their attributes in 16.16 fixed point.
constexpr double FixedOne = 65536.0;

// Saturated at a billion, so that stepping along a whole row cannot overflow; NaN gives 0.
inline int64_t Fixed(float v) {
    if (v != v) return 0;
    return static_cast<int64_t>(std::clamp(static_cast<double>(v), -1.0e9, 1.0e9) * FixedOne);
}

// What every row of one triangle shares: the per-pixel steps in 16.16 fixed point and the
// texture.
struct SpanSetup {
    int64_t DA, DR, DG, DB, DU = 0, DV = 0;
    const uint32_t* Texels = nullptr;
    size_t Pitch = 0;
    int TexW = 1, TexH = 1;
    int64_t LimitU = 1, LimitV = 1;
    uint32_t FlatA = 0, FlatR = 0, FlatG = 0, FlatB = 0;  // the colour of a one-coloured triangle

    SpanSetup(const Attributes& ddx, const SoftwareTexture* texture)
        : DA(Fixed(ddx.A)), DR(Fixed(ddx.R)), DG(Fixed(ddx.G)), DB(Fixed(ddx.B)) {
        if (!texture) return;
        const Image32& img = texture->Straight;
        Texels = img.Pixels.data();
        Pitch = static_cast<size_t>(img.Width);
        TexW = img.Width, TexH = img.Height;
        LimitU = static_cast<int64_t>(img.Width) << 16;
        LimitV = static_cast<int64_t>(img.Height) << 16;
        DU = Fixed(ddx.U * static_cast<float>(img.Width));
        DV = Fixed(ddx.V * static_cast<float>(img.Height));
    }
};

// A texture coordinate as a wrapped texel position in 16.16 fixed point.
inline int64_t WrappedStart(float t, int size, int64_t limit) {
    if (!(std::fabs(t) < 1.0e6f)) return 0;
    const int64_t f =
        static_cast<int64_t>(static_cast<double>(t - std::floor(t)) * size * FixedOne);
    return f >= 0 && f < limit ? f : 0;
}

inline uint32_t FixedByte(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>((v + 32768) >> 16, 0, 255));
}

// One row of a filled triangle: `count` pixels from `row` on, which lie `skip` pixels into the
// span whose first pixel has the attributes `at`. Every pixel's value is the span's start stepped
// in whole numbers, so a part of a span gets exactly the pixels the whole span would. Flat: a
// triangle of one colour (the usual case), whose colour was converted once for all its rows; only
// the texture coordinates of `at` are read.
template <bool Textured, bool Blended, bool Flat>
void ShadeSpan(uint32_t* row, int count, const Attributes& at, const SpanSetup& k, int skip) {
    int64_t a = 0, r = 0, g = 0, b = 0;
    if constexpr (!Flat) a = Fixed(at.A), r = Fixed(at.R), g = Fixed(at.G), b = Fixed(at.B);
    auto byte = FixedByte;
    int64_t u = 0, v = 0;
    if constexpr (Textured) {
        u = WrappedStart(at.U, k.TexW, k.LimitU);
        v = WrappedStart(at.V, k.TexH, k.LimitV);
    }
    const int64_t limitU = k.LimitU, limitV = k.LimitV, du = k.DU, dv = k.DV;
    const int64_t da = k.DA, dr = k.DR, dg = k.DG, db = k.DB;
    if (skip > 0) {
        if constexpr (!Flat) a += skip * da, r += skip * dr, g += skip * dg, b += skip * db;
        if constexpr (Textured) {
            u = ((u + skip * du) % limitU + limitU) % limitU;
            v = ((v + skip * dv) % limitV + limitV) % limitV;
        }
    }
    const uint32_t* texels = k.Texels;
    const size_t pitch = k.Pitch;
    // The texel under the current position, wrapped, and one step on.
    auto fetch = [&] {
        // The limits are positive: a texture is never empty (CreateTexture refuses one).
        if (static_cast<uint64_t>(u) >= static_cast<uint64_t>(limitU))
            u = ((u % limitU) + limitU) % limitU;  // NOLINT(clang-analyzer-core.DivideZero)
        if (static_cast<uint64_t>(v) >= static_cast<uint64_t>(limitV))
            v = ((v % limitV) + limitV) % limitV;  // NOLINT(clang-analyzer-core.DivideZero)
        const uint32_t t =
            texels[static_cast<size_t>(v >> 16) * pitch + static_cast<size_t>(u >> 16)];
        u += du;
        v += dv;
        return t;
    };
    int i = 0;
#if defined(__SSE2__)
    // Opaque rows four pixels at a time, where the colour stays within 32 bits.
    if constexpr (!Blended) {
        auto fits = [count](int64_t x, int64_t d) {
            constexpr int64_t Limit = int64_t{1} << 30;
            const int64_t end = x + count * d;
            return x > -Limit && x < Limit && end > -Limit && end < Limit;
        };
        if (count >= 4 && (Flat || (fits(r, dr) && fits(g, dg) && fits(b, db)))) {
            const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(32768);
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            const __m128i round = _mm_set1_epi16(128);
            auto lanes = [](int64_t x, int64_t d) {
                return _mm_set_epi32(static_cast<int32_t>(x + 3 * d),
                                     static_cast<int32_t>(x + 2 * d), static_cast<int32_t>(x + d),
                                     static_cast<int32_t>(x));
            };
            __m128i vr = lanes(r, dr), vg = lanes(g, dg), vb = lanes(b, db);
            const __m128i sr = _mm_set1_epi32(static_cast<int32_t>(4 * dr)),
                          sg = _mm_set1_epi32(static_cast<int32_t>(4 * dg)),
                          sb = _mm_set1_epi32(static_cast<int32_t>(4 * db));
            const __m128i flatColour =
                _mm_set1_epi32(static_cast<int>(Pack(0, k.FlatR, k.FlatG, k.FlatB)));
            alignas(16) uint32_t t4[4];
            for (; i + 4 <= count; i += 4) {
                __m128i colours = flatColour;
                if constexpr (!Flat) {
                    // Bytes clamped to 0 .. 255 by saturation, then regrouped as b g r 0.
                    auto bytes = [&](__m128i x) {
                        return _mm_srai_epi32(_mm_add_epi32(x, half), 16);
                    };
                    const __m128i x = _mm_packus_epi16(_mm_packs_epi32(bytes(vb), bytes(vr)),
                                                       _mm_packs_epi32(bytes(vg), zero));
                    const __m128i y = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 8));
                    colours = _mm_unpacklo_epi16(y, _mm_srli_si128(y, 8));
                    vr = _mm_add_epi32(vr, sr), vg = _mm_add_epi32(vg, sg),
                    vb = _mm_add_epi32(vb, sb);
                }
                if constexpr (!Textured) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                                     _mm_or_si128(colours, opaque));
                    continue;
                }
                for (uint32_t& t : t4) t = fetch();
                const __m128i tex = _mm_load_si128(reinterpret_cast<const __m128i*>(t4));
                // Mul255 on 16-bit lanes: c * t + 128 and its sum with itself >> 8 fit.
                auto mul = [&](__m128i c, __m128i t) {
                    const __m128i m = _mm_add_epi16(_mm_mullo_epi16(c, t), round);
                    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
                };
                const __m128i lo =
                    mul(_mm_unpacklo_epi8(colours, zero), _mm_unpacklo_epi8(tex, zero));
                const __m128i hi =
                    mul(_mm_unpackhi_epi8(colours, zero), _mm_unpackhi_epi8(tex, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                                 _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            }
            if constexpr (!Flat) a += i * da, r += i * dr, g += i * dg, b += i * db;
        }
    }
#endif
    for (; i < count; ++i) {
        uint32_t ca = k.FlatA, cr = k.FlatR, cg = k.FlatG, cb = k.FlatB;
        if constexpr (!Flat) ca = byte(a), cr = byte(r), cg = byte(g), cb = byte(b);
        if constexpr (Textured) {
            const uint32_t t = fetch();
            ca = Mul255(ca, Channel(t, 24));
            cr = Mul255(cr, Channel(t, 16));
            cg = Mul255(cg, Channel(t, 8));
            cb = Mul255(cb, Channel(t, 0));
        }
        if constexpr (Blended) {
            if (ca >= AlphaTestRef) row[i] = BlendStraight(row[i], cr, cg, cb, ca);
        } else {
            row[i] = Pack(0xFF, cr, cg, cb);
        }
        if constexpr (!Flat) a += da, r += dr, g += dg, b += db;
    }
}

// std::llround for |v| < 2^62, without the call into the library.
inline int64_t RoundToInt(float v) {
    const int64_t t = static_cast<int64_t>(v);
    const float f = v - static_cast<float>(t);  // exact: the fraction of v
    return t + (f >= 0.5f) - (f <= -0.5f);
}

// The steps k in [0, n) for which start + k * step lies in [0, limit), as [lo, hi): the pixels of
// a row that sample inside the source rectangle, found once instead of tested one by one.
inline void InsideSteps(int64_t start, int64_t step, int64_t limit, int n, int& lo, int& hi) {
    int64_t first = 0, last = n;  // as [first, last)
    if (step == 0) {
        if (start < 0 || start >= limit) last = 0;
    } else if (step > 0) {
        if (start < 0) first = (-start + step - 1) / step;
        last = start < limit ? (limit - 1 - start) / step + 1 : 0;
    } else {
        const int64_t back = -step;
        if (start >= limit) first = (start - (limit - 1) + back - 1) / back;
        last = start >= 0 ? start / back + 1 : 0;
    }
    lo = static_cast<int>(std::clamp<int64_t>(first, 0, n));
    hi = static_cast<int>(std::clamp<int64_t>(last, 0, n));
}

#if defined(__SSE2__)
// Groups of four pixels of a rotated or scaled row, filtered as the scalar loop does: positions
// tx, ty in 16.16 fixed point stepping by stepX, stepY, all inside the source rectangle, so they
// and three steps fit in 32 bits. Each channel is the sum of its four texels times their weights
// (summing to 256), shifted down by 8.
void FilterFours(const uint32_t* top, size_t pitch, int sw, int sh, int64_t tx, int64_t ty,
                 int64_t stepX, int64_t stepY, int groups, uint32_t* out) {
    auto lanes = [](int64_t t, int64_t d) {
        return _mm_set_epi32(static_cast<int32_t>(t + 3 * d), static_cast<int32_t>(t + 2 * d),
                             static_cast<int32_t>(t + d), static_cast<int32_t>(t));
    };
    __m128i vx = lanes(tx, stepX), vy = lanes(ty, stepY);
    const __m128i stepX4 = _mm_set1_epi32(static_cast<int32_t>(4 * stepX));
    const __m128i stepY4 = _mm_set1_epi32(static_cast<int32_t>(4 * stepY));
    const __m128i half = _mm_set1_epi32(32768), bytes = _mm_set1_epi32(255);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1), full = _mm_set1_epi32(256);
    const __m128i lastX = _mm_set1_epi32(sw - 1), lastY = _mm_set1_epi32(sh - 1);
    // Row offsets by multiply-add of 16-bit halves: y * pitch + 0; both fit 16 bits.
    const __m128i pitches = _mm_set1_epi32(static_cast<int32_t>(pitch));
    alignas(16) int32_t at[16];
    for (int g = 0; g < groups; ++g, out += 4) {
        const __m128i fx = _mm_sub_epi32(vx, half), fy = _mm_sub_epi32(vy, half);
        vx = _mm_add_epi32(vx, stepX4), vy = _mm_add_epi32(vy, stepY4);
        const __m128i xa = _mm_srai_epi32(fx, 16), ya = _mm_srai_epi32(fy, 16);
        // Lanes are -1 .. size: 16-bit min and max give the 32-bit ones.
        const __m128i xl = _mm_max_epi16(xa, zero),
                      xr = _mm_min_epi16(_mm_add_epi32(xa, one), lastX);
        const __m128i yt = _mm_max_epi16(ya, zero),
                      yb = _mm_min_epi16(_mm_add_epi32(ya, one), lastY);
        const __m128i rowT = _mm_madd_epi16(yt, pitches), rowB = _mm_madd_epi16(yb, pitches);
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(rowT, xl));
        _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), _mm_add_epi32(rowT, xr));
        _mm_store_si128(reinterpret_cast<__m128i*>(at + 8), _mm_add_epi32(rowB, xl));
        _mm_store_si128(reinterpret_cast<__m128i*>(at + 12), _mm_add_epi32(rowB, xr));
        const __m128i wx = _mm_and_si128(_mm_srai_epi32(fx, 8), bytes);
        const __m128i wy = _mm_and_si128(_mm_srai_epi32(fy, 8), bytes);
        const __m128i w11 = _mm_srli_epi32(_mm_mullo_epi16(wx, wy), 8);
        const __m128i w10 = _mm_sub_epi32(wx, w11), w01 = _mm_sub_epi32(wy, w11);
        const __m128i w00 = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(full, wx), wy), w11);
        // Per pixel: the top pair's weights and the bottom pair's as 16-bit pairs.
        const __m128i wTop = _mm_or_si128(w00, _mm_slli_epi32(w10, 16));
        const __m128i wBottom = _mm_or_si128(w01, _mm_slli_epi32(w11, 16));
        __m128i sum[4];
        auto pair = [&](int a, int b) {
            // Bytes of two texels interleaved, widened: b0 b1 g0 g1 r0 r1 a0 a1.
            return _mm_unpacklo_epi8(
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[at[a]])),
                                  _mm_cvtsi32_si128(static_cast<int>(top[at[b]]))),
                zero);
        };
        auto pixel = [&](int p, __m128i wt, __m128i wb) {
            sum[p] = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pair(p, p + 4), wt),
                                                  _mm_madd_epi16(pair(p + 8, p + 12), wb)),
                                    8);
        };
        pixel(0, _mm_shuffle_epi32(wTop, 0x00), _mm_shuffle_epi32(wBottom, 0x00));
        pixel(1, _mm_shuffle_epi32(wTop, 0x55), _mm_shuffle_epi32(wBottom, 0x55));
        pixel(2, _mm_shuffle_epi32(wTop, 0xAA), _mm_shuffle_epi32(wBottom, 0xAA));
        pixel(3, _mm_shuffle_epi32(wTop, 0xFF), _mm_shuffle_epi32(wBottom, 0xFF));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out),
            _mm_packus_epi16(_mm_packs_epi32(sum[0], sum[1]), _mm_packs_epi32(sum[2], sum[3])));
    }
}
#endif

// A sprite's colour and alpha as factors 1 .. 256 (the value + 1), folded for premultiplied
// texels.
struct SpriteTint {
    uint32_t Alpha1, R1, G1, B1;
    bool White;
    bool Plain;  // white and opaque
};

// Premultiplied texel `p`, tinted, over `dst`. Channels travel in pairs (red and blue, alpha
// and green); x * (k + 1) >> 8 stands for x * k / 255 and is exact at 0 and 255.
inline uint32_t BlendSprite(uint32_t dst, uint32_t p, const SpriteTint& t) {
    if (t.Plain && p >= 0xFF000000u) return p;  // opaque texel, white opaque sprite
    uint32_t srb, sag;
    if (t.White) {
        srb = (((p & 0x00FF00FF) * t.Alpha1) >> 8) & 0x00FF00FF;
        sag = ((((p >> 8) & 0x00FF00FF) * t.Alpha1) >> 8) & 0x00FF00FF;
    } else {
        srb = (((Channel(p, 16) * t.R1) >> 8) << 16) | ((Channel(p, 0) * t.B1) >> 8);
        sag = (((Channel(p, 24) * t.Alpha1) >> 8) << 16) | ((Channel(p, 8) * t.G1) >> 8);
    }
    const uint32_t a = sag >> 16;
    if (a == 0) return dst;
    const uint32_t ia = 256 - a;
    const uint32_t drb = (((dst & 0x00FF00FF) * ia) >> 8) & 0x00FF00FF;
    const uint32_t dg = (((dst >> 8) & 0xFF) * ia) >> 8;
    return 0xFF000000u | (srb + drb) | (((sag & 0xFF) + dg) << 8);
}

// A row of premultiplied texels, tinted, over the frame: the same as BlendSprite on each pixel.
void BlendRow(uint32_t* dst, const uint32_t* src, int count, const SpriteTint& t) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, channels widened to 16 bits: x * (k + 1) fits, as do the sums.
    const __m128i zero = _mm_setzero_si128();
    const short a1 = static_cast<short>(t.Alpha1), r1 = static_cast<short>(t.R1),
                g1 = static_cast<short>(t.G1), b1 = static_cast<short>(t.B1);
    const __m128i factors = _mm_set_epi16(a1, r1, g1, b1, a1, r1, g1, b1);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    auto two = [&](__m128i p, __m128i d) {
        const __m128i s = _mm_srli_epi16(_mm_mullo_epi16(p, factors), 8);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i rest = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8);
        // A pixel that gets some alpha becomes opaque; one that gets none keeps its own.
        const __m128i opaque = _mm_and_si128(_mm_cmpgt_epi16(a, zero), alphaLanes);
        return _mm_or_si128(_mm_add_epi16(s, rest), opaque);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(p, zero)) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        _mm_storeu_si128(
            out, _mm_packus_epi16(two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero)),
                                  two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < count; ++i)
        if (src[i] != 0) dst[i] = BlendSprite(dst[i], src[i], t);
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

// The pixels of each row of a band that an opaque list drawn from its last triangle back has
// drawn already: sorted, disjoint [from, to) runs.
class SoftwareDevice::Coverage {
  public:
    void Reset(int rowLo, int rowHi, int width) {
        rowLo_ = rowLo;
        const size_t rows = static_cast<size_t>(std::max(rowHi - rowLo, 0));
        if (runs_.size() < rows) runs_.resize(rows);
        for (size_t r = 0; r < rows; ++r) runs_[r].clear();
        open_.assign(rows, width);
        openRows_ = width > 0 ? static_cast<int>(rows) : 0;
    }
    bool Full(int row) const { return open_[static_cast<size_t>(row - rowLo_)] == 0; }
    bool AllFull() const { return openRows_ == 0; }

    // Calls draw(from, to) for each part of [a, b) of `row` not drawn yet, then marks [a, b).
    template <class Draw>
    void Take(int row, int a, int b, const Draw& draw) {
        auto& runs = runs_[static_cast<size_t>(row - rowLo_)];
        // The first run that ends at or after a: it may touch [a, b).
        auto it =
            std::lower_bound(runs.begin(), runs.end(), a,
                             [](const std::pair<int, int>& r, int x) { return r.second < x; });
        int cursor = a, drawn = 0, from = a, to = b;
        auto last = it;
        for (; last != runs.end() && last->first <= b; ++last) {
            if (last->first > cursor) {
                draw(cursor, last->first);
                drawn += last->first - cursor;
            }
            cursor = std::max(cursor, last->second);
            from = std::min(from, last->first);
            to = std::max(to, last->second);
        }
        if (cursor < b) {
            draw(cursor, b);
            drawn += b - cursor;
        }
        // The runs from it to last merge with [a, b) into one.
        if (it == last) {
            runs.insert(it, {from, to});
        } else {
            *it = {from, to};
            runs.erase(it + 1, last);
        }
        int& open = open_[static_cast<size_t>(row - rowLo_)];
        open -= drawn;
        if (open == 0) --openRows_;
    }

  private:
    int rowLo_ = 0;
    std::vector<std::vector<std::pair<int, int>>> runs_;
    std::vector<int> open_;
    int openRows_ = 0;
};

// Per-column texel taps of an unrotated sprite and one filtered row of a scaled or rotated one,
// kept for each band to spare an allocation per sprite.
struct SoftwareDevice::Scratch {
    Coverage Cover;
    struct ColumnTap {
        int Left, Right;
        uint32_t Weight;
    };
    std::vector<ColumnTap> Columns;
    std::vector<uint32_t> Filtered;
};

// A waiting draw: a clear, a list of triangles or one sprite.
struct SoftwareDevice::Command {
    enum class Kind : uint8_t { Clear, Triangles, Sprite };
    Kind What = Kind::Clear;
    bool Blended = false;
    bool BackToFront = false;  // an opaque list many deep, drawn from its last triangle back
    FillMode Fill = FillMode::Solid;
    uint32_t Colour = 0;                       // of a clear
    const SoftwareTexture* Texture = nullptr;  // of the triangles
    size_t First = 0;                          // the triangles' first vertex in PendingVertices
    int Count = 0;                             // and how many triangles
    SpriteDraw Sprite;
    int RowLo = 0, RowHi = std::numeric_limits<int>::max();  // the rows it may touch
};

SoftwareDevice::SoftwareDevice(int width, int height) {
    Resize(width, height);
    SetThreads(WorkerThreads(8));
}

SoftwareDevice::~SoftwareDevice() = default;

void SoftwareDevice::SetThreads(int threads) {
    Flush();
    threads = std::clamp(threads, 1, 64);
    Pool.reset();
    if (threads > 1) Pool = std::make_unique<ThreadTeam>(threads);
    Scratches.clear();
    for (int k = 0; k < threads; ++k) Scratches.push_back(std::make_unique<Scratch>());
}

int SoftwareDevice::Threads() const {
    return Pool ? Pool->Size() : 1;
}

bool SoftwareDevice::Hold(const SoftwareTexture* texture) {
    if (!texture) return true;
    if (!Held.empty() && Held.back().get() == texture) return true;
    std::shared_ptr<const SoftwareTexture> keep = texture->weak_from_this().lock();
    if (!keep) return false;
    Held.push_back(std::move(keep));
    return true;
}

void SoftwareDevice::Record(const Command& c, double pixels, bool held) {
    Pending.push_back(c);
    PendingRows.emplace_back(c.RowLo, c.RowHi);
    PendingPixels += pixels;
    // A texture that cannot be kept alive is drawn from while it surely is; a long wait is
    // drawn in parts, which gives the same frame.
    constexpr size_t MostWaiting = size_t{1} << 16;
    if (!held || Pending.size() >= MostWaiting) Flush();
}

void SoftwareDevice::Flush(bool present, const BandSink* sink) {
    const int W = Back.Width, H = Back.Height;
    if (W == 0 || H == 0) {
        DropPending();
        return;
    }
    if (Pending.empty() && !present) return;
    uint32_t* out = present && !sink ? FrontBuffer().Pixels.data() : nullptr;
    const auto draw = [&](int rowLo, int rowHi, Scratch& scratch) {
        // The rows apart, small, as most draws miss most bands.
        const std::pair<int, int>* rows = PendingRows.data();
        for (size_t k = 0, n = Pending.size(); k < n; ++k)
            if (rows[k].first < rowHi && rows[k].second > rowLo)
                DrawCommand(Pending[k], rowLo, rowHi, scratch);
        if (!present) return;
        if (sink) {
            (*sink)(Back, rowLo, rowHi);
            return;
        }
        const size_t from = static_cast<size_t>(rowLo) * W, to = static_cast<size_t>(rowHi) * W;
        const uint32_t* in = Back.Pixels.data();
        for (size_t k = from; k < to; ++k) out[k] = in[k] | 0xFF000000u;
    };
    const double pixels = PendingPixels + (present ? 0.5 * W * H : 0.0);
    // Below this much work, waking the threads costs more than the bands save; a band narrower
    // than this many rows repeats every draw's setup for too little. There are a few bands to a
    // thread, taken as the threads come free: the parts of a frame are seldom equally busy.
    constexpr double MinPixels = 64 * 1024;
    constexpr int MinRows = 16, BandsPerThread = 3;
    const int bands = std::min(Threads() * BandsPerThread, H / MinRows);
    if (!Pool || pixels < MinPixels || bands <= 1) {
        draw(0, H, *Scratches[0]);
    } else {
        std::atomic<int> next{0};
        const std::function<void(int)> job = [&](int worker) {
            Scratch& scratch = *Scratches[static_cast<size_t>(worker)];
            for (int band = next++; band < bands; band = next++) {
                const int lo = static_cast<int>(static_cast<int64_t>(H) * band / bands);
                const int hi = static_cast<int>(static_cast<int64_t>(H) * (band + 1) / bands);
                draw(lo, hi, scratch);
            }
        };
        Pool->Run(std::min(Threads(), bands), job);
        ++Banded;
    }
    DropPending();
}

void SoftwareDevice::DropPending() {
    Pending.clear(), PendingRows.clear(), PendingVertices.clear(), Held.clear();
    PendingPixels = 0;
}

void SoftwareDevice::DrawCommand(const Command& c, int rowLo, int rowHi, Scratch& scratch) {
    const int W = Back.Width;
    switch (c.What) {
        case Command::Kind::Clear:
            std::fill(Back.Pixels.begin() + static_cast<ptrdiff_t>(rowLo) * W,
                      Back.Pixels.begin() + static_cast<ptrdiff_t>(rowHi) * W, c.Colour);
            return;
        case Command::Kind::Sprite:
            DrawSpriteRows(c.Sprite, c.Texture, rowLo, rowHi, scratch);
            return;
        case Command::Kind::Triangles:
            break;
    }
    const TMapVertex* v = PendingVertices.data() + c.First;
    if (c.BackToFront) {
        // An opaque list writes every pixel it covers without reading it, so a pixel ends with
        // the value of the last triangle over it: drawn from the last back, each only where none
        // after it has drawn yet, it gives the same frame, shaded once.
        Coverage& cover = scratch.Cover;
        cover.Reset(rowLo, rowHi, W);
        for (int t = c.Count - 1; t >= 0 && !cover.AllFull(); --t) {
            const TMapVertex& a = v[3 * t];
            const TMapVertex& b = v[3 * t + 1];
            const TMapVertex& d = v[3 * t + 2];
            if (Finite(a) && Finite(b) && Finite(d))
                FillTriangle(a, b, d, c.Texture, false, rowLo, rowHi, &cover);
        }
        return;
    }
    for (int t = 0; t < c.Count; ++t) {
        const TMapVertex& a = v[3 * t];
        const TMapVertex& b = v[3 * t + 1];
        const TMapVertex& d = v[3 * t + 2];
        if (!Finite(a) || !Finite(b) || !Finite(d)) continue;
        if (c.Fill == FillMode::Wireframe) {
            DrawEdge(a, b, c.Texture, c.Blended, rowLo, rowHi);
            DrawEdge(b, d, c.Texture, c.Blended, rowLo, rowHi);
            DrawEdge(d, a, c.Texture, c.Blended, rowLo, rowHi);
        } else {
            FillTriangle(a, b, d, c.Texture, c.Blended, rowLo, rowHi, nullptr);
        }
    }
}

void SoftwareDevice::Resize(int width, int height) {
    Flush();
    ViewWidth = std::clamp(width, 0, MaxSize);
    ViewHeight = std::clamp(height, 0, MaxSize);
    const auto frame = [this](int side) {
        return static_cast<int>(std::clamp(std::lround(side * double(Ratio)), 0L, long{MaxSize}));
    };
    Back = Image32(frame(ViewWidth), frame(ViewHeight), 0xFF000000);
    Front = Image32();
}

Image32& SoftwareDevice::FrontBuffer() {
    if (Front.Width != Back.Width || Front.Height != Back.Height || Front.Pixels.empty())
        Front = Image32(Back.Width, Back.Height, 0xFF000000);
    return Front;
}

void SoftwareDevice::SetPixelRatio(float ratio) {
    if (!std::isfinite(ratio)) ratio = 1.0f;
    ratio = std::clamp(ratio, 0.25f, 8.0f);
    if (ratio == Ratio) return;
    Ratio = ratio;
    Resize(ViewWidth, ViewHeight);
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
    // Every pixel is written over: what waits can go unseen.
    DropPending();
    Command c;
    c.What = Command::Kind::Clear;
    c.Colour = argb;
    Record(c, static_cast<double>(Back.Pixels.size()), true);
}

void SoftwareDevice::Present() {
    Flush(true, Sink ? &Sink : nullptr);
}

const Image32& SoftwareDevice::ShownFrame() {
    Flush();
    return FrontBuffer();
}

const Image32& SoftwareDevice::BackBuffer() {
    Flush();
    return Back;
}

Image32 SoftwareDevice::ReadFrame() {
    Flush();
    return FrontBuffer();
}

double SoftwareDevice::Overdraw(const TMapVertex* v, int triangleCount) const {
    const double W = Back.Width, H = Back.Height;
    if (W == 0 || H == 0) return 0;
    double area = 0;
    for (int t = 0; t < triangleCount; ++t) {
        const TMapVertex* p = v + 3 * t;
        const auto clip = [](double lo, double hi, double size) {
            return std::max(0.0, std::min(hi, size) - std::max(lo, 0.0));
        };
        const double w =
            clip(std::min({p[0].X, p[1].X, p[2].X}), std::max({p[0].X, p[1].X, p[2].X}), W);
        const double h =
            clip(std::min({p[0].Y, p[1].Y, p[2].Y}), std::max({p[0].Y, p[1].Y, p[2].Y}), H);
        if (w > 0 && h > 0) area += w * h / 2;  // a triangle fills half its box
    }
    return area / (W * H);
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
    if (Back.Width == 0 || Back.Height == 0) return;
    // A long wait is drawn before it grows past this many vertices.
    constexpr size_t MostVertices = size_t{1} << 21;
    const size_t count = static_cast<size_t>(triangleCount) * 3;
    if (PendingVertices.size() + count > MostVertices) Flush();
    Command c;
    c.What = Command::Kind::Triangles;
    c.Blended = blended;
    c.Fill = Fill;
    c.Texture = texture;
    c.First = PendingVertices.size();
    c.Count = triangleCount;
    PendingVertices.insert(PendingVertices.end(), v, v + count);
    TMapVertex* copy = PendingVertices.data() + c.First;
    if (Ratio != 1.0f) {
        // Positions name pixel centres: the view pixel's centre goes to the centre of the frame
        // pixels that show it.
        for (size_t k = 0; k < count; ++k) {
            copy[k].X = (copy[k].X + 0.5f) * Ratio - 0.5f;
            copy[k].Y = (copy[k].Y + 0.5f) * Ratio - 0.5f;
        }
    }
    const double overdraw = Overdraw(copy, triangleCount);
    c.BackToFront = !blended && Fill == FillMode::Solid && overdraw >= 4;
    const bool held = Hold(texture);
    Record(c, overdraw * static_cast<double>(Back.Pixels.size()), held);
}

void SoftwareDevice::FillTriangle(const TMapVertex& va, const TMapVertex& vb, const TMapVertex& vc,
                                  const SoftwareTexture* texture, bool blended, int rowLo,
                                  int rowHi, Coverage* cover) {
    const int W = Back.Width, H = Back.Height;
    if (W == 0 || H == 0) return;
    // Most bands miss most triangles: the rows are found before anything else.
    if (std::max(ClampedCeil(std::min({va.Y, vb.Y, vc.Y}), 0, H), rowLo) >=
        std::min(ClampedCeil(std::max({va.Y, vb.Y, vc.Y}), 0, H), rowHi))
        return;
    // Wrapping is periodic, so a whole-number shift keeps the texture coordinates small.
    const float du = std::floor(va.Tu), dv = std::floor(va.Tv);
    // By y, ties kept in their order (as an insertion sort leaves them).
    const TMapVertex* p[3] = {&va, &vb, &vc};
    if (p[1]->Y < p[0]->Y) std::swap(p[0], p[1]);
    if (p[2]->Y < p[1]->Y) {
        std::swap(p[1], p[2]);
        if (p[1]->Y < p[0]->Y) std::swap(p[0], p[1]);
    }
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

    const int jStart = std::max(ClampedCeil(y0, 0, H), rowLo);
    const int jEnd = std::min(ClampedCeil(y2, 0, H), rowHi);
    if (jStart >= jEnd) return;
    const float longSlope = (x2 - x0) / (y2 - y0);
    const float slope01 = y1 > y0 ? (x1 - x0) / (y1 - y0) : 0.0f;
    const float slope12 = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0.0f;
    SpanSetup setup(ddx, texture);
    // One colour: every row's colour is a0's exactly (its gradients are zero), so it is
    // converted here once and the rows interpolate only the texture coordinates.
    const bool flat = ddx.A == 0 && ddx.R == 0 && ddx.G == 0 && ddx.B == 0 && ddy.A == 0 &&
                      ddy.R == 0 && ddy.G == 0 && ddy.B == 0;
    if (flat) {
        setup.FlatA = FixedByte(Fixed(a0.A)), setup.FlatR = FixedByte(Fixed(a0.R));
        setup.FlatG = FixedByte(Fixed(a0.G)), setup.FlatB = FixedByte(Fixed(a0.B));
    }
    using Span = void (*)(uint32_t*, int, const Attributes&, const SpanSetup&, int);
    static constexpr Span spans[8] = {ShadeSpan<false, false, false>, ShadeSpan<false, false, true>,
                                      ShadeSpan<false, true, false>,  ShadeSpan<false, true, true>,
                                      ShadeSpan<true, false, false>,  ShadeSpan<true, false, true>,
                                      ShadeSpan<true, true, false>,   ShadeSpan<true, true, true>};
    const Span span = spans[(texture ? 4 : 0) + (blended ? 2 : 0) + (flat ? 1 : 0)];
    for (int j = jStart; j < jEnd; ++j) {
        if (cover && cover->Full(j)) continue;
        const float fy = static_cast<float>(j);
        float xa = x0 + (fy - y0) * longSlope;
        float xb = fy < y1 ? x0 + (fy - y0) * slope01 : x1 + (fy - y1) * slope12;
        if (xa > xb) std::swap(xa, xb);
        const int iStart = ClampedCeil(xa, 0, W), iEnd = ClampedCeil(xb, 0, W);
        if (iStart >= iEnd) continue;
        const float kx = static_cast<float>(iStart) - x0, ky = fy - y0;
        Attributes at{};
        if (flat) {
            at.U = (a0.U + ddx.U * kx) + ddy.U * ky;
            at.V = (a0.V + ddx.V * kx) + ddy.V * ky;
        } else {
            at = Add(Add(a0, ddx, kx), ddy, ky);
        }
        uint32_t* row = &Back.Pixels[static_cast<size_t>(j) * W];
        if (cover) {
            cover->Take(j, iStart, iEnd, [&](int from, int to) {
                span(row + from, to - from, at, setup, from - iStart);
            });
        } else {
            span(row + iStart, iEnd - iStart, at, setup, 0);
        }
    }
}

void SoftwareDevice::DrawEdge(const TMapVertex& va, const TMapVertex& vb,
                              const SoftwareTexture* texture, bool blended, int rowLo, int rowHi) {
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
    int kStart = ClampedCeil(lo, 0, limit), kEnd = ClampedCeil(hi, 0, limit);
    if (!xMajor) kStart = std::max(kStart, rowLo), kEnd = std::min(kEnd, rowHi);
    if (xMajor && (rowLo > 0 || rowHi < H) && kStart < kEnd) {
        // The row is monotonic in k, each step of its sum rounding monotonically: the columns
        // whose row lies in the band (a row wider each way) are found by halving.
        const auto row = [&](int k) {
            const float t = (static_cast<float>(k) - major0) / majorD;
            return std::floor(minor0 + t * minorD + 0.5f);
        };
        const auto first = [&](const auto& reached) {
            int low = kStart, high = kEnd;
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (reached(mid))
                    high = mid;
                else
                    low = mid + 1;
            }
            return low;
        };
        const float top = static_cast<float>(rowLo - 1), bottom = static_cast<float>(rowHi);
        const int from = (majorD > 0) == (minorD > 0)
                             ? first([&](int k) { return row(k) >= top; })
                             : first([&](int k) { return row(k) <= bottom; });
        const int to = (majorD > 0) == (minorD > 0) ? first([&](int k) { return row(k) > bottom; })
                                                    : first([&](int k) { return row(k) < top; });
        kStart = from, kEnd = std::max(from, to);
    }
    for (int k = kStart; k < kEnd; ++k) {
        const float t = (static_cast<float>(k) - major0) / majorD;
        const float m = std::floor(minor0 + t * minorD + 0.5f);
        if (!(m >= 0.0f && m < static_cast<float>(other))) continue;
        const int mi = static_cast<int>(m);
        const int x = xMajor ? k : mi, y = xMajor ? mi : k;
        if (y < rowLo || y >= rowHi) continue;
        uint32_t& px = Back.Pixels[static_cast<size_t>(y) * W + x];
        px = ShadePixel(px, Add(aa, d, t), texture, blended);
    }
}

void SoftwareDevice::SpriteBegin() {}

void SoftwareDevice::SpriteEnd() {}

void SoftwareDevice::DrawSprite(const SpriteDraw& sprite) {
    SpriteDraw s = sprite;
    if (Ratio != 1.0f) {
        // Sprite positions name pixel corners.
        s.X *= Ratio;
        s.Y *= Ratio;
        s.ScaleX *= Ratio;
        s.ScaleY *= Ratio;
        s.CenterX *= Ratio;
        s.CenterY *= Ratio;
    }
    auto* tex = dynamic_cast<const SoftwareTexture*>(s.Texture);
    if (!tex || Back.Width == 0 || Back.Height == 0) return;
    const auto source = SpriteSourceOf(s, tex->Width(), tex->Height());
    if (!source) return;  // draws nothing
    Command c;
    c.What = Command::Kind::Sprite;
    c.Sprite = s;
    c.Texture = tex;
    // The rows it may touch, a little wide (the rows are clipped exactly when drawn), so that
    // each band passes over the sprites that miss it at once.
    const double w = static_cast<double>(source->Right - source->Left) * s.ScaleX;
    const double h = static_cast<double>(source->Bottom - source->Top) * s.ScaleY;
    double top, bottom;
    if (s.Rotation == 0.0f) {
        top = s.Y + std::min(0.0, h), bottom = s.Y + std::max(0.0, h);
    } else {
        // Turned about its centre: within the farthest corner's distance of it.
        double far = 0;
        for (double qx : {-double(s.CenterX), w - s.CenterX})
            for (double qy : {-double(s.CenterY), h - s.CenterY})
                far = std::max(far, std::hypot(qx, qy));
        top = s.Y + s.CenterY - far, bottom = s.Y + s.CenterY + far;
    }
    const double rows = Back.Height;
    c.RowLo = static_cast<int>(std::clamp(std::floor(top) - 2, 0.0, rows));
    c.RowHi = static_cast<int>(std::clamp(std::ceil(bottom) + 2, 0.0, rows));
    if (c.RowLo >= c.RowHi) return;
    const double frame = static_cast<double>(Back.Pixels.size());
    const double box = std::fabs(s.Rotation == 0.0f ? w : std::max(w, h)) * (c.RowHi - c.RowLo);
    const bool held = Hold(tex);
    Record(c, std::isfinite(box) ? std::min(box, frame) : frame, held);
}

void SoftwareDevice::DrawSpriteRows(const SpriteDraw& s, const SoftwareTexture* tex, int rowLo,
                                    int rowHi, Scratch& scratch) {
    const int W = Back.Width, H = Back.Height;
    const auto source = SpriteSourceOf(s, tex->Width(), tex->Height());
    if (!source || W == 0 || H == 0) return;
    const int left = source->Left, top = source->Top;
    const int sw = source->Right - left, sh = source->Bottom - top;

    const uint32_t sa = s.Alpha, sr = Channel(s.Rgb, 16), sg = Channel(s.Rgb, 8),
                   sb = Channel(s.Rgb, 0);
    const size_t texPitch = static_cast<size_t>(tex->Width());
    const uint32_t* topRow =
        tex->Premultiplied.data() + static_cast<size_t>(top) * texPitch + static_cast<size_t>(left);
    auto texel = [&](int x, int y) -> const uint32_t& {
        return topRow[static_cast<size_t>(y) * texPitch + x];
    };
    SpriteTint tint;
    tint.Alpha1 = sa + 1;
    tint.R1 = Mul255(sr, sa) + 1, tint.G1 = Mul255(sg, sa) + 1, tint.B1 = Mul255(sb, sa) + 1;
    tint.White = sr == 255 && sg == 255 && sb == 255;
    tint.Plain = tint.White && sa == 255;

    // Unscaled and unrotated: one for one at the nearest whole pixel.
    if (s.Rotation == 0.0f && s.ScaleX == 1.0f && s.ScaleY == 1.0f && std::fabs(s.X) < 1.0e7f &&
        std::fabs(s.Y) < 1.0e7f) {
        const int px = static_cast<int>(std::floor(s.X + 0.5f));
        const int py = static_cast<int>(std::floor(s.Y + 0.5f));
        const int y0 = std::max(0, rowLo - py), y1 = std::min(sh, rowHi - py);
        const int x0 = std::max(0, -px), x1 = std::min(sw, W - px);
        if (x0 >= x1) return;
        for (int y = y0; y < y1; ++y)
            BlendRow(&Back.Pixels[static_cast<size_t>(py + y) * W + px + x0], &texel(x0, y),
                     x1 - x0, tint);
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
    const int j0 = std::max(ClampedCeil(minY - 0.5f, 0, H), rowLo);
    const int j1 = std::min(ClampedCeil(maxY - 0.5f, 0, H), rowHi);
    if (j0 >= j1) return;
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    auto bilinear = [](uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t wx,
                       uint32_t wy) {
        // Four weights summing to 256; channel pairs cannot overflow.
        const uint32_t w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11,
                       w00 = 256 - wx - wy + w11;
        const uint32_t rb = ((t00 & 0x00FF00FF) * w00 + (t10 & 0x00FF00FF) * w10 +
                             (t01 & 0x00FF00FF) * w01 + (t11 & 0x00FF00FF) * w11) >>
                            8;
        const uint32_t ag = ((t00 >> 8) & 0x00FF00FF) * w00 + ((t10 >> 8) & 0x00FF00FF) * w10 +
                            ((t01 >> 8) & 0x00FF00FF) * w01 + ((t11 >> 8) & 0x00FF00FF) * w11;
        return (rb & 0x00FF00FF) | (ag & 0xFF00FF00);
    };
    // A tap: the two texels either side of position t (in texels) and the weight of the second.
    auto tap = [](float t, int size, int& lo, int& hi, uint32_t& w) {
        const int f = static_cast<int>((t + 0.5f) * 256.0f) - 256;
        const int a = f >> 8;
        lo = std::max(a, 0), hi = std::min(a + 1, size - 1);
        w = static_cast<uint32_t>(f & 255);
    };

    // Unrotated (scaled, or at a fraction of a pixel): every row shares its columns' taps.
    if (s.Rotation == 0.0f) {
        scratch.Columns.clear();
        scratch.Filtered.resize(static_cast<size_t>(std::max(i1 - i0, 0)));
        int first = i1, last = i0;
        for (int i = i0; i < i1; ++i) {
            const float tx = (static_cast<float>(i) + 0.5f - s.X) / s.ScaleX;
            Scratch::ColumnTap column{0, 0, 0};
            if (tx >= 0.0f && tx < fw) {
                tap(tx, sw, column.Left, column.Right, column.Weight);
                first = std::min(first, i), last = i + 1;
            } else {
                column.Left = -1;
            }
            scratch.Columns.push_back(column);
        }
        for (int j = j0; j < j1; ++j) {
            const float ty = (static_cast<float>(j) + 0.5f - s.Y) / s.ScaleY;
            if (!(ty >= 0.0f && ty < fh)) continue;
            int yt, yb;
            uint32_t wy;
            tap(ty, sh, yt, yb, wy);
            const uint32_t* r0 = topRow + static_cast<size_t>(yt) * texPitch;
            const uint32_t* r1 = topRow + static_cast<size_t>(yb) * texPitch;
            uint32_t* out = scratch.Filtered.data();
            for (int i = first; i < last; ++i) {
                const Scratch::ColumnTap& column = scratch.Columns[static_cast<size_t>(i - i0)];
                uint32_t p = 0;
                if (column.Left >= 0) {
                    const uint32_t t00 = r0[column.Left], t10 = r0[column.Right],
                                   t01 = r1[column.Left], t11 = r1[column.Right];
                    if ((t00 | t10 | t01 | t11) != 0)
                        p = bilinear(t00, t10, t01, t11, column.Weight, wy);
                }
                *out++ = p;
            }
            BlendRow(&Back.Pixels[static_cast<size_t>(j) * W + first], scratch.Filtered.data(),
                     last - first, tint);
        }
        return;
    }

    // Inverse: texel position t of a screen point P: q = R^-1 (P - Position - Center) + Center.
    const float dtxdi = c / s.ScaleX, dtydi = sn / s.ScaleY;
    // Thinner than a hundredth of a pixel across: nothing to draw.
    if (std::fabs(dtxdi) > 1.0e6f || std::fabs(dtydi) > 1.0e6f) return;
    // Steps k = i - i0 along a row for which t0 + k d lies in [0, limit).
    auto span = [](float t0, float d, float limit, float& lo, float& hi) {
        if (d > 0.0f) {
            lo = -t0 / d, hi = (limit - t0) / d;
        } else if (d < 0.0f) {
            lo = (limit - t0) / d, hi = -t0 / d;
        } else if (t0 >= 0.0f && t0 < limit) {
            lo = -1.0e9f, hi = 1.0e9f;
        } else {
            lo = 1.0e9f, hi = -1.0e9f;
        }
    };
    constexpr float One = 65536.0f;  // texel positions in 16.16 fixed point along a row
    const int64_t stepX = RoundToInt(dtxdi * One), stepY = RoundToInt(dtydi * One);
    const int64_t limitX = static_cast<int64_t>(sw) << 16, limitY = static_cast<int64_t>(sh) << 16;
    scratch.Filtered.resize(static_cast<size_t>(std::max(i1 - i0, 0)));
    for (int j = j0; j < j1; ++j) {
        const float dxs = static_cast<float>(i0) + 0.5f - s.X - s.CenterX;
        const float dys = static_cast<float>(j) + 0.5f - s.Y - s.CenterY;
        const float tx0 = ((dxs * c - dys * sn) + s.CenterX) / s.ScaleX;
        const float ty0 = ((dxs * sn + dys * c) + s.CenterY) / s.ScaleY;
        float loX, hiX, loY, hiY;
        span(tx0, dtxdi, fw, loX, hiX);
        span(ty0, dtydi, fh, loY, hiY);
        const float lo = std::max({loX, loY, 0.0f}) - 1.0f;
        const float hi = std::min({hiX, hiY, static_cast<float>(i1 - i0)}) + 1.0f;
        if (!(lo < hi)) continue;
        const int kStart = std::max(0, static_cast<int>(std::floor(lo)));
        const int kEnd = std::min(i1 - i0, static_cast<int>(std::ceil(hi)));
        const float txStart = tx0 + static_cast<float>(kStart) * dtxdi;
        const float tyStart = ty0 + static_cast<float>(kStart) * dtydi;
        if (kStart >= kEnd || !(std::fabs(txStart) < 1.0e9f && std::fabs(tyStart) < 1.0e9f))
            continue;
        const int64_t txs = RoundToInt(txStart * One), tys = RoundToInt(tyStart * One);
        int xLo, xHi, yLo, yHi;
        InsideSteps(txs, stepX, limitX, kEnd - kStart, xLo, xHi);
        InsideSteps(tys, stepY, limitY, kEnd - kStart, yLo, yHi);
        const int first = std::max(xLo, yLo), last = std::min(xHi, yHi);
        if (first >= last) continue;
        int64_t tx = txs + first * stepX, ty = tys + first * stepY;
        uint32_t* out = scratch.Filtered.data();
        int k = first;
#if defined(__SSE2__)
        if (last - first >= 4) {
            FilterFours(topRow, texPitch, sw, sh, tx, ty, stepX, stepY, (last - first) / 4, out);
            const int done = (last - first) / 4 * 4;
            k += done, out += done, tx += done * stepX, ty += done * stepY;
        }
#endif
        for (; k < last; ++k, tx += stepX, ty += stepY, ++out) {
            *out = 0;
            // Bilinear between the four nearest texel centres, 8-bit weights.
            const int64_t fx = tx - 32768, fy = ty - 32768;
            const int xa = static_cast<int>(fx >> 16), ya = static_cast<int>(fy >> 16);
            const uint32_t wx = static_cast<uint32_t>((fx >> 8) & 255),
                           wy = static_cast<uint32_t>((fy >> 8) & 255);
            const int xl = std::max(xa, 0), xr = std::min(xa + 1, sw - 1);
            const int yt = std::max(ya, 0), yb = std::min(ya + 1, sh - 1);
            const uint32_t* r0 = topRow + static_cast<size_t>(yt) * texPitch;
            const uint32_t* r1 = topRow + static_cast<size_t>(yb) * texPitch;
            const uint32_t t00 = r0[xl], t10 = r0[xr], t01 = r1[xl], t11 = r1[xr];
            if ((t00 | t10 | t01 | t11) == 0) continue;
            *out = bilinear(t00, t10, t01, t11, wx, wy);
        }
        BlendRow(&Back.Pixels[static_cast<size_t>(j) * W + i0 + kStart + first],
                 scratch.Filtered.data(), last - first, tint);
    }
}

}  // namespace terramold
