#pragma once
// What both HTTP backends (curl on the desktop, fetch in the browser) check and
// read the same way: which requests may go out, and header text.
#include <string>

namespace engine {

struct HttpRequest;

namespace httptext {

bool EqualsIgnoreCase(const std::string& a, const std::string& b);
std::string Trim(std::string s);
// Empty when the request may be sent; else why not (only http and https
// addresses; no line breaks in the address or a header; header names without ':').
std::string RefusalOf(const HttpRequest& request);

}  // namespace httptext
}  // namespace engine
