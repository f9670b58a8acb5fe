#include "data/exceptions/remote_data_source_exception.h"
#include "data/remote/remote_fixture.h"
#include "data/remote/restapi/upload_form.h"
#include "support/process_memory.h"
#include "utils/time_uuid.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace brevalo {
namespace {

using test::await;
using test::FakeHttpServer;
using testing::ElementsAre;

using Part = UploadForm::TextPart;

// The parts of a multipart body: name and value of each, the file part described by its filename.
struct ParsedPart {
    QByteArray headers;
    QByteArray body;
};

std::vector<ParsedPart> parseMultipart(const FakeHttpServer::Request& request)
{
    const QByteArray type = request.header("Content-Type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace("\"", "");
    std::vector<ParsedPart> parts;
    QByteArray all = request.body;
    qsizetype position = all.indexOf(boundary);
    while (position >= 0) {
        const qsizetype start = position + boundary.size() + 2;
        const qsizetype next = all.indexOf(boundary, start);
        if (next < 0)
            break;
        const QByteArray part = all.mid(start, next - start - 2);
        const qsizetype split = part.indexOf("\r\n\r\n");
        parts.push_back({part.left(split), part.mid(split + 4)});
        position = next;
    }
    return parts;
}

class UploadTest : public testing::Test, public test::RemoteFixture {
protected:
    QTemporaryDir directory;

    QString writeFile(const QString& name, qint64 size)
    {
        QFile file(directory.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(1 << 20, '\x89');
        for (qint64 written = 0; written < size; written += chunk.size())
            file.write(chunk.left(int(qMin<qint64>(chunk.size(), size - written))));
        return file.fileName();
    }
};

TEST(UploadFormTest, EntriesBecomePartsByTheFlatteningRules)
{
    UploadForm form;
    form.addEntry(QStringLiteral("fields"),
                  Json::parse(R"({"a":1,"b":"x","nested":{"c":true},"list":["p",2,{"q":3}]})"));
    form.addEntry(QStringLiteral("meta"), Json());
    form.addEntry(QStringLiteral("signature"), Json("sha384:abc"));
    EXPECT_THAT(form.textParts(), ElementsAre(Part{QStringLiteral("fields[a]"), QStringLiteral("1")},
                                              Part{QStringLiteral("fields[b]"), QStringLiteral("x")},
                                              Part{QStringLiteral("fields[nested][c]"), QStringLiteral("true")},
                                              Part{QStringLiteral("fields[list]"), QStringLiteral("p")},
                                              Part{QStringLiteral("fields[list]"), QStringLiteral("2")},
                                              Part{QStringLiteral("fields[list][2][q]"), QStringLiteral("3")},
                                              Part{QStringLiteral("signature"), QStringLiteral("sha384:abc")}));
    EXPECT_EQ(UploadForm::escapedName(QStringLiteral("a\"b\r\nc")), "a%22b%0D%0Ac");
}

TEST(TimeUuidTest, VersionOneAndUniqueEveryTime)
{
    TimeUuid uuids;
    const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = uuids.next();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST_F(UploadTest, PostsTheFormToAssembliesWithoutABearerToken)
{
    server.setHandler([](const auto&) {
        return FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1","ok":"ASSEMBLY_UPLOADING"})");
    });
    const QString path = writeFile(QStringLiteral("a1_Screenshot-1765879200000.png"), 3000);
    const UploadOptions options = UploadOptions::fromJson(
        Json::parse(R"({"params":{"zeta":1,"auth":{"key":"k","expires":"2026/12/16"},"alpha":"é"},)"
                    R"("signature":"sha384:sig","fields":{"a":1,"b":"x"},"meta":null,"other":"ignored"})"));
    const UploadResponse answer =
        await(service.uploadFile(path, QStringLiteral("a1_Screenshot-1765879200000.png"), options));
    EXPECT_EQ(answer.assemblyId(), QStringLiteral("as-1"));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.path, QStringLiteral("/assemblies"));
    EXPECT_EQ(request.header("Transloadit-Client"), "Brevalo Screen Capture");
    EXPECT_FALSE(request.hasHeader("Authorization"));

    const auto parts = parseMultipart(request);
    QStringList names;
    for (const auto& part : parts)
        names << QString::fromUtf8(part.headers.mid(part.headers.indexOf("name=\"") + 6).split('"').front());
    EXPECT_THAT(names, ElementsAre(QStringLiteral("params"), QStringLiteral("signature"), QStringLiteral("fields[a]"),
                                   QStringLiteral("fields[b]"), QStringLiteral("name"), QStringLiteral("fileID"),
                                   QStringLiteral("file")));
    EXPECT_EQ(parts[0].body, R"({"zeta":1,"auth":{"key":"k","expires":"2026/12/16"},"alpha":"é"})")
        << "the signed text, with its keys in the order they arrived";
    EXPECT_TRUE(parts[0].headers.toLower().contains("content-type: text/plain; charset=utf-8"));
    EXPECT_TRUE(parts[0].headers.toLower().contains("content-transfer-encoding: binary"));
    EXPECT_FALSE(parts[1].headers.toLower().contains("content-type")) << "plain ASCII needs no content type";
    EXPECT_EQ(parts[3].body, "x");
    EXPECT_EQ(parts[4].body, "a1_Screenshot-1765879200000.png");
    EXPECT_EQ(parts[5].body.size(), 36);
    EXPECT_TRUE(parts[6].headers.contains("filename=\"a1_Screenshot-1765879200000.png\""));
    EXPECT_TRUE(parts[6].headers.toLower().contains("content-type: application/octet-stream"));
    EXPECT_EQ(parts[6].body.size(), 3000);

    // The log names the file and its size, never its bytes.
    EXPECT_THAT(log.join(u'\n').toStdString(), testing::HasSubstr("<3000 bytes>"));
}

TEST_F(UploadTest, EveryUploadHasItsOwnFileId)
{
    const QString path = writeFile(QStringLiteral("f.png"), 10);
    for (int i = 0; i < 2; ++i)
        await(service.uploadFile(path, QStringLiteral("f.png"),
                                 UploadOptions::fromJson(Json::parse(R"({"params":{}})"))));
    const auto first = parseMultipart(server.requests()[0]);
    const auto second = parseMultipart(server.requests()[1]);
    EXPECT_NE(first[2].body, second[2].body);
}

TEST_F(UploadTest, AMissingFileFailsBeforeAnythingIsSent)
{
    EXPECT_THROW(await(service.uploadFile(directory.filePath(QStringLiteral("gone.png")), QStringLiteral("gone.png"),
                                          UploadOptions{})),
                 RemoteDataSourceException);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UploadTest, ALargeFileStreamsFromDisk)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: resident memory says nothing here";
#endif
    constexpr qint64 size = 96LL * 1024 * 1024;
    const QString path = writeFile(QStringLiteral("large.png"), size);
    server.setKeepBodiesUpTo(0);
    const qint64 before = test::residentKiB();
    await(service.uploadFile(path, QStringLiteral("large.png"), UploadOptions{}), 60000);
    const qint64 grown = test::residentKiB() - before;
    EXPECT_EQ(server.requests().front().bodySize > size, true);
    EXPECT_LT(grown * 1024, size / 3) << "the process grew by " << grown << " KiB for a " << size / 1024 << " KiB file";
}

} // namespace
} // namespace brevalo
