// SPDX-License-Identifier: GPL-3.0-or-later
// The map view: shows the frames the device presents, through OpenGL when a context can be made
// and otherwise from the software device, and passes its mouse events on. Whether OpenGL is used
// is decided before any OpenGL widget exists, since making one where there is no OpenGL fails
// inside Qt.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "view/graphicsdevice.h"

class QOpenGLWidget;

namespace terramold {

class MapView : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Hardware, Software };
    MapView(Kind kind, QWidget* parent);
    ~MapView() override;

    Kind DeviceKind() const { return kind_; }
    // The device, or nullptr until it exists. The software one exists at once; the hardware one
    // once the OpenGL widget has its context (DeviceReady), or never (DeviceFailed).
    GraphicsDevice* Device() { return device_.get(); }
    // Gives up the hardware device for the software one, as the start-up fallback does.
    void UseSoftwareDevice();
    // Drops the device and makes a new one of the view's size, as re-initialising the view does.
    void RecreateDevice();
    // A frame was presented: show it.
    void FramePresented();
    // Screen pixels to a view pixel where the view is now.
    float PixelRatio() const;

    // Mouse events in view pixels.
    std::function<void(QMouseEvent*)> OnPress, OnMove, OnRelease;
    std::function<void(QWheelEvent*)> OnWheel;

  signals:
    void DeviceReady();
    void DeviceFailed(QString reason);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class GLView;
    void CreateHardwareDevice();
    void KeepLastFrame();
    void MakeDevice(std::unique_ptr<GraphicsDevice> device);

    Kind kind_;
    std::unique_ptr<GraphicsDevice> device_;
    GLView* gl_ = nullptr;
    // The last frame of a device being re-made, shown until the new one presents its first.
    QImage kept_;
};

}  // namespace terramold
