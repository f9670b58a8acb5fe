#include "utils/log_categories.h"

Q_LOGGING_CATEGORY(lcApp, "brevalo.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDi, "brevalo.di", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDomain, "brevalo.domain", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "brevalo.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHttp, "brevalo.net.http", QtWarningMsg)
Q_LOGGING_CATEGORY(lcGraphql, "brevalo.net.graphql", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCapture, "brevalo.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "brevalo.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "brevalo.ui", QtWarningMsg)
