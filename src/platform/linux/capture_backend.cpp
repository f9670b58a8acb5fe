#include "platform/linux/capture_backend.h"

#include "utils/log_categories.h"

namespace brevalo {

CaptureBackend chooseCaptureBackend(const QString& forced, const QString& platformName, bool waylandDisplaySet,
                                    const std::function<bool()>& portalAnswers)
{
    if (forced == u"x11")
        return CaptureBackend::X11;
    if (forced == u"portal")
        return CaptureBackend::Portal;
    if (!forced.isEmpty())
        qCWarning(lcCapture).noquote() << "BREVALO_CAPTURE is" << forced << "- neither x11 nor portal; ignored";
    if (platformName.startsWith(u"wayland"))
        return CaptureBackend::Portal;
    if (waylandDisplaySet && portalAnswers())
        return CaptureBackend::Portal;
    return CaptureBackend::X11;
}

} // namespace brevalo
