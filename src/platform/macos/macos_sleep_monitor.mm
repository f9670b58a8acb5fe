#include "platform/macos/macos_sleep_monitor.h"

#import <AppKit/AppKit.h>

namespace brevalo {

MacosSleepMonitor::MacosSleepMonitor()
{
    NSNotificationCenter* center = [[NSWorkspace sharedWorkspace] notificationCenter];
    // Delivered on the main queue, which is the Qt event loop's thread.
    id observer = [center addObserverForName:NSWorkspaceDidWakeNotification
                                      object:nil
                                       queue:[NSOperationQueue mainQueue]
                                  usingBlock:^(NSNotification*) {
                                    if (handler_)
                                        handler_();
                                  }];
    observer_ = (__bridge_retained void*)observer;
}

MacosSleepMonitor::~MacosSleepMonitor()
{
    if (!observer_)
        return;
    id observer = (__bridge_transfer id)observer_;
    [[[NSWorkspace sharedWorkspace] notificationCenter] removeObserver:observer];
}

} // namespace brevalo
