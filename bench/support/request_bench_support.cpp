/*
 * Sends GET requests strictly one after the other by two routes and counts the successes; timing
 * is left to the caller. One route makes a new JSON session per request and waits on the main run
 * loop, the other shares one network manager and waits in a local event loop.
 */
#include "bench/support/request_bench_support.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "bench/support/bench_main.h"
#include "platform/foundation/run_loop.h"
#include "platform/net/json_session.h"

namespace vlm::bench {

std::size_t sendThroughJsonSession(const std::string& url, std::size_t count) {
    std::size_t succeeded = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool done = false;
        net::JsonSession session;
        session.get(
            url, json::Json::object(),
            [&](const json::Json&) {
                ++succeeded;
                done = true;
            },
            [&](const std::optional<json::Json>&) { done = true; });
        // Either callback ends the wait, but only the first one counts a success.
        foundation::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(30));
    }
    return succeeded;
}

std::size_t sendBare(const std::string& url, std::size_t count) {
    QNetworkAccessManager& manager = kept<QNetworkAccessManager>();
    std::size_t succeeded = 0;
    const QUrl address(QString::fromStdString(url));
    for (std::size_t i = 0; i < count; ++i) {
        QNetworkReply* reply = manager.get(QNetworkRequest(address));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const auto body = reply->readAll();
        if (reply->error() == QNetworkReply::NoError && !body.isEmpty())
            ++succeeded;
        // Qt leaves deleting a finished reply to the caller; otherwise replies would pile up under
        // the shared manager.
        delete reply;
    }
    return succeeded;
}

}  // namespace vlm::bench
