/*
 * Runs a local server and swaps the app's address settings for that server's addresses while the
 * stub lives. The constructor starts the server and then replaces the settings one by one, keeping
 * the old values; the destructor puts them back before it stops the server. Replies and recorded
 * requests stay in the server, looked up by command, and the text dumps are built from its request
 * list.
 */
#include "tests/support/stub_api.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"

namespace vlm::testing {

namespace {

using foundation::Bundle;

// The bundle's site addresses and where they point while a stub runs.
std::vector<std::pair<std::string, std::string>> siteAddresses(const devserver::Server& server) {
    const auto root = server.rootAddress();
    return {
        {foundation::kApiBaseKey, server.baseAddress()},
        {foundation::kMakerSiteKey, root},
        {foundation::kLoyaltySiteKey, root},
        {foundation::kVideoHostKey, root},
        {foundation::kWeatherScriptKey, root + "/scripts/include/custom/weather.php"},
        {foundation::kInfoPageKey, root + "/scripts/components/static/page_182.php"},
    };
}

// Pairs are written in their given order with no escaping, so a value holding '&' looks like two
// pairs.
std::string queryText(const devserver::Pairs& pairs) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty())
            text += '&';
        text += key + '=' + value;
    }
    return text;
}

}  // namespace

// Empty parts add nothing. A file with name photo, file name a.jpg and type image/jpeg adds "
// file:photo=a.jpg(image/jpeg)".
std::string requestLine(const devserver::Request& request) {
    std::string line = request.method + ' ' + request.path;
    if (!request.query.empty())
        line += '?' + queryText(request.query);
    if (!request.body.empty())
        line += ' ' + request.body;
    if (!request.formFields.empty())
        line += " form:" + queryText(request.formFields);
    for (const auto& file : request.files)
        line += " file:" + file.name + '=' + file.fileName + '(' + file.contentType + ')';
    return line;
}

StubApi::StubApi() {
    server_.start();
    for (const auto& [key, address] : siteAddresses(server_)) {
        // The old value is read before the overwrite; the other way round the destructor would
        // restore the stub's own address.
        savedInfo_.emplace_back(key, Bundle::main().infoValue(key));
        Bundle::main().setInfoValue(key, address);
    }
}

StubApi::~StubApi() {
    for (const auto& [key, value] : savedInfo_)
        Bundle::main().setInfoValue(key, value);
    server_.stop();
}

void StubApi::on(const std::string& command, devserver::Reply reply) {
    server_.on(command, std::move(reply));
}

void StubApi::on(const std::string& command, devserver::Handler handler) {
    server_.on(command, std::move(handler));
}

std::vector<devserver::Request> StubApi::requestsFor(const std::string& command) const {
    return server_.requestsFor(command);
}

std::optional<devserver::Request> StubApi::lastRequestFor(const std::string& command) const {
    auto matching = server_.requestsFor(command);
    // Checked first, because back() on an empty vector is undefined.
    if (matching.empty())
        return std::nullopt;
    return matching.back();
}

std::string StubApi::requestsAsText() const {
    // Masking runs over the finished text, so it covers queries, bodies and form fields alike.
    return foundation::maskSecrets(requestsAsRawText());
}

std::string StubApi::requestsAsRawText() const {
    std::string text;
    for (const auto& request : server_.requests())
        text += requestLine(request) + '\n';
    return text;
}

std::vector<std::string> StubApi::queryValues(const devserver::Request& request,
                                              const std::string& key) {
    return request.queryValues(key);
}

}  // namespace vlm::testing
