#include "app/app_setting.h"
#include "app/device_locale.h"

#include <gtest/gtest.h>

namespace brevalo {
namespace {

Locale locale(const char* language, const char* country = nullptr)
{
    return Locale{QString::fromLatin1(language),
                  country ? std::optional<QString>(QString::fromLatin1(country)) : std::nullopt};
}

TEST(AppSettingTest, TheAppLocaleIsTheChosenOrTheDevicesWhenEnglishElseEnglish)
{
    struct Case {
        const char* name;
        std::optional<Locale> chosen;
        std::optional<Locale> device;
        Locale expected;
    };
    const Case cases[] = {
        {"system, British device", locale("system"), locale("en", "GB"), locale("en", "GB")},
        {"system, German device", locale("system"), locale("de", "DE"), locale("en")},
        {"nothing chosen follows the device", std::nullopt, locale("en", "US"), locale("en", "US")},
        {"system before the device is known", locale("system"), std::nullopt, locale("en")},
        {"a chosen French locale", locale("fr"), locale("en", "GB"), locale("en")},
        {"a chosen English locale wins over the device", locale("en", "AU"), locale("en", "GB"), locale("en", "AU")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAppLocale(c.chosen, c.device), c.expected) << c.name;
}

TEST(AppSettingTest, TheDeviceLocaleIsSetOnce)
{
    DeviceLocale device;
    EXPECT_EQ(device.value(), std::nullopt);
    device.propose(locale("en", "GB"));
    device.propose(locale("de"));
    EXPECT_EQ(device.value(), locale("en", "GB"));
}

} // namespace
} // namespace brevalo
