// The page's server: hands out build/web/site as a browser wants it.
//   node scripts/web-serve.mjs SITE_DIR HOST PORT [--cert FILE --key FILE] [--ca FILE]
// - A file with a compressed copy beside it (.br, .gz) goes out compressed when the
//   browser takes that encoding (brotli first), with Content-Encoding and Vary set.
// - Files named by their content (burl.3f2a9c1d77.wasm) may be kept for a year unasked;
//   the page, its manifest and its service worker are asked for again each time
//   (no-cache with an ETag), so a new build is seen on the next start.
// - With --cert and --key it speaks https (a phone's browser needs it for the service
//   worker, installing and the wake lock); --ca names a certificate handed out at
//   /burl-local-ca.crt for a phone to trust.
// Only the site's own files are served; nothing above SITE_DIR.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json; charset=utf-8', '.json': 'application/json; charset=utf-8',
  '.crt': 'application/x-x509-ca-cert',
};
const VERSIONED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Which encoding of the browser's list to use for a file: 'br', 'gzip' or '' (as it is).
export function pickEncoding(acceptEncoding, has) {
  const taken = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    taken.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (taken.has(name) ? taken.get(name) > 0 : taken.has('*') && taken.get('*') > 0);
  if (has.br && ok('br')) return 'br';
  if (has.gzip && ok('gzip')) return 'gzip';
  return '';
}

// Run as a program (imported, it only lends pickEncoding).
if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) serve();

function serve() {
  const args = process.argv.slice(2);
  const option = (name) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : undefined;
  };
  const [siteArg, host = '127.0.0.1', portArg = '8080'] = args.filter((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
  if (!siteArg) {
    console.error('usage: node web-serve.mjs SITE_DIR HOST PORT [--cert FILE --key FILE] [--ca FILE]');
    process.exit(2);
  }
  const site = path.resolve(siteArg);
  const port = Number(portArg);
  const quiet = args.includes('--quiet');

  function fileFor(urlPath) {
    let rel;
    try {
      rel = decodeURIComponent(urlPath.split('?')[0]);
    } catch {
      return null;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const full = path.resolve(site, '.' + rel);
    if (full !== site && !full.startsWith(site + path.sep)) return null;
    try {
      return fs.statSync(full).isFile() ? full : null;
    } catch {
      return null;
    }
  }

  function handle(req, res) {
    const log = (status) => { if (!quiet) console.log(`${req.method} ${req.url} ${status}`); };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return log(405);
    }
    const urlPath = new URL(req.url, 'http://x').pathname;
    const ca = option('--ca');
    const file = urlPath === '/burl-local-ca.crt' && ca ? ca : fileFor(urlPath);
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return log(404);
    }
    const encoding = pickEncoding(req.headers['accept-encoding'],
      { br: fs.existsSync(file + '.br'), gzip: fs.existsSync(file + '.gz') });
    const sent = encoding === 'br' ? file + '.br' : encoding === 'gzip' ? file + '.gz' : file;
    const stat = fs.statSync(sent);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': VERSIONED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const etag = '"' + crypto.createHash('sha1').update(`${sent}:${stat.size}:${stat.mtimeMs}`).digest('hex').slice(0, 16) + '"';
    headers.ETag = etag;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, { ETag: etag, 'Cache-Control': headers['Cache-Control'], Vary: 'Accept-Encoding' }).end();
      return log(304);
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(sent).pipe(res);
    log(200);
  }

  const cert = option('--cert'), key = option('--key');
  const server = cert && key
    ? https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, handle)
    : http.createServer(handle);
  server.listen(port, host, () => {
    console.log(`Burl is at ${cert ? 'https' : 'http'}://${host}:${port}/ (Ctrl-C stops the server)`);
  });
}
