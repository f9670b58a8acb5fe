#include "platform/macos/macos_login_item_service.h"

#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>

#include <stdexcept>
#include <string>

namespace brevalo {
namespace {

[[noreturn]] void refused(const char* what, NSError* error)
{
    const char* reason = error ? error.localizedDescription.UTF8String : "unknown";
    throw std::runtime_error(std::string(what) + ": " + (reason ? reason : "unknown"));
}

} // namespace

bool MacosLoginItemService::isSupported() const
{
    if (@available(macOS 13.0, *))
        return true;
    return false;
}

QCoro::Task<> MacosLoginItemService::enable()
{
    if (@available(macOS 13.0, *)) {
        NSError* error = nil;
        if (![[SMAppService mainAppService] registerAndReturnError:&error])
            refused("cannot register the login item", error);
    }
    co_return;
}

QCoro::Task<> MacosLoginItemService::disable()
{
    if (@available(macOS 13.0, *)) {
        NSError* error = nil;
        if ([SMAppService mainAppService].status != SMAppServiceStatusNotRegistered &&
            ![[SMAppService mainAppService] unregisterAndReturnError:&error])
            refused("cannot remove the login item", error);
    }
    co_return;
}

QCoro::Task<bool> MacosLoginItemService::isEnabled()
{
    if (@available(macOS 13.0, *))
        co_return [SMAppService mainAppService].status == SMAppServiceStatusEnabled;
    co_return false;
}

} // namespace brevalo
