/*
 * Holds the text side of the HTTP client: comparing and trimming header text, judging whether a
 * request may be sent, and the short forms of Send. Get, Head and Post only fill in an
 * HttpRequest, so Send applies RefusalOf to them as to any other request. Nothing here calls curl.
 */
#include "platform/services/HttpText.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/services/HttpClient.h"

namespace engine {
namespace httptext {
namespace {

bool HasHttpScheme(const std::string& url) {
    auto starts = [&](const char* prefix) {
        std::string p(prefix);
        return url.size() > p.size() && EqualsIgnoreCase(url.substr(0, p.size()), p);
    };
    return starts("http://") || starts("https://");
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads b without knowing its end. The casts
    // matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() turns the reverse position into the one just past the last kept character, so " a b
    // \r\n" becomes "a b". A string of spaces is already empty by now.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Returns the reason for refusing, or an empty string when the request may go. A wrong scheme wins
// over everything, then a line break in the address, then the last bad header.
std::string RefusalOf(const HttpRequest& request) {
    if (!HasHttpScheme(request.url)) return "only http and https addresses can be fetched";
    std::string refusal;
    for (auto& h : request.headers)
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos)
            refusal = "bad request header \"" + h.name + "\"";
    if (HasLineBreak(request.url)) refusal = "bad address";
    return refusal;
}

}  // namespace httptext

std::string HttpResponse::Header(const std::string& name) const {
    for (auto& h : headers)
        if (httptext::EqualsIgnoreCase(h.name, name)) return h.value;
    // A missing header and one with an empty value look the same to the caller.
    return {};
}

void HttpClient::Get(const std::string& url, double timeoutSeconds, Callback onDone) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    Send(std::move(r), std::move(onDone));
}

void HttpClient::Head(const std::string& url, double timeoutSeconds, Callback onDone) {
    HttpRequest r;
    r.method = HttpMethod::Head;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    Send(std::move(r), std::move(onDone));
}

void HttpClient::Post(const std::string& url, std::string body, std::vector<HttpHeader> headers,
                      double timeoutSeconds, Callback onDone) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeoutSeconds;
    Send(std::move(r), std::move(onDone));
}

}  // namespace engine
