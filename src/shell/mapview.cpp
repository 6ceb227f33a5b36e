// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/mapview.h"

#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QWheelEvent>

#include "view/devicestartup.h"
#include "view/gl/gldevice.h"
#include "view/softwaredevice.h"

namespace terramold {

class MapView::GLView : public QOpenGLWidget {
  public:
    explicit GLView(MapView* owner) : QOpenGLWidget(owner), owner_(owner) {
        setFormat(DeviceSurfaceFormat());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    GLDevice* Device() { return static_cast<GLDevice*>(owner_->device_.get()); }

  protected:
    void initializeGL() override { owner_->CreateHardwareDevice(); }
    void paintGL() override {
        if (!owner_->kept_.isNull()) {
            // The view is being re-made: the last frame, to the new size, until the next.
            QPainter painter(this);
            painter.drawImage(rect(), owner_->kept_);
            return;
        }
        if (owner_->kind_ == Kind::Hardware && owner_->device_) {
            const QSize target = size() * devicePixelRatioF();
            Device()->BlitPresented(defaultFramebufferObject(), target.width(), target.height());
        }
    }

  private:
    MapView* owner_;
};

MapView::MapView(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(QStringLiteral("Panel1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A click in the view gives it the keyboard: the keys then act on the map, not on the box
    // typed into before.
    setFocusPolicy(Qt::ClickFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(false);
    if (kind_ == Kind::Hardware) {
        gl_ = new GLView(this);
        gl_->setGeometry(rect());
    } else {
        device_ = std::make_unique<SoftwareDevice>(640, 480);
        device_->SetPixelRatio(PixelRatio());
    }
}

float MapView::PixelRatio() const {
    return static_cast<float>(devicePixelRatioF());
}

void MapView::MakeDevice(std::unique_ptr<GraphicsDevice> device) {
    device_ = std::move(device);
    // Drawn at the screen's own density: the frame is as sharp as the widgets around it.
    if (device_) device_->SetPixelRatio(PixelRatio());
}

MapView::~MapView() {
    // The hardware device's objects live in the widget's context.
    if (gl_ && device_) {
        gl_->makeCurrent();
        device_.reset();
        gl_->doneCurrent();
    }
}

void MapView::CreateHardwareDevice() {
    std::string why;
    MakeDevice(GLDevice::Create(std::make_shared<OpenGLWidgetHost>(gl_), std::max(1, width()),
                                std::max(1, height()), &why));
    if (device_)
        emit DeviceReady();
    else
        emit DeviceFailed(QString::fromStdString(why));
}

void MapView::UseSoftwareDevice() {
    if (gl_) {
        gl_->makeCurrent();
        device_.reset();
        gl_->doneCurrent();
        gl_->hide();
        gl_->deleteLater();
        gl_ = nullptr;
    }
    kind_ = Kind::Software;
    MakeDevice(std::make_unique<SoftwareDevice>(std::max(1, width()), std::max(1, height())));
    update();
}

void MapView::KeepLastFrame() {
    if (!device_) return;
    const Image32 frame = device_->ReadFrame();
    if (frame.Width <= 0 || frame.Height <= 0) return;
    kept_ = QImage(reinterpret_cast<const uchar*>(frame.Pixels.data()), frame.Width, frame.Height,
                   frame.Width * 4, QImage::Format_RGB32)
                .copy();
}

void MapView::RecreateDevice() {
    // Until the new device draws its first frame the view shows the old one, not black.
    KeepLastFrame();
    if (kind_ == Kind::Software) {
        MakeDevice(std::make_unique<SoftwareDevice>(std::max(1, width()), std::max(1, height())));
        return;
    }
    if (!gl_) return;
    gl_->setGeometry(rect());
    gl_->makeCurrent();
    device_.reset();
    std::string why;
    MakeDevice(GLDevice::Create(std::make_shared<OpenGLWidgetHost>(gl_), std::max(1, width()),
                                std::max(1, height()), &why));
    gl_->doneCurrent();
}

void MapView::FramePresented() {
    if (!kept_.isNull()) {
        kept_ = QImage();
        if (gl_) gl_->update();
    }
    if (kind_ == Kind::Software) update();
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!kept_.isNull()) {
        painter.drawImage(rect(), kept_);
        return;
    }
    auto* sw = kind_ == Kind::Software ? dynamic_cast<SoftwareDevice*>(device_.get()) : nullptr;
    if (!sw) {
        if (kind_ == Kind::Software || !gl_) painter.fillRect(rect(), Qt::black);
        return;
    }
    // Shown in place: the frame stays as it is until the next is presented, after this paint.
    const Image32& frame = sw->ShownFrame();
    if (frame.Width <= 0 || frame.Height <= 0) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(frame.Pixels.data()), frame.Width, frame.Height,
                 frame.Width * 4, QImage::Format_RGB32);
    // One frame pixel to a screen pixel; while a resize settles and the device still has the
    // old size, the old frame stretched over the new, rather than black beside it.
    image.setDevicePixelRatio(sw->PixelRatio());
    if (image.deviceIndependentSize() == QSizeF(size()))
        painter.drawImage(QPoint(0, 0), image);
    else
        painter.drawImage(rect(), image);
}

void MapView::resizeEvent(QResizeEvent*) {
    if (gl_) gl_->setGeometry(rect());
}

void MapView::mousePressEvent(QMouseEvent* event) {
    if (OnPress) OnPress(event);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMove) OnMove(event);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (OnRelease) OnRelease(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
    if (OnWheel) OnWheel(event);
}

}  // namespace terramold
