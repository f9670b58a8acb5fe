#include "platform/windows/windows_screen_capture_service.h"

#include "platform/common/qt_displays.h"
#include "utils/log_categories.h"

#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

namespace brevalo {

using Microsoft::WRL::ComPtr;

struct WindowsScreenCaptureService::Duplication {
    // The display's place on the desktop, in its own pixels.
    QRect area;
    ComPtr<ID3D11Device> d3d;
    ComPtr<ID3D11DeviceContext> context;
    ComPtr<IDXGIOutputDuplication> duplication;
    // The desktop's last frame: what a capture gets while nothing has changed since.
    QImage last;
};

namespace {

struct Started {
    std::unique_ptr<WindowsScreenCaptureService::Duplication> duplication;
    // The system has no duplication (as opposed to not now).
    bool missing = false;
    const char* why = "";
};

// The output at that place on the desktop, with its adapter. Qt's screen names are the monitors' own
// ("DELL U2415") or its own, not the device names that DXGI gives ("\\.\DISPLAY1"): the place tells.
bool findOutput(IDXGIFactory1* factory, const QRect& area, ComPtr<IDXGIAdapter1>& adapter, ComPtr<IDXGIOutput>& output)
{
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++a) {
        for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++o) {
            DXGI_OUTPUT_DESC description{};
            if (FAILED(output->GetDesc(&description)))
                continue;
            const RECT& place = description.DesktopCoordinates;
            if (QRect(QPoint(place.left, place.top), QPoint(place.right - 1, place.bottom - 1)) == area)
                return true;
        }
    }
    return false;
}

// No duplication: for good (the system has none), or only this time.
Started missing(const char* why)
{
    return {nullptr, true, why};
}

Started notNow(const char* why)
{
    return {nullptr, false, why};
}

Started startDuplication(const QRect& area)
{
    ComPtr<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf()))))
        return missing("no DXGI factory");
    ComPtr<IDXGIAdapter1> adapter;
    ComPtr<IDXGIOutput> output;
    if (!findOutput(factory.Get(), area, adapter, output))
        return notNow("the display has no DXGI output");
    DXGI_OUTPUT_DESC description{};
    output->GetDesc(&description);
    if (description.Rotation != DXGI_MODE_ROTATION_IDENTITY && description.Rotation != DXGI_MODE_ROTATION_UNSPECIFIED)
        return notNow("the display is turned");
    ComPtr<IDXGIOutput1> output1;
    if (FAILED(output.As(&output1)))
        return missing("no IDXGIOutput1 (before Windows 8)");
    auto duplication = std::make_unique<WindowsScreenCaptureService::Duplication>();
    duplication->area = area;
    // An explicit adapter takes the unknown driver type.
    if (FAILED(D3D11CreateDevice(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                 duplication->d3d.GetAddressOf(), nullptr, duplication->context.GetAddressOf())))
        return missing("no Direct3D 11 device");
    const HRESULT result = output1->DuplicateOutput(duplication->d3d.Get(), duplication->duplication.GetAddressOf());
    if (result == E_NOTIMPL || result == DXGI_ERROR_UNSUPPORTED)
        return missing("desktop duplication is not supported here");
    // Access denied on the secure desktop, too many duplications under way: not now.
    if (FAILED(result))
        return notNow("the duplication did not start");
    return {std::move(duplication), false, ""};
}

// The frame as a picture, or a null one when it is not 32-bit BGRA or cannot be read.
QImage copyFrame(WindowsScreenCaptureService::Duplication& duplication, IDXGIResource* resource)
{
    ComPtr<ID3D11Texture2D> frame;
    if (FAILED(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(frame.GetAddressOf()))))
        return {};
    D3D11_TEXTURE2D_DESC texture{};
    frame->GetDesc(&texture);
    if (texture.Format != DXGI_FORMAT_B8G8R8A8_UNORM)
        return {};
    // A copy the processor can read.
    D3D11_TEXTURE2D_DESC readable = texture;
    readable.Usage = D3D11_USAGE_STAGING;
    readable.BindFlags = 0;
    readable.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    readable.MiscFlags = 0;
    readable.MipLevels = 1;
    readable.ArraySize = 1;
    readable.SampleDesc = {1, 0};
    ComPtr<ID3D11Texture2D> staging;
    if (FAILED(duplication.d3d->CreateTexture2D(&readable, nullptr, staging.GetAddressOf())))
        return {};
    duplication.context->CopyResource(staging.Get(), frame.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(duplication.context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped)))
        return {};
    // BGRA in memory is Qt's RGB32 on this processor; the alpha byte is not looked at.
    const QImage image = QImage(static_cast<const uchar*>(mapped.pData), int(texture.Width), int(texture.Height),
                                qsizetype(mapped.RowPitch), QImage::Format_RGB32)
                             .copy();
    duplication.context->Unmap(staging.Get(), 0);
    return image;
}

// The desktop now: the newest frame, or the last one when none came since; null when the desktop has drawn
// no frame since the duplication started. False when the duplication is lost (a mode change, the secure
// desktop) and must be made again.
bool currentFrame(WindowsScreenCaptureService::Duplication& duplication, QImage& image)
{
    DXGI_OUTDUPL_FRAME_INFO info{};
    ComPtr<IDXGIResource> resource;
    const HRESULT result = duplication.duplication->AcquireNextFrame(0, &info, resource.GetAddressOf());
    if (result == DXGI_ERROR_WAIT_TIMEOUT) {
        image = duplication.last;
        return true;
    }
    if (FAILED(result))
        return false;
    // A frame with no present time carries no desktop image yet (it comes out black).
    if (info.LastPresentTime.QuadPart != 0) {
        const QImage copied = copyFrame(duplication, resource.Get());
        if (!copied.isNull())
            duplication.last = copied;
    }
    duplication.duplication->ReleaseFrame();
    image = duplication.last;
    return true;
}

} // namespace

WindowsScreenCaptureService::WindowsScreenCaptureService() = default;

WindowsScreenCaptureService::~WindowsScreenCaptureService() = default;

QImage WindowsScreenCaptureService::grab(const QString& name)
{
    if (!duplicationMissing_) {
        // The screen that Qt's grab would take, at its place in the display's own pixels.
        const QScreen* screen = screenNamed(name);
        const QRect area = screen ? nativeArea(screen) : QRect();
        if (!duplication_ || duplication_->area != area) {
            Started started = startDuplication(area);
            duplication_ = std::move(started.duplication);
            duplicationMissing_ = started.missing;
            if (!duplication_)
                qCInfo(lcCapture) << "desktop duplication:" << started.why << "- the GDI grab is used"
                                  << (started.missing ? "from now on" : "this time");
        }
        QImage image;
        if (duplication_ && !currentFrame(*duplication_, image)) {
            qCInfo(lcCapture) << "desktop duplication lost (a mode change or the secure desktop): made again next time";
            duplication_.reset();
        }
        if (!image.isNull()) {
            lastPath_ = Path::Duplication;
            return image;
        }
    }
    lastPath_ = Path::Gdi;
    return grabScreen(name);
}

} // namespace brevalo
