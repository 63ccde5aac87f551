// The page's service worker: it keeps one build's files so the game starts and
// plays with no network, and lets a new build in whole.
//
// - The page itself is asked of the network first (a new build shows on the
//   next start) and comes from the kept copy when there is no network.
// - Every other file is named by its content: once kept it never changes, so
//   it comes from the kept copy and the network is asked only for what is not
//   kept yet. A new page names new files, so old and new never mix.
// - Installing keeps this build's files; once it takes over, the copies of
//   older builds are dropped.
const VERSION = /*burl-version*/"";
const FILES = /*burl-files*/[];
const CACHE = 'burl-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('burl-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A file of the build (named by its content), as opposed to the page or anything else.
const scope = new URL(self.registration.scope);
function isBuildFile(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return false;
  return /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(url.pathname) || url.pathname === scope.pathname + 'manifest.webmanifest';
}

async function page(request) {
  const cache = await caches.open(CACHE);
  try {
    const answer = await fetch(request);
    if (answer.ok) cache.put('./', answer.clone());
    return answer;
  } catch (e) {
    const kept = await cache.match('./');
    if (kept) return kept;
    throw e;
  }
}

async function buildFile(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  const answer = await fetch(request);
  if (answer.ok) cache.put(request, answer.clone());
  return answer;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const isPage = url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  if (request.mode === 'navigate' && isPage) event.respondWith(page(request));
  else if (isBuildFile(url)) event.respondWith(buildFile(request));
  // Anything else (the collector, the settings server, the reachability probe, another page of
  // the server such as its certificate) goes past.
});
