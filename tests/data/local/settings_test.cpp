#include "data/json_serializable.h"
#include "data/local/preferences_keys.h"
#include "data/local/settings.h"
#include "support/collected.h"
#include "support/temporary_preferences.h"
#include "support/unwritable_folder.h"

#include <gmock/gmock.h>

#include <QFile>

namespace brevalo {
namespace {

using test::Collected;
using testing::ElementsAre;

Team team(const char* id, const char* name = nullptr)
{
    return Team::create([&](Team::Builder& b) {
        b.id = QString::fromLatin1(id);
        if (name)
            b.name = QString::fromUtf8(name);
    });
}

class SettingsTest : public testing::Test {
protected:
    test::TemporaryPreferences temporary;
    std::shared_ptr<RxPreferences> file = temporary.open();
    Settings settings{file};
};

TEST_F(SettingsTest, AFreshInstallationHasTheDefaults)
{
    EXPECT_EQ(settings.team.value(), std::nullopt);
    EXPECT_EQ(settings.selection.value(), std::nullopt);
    EXPECT_EQ(settings.appOptions.value(), systemOptions());
    EXPECT_TRUE(settings.uploadRetry.value());
    EXPECT_FALSE(settings.uploadBlankFrames.value());
    EXPECT_FALSE(settings.uploadOnlyChanged.value());
    EXPECT_EQ(settings.display.value(), DisplayChoice{});
    for (const SettingRow* row : settings.rows()) {
        EXPECT_TRUE(row->saved()) << row->name().toStdString();
        EXPECT_FALSE(row->managedBy());
    }
    EXPECT_FALSE(QFile::exists(temporary.path)) << "nothing is written until something is set";
}

// A preferences file as version 1.0.0 wrote it, with every setting changed from its default: the table
// reads each value where that version stored it, and writes back the same names and forms.
TEST(SettingsFileTest, AFileOfTheEarlierVersionLoadsUnchanged)
{
    test::TemporaryPreferences temporary;
    QFile earlier(QStringLiteral(":/preferences/preferences-1.0.0.json"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray written = earlier.readAll();
    QFile copy(temporary.path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(written);
    copy.close();

    const auto file = temporary.open();
    Settings settings(file);
    EXPECT_EQ(settings.team.value(), team("t2", "Second floor"));
    ASSERT_TRUE(settings.selection.value());
    EXPECT_TRUE(settings.selection.value()->pause());
    const Asset& asset = *settings.selection.value()->asset();
    EXPECT_EQ(asset.id(), QStringLiteral("a7"));
    EXPECT_EQ(asset.name(), QStringLiteral("Lobby screen"));
    EXPECT_EQ(asset.snapshotDuration(), 5);
    EXPECT_EQ(asset.snapshotResolution(), QStringLiteral("1080p"));
    EXPECT_EQ(settings.appOptions.value(),
              AppOptions::of(ThemeMode::Dark, Locale{QStringLiteral("fr"), QStringLiteral("CA")}));
    EXPECT_FALSE(settings.uploadRetry.value());
    EXPECT_TRUE(settings.uploadBlankFrames.value());
    EXPECT_TRUE(settings.uploadOnlyChanged.value());
    EXPECT_EQ(settings.display.value(),
              (DisplayChoice{DisplayIdentity{QStringLiteral("HDMI-1"), QStringLiteral("DEL"), QStringLiteral("U2720Q"),
                                             QStringLiteral("ABC123")},
                             QRect(100, 50, 1280, 720), QSize(3840, 2160)}));

    // Each value written back as it is stands in the file exactly as the earlier version left it, and what
    // the table does not own (the token, its time, the first start, the screen permission) stays.
    const Json before = Json::parse(written.toStdString());
    settings.team.set(settings.team.value());
    settings.selection.set(settings.selection.value());
    settings.appOptions.set(settings.appOptions.value());
    settings.uploadRetry.set(settings.uploadRetry.value());
    settings.uploadBlankFrames.set(settings.uploadBlankFrames.value());
    settings.uploadOnlyChanged.set(settings.uploadOnlyChanged.value());
    settings.display.set(settings.display.value());
    QFile after(temporary.path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(Json::parse(after.readAll().toStdString()), before);
}

TEST_F(SettingsTest, UnreadableValuesReadAsTheDefaults)
{
    file->setInt(PreferencesKeys::team, 5);
    file->setString(PreferencesKeys::assetCapture, QStringLiteral("not json"));
    file->setString(PreferencesKeys::appOptions, QStringLiteral("[]"));
    file->setString(PreferencesKeys::uploadRetry, QStringLiteral("no"));
    file->setInt(PreferencesKeys::uploadBlankFrames, 1);
    const char* displays[] = {
        "[]",
        R"({"display":{"name":5}})",
        R"({"display":{"manufacturer":"SAM"}})",
        R"({"display":"DP-2"})",
        R"({"region":{"x":-1,"y":0,"width":10,"height":10}})",
        R"({"region":{"x":0,"y":0,"width":0,"height":10}})",
        R"({"region":{"x":0,"y":0,"width":10,"height":10,"z":1}})",
        R"({"region":{"x":0,"y":0,"width":10000000,"height":10}})",
    };
    for (const char* text : displays) {
        SCOPED_TRACE(text);
        file->setString(PreferencesKeys::displayChoice, QString::fromLatin1(text));
        const Settings read(file);
        EXPECT_EQ(read.team.value(), std::nullopt);
        EXPECT_EQ(read.selection.value(), std::nullopt);
        EXPECT_EQ(read.appOptions.value(), systemOptions());
        EXPECT_TRUE(read.uploadRetry.value());
        EXPECT_FALSE(read.uploadBlankFrames.value());
        EXPECT_EQ(read.display.value(), DisplayChoice{});
    }
}

// Every value set is delivered, equal or not: a stored selection written again restarts its schedule, and a
// team chosen again is the user's answer all the same.
TEST_F(SettingsTest, EverySetIsDeliveredAndWrittenInItsStoredForm)
{
    Collected<std::optional<Team>> teams(settings.team.stream());
    settings.team.set(team("t"));
    settings.team.set(team("t"));
    EXPECT_THAT(teams.values, ElementsAre(std::nullopt, team("t"), team("t")));

    const auto selection = AssetCapture::fromProperties(Asset::create([](auto& b) { b.id = QStringLiteral("a"); }));
    Collected<std::optional<AssetCapture>> captures(settings.selection.stream());
    settings.selection.set(selection);
    EXPECT_EQ(file->getString(PreferencesKeys::assetCapture), toString(std::optional(selection)));
    settings.selection.set(std::nullopt);
    EXPECT_THAT(captures.values, ElementsAre(std::nullopt, selection, std::nullopt));
    EXPECT_FALSE(file->getString(PreferencesKeys::assetCapture)) << "no selection removes the key";

    settings.appOptions.update([](AppOptions& options) { options = options.copyWith(ThemeMode::Dark); });
    EXPECT_EQ(file->getString(PreferencesKeys::appOptions),
              QStringLiteral(R"({"theme_mode":2,"language_code":"system","country_code":null})"));

    // The display is kept by what it is, so that it is found again on another connector, with its size once
    // seen beside its identity.
    const DisplayChoice wall{DisplayIdentity{QStringLiteral("DP-2"), QStringLiteral("SAM"), QStringLiteral("QM55R"),
                                             QStringLiteral("H4ZR100")},
                             QRect(0, 100, 1280, 720), QSize(1920, 1080)};
    settings.display.set(wall);
    EXPECT_EQ(file->getString(PreferencesKeys::displayChoice),
              QStringLiteral(R"({"display":{"name":"DP-2","manufacturer":"SAM","model":"QM55R",)"
                             R"("serialNumber":"H4ZR100","width":1920,"height":1080},)"
                             R"("region":{"x":0,"y":100,"width":1280,"height":720}})"));
    settings.uploadRetry.set(false);
    EXPECT_EQ(file->getBool(PreferencesKeys::uploadRetry), false);

    const Settings reopened(temporary.open());
    EXPECT_EQ(reopened.team.value(), team("t"));
    EXPECT_EQ(reopened.appOptions.value().themeMode(), ThemeMode::Dark);
    EXPECT_EQ(reopened.display.value(), wall);
    EXPECT_FALSE(reopened.uploadRetry.value());
}

// A folder that turns unwritable (a full disk, a read-only mount, a file locked by another program) costs
// nothing in this run: what is set takes effect at once and stays, the table says that it is not saved,
// and it is written with the first write that can be, without the user setting it again.
TEST_F(SettingsTest, WhatCannotBeSavedStaysInEffectAndIsSavedOnceTheFolderIsBack)
{
    settings.team.set(team("t"));
    Collected<std::optional<QString>> unsaved(settings.unsavedStream());
    Collected<std::optional<Team>> teams(settings.team.stream());

    test::UnwritableFolder unwritable(temporary.folder);
    settings.team.set(team("u"));
    settings.uploadRetry.set(false);
    EXPECT_EQ(settings.team.value(), team("u"));
    EXPECT_FALSE(settings.uploadRetry.value());
    EXPECT_THAT(teams.values, ElementsAre(team("t"), team("u")));
    EXPECT_FALSE(settings.team.saved());
    EXPECT_FALSE(settings.uploadRetry.saved());
    ASSERT_EQ(unsaved.values.size(), 2u) << "one change, however many writes fail";
    EXPECT_EQ(unsaved.values[0], std::nullopt);
    EXPECT_THAT(unsaved.values[1].value_or(QString()).toStdString(),
                testing::HasSubstr(temporary.folder.toStdString()));

    // Another writer of the file succeeding does not make the rows saved.
    unwritable.restore();
    file->setBool(PreferencesKeys::firstTime, false);
    EXPECT_NE(unsaved.values.back(), std::nullopt);

    // The next change of another row writes them.
    settings.uploadBlankFrames.set(false);
    EXPECT_EQ(unsaved.values.back(), std::nullopt);
    const Settings reopened(temporary.open());
    EXPECT_EQ(reopened.team.value(), team("u"));
    EXPECT_FALSE(reopened.uploadRetry.value());

    // And with the next change of any row.
    {
        test::UnwritableFolder again(temporary.folder);
        settings.uploadOnlyChanged.set(true);
    }
    settings.uploadBlankFrames.set(true);
    EXPECT_EQ(unsaved.values.back(), std::nullopt);
    EXPECT_TRUE(Settings(temporary.open()).uploadOnlyChanged.value());
}

} // namespace
} // namespace brevalo
