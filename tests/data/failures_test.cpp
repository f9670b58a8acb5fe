#include "data/exceptions/local_data_source_exception.h"
#include "data/exceptions/login_exception.h"
#include "data/exceptions/logout_error.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/models/graphql_error_extensions.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

TEST(FailuresTest, TextForms)
{
    const auto extensions = GraphqlErrorExtensions::create([](auto& b) { b.code = QStringLiteral("X"); });
    struct Case {
        QString text;
        const char* expected;
    };
    const Case cases[] = {
        {ResponseException(QStringLiteral("M"), {}, 401).toText(),
         "RemoteDataSourceResponseException{statusCode=401, message=M}"},
        {ResponseException(QStringLiteral("M")).toText(),
         "RemoteDataSourceResponseException{statusCode=null, message=M}"},
        {NetworkException(QStringLiteral("down")).toText(), "RemoteDataSourceException{message=down}"},
        {GraphqlException(QStringLiteral("g"), ErrorValue::of(extensions)).toText(),
         "RemoteDataSourceException{message=g}"},
        {RefreshTokenException(QStringLiteral("Refresh token exception"),
                               ErrorValue::of(QStringLiteral("Refresh token is empty!!!")))
             .toText(),
         "RemoteDataSourceException{message=Refresh token exception}"},
        {DeserializeException().toText(), "RemoteDataSourceException{message=null}"},
        {TimeoutException(QStringLiteral("slow")).toText(), "RemoteDataSourceTimeoutException{message=slow}"},
        {LocalDataSourceException(QStringLiteral("Cannot save team")).toText(),
         "LocalDataSourceException{message=Cannot save team, error=null}"},
        {LocalDataSourceException(QStringLiteral("Cannot logout"),
                                  ErrorValue::of(NetworkException(QStringLiteral("n"))))
             .toText(),
         "LocalDataSourceException{message=Cannot logout, error=RemoteDataSourceException{message=n}}"},
        {LoginError(ErrorValue::of(WrongUserOrPassword()), QStringLiteral("Wrong")).toText(),
         "LoginErrorMessage{message=Wrong, error=Instance of 'WrongUserOrPassword'}"},
        {LogoutError(QStringLiteral("m"), {}).toText(), "LogoutError{message: m, error: null}"},
        {CaptureScreenFailedException().toText(), "Instance of 'CaptureScreenFailedException'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, QString::fromLatin1(c.expected));
    EXPECT_EQ(CaptureScreenPermissionException().message(), QStringLiteral("Have no permission capture screen"));
    EXPECT_STREQ(TimeoutException(QStringLiteral("slow")).what(), "RemoteDataSourceTimeoutException{message=slow}");
}

TEST(FailuresTest, CaughtByTypeAndCausesKeepTheirKind)
{
    try {
        throw TimeoutException(QStringLiteral("slow"));
    } catch (const RemoteDataSourceException& error) {
        EXPECT_EQ(error.typeName(), QStringLiteral("TimeoutException"));
    }

    const auto extensions = GraphqlErrorExtensions::create([](auto& b) { b.code = QStringLiteral("X"); });
    const GraphqlException graphql(QStringLiteral("g"), ErrorValue::of(extensions));
    ASSERT_NE(graphql.error().as<GraphqlErrorExtensions>(), nullptr);
    EXPECT_EQ(graphql.error().as<GraphqlErrorExtensions>()->code(), QStringLiteral("X"));

    // A failure kept as a cause keeps its dynamic type and can be raised again as such.
    ErrorValue cause;
    try {
        throw ResponseException(QStringLiteral("bad"), {}, 400);
    } catch (...) {
        cause = ErrorValue::fromCurrentException();
    }
    ASSERT_NE(cause.as<ResponseException>(), nullptr);
    EXPECT_EQ(cause.as<ResponseException>()->statusCode(), 400);
    EXPECT_NE(cause.as<RemoteDataSourceException>(), nullptr);
    EXPECT_EQ(cause.as<LocalDataSourceException>(), nullptr);
    EXPECT_THROW(cause.as<BrevaloException>()->raise(), ResponseException);

    try {
        throw std::invalid_argument("format");
    } catch (...) {
        cause = ErrorValue::fromCurrentException();
    }
    EXPECT_TRUE(cause.is<std::invalid_argument>());
    EXPECT_FALSE(cause.is<BrevaloException>());
    EXPECT_EQ(cause.toText(), QStringLiteral("format"));
    EXPECT_EQ(cause, cause);
    EXPECT_NE(cause, ErrorValue::of(QStringLiteral("format")));
}

} // namespace
} // namespace brevalo
