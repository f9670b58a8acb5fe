#pragma once

#include "app/prod_config.h"

#include <QList>
#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <string>

namespace brevalo {

// The system-wide configuration an administrator sets for every user of a PC: a JSON object with the
// endpoints ("serverUrl", "graphqlUrl", "graphqlWebSocketUrl", "uploadUrl"), the OAuth client ("clientId",
// "clientSecret") and, optionally, the "team" and "asset" to use, whether blank frames are uploaded all
// the same ("uploadBlankFrames", true or false) and whether only changed screens are ("uploadOnlyChanged"),
// with the age at which an unchanged one is sent all the same ("maxUnchangedMinutes") and the areas whose
// changes do not count ("ignoreAreas"), and the display that feeds the sign ("display": its connector's name, or
// "primary") with the part of it that does ("region"), and what happens while that display is not connected
// ("missingDisplay": "hold", the default, or "primary" to capture the primary display instead). A value set there wins
// over the environment's and the build's. A missing file is an empty configuration; a file that cannot be used (not a
// JSON object, an unknown key, a value that is not a text; on Linux and macOS one that another user than root or the
// program's own may have written) is refused with a message naming it.
class ManagedConfig {
public:
    // Far beyond what the file holds.
    static constexpr qint64 kMaxFileBytes = 64 * 1024;

    // On Linux Brevalo/brevalo_screen_capture.json in the first absolute folder of $XDG_CONFIG_DIRS that has
    // it (/etc/xdg by default); %ProgramData%\Brevalo\ on Windows; /Library/Application Support/Brevalo/ on
    // macOS. Empty when there is none.
    static QString systemPath();
    // Throws ConfigError.
    static ManagedConfig load(const QString& path);

    // The file it was read from; empty when there is none.
    const QString& path() const { return path_; }
    // The value for an environment variable's setting (BREVALO_SERVER_URL, ...), if the file sets it.
    std::optional<QString> value(const char* variable) const;
    std::optional<QString> team() const { return text("team"); }
    std::optional<QString> asset() const { return text("asset"); }
    std::optional<bool> uploadBlankFrames() const { return flag("uploadBlankFrames"); }
    std::optional<bool> uploadOnlyChanged() const { return flag("uploadOnlyChanged"); }
    std::optional<int> maxUnchangedMinutes() const { return maxUnchangedMinutes_; }
    // Areas of the screen, in its pixels.
    const QList<QRect>& ignoreAreas() const { return ignoreAreas_; }
    // A connector's name ("HDMI-1"), or "primary".
    std::optional<QString> display() const { return text("display"); }
    // In the display's pixels.
    std::optional<QRect> region() const { return region_; }
    // Whether the primary display stands in while the chosen one is not connected ("missingDisplay":
    // "primary"); absent when the file does not say.
    std::optional<bool> primaryStandsIn() const { return primaryStandsIn_; }

    // The file's values first, then the environment's.
    ProdConfig::EnvironmentLookup over(ProdConfig::EnvironmentLookup environment) const;
    // How a message names where a setting came from: the file and its key, or the variable.
    ProdConfig::SourceNaming naming() const;

private:
    std::optional<QString> text(const std::string& key) const;
    std::optional<bool> flag(const std::string& key) const;

    QString path_;
    std::map<std::string, QString> values_;
    std::map<std::string, bool> switches_;
    std::optional<int> maxUnchangedMinutes_;
    QList<QRect> ignoreAreas_;
    std::optional<QRect> region_;
    std::optional<bool> primaryStandsIn_;
};

} // namespace brevalo
