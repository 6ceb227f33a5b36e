// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/gl/gldevice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "view/devicestartup.h"

namespace terramold {

namespace {

// Triangles: D3D-style positions (pixel centres on whole numbers) moved by half a pixel onto
// OpenGL's centres; nearest texel with wrap, fetched by hand so both devices pick the same one.
const char* TriangleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
uniform vec2 viewSize;
noperspective out vec4 vColour;
noperspective out vec2 vUv;
void main() {
    vec2 p = (position + 0.5) / viewSize * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
    vColour = colour;
    vUv = uv;
}
)";

const char* TriangleFragmentShader = R"(#version 330 core
uniform sampler2D tex;
uniform bool textured;
uniform bool alphaTest;
noperspective in vec4 vColour;
noperspective in vec2 vUv;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (textured) {
        ivec2 size = textureSize(tex, 0);
        // Wrapped while still a float: coordinates from a damaged file can exceed what an int holds.
        ivec2 t = ivec2(mod(floor(vUv * vec2(size)), vec2(size)));
        t = clamp(t, ivec2(0), size - 1);
        c *= texelFetch(tex, t, 0);
    }
    if (alphaTest && c.a < 8.0 / 255.0) discard;
    fragColour = c;
}
)";

// Sprites: corner-based positions; bilinear between texel centres with premultiplied alpha,
// clamped to the source rectangle.
const char* SpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 source;
layout(location = 3) in vec4 tint;
layout(location = 4) in int slot;
uniform vec2 viewSize;
noperspective out vec2 vTexel;
flat out vec4 vSource;
flat out vec4 vTint;
flat out int vSlot;
void main() {
    gl_Position = vec4(position / viewSize * 2.0 - 1.0, 0.0, 1.0);
    vTexel = texel;
    vSource = source;
    vTint = tint;
    vSlot = slot;
}
)";

const char* SpriteFragmentShader = R"(#version 330 core
uniform sampler2D tex[8];
noperspective in vec2 vTexel;
flat in vec4 vSource;
flat in vec4 vTint;
flat in int vSlot;
out vec4 fragColour;
vec4 fetch(ivec2 t) {
    ivec2 lo = ivec2(vSource.xy);
    ivec2 hi = lo + ivec2(vSource.zw) - 1;
    ivec2 at = clamp(lo + t, lo, hi);
    vec4 c;
    // Sampler arrays take constant indices only.
    switch (vSlot) {
        case 0: c = texelFetch(tex[0], at, 0); break;
        case 1: c = texelFetch(tex[1], at, 0); break;
        case 2: c = texelFetch(tex[2], at, 0); break;
        case 3: c = texelFetch(tex[3], at, 0); break;
        case 4: c = texelFetch(tex[4], at, 0); break;
        case 5: c = texelFetch(tex[5], at, 0); break;
        case 6: c = texelFetch(tex[6], at, 0); break;
        default: c = texelFetch(tex[7], at, 0); break;
    }
    return vec4(c.rgb * c.a, c.a);
}
void main() {
    if (vTexel.x < 0.0 || vTexel.y < 0.0 || vTexel.x >= vSource.z || vTexel.y >= vSource.w)
        discard;
    vec2 f = vTexel - 0.5;
    vec2 b = floor(f);
    vec2 w = f - b;
    ivec2 i = ivec2(b);
    vec4 top = mix(fetch(i), fetch(i + ivec2(1, 0)), w.x);
    vec4 bottom = mix(fetch(i + ivec2(0, 1)), fetch(i + ivec2(1, 1)), w.x);
    vec4 p = mix(top, bottom, w.y);
    fragColour = vec4(p.rgb * vTint.rgb * vTint.a, p.a * vTint.a);
}
)";

struct SpriteVertex {
    float X, Y, U, V;
    float SrcLeft, SrcTop, SrcWidth, SrcHeight;
    uint32_t Tint;  // ARGB, read as BGRA bytes
    int32_t Slot;   // which of the batch's textures
};
static_assert(sizeof(SpriteVertex) == 40);

// Sprites are batched across up to this many textures, one texture unit each.
constexpr int SpriteUnits = 8;

}  // namespace

// Everything the device owns on the context; textures and buffers keep a weak reference so
// that they can outlive the device safely.
struct GLState {
    std::shared_ptr<GLSurfaceHost> Host;
    QOpenGLFunctions_3_3_Core* F = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> TriangleProgram, SpriteProgram;
    GLuint TriangleVao = 0, SpriteVao = 0, StreamVbo = 0, SpriteVbo = 0;
    GLuint BackFbo = 0, BackColour = 0, FrontFbo = 0, FrontColour = 0;
    int Width = 0, Height = 0;  // the framebuffers', in device pixels
    int ViewWidth = 0, ViewHeight = 0;
    float Ratio = 1.0f;
    int MaxTexture = 0;
    std::vector<SpriteVertex> Sprites;
    GLuint SpriteTextures[SpriteUnits] = {};
    int SpriteTextureCount = 0;
    int TriViewSize = -1, TriTextured = -1, TriAlphaTest = -1, SpriteViewSize = -1;

    // The batch's unit for a texture; the batch is drawn first when it is full.
    int SpriteSlot(GLuint texture) {
        for (int i = 0; i < SpriteTextureCount; ++i)
            if (SpriteTextures[i] == texture) return i;
        if (SpriteTextureCount == SpriteUnits) FlushSprites();
        SpriteTextures[SpriteTextureCount] = texture;
        return SpriteTextureCount++;
    }
    bool InSpriteBatch(GLuint texture) const {
        for (int i = 0; i < SpriteTextureCount; ++i)
            if (SpriteTextures[i] == texture) return true;
        return false;
    }

    bool MakeCurrent() {
        QOpenGLContext* c = Host->Context();
        if (!c) return false;
        if (QOpenGLContext::currentContext() == c) return true;
        return Host->MakeCurrent();
    }

    void DeleteTargets() {
        if (BackFbo) F->glDeleteFramebuffers(1, &BackFbo);
        if (FrontFbo) F->glDeleteFramebuffers(1, &FrontFbo);
        if (BackColour) F->glDeleteRenderbuffers(1, &BackColour);
        if (FrontColour) F->glDeleteRenderbuffers(1, &FrontColour);
        BackFbo = FrontFbo = BackColour = FrontColour = 0;
    }

    bool CreateTargets(int w, int h) {
        DeleteTargets();
        ViewWidth = std::clamp(w, 1, 8192);
        ViewHeight = std::clamp(h, 1, 8192);
        const auto frame = [this](int side) {
            return static_cast<int>(std::clamp(std::lround(side * double(Ratio)), 1L, 8192L));
        };
        Width = frame(ViewWidth);
        Height = frame(ViewHeight);
        for (auto [fbo, colour] : {std::pair{&BackFbo, &BackColour}, {&FrontFbo, &FrontColour}}) {
            F->glGenFramebuffers(1, fbo);
            F->glGenRenderbuffers(1, colour);
            F->glBindRenderbuffer(GL_RENDERBUFFER, *colour);
            F->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
            F->glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
            F->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                         *colour);
            if (F->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                return false;
            F->glClearColor(0, 0, 0, 1);
            F->glClear(GL_COLOR_BUFFER_BIT);
        }
        F->glBindFramebuffer(GL_FRAMEBUFFER, BackFbo);
        return true;
    }

    void BindBack() {
        F->glBindFramebuffer(GL_FRAMEBUFFER, BackFbo);
        F->glViewport(0, 0, Width, Height);
    }

    void FlushSprites() {
        if (Sprites.empty()) {
            SpriteTextureCount = 0;
            return;
        }
        BindBack();
        F->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        F->glEnable(GL_BLEND);
        F->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        SpriteProgram->bind();
        SpriteProgram->setUniformValue(SpriteViewSize, static_cast<float>(ViewWidth),
                                       static_cast<float>(ViewHeight));
        for (int i = 0; i < SpriteTextureCount; ++i) {
            F->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            F->glBindTexture(GL_TEXTURE_2D, SpriteTextures[i]);
        }
        F->glActiveTexture(GL_TEXTURE0);
        SpriteTextureCount = 0;
        F->glBindVertexArray(SpriteVao);
        F->glBindBuffer(GL_ARRAY_BUFFER, SpriteVbo);
        F->glBufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(Sprites.size() * sizeof(SpriteVertex)),
                        Sprites.data(), GL_STREAM_DRAW);
        F->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Sprites.size()));
        F->glBindVertexArray(0);
        Sprites.clear();
    }

    void DrawTriangles(GLuint vbo, int vertexCount, GLuint texture, bool blended, FillMode fill) {
        FlushSprites();
        BindBack();
        F->glPolygonMode(GL_FRONT_AND_BACK, fill == FillMode::Wireframe ? GL_LINE : GL_FILL);
        if (blended) {
            F->glEnable(GL_BLEND);
            F->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            F->glDisable(GL_BLEND);
        }
        TriangleProgram->bind();
        TriangleProgram->setUniformValue(TriViewSize, static_cast<float>(ViewWidth),
                                         static_cast<float>(ViewHeight));
        TriangleProgram->setUniformValue(TriTextured, texture != 0);
        TriangleProgram->setUniformValue(TriAlphaTest, blended);
        F->glActiveTexture(GL_TEXTURE0);
        F->glBindTexture(GL_TEXTURE_2D, texture);
        F->glBindVertexArray(TriangleVao);
        F->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        F->glEnableVertexAttribArray(0);
        F->glEnableVertexAttribArray(1);
        F->glEnableVertexAttribArray(2);
        F->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TMapVertex), nullptr);
        F->glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TMapVertex),
                                 reinterpret_cast<void*>(offsetof(TMapVertex, Color)));
        F->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TMapVertex),
                                 reinterpret_cast<void*>(offsetof(TMapVertex, Tu)));
        F->glDrawArrays(GL_TRIANGLES, 0, vertexCount);
        F->glBindVertexArray(0);
        F->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
};

namespace {

class GLTexture : public DeviceTexture {
  public:
    GLTexture(std::weak_ptr<GLState> state, GLuint id, int w, int h)
        : Id(id), State(std::move(state)), W(w), H(h) {}
    ~GLTexture() override {
        if (auto s = State.lock(); s && s->MakeCurrent()) {
            if (s->InSpriteBatch(Id)) s->FlushSprites();
            s->F->glDeleteTextures(1, &Id);
        }
    }
    int Width() const override { return W; }
    int Height() const override { return H; }
    bool OwnedBy(const std::shared_ptr<GLState>& s) const { return State.lock() == s; }

    const GLuint Id;

  private:
    std::weak_ptr<GLState> State;
    int W, H;
};

class GLVertexBuffer : public VertexBuffer {
  public:
    GLVertexBuffer(std::weak_ptr<GLState> state, GLuint vbo, size_t bytes)
        : Vbo(vbo),
          State(std::move(state)),
          Bytes(bytes),
          Shadow((bytes + sizeof(TMapVertex) - 1) / sizeof(TMapVertex)) {}
    ~GLVertexBuffer() override {
        if (auto s = State.lock(); s && s->MakeCurrent()) s->F->glDeleteBuffers(1, &Vbo);
    }
    size_t SizeBytes() const override { return Bytes; }
    TMapVertex* Lock(size_t offset, size_t bytes) override {
        if (Locked || offset % sizeof(TMapVertex) != 0 || offset > Bytes || bytes > Bytes - offset)
            return nullptr;
        Locked = true;
        LockOffset = offset;
        LockBytes = bytes;
        return Shadow.data() + offset / sizeof(TMapVertex);
    }
    void Unlock() override {
        if (!Locked) return;
        Locked = false;
        auto s = State.lock();
        if (!s || !s->MakeCurrent() || LockBytes == 0) return;
        s->F->glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        s->F->glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(LockOffset),
                              static_cast<GLsizeiptr>(LockBytes),
                              reinterpret_cast<const char*>(Shadow.data()) + LockOffset);
    }
    size_t VertexCount() const { return Shadow.size(); }
    bool OwnedBy(const std::shared_ptr<GLState>& s) const { return State.lock() == s; }

    const GLuint Vbo;

  private:
    std::weak_ptr<GLState> State;
    size_t Bytes;
    std::vector<TMapVertex> Shadow;
    bool Locked = false;
    size_t LockOffset = 0, LockBytes = 0;
};

}  // namespace

// --- hosts ---

std::unique_ptr<OffscreenGLHost> OffscreenGLHost::Create(std::string* reason) {
    if (!CanCreateOpenGLContext(reason)) return nullptr;
    std::unique_ptr<OffscreenGLHost> host(new OffscreenGLHost);
    host->ContextObject = std::make_unique<QOpenGLContext>();
    host->ContextObject->setFormat(DeviceSurfaceFormat());
    if (!host->ContextObject->create()) {
        if (reason) *reason = "no OpenGL context can be created";
        return nullptr;
    }
    host->Surface = std::make_unique<QOffscreenSurface>();
    host->Surface->setFormat(host->ContextObject->format());
    host->Surface->create();
    if (!host->Surface->isValid() || !host->MakeCurrent()) {
        if (reason) *reason = "the OpenGL context cannot be made current";
        return nullptr;
    }
    return host;
}

OffscreenGLHost::~OffscreenGLHost() {
    if (ContextObject) ContextObject->doneCurrent();
}

bool OffscreenGLHost::MakeCurrent() {
    return ContextObject->makeCurrent(Surface.get());
}

bool OpenGLWidgetHost::MakeCurrent() {
    if (!Widget || !Widget->context()) return false;
    Widget->makeCurrent();
    return QOpenGLContext::currentContext() == Widget->context();
}

// --- device ---

GLDevice::GLDevice(std::shared_ptr<GLState> state) : State(std::move(state)) {}

std::unique_ptr<GLDevice> GLDevice::Create(std::shared_ptr<GLSurfaceHost> host, int width,
                                           int height, std::string* reason) {
    auto fail = [&](const char* why) {
        if (reason) *reason = why;
        return nullptr;
    };
    if (!host || !host->Context()) return fail("no OpenGL context");
    auto state = std::make_shared<GLState>();
    state->Host = std::move(host);
    if (!state->MakeCurrent()) return fail("the OpenGL context cannot be made current");
    QOpenGLContext* context = state->Host->Context();
    if (context->format().version() < std::make_pair(3, 3) || context->isOpenGLES())
        return fail("OpenGL 3.3 is not available");
    state->F = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
    if (!state->F || !state->F->initializeOpenGLFunctions())
        return fail("the OpenGL 3.3 functions cannot be resolved");
    auto build = [](const char* vs, const char* fs) {
        auto p = std::make_unique<QOpenGLShaderProgram>();
        if (!p->addShaderFromSourceCode(QOpenGLShader::Vertex, vs) ||
            !p->addShaderFromSourceCode(QOpenGLShader::Fragment, fs) || !p->link())
            return std::unique_ptr<QOpenGLShaderProgram>();
        return p;
    };
    state->TriangleProgram = build(TriangleVertexShader, TriangleFragmentShader);
    state->SpriteProgram = build(SpriteVertexShader, SpriteFragmentShader);
    if (!state->TriangleProgram || !state->SpriteProgram)
        return fail("the device's shaders do not compile");
    state->TriViewSize = state->TriangleProgram->uniformLocation("viewSize");
    state->TriTextured = state->TriangleProgram->uniformLocation("textured");
    state->TriAlphaTest = state->TriangleProgram->uniformLocation("alphaTest");
    state->SpriteViewSize = state->SpriteProgram->uniformLocation("viewSize");
    state->TriangleProgram->bind();
    state->TriangleProgram->setUniformValue("tex", 0);
    state->SpriteProgram->bind();
    for (int i = 0; i < SpriteUnits; ++i)
        state->SpriteProgram->setUniformValue(
            state->SpriteProgram->uniformLocation(QString("tex[%1]").arg(i)), i);
    auto* f = state->F;
    f->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &state->MaxTexture);
    f->glGenVertexArrays(1, &state->TriangleVao);
    f->glGenVertexArrays(1, &state->SpriteVao);
    f->glGenBuffers(1, &state->StreamVbo);
    f->glGenBuffers(1, &state->SpriteVbo);
    f->glBindVertexArray(state->SpriteVao);
    f->glBindBuffer(GL_ARRAY_BUFFER, state->SpriteVbo);
    for (GLuint i = 0; i < 5; ++i) f->glEnableVertexAttribArray(i);
    f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                             reinterpret_cast<void*>(offsetof(SpriteVertex, U)));
    f->glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                             reinterpret_cast<void*>(offsetof(SpriteVertex, SrcLeft)));
    f->glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                             reinterpret_cast<void*>(offsetof(SpriteVertex, Tint)));
    f->glVertexAttribIPointer(4, 1, GL_INT, sizeof(SpriteVertex),
                              reinterpret_cast<void*>(offsetof(SpriteVertex, Slot)));
    f->glBindVertexArray(0);
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_CULL_FACE);
    f->glDisable(GL_SCISSOR_TEST);
    f->glDisable(GL_MULTISAMPLE);
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (!state->CreateTargets(width, height)) return fail("no framebuffer object of that size");
    return std::unique_ptr<GLDevice>(new GLDevice(std::move(state)));
}

std::unique_ptr<GLDevice> GLDevice::CreateOffscreen(int width, int height, std::string* reason) {
    std::shared_ptr<GLSurfaceHost> host = OffscreenGLHost::Create(reason);
    if (!host) return nullptr;
    return Create(std::move(host), width, height, reason);
}

GLDevice::~GLDevice() {
    if (!State->MakeCurrent()) return;
    auto* f = State->F;
    State->DeleteTargets();
    f->glDeleteVertexArrays(1, &State->TriangleVao);
    f->glDeleteVertexArrays(1, &State->SpriteVao);
    f->glDeleteBuffers(1, &State->StreamVbo);
    f->glDeleteBuffers(1, &State->SpriteVbo);
    State->TriangleProgram.reset();
    State->SpriteProgram.reset();
}

bool GLDevice::Current() {
    return State->MakeCurrent();
}

int GLDevice::Width() const {
    return State->ViewWidth;
}
int GLDevice::Height() const {
    return State->ViewHeight;
}
float GLDevice::PixelRatio() const {
    return State->Ratio;
}

void GLDevice::SetPixelRatio(float ratio) {
    if (!std::isfinite(ratio)) ratio = 1.0f;
    ratio = std::clamp(ratio, 0.25f, 8.0f);
    if (ratio == State->Ratio || !Current()) return;
    State->FlushSprites();
    State->Ratio = ratio;
    State->CreateTargets(State->ViewWidth, State->ViewHeight);
}
int GLDevice::MaxTextureSize() const {
    return State->MaxTexture;
}

void GLDevice::Resize(int width, int height) {
    if (!Current()) return;
    State->FlushSprites();
    State->CreateTargets(width, height);
}

VertexBufferPtr GLDevice::CreateVertexBuffer(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 30) || !Current()) return nullptr;
    GLuint vbo = 0;
    State->F->glGenBuffers(1, &vbo);
    State->F->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    State->F->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr,
                           GL_DYNAMIC_DRAW);
    return std::make_unique<GLVertexBuffer>(State, vbo, bytes);
}

TexturePtr GLDevice::CreateTexture(const Image32& image) {
    if (image.Width <= 0 || image.Height <= 0 || image.Width > State->MaxTexture ||
        image.Height > State->MaxTexture ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height || !Current())
        return nullptr;
    auto* f = State->F;
    while (f->glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0;
    f->glGenTextures(1, &id);
    f->glBindTexture(GL_TEXTURE_2D, id);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // ARGB words in memory are B, G, R, A bytes.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_BGRA,
                    GL_UNSIGNED_BYTE, image.Pixels.data());
    if (f->glGetError() != GL_NO_ERROR) {
        f->glDeleteTextures(1, &id);
        return nullptr;
    }
    return std::make_shared<GLTexture>(State, id, image.Width, image.Height);
}

void GLDevice::Clear(uint32_t argb) {
    if (!Current()) return;
    State->FlushSprites();
    State->BindBack();
    auto ch = [&](int s) { return static_cast<float>((argb >> s) & 0xFF) / 255.0f; };
    State->F->glClearColor(ch(16), ch(8), ch(0), ch(24));
    State->F->glClear(GL_COLOR_BUFFER_BIT);
}

void GLDevice::BeginScene() {}

void GLDevice::EndScene() {
    if (Current()) State->FlushSprites();
}

void GLDevice::DrawTriangleList(const VertexBuffer& buffer, int triangleCount,
                                const DeviceTexture* texture) {
    auto* vb = dynamic_cast<const GLVertexBuffer*>(&buffer);
    auto* tex = dynamic_cast<const GLTexture*>(texture);
    if (!vb || !vb->OwnedBy(State) || triangleCount <= 0 || !Current()) return;
    if (tex && !tex->OwnedBy(State)) tex = nullptr;
    // A draw asking for more vertices than the buffer holds is refused whole.
    if (static_cast<size_t>(triangleCount) * 3 > vb->VertexCount()) return;
    State->DrawTriangles(vb->Vbo, triangleCount * 3, tex ? tex->Id : 0, false, Fill);
}

void GLDevice::DrawTrianglesBlended(const TMapVertex* vertices, int triangleCount,
                                    const DeviceTexture* texture) {
    auto* tex = dynamic_cast<const GLTexture*>(texture);
    if (!vertices || triangleCount <= 0 || triangleCount > (1 << 24) || !Current()) return;
    if (tex && !tex->OwnedBy(State)) tex = nullptr;
    auto* f = State->F;
    f->glBindBuffer(GL_ARRAY_BUFFER, State->StreamVbo);
    f->glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(static_cast<size_t>(triangleCount) * 3 * sizeof(TMapVertex)),
        vertices, GL_STREAM_DRAW);
    State->DrawTriangles(State->StreamVbo, triangleCount * 3, tex ? tex->Id : 0, true, Fill);
}

void GLDevice::SpriteBegin() {}

void GLDevice::DrawSprite(const SpriteDraw& s) {
    auto* tex = dynamic_cast<const GLTexture*>(s.Texture);
    if (!tex || !tex->OwnedBy(State) || !Current()) return;
    const auto source = SpriteSourceOf(s, tex->Width(), tex->Height());
    if (!source) return;
    const int left = source->Left, top = source->Top;
    const int sw = source->Right - left, sh = source->Bottom - top;
    const int slot = State->SpriteSlot(tex->Id);
    const float c = std::cos(s.Rotation), sn = std::sin(s.Rotation);
    // Unscaled and unrotated: one for one at the nearest whole pixel, as the software device.
    float x = s.X, y = s.Y;
    if (s.Rotation == 0.0f && s.ScaleX == 1.0f && s.ScaleY == 1.0f)
        x = std::floor(x + 0.5f), y = std::floor(y + 0.5f);
    const uint32_t tint = (static_cast<uint32_t>(s.Alpha) << 24) | (s.Rgb & 0xFFFFFF);
    auto corner = [&](float tx, float ty) {
        const float qx = tx * s.ScaleX - s.CenterX, qy = ty * s.ScaleY - s.CenterY;
        SpriteVertex v;
        v.X = x + s.CenterX + qx * c + qy * sn;
        v.Y = y + s.CenterY - qx * sn + qy * c;
        v.U = tx;
        v.V = ty;
        v.SrcLeft = static_cast<float>(left);
        v.SrcTop = static_cast<float>(top);
        v.SrcWidth = static_cast<float>(sw);
        v.SrcHeight = static_cast<float>(sh);
        v.Tint = tint;
        v.Slot = slot;
        return v;
    };
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    const SpriteVertex a = corner(0, 0), b = corner(fw, 0), d = corner(0, fh), e = corner(fw, fh);
    State->Sprites.insert(State->Sprites.end(), {a, b, e, a, e, d});
}

void GLDevice::SpriteEnd() {
    if (Current()) State->FlushSprites();
}

void GLDevice::Present() {
    if (!Current()) return;
    State->FlushSprites();
    auto* f = State->F;
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, State->BackFbo);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, State->FrontFbo);
    f->glBlitFramebuffer(0, 0, State->Width, State->Height, 0, 0, State->Width, State->Height,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f->glBindFramebuffer(GL_FRAMEBUFFER, State->BackFbo);
    State->Host->FramePresented();
}

Image32 GLDevice::ReadFrame() {
    Image32 out(State->Width, State->Height);
    if (!Current()) return out;
    auto* f = State->F;
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, State->FrontFbo);
    // Rows come bottom-up in OpenGL's terms, which is the device's top-down: it draws with y
    // growing along the framebuffer's rows.
    f->glReadPixels(0, 0, State->Width, State->Height, GL_BGRA, GL_UNSIGNED_BYTE,
                    out.Pixels.data());
    f->glBindFramebuffer(GL_FRAMEBUFFER, State->BackFbo);
    for (uint32_t& p : out.Pixels) p |= 0xFF000000u;
    return out;
}

void GLDevice::BlitPresented(unsigned framebuffer, int targetWidth, int targetHeight) {
    if (!Current()) return;
    auto* f = State->F;
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, State->FrontFbo);
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The device's row 0 is the top of the view; a window's is the bottom.
    f->glBlitFramebuffer(0, 0, State->Width, State->Height, 0, targetHeight, targetWidth, 0,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace terramold
