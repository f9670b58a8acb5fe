#include "platform/macos/macos_screen_lock_monitor.h"

#import <AppKit/AppKit.h>
#import <CoreGraphics/CoreGraphics.h>

namespace brevalo {

MacosScreenLockMonitor::MacosScreenLockMonitor()
{
    NSMutableArray* observers = [NSMutableArray array];
    NSDistributedNotificationCenter* distributed = [NSDistributedNotificationCenter defaultCenter];
    for (NSString* name in @[ @"com.apple.screenIsLocked", @"com.apple.screenIsUnlocked" ]) {
        [observers addObject:[distributed addObserverForName:name
                                                      object:nil
                                                       queue:[NSOperationQueue mainQueue]
                                                  usingBlock:^(NSNotification*) {
                                                    if (handler_)
                                                        handler_();
                                                  }]];
    }
    NSNotificationCenter* workspace = [[NSWorkspace sharedWorkspace] notificationCenter];
    const auto followDisplay = [&](NSNotificationName name, bool asleep) {
        [observers addObject:[workspace addObserverForName:name
                                                    object:nil
                                                     queue:[NSOperationQueue mainQueue]
                                                usingBlock:^(NSNotification*) {
                                                  displayAsleep_ = asleep;
                                                  if (handler_)
                                                      handler_();
                                                }]];
    };
    followDisplay(NSWorkspaceScreensDidSleepNotification, true);
    followDisplay(NSWorkspaceScreensDidWakeNotification, false);
    observers_ = (__bridge_retained void*)observers;
}

MacosScreenLockMonitor::~MacosScreenLockMonitor()
{
    if (!observers_)
        return;
    NSArray* observers = (__bridge_transfer NSArray*)observers_;
    for (NSUInteger i = 0; i < observers.count; ++i) {
        if (i < 2)
            [[NSDistributedNotificationCenter defaultCenter] removeObserver:observers[i]];
        else
            [[[NSWorkspace sharedWorkspace] notificationCenter] removeObserver:observers[i]];
    }
}

ScreenLockMonitor::State MacosScreenLockMonitor::state()
{
    bool locked = false;
    if (CFDictionaryRef session = CGSessionCopyCurrentDictionary()) {
        const void* value = CFDictionaryGetValue(session, CFSTR("CGSSessionScreenIsLocked"));
        locked = value && CFGetTypeID(value) == CFBooleanGetTypeID() && CFBooleanGetValue((CFBooleanRef)value);
        CFRelease(session);
    }
    if (locked)
        return State::Locked;
    return displayAsleep_ ? State::DisplayOff : State::Shown;
}

} // namespace brevalo
