#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace brevalo::demo {

using Json = nlohmann::ordered_json;

// What the demo service knows: one user with two teams, each team's assets (screen-capture apps and a few
// other kinds that a picker must not list), the devices that registered and the last upload per asset.
// Changes made from the demo page are announced so that the subscription can push them.
class DemoCatalogue : public QObject {
    Q_OBJECT

public:
    struct Asset {
        QString id;
        QString teamId;
        QString name;
        QString path;
        QString appType;
        std::optional<int> snapshotDuration;
        std::optional<QString> snapshotResolution;
        QDateTime createdAt;
        QDateTime lastUpdated;
    };

    struct Upload {
        QString assetId;
        QDateTime receivedAt;
        int width = 0;
        int height = 0;
        qint64 bytes = 0;
        QString fileName;
        QString filePath;
        int count = 0;
    };

    struct Page {
        std::vector<Asset> items;
        QString startCursor;
        QString endCursor;
        bool hasNextPage = false;
        bool hasPreviousPage = false;
    };

    explicit DemoCatalogue(QString userName, QObject* parent = nullptr);

    const QString& userName() const { return userName_; }
    const QString& userId() const { return userId_; }
    Json profile() const;
    bool isTeamOfUser(const QString& teamId) const;

    // The team's assets matching the filter ("_id", "appType", "originalFileName_contains" case-insensitive),
    // ordered by name, continued after an opaque cursor of an earlier page. An unreadable cursor gives
    // std::nullopt.
    std::optional<Page> assets(const QString& teamId, const Json& query, std::optional<int> first,
                               const QString& after) const;
    std::optional<Asset> asset(const QString& id) const;
    // Every screen-capture asset of every team, for the demo page.
    std::vector<Asset> screenCaptureAssets() const;

    bool rename(const QString& id, const QString& name);
    bool setSnapshotDuration(const QString& id, int minutes);
    bool setSnapshotResolution(const QString& id, const std::optional<QString>& resolution);
    bool remove(const QString& id);

    void registerDevice(const QString& teamId, const Json& device);
    int deviceCount() const { return static_cast<int>(devices_.size()); }
    // The registrations kept, oldest first: the team and what the client sent.
    const std::vector<std::pair<QString, Json>>& devices() const { return devices_; }

    void recordUpload(Upload upload);
    std::optional<Upload> lastUpload(const QString& assetId) const;
    int uploadCount() const { return uploadCount_; }

    static Json assetNode(const Asset& asset);

Q_SIGNALS:
    // mutation is "UPDATE" or "DELETE".
    void assetChanged(const QString& teamId, const QString& assetId, const QString& mutation);
    void uploadReceived(const QString& assetId);

private:
    Asset* find(const QString& id);
    void touch(Asset& asset);

    QString userName_;
    QString userId_;
    std::vector<Asset> assets_;
    static constexpr std::size_t kMaxDevices = 1000;
    std::vector<std::pair<QString, Json>> devices_;
    std::vector<Upload> uploads_;
    int uploadCount_ = 0;
};

} // namespace brevalo::demo
