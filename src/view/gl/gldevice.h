// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenGL ("hardware") device. It always draws into a framebuffer object of its own and
// keeps the presented frame in a second one, so the same device serves an offscreen surface
// (tests, tools) and the map view widget, which copies the presented frame to the screen in its
// paint handler. It draws exactly what the software device draws (see softwaredevice.h for the
// conventions), within rounding.
#pragma once

#include <QOpenGLWidget>
#include <QPointer>
#include <memory>
#include <string>

#include "view/graphicsdevice.h"

class QOpenGLContext;
class QOffscreenSurface;

namespace terramold {

// Where the device's context comes from and who is told when a frame is presented.
class GLSurfaceHost {
  public:
    virtual ~GLSurfaceHost() = default;
    virtual QOpenGLContext* Context() = 0;
    virtual bool MakeCurrent() = 0;
    // A frame has been presented (a widget schedules its repaint).
    virtual void FramePresented() {}
};

// A context of its own on an offscreen surface.
class OffscreenGLHost : public GLSurfaceHost {
  public:
    // nullptr, with the reason, when no such context can be made.
    static std::unique_ptr<OffscreenGLHost> Create(std::string* reason = nullptr);
    ~OffscreenGLHost() override;
    QOpenGLContext* Context() override { return ContextObject.get(); }
    bool MakeCurrent() override;

  private:
    OffscreenGLHost() = default;
    std::unique_ptr<QOpenGLContext> ContextObject;
    std::unique_ptr<QOffscreenSurface> Surface;
};

// The context of a QOpenGLWidget. Create the device from the widget's initializeGL (or later);
// in paintGL call GLDevice::BlitPresented(defaultFramebufferObject(), ...).
// The device's objects live in that context: when the widget gets a new one (moved to another
// window), make a new device.
class OpenGLWidgetHost : public GLSurfaceHost {
  public:
    explicit OpenGLWidgetHost(QOpenGLWidget* widget) : Widget(widget) {}
    QOpenGLContext* Context() override { return Widget ? Widget->context() : nullptr; }
    bool MakeCurrent() override;
    void FramePresented() override {
        if (Widget) Widget->update();
    }

  private:
    QPointer<QOpenGLWidget> Widget;  // the device may outlive the widget
};

struct GLState;

class GLDevice : public GraphicsDevice {
  public:
    // nullptr, with the reason, when the context lacks what the device needs (OpenGL 3.3 core).
    static std::unique_ptr<GLDevice> Create(std::shared_ptr<GLSurfaceHost> host, int width,
                                            int height, std::string* reason = nullptr);
    // A device on an offscreen context of its own.
    static std::unique_ptr<GLDevice> CreateOffscreen(int width, int height,
                                                     std::string* reason = nullptr);
    ~GLDevice() override;

    bool IsHardware() const override { return true; }
    int Width() const override;
    int Height() const override;
    void Resize(int width, int height) override;
    void SetPixelRatio(float ratio) override;
    float PixelRatio() const override;
    int MaxTextureSize() const override;

    VertexBufferPtr CreateVertexBuffer(size_t bytes) override;
    TexturePtr CreateTexture(const Image32& image) override;

    void SetFillMode(FillMode mode) override { Fill = mode; }
    FillMode GetFillMode() const override { return Fill; }

    void Clear(uint32_t argb) override;
    void BeginScene() override;
    void EndScene() override;
    void DrawTriangleList(const VertexBuffer& buffer, int triangleCount,
                          const DeviceTexture* texture) override;
    void DrawTrianglesBlended(const TMapVertex* vertices, int triangleCount,
                              const DeviceTexture* texture) override;

    void SpriteBegin() override;
    void DrawSprite(const SpriteDraw& sprite) override;
    void SpriteEnd() override;

    void Present() override;
    Image32 ReadFrame() override;

    // Copies the presented frame into `framebuffer` (scaled to the target size in device pixels,
    // the right way up for a window), with the device's context current: a widget's paintGL.
    void BlitPresented(unsigned framebuffer, int targetWidth, int targetHeight);

  private:
    explicit GLDevice(std::shared_ptr<GLState> state);
    bool Current();

    std::shared_ptr<GLState> State;
    FillMode Fill = FillMode::Solid;
};

}  // namespace terramold
