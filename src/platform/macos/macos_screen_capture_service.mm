#include "platform/macos/macos_screen_capture_service.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#import <CoreGraphics/CoreGraphics.h>
#import <ScreenCaptureKit/ScreenCaptureKit.h>

namespace brevalo {
namespace {

QImage imageOf(CGImageRef cgImage)
{
    if (!cgImage)
        return {};
    const size_t width = CGImageGetWidth(cgImage);
    const size_t height = CGImageGetHeight(cgImage);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef context = CGBitmapContextCreate(image.bits(), width, height, 8, size_t(image.bytesPerLine()), space,
                                                 kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little);
    CGContextDrawImage(context, CGRectMake(0, 0, width, height), cgImage);
    CGContextRelease(context);
    CGColorSpaceRelease(space);
    return image;
}

// A one-shot hand-over from ScreenCaptureKit's queue to the UI thread.
class CaptureResult : public QObject {
    Q_OBJECT
public:
    QImage image;
Q_SIGNALS:
    void ready();
};

} // namespace

QCoro::Task<bool> MacosScreenCaptureService::isAccessAllowed()
{
    co_return CGPreflightScreenCaptureAccess();
}

QCoro::Task<> MacosScreenCaptureService::requestAccess()
{
    CGRequestScreenCaptureAccess();
    co_return;
}

QCoro::Task<QImage> MacosScreenCaptureService::captureMainDisplay()
{
    if (@available(macOS 14.0, *)) {
        auto result = std::make_shared<CaptureResult>();
        QPointer<CaptureResult> target = result.get();
        [SCShareableContent getShareableContentWithCompletionHandler:^(SCShareableContent* content, NSError*) {
          SCDisplay* main = nil;
          for (SCDisplay* display in content.displays) {
              if (display.displayID == CGMainDisplayID())
                  main = display;
          }
          if (!main) {
              QMetaObject::invokeMethod(target, [target] {
                  if (target)
                      Q_EMIT target->ready();
              });
              return;
          }
          SCContentFilter* filter = [[SCContentFilter alloc] initWithDisplay:main excludingWindows:@[]];
          SCStreamConfiguration* configuration = [[SCStreamConfiguration alloc] init];
          configuration.width = size_t(CGDisplayPixelsWide(main.displayID) * filter.pointPixelScale);
          configuration.height = size_t(CGDisplayPixelsHigh(main.displayID) * filter.pointPixelScale);
          configuration.showsCursor = NO;
          [SCScreenshotManager captureImageWithFilter:filter
                                        configuration:configuration
                                    completionHandler:^(CGImageRef cgImage, NSError*) {
                                      QImage image = imageOf(cgImage);
                                      QMetaObject::invokeMethod(target, [target, image] {
                                          if (target) {
                                              target->image = image;
                                              Q_EMIT target->ready();
                                          }
                                      });
                                    }];
        }];
        co_await qCoro(result.get(), &CaptureResult::ready);
        co_return result->image;
    }
#if __MAC_OS_X_VERSION_MIN_REQUIRED < 140000
    CGImageRef cgImage = CGDisplayCreateImage(CGMainDisplayID());
    QImage image = imageOf(cgImage);
    if (cgImage)
        CFRelease(cgImage);
    co_return image;
#else
    co_return QImage();
#endif
}

} // namespace brevalo

#include "macos_screen_capture_service.moc"
