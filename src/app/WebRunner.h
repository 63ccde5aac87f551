#pragma once
// The browser build's entry point: the same game, SDK and services as the
// desktop window, on the web backends (the page's canvas and WebGL2, touch,
// localStorage, the browser's fetch, its animation frames).
//
// Options come from the page address instead of a command line:
//   ?seed=N  ?autoplay=1  ?locale=pt_PT  ?remote-config=URL|none
//   ?analytics-url=URL  ?probe-url=URL  ?log-level=debug|info|warning|error
//   ?debug-option=NAME=VALUE (repeatable)
// Addresses must be on the page's own server (or, for a page served from this
// computer, on any local server), and debug options are taken only on a page
// served from this computer: a link is anybody's to write, the game is the
// player's. Without a collector, analytics events stay in the page's memory;
// without a probe address the consent manager's internet probe asks the page's
// own server (a request to another site would need that site's permission).
namespace burl {

int RunBurlWeb(int argc, char** argv);

}  // namespace burl
