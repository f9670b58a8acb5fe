#include "l10n/app_localization_delegate.h"
#include "l10n/l10n.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace brevalo {
namespace {

using test::await;

std::optional<Locale> locale(const char* language, const char* country = nullptr)
{
    return Locale{QString::fromLatin1(language),
                  country ? std::optional<QString>(QString::fromLatin1(country)) : std::nullopt};
}

TEST(MessageCatalogueTest, OnlyEnglishIsSupportedUnderItsCurrentCodes)
{
    struct Case {
        std::optional<Locale> locale;
        bool supported;
    };
    const Case cases[] = {
        {locale("en"), true},  {locale("en", "US"), true}, {locale("en", "GB"), true},
        {locale("de"), false}, {locale("iw"), false},      {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale->toText().toStdString() : "none");
        EXPECT_EQ(AppLocalizationDelegate::isSupported(c.locale), c.supported);
    }
    EXPECT_FALSE(AppLocalizationDelegate::shouldReload());
}

TEST(MessageCatalogueTest, LocaleNamesAreCanonicalised)
{
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"}, {"en-us", "en_US"}, {"en_gb", "en_GB"}, {"zh_hant", "zh_hant"}, {"es_419", "es_419"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(S::canonicalizedLocale(QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
}

TEST(MessageCatalogueTest, LoadingAnyLocaleSetsItAsDefaultAndGivesTheEnglishTexts)
{
    const QLocale before;
    for (const auto& l : {*locale("en", "US"), *locale("de"), *locale("en")}) {
        SCOPED_TRACE(l.toText().toStdString());
        const S s = await(S::load(l));
        EXPECT_EQ(QLocale().name().left(2), l.languageCode);
        EXPECT_EQ(s.login(), QStringLiteral("Login"));
        EXPECT_EQ(S::current().noItems(), QStringLiteral("No items found"));
        EXPECT_EQ(s.assetInfo(1, QStringLiteral("720p")),
                  QStringLiteral("Taking screen capture every minute. Upload resolution: 720p."))
            << "the English plural forms serve every locale without a catalogue";
    }
    QLocale::setDefault(before);
}

TEST(MessageCatalogueTest, TextsWithValuesAndCounts)
{
    const S s = await(S::load(*locale("en")));
    const std::tuple<std::optional<qint64>, const char*> periods[] = {
        {1, "Taking screen capture every minute. Upload resolution: 4K."},
        {5, "Taking screen capture every 5 minutes. Upload resolution: 4K."},
        {0, "Taking screen capture every 0 minutes. Upload resolution: 4K."},
        {std::nullopt, "Upload resolution: 4K."},
    };
    for (const auto& [period, text] : periods)
        EXPECT_EQ(s.assetInfo(period, QStringLiteral("4K")), QString::fromUtf8(text));
    EXPECT_EQ(s.version(QStringLiteral("1.0.0")), QStringLiteral("Version 1.0.0"));
    EXPECT_EQ(s.lastCaptured(QString()), QStringLiteral("Last captured: "));
    // A value is put in as it is, even when it looks like a placeholder itself.
    EXPECT_EQ(s.assetCapturingDesc(QStringLiteral("Lobby %1 %2")),
              QStringLiteral("Screen capture is being uploaded to: Lobby %1 %2"));
    EXPECT_EQ(s.commonErrorDesc(),
              QStringLiteral("The application has encountered an unknown error.\nPlease try again later."));
    EXPECT_EQ(s.requestAccess(), QStringLiteral("Grant Access"));
    EXPECT_EQ(s.uploadsFailing(QStringLiteral("10:02")),
              QStringLiteral("Uploads are failing (since 10:02). The captures go on and are retried."));
}

} // namespace
} // namespace brevalo
