// The page's server (scripts/web-serve.mjs) as a browser meets it: the compressed copy the
// browser takes, the cache rules by file name, only the site's own files, and https.
//   node --test tests/web/serve-test.mjs
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import assert from 'node:assert/strict';

const here = path.dirname(new URL(import.meta.url).pathname);
const serverScript = path.join(here, '..', '..', 'scripts', 'web-serve.mjs');
const { pickEncoding } = await import(serverScript);

const freePort = () => new Promise((resolve) => {
  const s = net.createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

// A small site: a page with both compressed copies, a content-named file with gzip only,
// a worker with none, and a file beside the site that must stay out of reach.
function makeSite() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'burl-serve-'));
  const site = path.join(root, 'site');
  fs.mkdirSync(site);
  const put = (name, text) => fs.writeFileSync(path.join(site, name), text);
  put('index.html', 'page'); put('index.html.br', 'page-br'); put('index.html.gz', 'page-gz');
  put('burl.0123456789.wasm', 'wasm'); put('burl.0123456789.wasm.gz', 'wasm-gz');
  put('sw.js', 'worker');
  put('manifest.webmanifest', '{}');
  fs.writeFileSync(path.join(root, 'secret.txt'), 'secret');
  return { root, site };
}

async function startServer(site, extra = []) {
  const port = await freePort();
  const child = spawn(process.execPath, [serverScript, site, '127.0.0.1', String(port), '--quiet', ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve) => child.stdout.once('data', resolve));
  return { port, stop: () => new Promise((r) => { child.once('exit', r); child.kill(); }) };
}

function get(port, urlPath, headers = {}, method = 'GET', lib = http, more = {}) {
  return new Promise((resolve, reject) => {
    const req = lib.request({ host: '127.0.0.1', port, path: urlPath, method, headers, ...more }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the encoding is the best the browser takes that the file has', () => {
  const both = { br: true, gzip: true };
  const cases = [
    ['gzip, deflate, br', both, 'br'],
    ['gzip', both, 'gzip'],
    ['', both, ''],
    [undefined, both, ''],
    ['br;q=0, gzip', both, 'gzip'],
    ['BR;q=0.5', both, 'br'],
    ['*', both, 'br'],
    ['*, br;q=0', both, 'gzip'],
    ['identity', both, ''],
    ['gzip;q=0, br;q=0', both, ''],
    ['br, gzip', { br: false, gzip: true }, 'gzip'],
    ['br', { br: false, gzip: true }, ''],
  ];
  for (const [accept, has, want] of cases) assert.equal(pickEncoding(accept, has), want, `Accept-Encoding: ${accept}`);
});

test('files go out compressed as taken, with their type and cache rules', async () => {
  const { root, site } = makeSite();
  const server = await startServer(site);
  try {
    const page = await get(server.port, '/', { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(page.status, 200);
    assert.equal(page.body, 'page-br');
    assert.equal(page.headers['content-encoding'], 'br');
    assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(page.headers['cache-control'], 'no-cache');
    assert.equal(page.headers.vary, 'Accept-Encoding');
    const plain = await get(server.port, '/index.html');
    assert.equal(plain.body, 'page');
    assert.equal(plain.headers['content-encoding'], undefined);

    const wasm = await get(server.port, '/burl.0123456789.wasm', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(wasm.body, 'wasm-gz');
    assert.equal(wasm.headers['content-encoding'], 'gzip');
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    assert.equal(wasm.headers['cache-control'], 'public, max-age=31536000, immutable');

    const worker = await get(server.port, '/sw.js', { 'Accept-Encoding': 'br' });
    assert.equal(worker.body, 'worker');
    assert.equal(worker.headers['cache-control'], 'no-cache');
    assert.equal((await get(server.port, '/manifest.webmanifest')).headers['content-type'], 'application/manifest+json; charset=utf-8');

    // Asked again with the tag it was given: not sent again.
    const again = await get(server.port, '/', { 'Accept-Encoding': 'br', 'If-None-Match': page.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
    const head = await get(server.port, '/sw.js', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], '6');
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('only the site\'s own files are served', async () => {
  const { root, site } = makeSite();
  const server = await startServer(site);
  try {
    for (const p of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/nothing.js', '/%zz'])
      assert.equal((await get(server.port, p)).status, 404, p);
    assert.equal((await get(server.port, '/', {}, 'POST')).status, 405);
    assert.equal((await get(server.port, '/burl-local-ca.crt')).status, 404, 'no certificate without --ca');
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('with a certificate it speaks https and hands out its authority', { skip: !hasOpenssl() && 'no openssl' }, async () => {
  const { root, site } = makeSite();
  const key = path.join(root, 'key.pem'), cert = path.join(root, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const server = await startServer(site, ['--cert', cert, '--key', key, '--ca', cert]);
  try {
    const ca = fs.readFileSync(cert);
    const page = await get(server.port, '/', {}, 'GET', https, { ca });
    assert.equal(page.status, 200);
    assert.equal(page.body, 'page');
    const authority = await get(server.port, '/burl-local-ca.crt', {}, 'GET', https, { ca });
    assert.equal(authority.body, ca.toString());
    await assert.rejects(get(server.port, '/', {}, 'GET', https), 'a browser that does not trust the authority is refused');
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

function hasOpenssl() {
  try {
    execFileSync('openssl', ['version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}
