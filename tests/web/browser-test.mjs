// Plays the browser build of Burl in Debian's Chromium, headless, in a phone-sized
// viewport with touch, and checks what a player would see on the screenshots:
// the consent window is answered, the menu shows and runs at the display's frame
// rate, Play is tapped, a fast swipe scrapes one unbroken band, the bark is dragged
// off (wood shows where the finger went, bark where it did not yet), the laser button comes and is held until the cut
// ends, the layers are sprayed and confirmed, the piece is sold, and after a reload
// the page finds the coins and level it left, and the canvas fills the page edge to
// edge in two portrait shapes. Any console error fails the test, and
// so does any request that is not to the test's own loopback server.
// First a fresh player's load is measured under mobile throttling (bytes on the
// wire, loading screen, first screen that takes a touch); at the end the page is
// checked as a phone app: its service worker, its manifest and icons, no browser
// gesture in the way, a level with the network cut (screen held awake, events
// waiting for the network), and a new build at the same address taken whole.
//
//   node browser-test.mjs BUILD_DIR [--shots DIR] [--readme-shot FILE]
import { spawn, execSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const buildDir = path.resolve(args[0] || 'build/web');
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const shotDir = path.resolve(option('--shots') || path.join(buildDir, 'browser-test-shots'));
const readmeShot = option('--readme-shot');
const PHONE = { width: 390, height: 844, scale: 2 };  // a common phone, portrait
const repoDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');

// ---------- small helpers ----------
const started = Date.now();
const log = (...a) => console.log(`[web-test ${((Date.now() - started) / 1000).toFixed(1).padStart(5)} s]`, ...a);
const failures = [];
function check(ok, what) {
  if (ok) log('ok:', what);
  else {
    log('FAILED:', what);
    failures.push(what);
  }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

async function waitForServer(url, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    try {
      const r = await fetch(url, { method: 'HEAD' });
      if (r.ok) return true;
    } catch { /* not up yet */ }
    await sleep(100);
  }
  return false;
}

function findChromium() {
  if (process.env.BURL_CHROMIUM) return process.env.BURL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const p = execSync(`command -v ${name}`, { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
      if (p) return p;
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install -y chromium), or set BURL_CHROMIUM');
}

// ---------- PNG pictures (what Playwright's screenshots are: 8-bit RGB or RGBA) ----------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG layout');
      colorType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!bpp) throw new Error('unexpected PNG colour type ' + colorType);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (f === 1) add = a;
      else if (f === 2) add = b;
      else if (f === 3) add = (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = cur[x * bpp];
      out[(y * width + x) * 4 + 1] = cur[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = cur[x * bpp + 2];
      out[(y * width + x) * 4 + 3] = 255;
    }
    [prev, cur] = [cur, prev];
  }
  return { width, height, px: out };
}

// Pixels of a picture inside a convex polygon (page points; the picture is `scale` pixels a point).
function* pixelsIn(img, poly, scale) {
  const pts = poly.map((p) => ({ x: p.x * scale, y: p.y * scale }));
  const minY = Math.max(0, Math.floor(Math.min(...pts.map((p) => p.y))));
  const maxY = Math.min(img.height - 1, Math.ceil(Math.max(...pts.map((p) => p.y))));
  for (let y = minY; y <= maxY; ++y) {
    const xs = [];
    for (let i = 0; i < pts.length; ++i) {
      const a = pts[i], b = pts[(i + 1) % pts.length];
      if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) xs.push(a.x + ((y - a.y) * (b.x - a.x)) / (b.y - a.y));
    }
    if (xs.length < 2) continue;
    const x0 = Math.max(0, Math.ceil(Math.min(...xs))), x1 = Math.min(img.width - 1, Math.floor(Math.max(...xs)));
    for (let x = x0; x <= x1; ++x) yield (y * img.width + x) * 4;
  }
}

function stats(img, poly, scale) {
  let n = 0, r = 0, g = 0, b = 0, l2 = 0;
  for (const i of pixelsIn(img, poly, scale)) {
    const l = 0.299 * img.px[i] + 0.587 * img.px[i + 1] + 0.114 * img.px[i + 2];
    r += img.px[i]; g += img.px[i + 1]; b += img.px[i + 2]; l2 += l * l; ++n;
  }
  if (!n) return { n: 0, r: 0, g: 0, b: 0, sd: 0 };
  const mean = (0.299 * r + 0.587 * g + 0.114 * b) / n;
  return { n, r: r / n, g: g / n, b: b / n, sd: Math.sqrt(Math.max(0, l2 / n - mean * mean)) };
}

// Mean colour change (0..255 per channel) between two pictures inside a polygon.
function change(a, b, poly, scale) {
  let n = 0, d = 0;
  for (const i of pixelsIn(a, poly, scale)) {
    d += (Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2])) / 3;
    ++n;
  }
  return n ? d / n : 0;
}

// How many different colours (in 4-bit steps) a picture has: a blank or one-colour screen has few.
function colourCount(img) {
  const seen = new Set();
  for (let i = 0; i < img.px.length; i += 4 * 7) seen.add(((img.px[i] >> 4) << 8) | ((img.px[i + 1] >> 4) << 4) | (img.px[i + 2] >> 4));
  return seen.size;
}

const rectPoly = (c, r) => [{ x: c.x - r, y: c.y - r }, { x: c.x + r, y: c.y - r }, { x: c.x + r, y: c.y + r }, { x: c.x - r, y: c.y + r }];
const lerp = (a, b, t) => ({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });

// A quick swipe over the bark: the finger crosses the whole width in a few
// animation frames, one touch move each, and the light wood must show all
// along the way, not in a row of dots, with the dark bark still on beside the
// band. `row` is where across the bark (0 front, 1 back) the swipe runs.
async function checkFastSwipe({ dragPath, shot, seen, fingers, row }) {
  const SAMPLES = 6;
  const points = [];
  for (let k = 0; k < SAMPLES; ++k)
    points.push(lerp(lerp(fingers[0], fingers[3], row), lerp(fingers[1], fingers[2], row), 0.06 + (0.88 * k) / (SAMPLES - 1)));
  const stepPx = Math.hypot(points[1].x - points[0].x, points[1].y - points[0].y) * PHONE.scale;
  // The finger lands (a touch's first frame marks nothing), then sweeps.
  await dragPath([points[0], ...points]);
  await sleep(1200);  // the tool glides back to its rest and the chips settle
  const img = await shot('scrape-fast-swipe');
  // Wood is light, bark dark: the mean of a small box as seen on the screen.
  const light = (c, r) => { const m = stats(img, rectPoly(c, r), PHONE.scale); return (m.r + m.g + m.b) / 3 >= 140; };
  const along = (t, u) => lerp(lerp(seen[0], seen[3], t), lerp(seen[1], seen[2], t), u);
  const gaps = [];
  for (let u = 0.12; u <= 0.88; u += 0.01) if (!light(along(row, u), 1.5)) gaps.push(u.toFixed(2));
  const beside = [];
  for (const t of [row - 0.12, row + 0.12])
    for (let u = 0.15; u <= 0.85; u += 0.1) if (light(along(t, u), 1.5)) beside.push(`${t.toFixed(2)}/${u.toFixed(2)}`);
  log(`fast swipe: ${SAMPLES} touches ${stepPx.toFixed(0)} px apart; ${gaps.length} gaps along the row; ${beside.length} light spots beside it`);
  check(gaps.length === 0, `a fast swipe scrapes one unbroken band (gaps at ${gaps.join(', ') || 'none'})`);
  check(beside.length === 0, `the bark beside the fast swipe stays on (light at ${beside.join(', ') || 'none'})`);
}

// The canvas is the whole page at `size` (page points): its box is the window's, with no bars
// of the page's own colour around it; its drawing buffer has a pixel for each of the screen's
// (the window times the device pixel ratio), and the game has laid itself out for that buffer,
// the coin counter whole inside the screen. The window is resized to `size` first.
async function checkFillsScreen({ page, status, shot, size }) {
  const label = `${size.width}x${size.height}`;
  await page.setViewportSize(size);
  const want = { width: Math.round(size.width * PHONE.scale), height: Math.round(size.height * PHONE.scale) };
  let s = null;
  for (const end = Date.now() + 5000; Date.now() < end; await sleep(100)) {
    s = await status();
    if (s.width === want.width && s.height === want.height) break;
  }
  await sleep(1200);  // the screens settle into their new places
  s = await status();
  const box = await page.evaluate(() => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, bufferW: c.width, bufferH: c.height,
      viewW: window.innerWidth, viewH: window.innerHeight, ratio: window.devicePixelRatio,
      background: getComputedStyle(document.body).backgroundColor };
  });
  log(`${label}: canvas ${box.width}x${box.height} at ${box.left},${box.top} in a ${box.viewW}x${box.viewH} window; ` +
    `buffer ${box.bufferW}x${box.bufferH} (ratio ${box.ratio}); the game lays out ${s.width}x${s.height}`);
  const near = (a, b) => Math.abs(a - b) < 0.5;
  check(box.viewW === size.width && box.viewH === size.height, `${label}: the window is ${label}`);
  check(near(box.left, 0) && near(box.top, 0) && near(box.width, box.viewW) && near(box.height, box.viewH),
    `${label}: the canvas covers the whole window (${box.width}x${box.height} at ${box.left},${box.top})`);
  check(box.bufferW === Math.round(box.viewW * box.ratio) && box.bufferH === Math.round(box.viewH * box.ratio),
    `${label}: the canvas has a pixel for each of the screen's (${box.bufferW}x${box.bufferH})`);
  check(s.width === box.bufferW && s.height === box.bufferH, `${label}: the game lays itself out for the whole canvas (${s.width}x${s.height})`);

  // The outermost rows and columns of the screenshot: the game's picture, not the page's colour
  // (a bar) nor the canvas's black (nothing drawn there).
  const img = await shot(`fills-${label}`);
  const bg = (box.background.match(/\d+/g) || [0, 0, 0]).map(Number);
  const edges = {
    top: (k) => [k, 0], bottom: (k) => [k, img.height - 1], left: (k) => [0, k], right: (k) => [img.width - 1, k],
  };
  for (const [edge, at] of Object.entries(edges)) {
    const n = edge === 'top' || edge === 'bottom' ? img.width : img.height;
    let pageColour = 0, black = 0;
    for (let k = 0; k < n; ++k) {
      const [x, y] = at(k), i = (y * img.width + x) * 4;
      const c = [img.px[i], img.px[i + 1], img.px[i + 2]];
      if (c.every((v, j) => Math.abs(v - bg[j]) <= 2)) ++pageColour;
      if (c.every((v) => v <= 6)) ++black;
    }
    check(pageColour < n / 2 && black < n / 2,
      `${label}: the screen's ${edge} edge shows the game (${pageColour} of ${n} pixels the page's colour, ${black} black)`);
  }

  // The coin counter: its gold coin in the top quarter, and the counter's light panel ending, to
  // the coin's right, before the screen's edge.
  let n = 0, x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
  for (let y = 0; y < img.height / 4; ++y)
    for (let x = 0; x < img.width; ++x) {
      const i = (y * img.width + x) * 4, r = img.px[i], g = img.px[i + 1], b = img.px[i + 2];
      if (r > 235 && g >= 175 && g <= 215 && b < 80) {
        ++n; x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
  let panelEnd = -1;  // the counter's last light pixel on the coin's rows (the digits are dark)
  for (let y = y0; y <= y1; ++y)
    for (let x = x1; x < img.width; ++x) {
      const i = (y * img.width + x) * 4;
      if (0.299 * img.px[i] + 0.587 * img.px[i + 1] + 0.114 * img.px[i + 2] > 150) panelEnd = Math.max(panelEnd, x);
    }
  log(`${label}: coin ${n} px in ${x0}..${x1} x ${y0}..${y1}; the counter ends at x ${panelEnd} of ${img.width}`);
  check(n > 200 && x0 > 0 && y0 > 0 && panelEnd > x1 && panelEnd < img.width - 2,
    `${label}: the coin counter is whole inside the screen`);
}

// ---------- the page as a phone app: light to load, installable, offline, full screen ----------
const KB = 1024;
const WIRE_GOAL = 700 * KB;      // bytes on the wire for a fresh player until the consent window takes input
const FIRST_PAINT_GOAL = 1500;   // ms: the page's loading screen, throttled
const PLAYABLE_GOAL = 5000;      // ms: the first screen that takes a touch, throttled
const PLAYABLE_LIMIT = 20000;    // ms: asserted; the goal above is printed (a busy two-core machine misses it)

// A fresh en-US player on a slow phone (Chromium's mobile throttling: a CPU 4 times slower,
// 1.6 Mbit/s down, 150 ms round trips): what crosses the wire until the consent window takes
// a touch, and when the page's loading screen, the game's first frame and that window come.
// A context of its own, with no route (routing turns the browser's cache off): every request
// is watched and must be to the loopback server.
async function measureThrottledLoad({ browser, origin }) {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    isMobile: true, hasTouch: true, locale: 'en-US',
  });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: (1.6e6 / 8), uploadThroughput: (750e3 / 8),
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const urls = new Map(), sizes = new Map(), foreignHere = [];
    cdp.on('Network.requestWillBeSent', (e) => {
      urls.set(e.requestId, e.request.url);
      if (!e.request.url.startsWith(origin + '/') && !e.request.url.startsWith('data:')) foreignHere.push(e.request.url);
    });
    cdp.on('Network.loadingFinished', (e) => sizes.set(e.requestId, e.encodedDataLength));
    await page.goto(`${origin}/`, { waitUntil: 'commit' });
    let playableAt = null, gameFrameAt = null;
    for (const end = Date.now() + PLAYABLE_LIMIT + 10000; Date.now() < end; await sleep(100)) {
      const t = await page.evaluate(() => {
        if (!window.Burl || !window.Burl.ready()) return null;
        const s = window.Burl.status();
        return { now: performance.now(), frame: window.burlFirstFrameAt, consent: !!(s.at && s.at.consentAccept) };
      });
      if (t) gameFrameAt = t.frame;
      if (t && t.consent) {
        playableAt = t.now;
        break;
      }
    }
    const bytesThen = [...sizes.values()].reduce((a, b) => a + b, 0);
    const inFlight = [...urls.keys()].filter((id) => !sizes.has(id)).map((id) => urls.get(id));
    const paint = await page.evaluate(() => {
      const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
      return p ? p.startTime : null;
    });
    const perFile = [...sizes.entries()].map(([id, n]) => `${path.basename(new URL(urls.get(id)).pathname) || '/'} ${(n / KB).toFixed(0)}`);
    const fmt = (ms) => (ms === null || ms === undefined ? 'never' : `${Math.round(ms)} ms`);
    log(`throttled load (4x CPU, 1.6 Mbit/s, 150 ms): loading screen ${fmt(paint)}, game's first frame ${fmt(gameFrameAt)}, ` +
      `consent window takes input ${fmt(playableAt)} (goal ${PLAYABLE_GOAL} ms: ${playableAt !== null && playableAt <= PLAYABLE_GOAL ? 'met' : 'missed'}); ` +
      `${(bytesThen / KB).toFixed(0)} KB on the wire in ${sizes.size} requests (${perFile.join(', ')} KB)` +
      (inFlight.length ? `; still coming: ${inFlight.join(' ')}` : ''));
    check(bytesThen + 0 <= WIRE_GOAL && inFlight.length === 0,
      `a fresh player downloads at most ${WIRE_GOAL / KB} KB until the consent window takes input (${(bytesThen / KB).toFixed(0)} KB)`);
    check(paint !== null && paint <= FIRST_PAINT_GOAL, `throttled, the page draws its loading screen within ${FIRST_PAINT_GOAL} ms (${fmt(paint)})`);
    check(playableAt !== null && playableAt <= PLAYABLE_LIMIT, `throttled, the consent window takes input within ${PLAYABLE_LIMIT / 1000} s (${fmt(playableAt)})`);
    check(foreignHere.length === 0, `the throttled load asks only the loopback server${foreignHere.length ? ': ' + foreignHere.slice(0, 3).join(' ') : ''}`);
    const faces = [...urls.values()].filter((u) => u.includes('/fonts/'));
    check(faces.length === 0, `an en-US player fetches no other script's face (${faces.join(' ') || 'none'})`);
  } finally {
    await context.close();
  }
}

// A Thai player: the page fetches the Thai face (and no other) before the game starts, and the
// consent window, in Thai, is drawn with it: the same window with the face kept from arriving
// (its letters the default face's boxes) looks different.
async function checkLanguageFaces({ browser, origin }) {
  const consentIn = async (withFace) => {
    const context = await browser.newContext({
      viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
      isMobile: true, hasTouch: true, locale: 'th-TH',
    });
    try {
      if (!withFace) await context.route('**/fonts/**', (route) => route.abort());
      const page = await context.newPage();
      const fonts = [];
      page.on('request', (r) => { if (r.url().includes('/fonts/')) fonts.push(path.basename(new URL(r.url()).pathname)); });
      await page.goto(`${origin}/`);
      await page.waitForFunction(() => window.Burl && window.Burl.ready(), null, { timeout: 30000 });
      for (const end = Date.now() + 15000; Date.now() < end; await sleep(100))
        if ((await page.evaluate(() => window.Burl.status())).at.consentAccept) break;
      await sleep(1500);
      const faces = await page.evaluate(() => window.Burl.faces());
      const img = decodePng(await page.screenshot({ path: path.join(shotDir, `00-consent-th${withFace ? '' : '-no-face'}.png`) }));
      return { faces, fonts, img };
    } finally {
      await context.close();
    }
  };
  const withFace = await consentIn(true);
  const without = await consentIn(false);
  const whole = [{ x: 0, y: 0 }, { x: PHONE.width, y: 0 }, { x: PHONE.width, y: PHONE.height }, { x: 0, y: PHONE.height }];
  const differs = change(withFace.img, without.img, whole, PHONE.scale);
  log(`th-TH: faces ${JSON.stringify(withFace.faces)}; fetched ${withFace.fonts.join(' ') || 'none'}; ` +
    `the window differs from the one without the face by ${differs.toFixed(2)}`);
  check(Object.keys(withFace.faces).length === 1 && withFace.faces['/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf'] === 'here' &&
    withFace.fonts.length === 1 && withFace.fonts[0].startsWith('NotoSansThai-Regular.'),
  'a Thai player\'s page fetches the Thai face, and only it, before the game starts');
  check(colourCount(withFace.img) > 12 && differs > 0.3, 'the Thai consent window is drawn with the Thai face, not boxes');
}

// The browser's own reading of the manifest (no errors; a name, portrait, standalone, colours,
// icons of 192 and 512), each icon loading at its size and showing a picture, and nothing in the
// way of "Add to home screen" but the test's private window.
async function checkInstallable({ page, cdp }) {
  const got = await cdp.send('Page.getAppManifest');
  let manifest = null;
  try {
    manifest = JSON.parse(got.data || 'null');
  } catch { /* checked below */ }
  check(!!manifest && got.errors.length === 0,
    `the page links a manifest the browser reads without errors${got.errors.length ? ': ' + got.errors.map((e) => e.message).join('; ') : ''}`);
  if (!manifest) return;
  const colour = /^#[0-9a-f]{6}$/i;
  check(manifest.name === 'Burl' && manifest.short_name === 'Burl' && manifest.display === 'standalone' &&
    manifest.orientation === 'portrait' && colour.test(manifest.theme_color) && colour.test(manifest.background_color) &&
    new URL(manifest.start_url, got.url).origin === new URL(got.url).origin,
  `the manifest names the game, opens standalone in portrait with its colours (${manifest.display}, ${manifest.orientation}, ${manifest.theme_color})`);
  for (const size of [192, 512]) {
    const icon = (manifest.icons || []).find((i) => i.sizes === `${size}x${size}` && i.type === 'image/png');
    if (!check(!!icon, `the manifest has a ${size} px PNG icon`)) continue;
    const url = new URL(icon.src, got.url).href;
    const shown = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      try {
        await img.decode();
        return { w: img.naturalWidth, h: img.naturalHeight };
      } catch (e) {
        return { error: String(e) };
      }
    }, url);
    const png = decodePng(Buffer.from(await (await fetch(url)).arrayBuffer()));
    check(shown.w === size && shown.h === size && png.width === size && colourCount(png) > 20,
      `the ${size} px icon loads at its size and shows a picture (${shown.w}x${shown.h}, ${colourCount(png)} colours)`);
  }
  try {
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const left = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
    log(`installability: ${installabilityErrors.map((e) => e.errorId).join(', ') || 'nothing in the way'}`);
    check(left.length === 0, `nothing keeps the browser from offering to install the page (${left.join(', ') || 'none'})`);
  } catch (e) {
    log('installability: this browser does not say (' + e.message + ')');
  }
}

// The service worker is active, controls the page and keeps this build's files, and no other build's.
async function checkServiceWorker({ page }) {
  const sw = await page.evaluate(async () => {
    const reg = await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(() => r(null), 20000))]);
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 100));
    if (!reg) return null;
    const version = window.Burl.build();
    const kept = await (await caches.open('burl-' + version)).keys();
    return {
      state: reg.active && reg.active.state, controlled: !!navigator.serviceWorker.controller, version,
      caches: await caches.keys(), kept: kept.map((r) => new URL(r.url).pathname.replace(/^.*\//, '')),
      files: Object.values(burlBuild.files),
    };
  });
  if (!check(!!sw, 'the page registers a service worker')) return;
  log(`service worker ${sw.state}, build ${sw.version}; kept: ${sw.kept.join(' ')}`);
  check(sw.state === 'activated' && sw.controlled, `the service worker is active and controls the page (${sw.state})`);
  check(sw.files.length === 3 && sw.files.every((f) => sw.kept.includes(f)) && sw.kept.includes('') &&
    sw.caches.length === 1 && sw.caches[0] === 'burl-' + sw.version,
  `the service worker keeps the page and this build's files, and only this build's (${sw.caches.join(', ')})`);
}

// The page at 390x844 is the screen and nothing else: no scroll, no zoom, whatever the finger
// does where no button is (a pull down from the top, a double tap, a pinch, a long press), and
// the canvas still covers the window. The game must stay where it was.
async function checkNoBrowserGestures({ page, cdp, status }) {
  await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await sleep(500);
  const before = await status();
  const spot = { x: 30, y: 500 };  // the wall left of the menu's picture
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // A pull down from the top (pull to refresh, overscroll).
  await touch('touchStart', [{ x: 30, y: 20, id: 1 }]);
  for (let k = 1; k <= 12; ++k) {
    await touch('touchMove', [{ x: 30, y: 20 + k * 40, id: 1 }]);
    await sleep(16);
  }
  await touch('touchEnd', []);
  // A double tap, then a pinch outward, then a long press.
  for (let k = 0; k < 2; ++k) {
    await touch('touchStart', [{ ...spot, id: 1 }]);
    await sleep(40);
    await touch('touchEnd', []);
    await sleep(90);
  }
  await sleep(400);
  await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 420, scaleFactor: 2.5, relativeSpeed: 800, gestureSourceType: 'touch' });
  const menuPrevented = await page.evaluate(() => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 30, clientY: 500 });
    document.getElementById('canvas').dispatchEvent(e);
    return e.defaultPrevented;
  });
  await touch('touchStart', [{ ...spot, id: 1 }]);
  await sleep(900);
  await touch('touchEnd', []);
  await sleep(600);
  const view = await page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect(), root = document.scrollingElement;
    const style = getComputedStyle(document.body);
    return {
      scale: window.visualViewport.scale, scrollX: window.scrollX, scrollY: window.scrollY,
      overflowX: root.scrollWidth - window.innerWidth, overflowY: root.scrollHeight - window.innerHeight,
      canvas: { left: c.left, top: c.top, width: c.width, height: c.height }, w: window.innerWidth, h: window.innerHeight,
      selection: String(window.getSelection()), userSelect: style.userSelect || style.webkitUserSelect,
      overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY, touchAction: style.touchAction,
    };
  });
  const after = await status();
  log(`gestures at 390x844: zoom ${view.scale}, scrolled ${view.scrollX},${view.scrollY}, page overflows ${view.overflowX},${view.overflowY}; ` +
    `canvas ${view.canvas.width}x${view.canvas.height} at ${view.canvas.left},${view.canvas.top}; ` +
    `user-select ${view.userSelect}, overscroll ${view.overscroll}, touch-action ${view.touchAction}`);
  check(view.scale === 1 && view.scrollX === 0 && view.scrollY === 0 && view.overflowX <= 0 && view.overflowY <= 0,
    'a pull, a double tap and a pinch neither scroll nor zoom the page');
  check(view.canvas.left === 0 && view.canvas.top === 0 && view.canvas.width === view.w && view.canvas.height === view.h,
    'the canvas still covers the window after the gestures');
  check(menuPrevented && view.selection === '' && view.userSelect === 'none' && view.overscroll === 'none' && view.touchAction === 'none',
    'a long press opens no menu and selects nothing; the page neither bounces nor pulls to refresh');
  check(after.state === before.state && after.panel === before.panel, `the game stays where it was (${after.state}, ${after.panel})`);
}

// With the network cut, a reload starts the game from the kept files and a level plays to the
// scrape stage, with the screen held awake (let go while the page is hidden, and on the menu
// after the first level); the level's events wait in the page's queue and reach the collector
// once the network is back.
// While the network is cut the browser itself logs each request that could not go out
// ("Failed to load resource: net::ERR_INTERNET_DISCONNECTED": the reachability probe, a batch
// of events whose back-off ran out) as a console error; those, and only those, are the cut's.
async function checkOfflinePlay({ page, context, status, tap, until, clearScreens, collected, setHidden, shot, consoleErrors, lockAfterLevel }) {
  const version = await page.evaluate(() => window.Burl.build());
  const errorsBefore = consoleErrors.length;
  check(lockAfterLevel.taken >= 1 && !lockAfterLevel.wanted && !lockAfterLevel.held,
    `the screen was held awake in the level and let go on the menu after it (taken ${lockAfterLevel.taken} time(s))`);
  const menuLock = await page.evaluate(() => window.Burl.wakeLock());
  check(!menuLock.wanted && !menuLock.held, 'on the menu the screen is not held awake');
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.Burl && window.Burl.ready(), null, { timeout: 30000 });
    let s = await until('the menu with no network', (x) => !x.loading && x.state === 'Menu' && x.at.play, 20000);
    const sameBuild = await page.evaluate(() => window.Burl.build());
    check(sameBuild === version, `with no network the reload starts the same build from the kept files (${sameBuild})`);
    const sentBefore = collected.length;
    await sleep(800);
    await tap(s.at.play);
    s = await until('the scrape stage with no network', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
    while (s.state !== 'Scrape') {
      await clearScreens(s);
      s = await until('the scrape stage with no network', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
    }
    await sleep(1500);
    s = await until('the bark with no network', (x) => x.at && x.at.bark, 5000);
    const img = await shot('offline-scrape');
    check(s.state === 'Scrape' && colourCount(img) > 20, 'with no network a reload plays to the scrape stage');
    const lock = await page.evaluate(() => window.Burl.wakeLock());
    check(lock.wanted && lock.held, `in a level the screen is held awake${lock.error ? ' (' + lock.error + ')' : ''}`);
    await setHidden(true);
    await sleep(300);
    const hiddenLock = await page.evaluate(() => window.Burl.wakeLock());
    await setHidden(false);
    await sleep(500);
    const backLock = await page.evaluate(() => window.Burl.wakeLock());
    check(!hiddenLock.held && backLock.held, 'hiding the page lets the screen sleep; coming back holds it awake again');
    const queued = await page.evaluate(() => JSON.parse(localStorage.getItem('burl.analytics-queue') || '[]').map((e) => e.name));
    log(`with no network: ${queued.length} events queued (${[...new Set(queued)].join(', ')}); the collector got ${collected.length - sentBefore}`);
    check(queued.includes('level_start') && collected.length === sentBefore,
      'the level\'s events made with no network wait in the page\'s queue');
  } finally {
    await context.setOffline(false);
  }
  const cut = consoleErrors.splice(errorsBefore).filter((e) => {
    if (/^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/.test(e)) return true;
    consoleErrors.push(e);
    return false;
  });
  log(`with no network the browser logged ${cut.length} request(s) that could not go out`);
  const names = () => collected.map((e) => e.name);
  const startsBefore = names().filter((n) => n === 'level_start').length;
  let arrived = false;
  for (const end = Date.now() + 10000; Date.now() < end && !arrived; await sleep(200))
    arrived = names().filter((n) => n === 'level_start').length > startsBefore ||
      (await page.evaluate(() => !localStorage.getItem('burl.analytics-queue')));
  const left = await page.evaluate(() => JSON.parse(localStorage.getItem('burl.analytics-queue') || '[]').length);
  check(arrived && left === 0 && names().includes('level_start'),
    `when the network is back the waiting events reach the collector (${left} still queued)`);
}

// A new build at the same address: the server now hands out another build (the same files laid
// out again with a changed script: the script and the build get new names, files of the same
// content keep theirs); one reload runs it whole (every file the page loaded is the new build's)
// and the service worker keeps it instead of the old one.
async function checkNewBuildTakesOver({ page, until, restartServer }) {
  const oldVersion = await page.evaluate(() => window.Burl.build());
  const second = fs.mkdtempSync(path.join(buildDir, 'second-build-'));
  try {
    for (const f of ['burl.html', 'burl.wasm', 'burl.data', 'icon-192.png', 'icon-512.png'])
      fs.copyFileSync(path.join(buildDir, f), path.join(second, f));
    fs.writeFileSync(path.join(second, 'burl.js'), fs.readFileSync(path.join(buildDir, 'burl.js'), 'utf8') + '\n// another build\n');
    execSync(`"${process.execPath}" "${path.join(repoDir, 'scripts', 'web-site.mjs')}" "${second}" "${path.join(repoDir, 'src', 'platform', 'web', 'site')}"`,
      { stdio: ['ignore', 'ignore', 'inherit'] });
    await restartServer(path.join(second, 'site'));
    await page.reload();
    await page.waitForFunction(() => window.Burl && window.Burl.ready(), null, { timeout: 30000 });
    await until('the menu of the new build', (x) => !x.loading && x.state === 'Menu', 20000);
    const seen = await page.evaluate(() => ({
      version: window.Burl.build(), files: Object.values(burlBuild.files),
      loaded: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.replace(/^.*\//, ''))
        .filter((n) => /^burl\.[0-9a-f]{10}\./.test(n)),
    }));
    log(`new build: ${oldVersion} -> ${seen.version}; loaded ${seen.loaded.join(' ')}`);
    check(seen.version !== oldVersion && seen.files.every((f) => seen.loaded.includes(f)) &&
      seen.loaded.every((f) => seen.files.includes(f)),
    'one reload runs the new build at the same address, with none of the old build\'s files');
    let kept = null;
    for (const end = Date.now() + 15000; Date.now() < end; await sleep(300)) {
      kept = await page.evaluate(async () => ({ caches: await caches.keys(), version: window.Burl.build() }));
      if (kept.caches.length === 1 && kept.caches[0] === 'burl-' + kept.version) break;
    }
    check(kept.caches.length === 1 && kept.caches[0] === 'burl-' + kept.version,
      `the service worker keeps the new build in place of the old one (${kept.caches.join(', ')})`);
  } finally {
    await restartServer(path.join(buildDir, 'site'));
    fs.rmSync(second, { recursive: true, force: true });
  }
}

// ---------- vibration ----------
// Every navigator.vibrate call the page makes is recorded (a headless browser's
// own call does nothing): the pattern asked for, a number for a single buzz.
function stubVibration() {
  window.burlVibrations = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true,
    value(pattern) {
      window.burlVibrations.push(pattern);
      return true;
    },
  });
}
const vibrationsOf = (page) => page.evaluate(() => window.burlVibrations.slice());
// The presets as the page asks for them: a light impact is one 12 ms buzz, a selection one of 6 ms.
const LIGHT_IMPACT = 12, SELECTION = 6;
const buzzes = (list, ms) => list.filter((p) => p === ms || (Array.isArray(p) && p.length === 1 && p[0] === ms)).length;

// With the vibration switch off (on the menu's settings popup) nothing vibrates
// while scraping; the same switch shows off behind the stages' gear, and turned
// on there it buzzes once (the switch's own selection), off again silently.
async function checkVibrationSwitch({ page, status, until, tap, shot, dragPath, clearScreens, toPage }) {
  let s = await until('the menu', (x) => !x.loading && x.state === 'Menu' && x.at.settings, 15000);
  await sleep(800);
  await tap(s.at.settings);
  await until('the settings popup', (x) => x.at.popupVibration, 5000);
  await sleep(600);  // the card has popped open: its switch is where it stays
  s = await status();
  await tap(s.at.popupVibration);
  s = await until('the switch off', (x) => x.vibrationOn === false, 3000);
  await shot('settings-vibration-off');
  await tap(s.at.popupExit);
  await sleep(400);
  const before = (await vibrationsOf(page)).length;
  s = await status();
  await tap(s.at.play);
  s = await until('the scrape stage', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
  while (s.state !== 'Scrape') {
    await clearScreens(s);
    s = await until('the scrape stage', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
  }
  await sleep(1600);
  // A screen may open over the stage (the store, say): closed as a player would.
  for (const end = Date.now() + 10000; Date.now() < end;) {
    s = await status();
    if (await clearScreens(s)) continue;
    if (s.at && s.at.bark && s.at.stageSettings) break;
    await sleep(200);
  }
  s = await until('the bark', (x) => x.at && x.at.bark, 5000);
  const fingers = await Promise.all(s.at.bark.map(toPage));
  const points = [];
  for (let row = 0; row < 6; ++row) {
    const t = (row + 0.5) / 26;
    const a = lerp(fingers[0], fingers[3], t), b = lerp(fingers[1], fingers[2], t);
    for (let k = 0; k <= 22; ++k) points.push(row % 2 ? lerp(b, a, k / 22) : lerp(a, b, k / 22));
  }
  await dragPath(points);
  await sleep(500);
  s = await status();
  const scraped = s.scraped || 0;
  const whileOff = (await vibrationsOf(page)).slice(before);
  log(`vibration off: ${whileOff.length} vibration calls while ${(scraped * 100).toFixed(0)} % of the bark came off`);
  check(scraped > 0.05 && whileOff.length === 0, 'with the vibration switch off, scraping vibrates nothing');

  s = await until('the stages\' gear', (x) => x.at.stageSettings, 5000);
  await tap(s.at.stageSettings);
  await until('the settings panel', (x) => x.at.panelVibration, 5000);
  await sleep(600);
  s = await status();
  await shot('stage-settings-panel');
  check(s.vibrationOn === false, 'the panel in the level shows the popup\'s switch (off)');
  await tap(s.at.panelVibration);
  s = await until('the switch on', (x) => x.vibrationOn === true, 3000);
  await sleep(200);
  let felt = (await vibrationsOf(page)).slice(before);
  check(felt.length === 1 && buzzes(felt, SELECTION) === 1, `turned on in the level, the switch buzzes once (${JSON.stringify(felt)})`);
  await tap(s.at.panelVibration);
  s = await until('the switch off again', (x) => x.vibrationOn === false, 3000);
  await sleep(200);
  felt = (await vibrationsOf(page)).slice(before);
  check(felt.length === 1, 'turned off, it stays still');
  await tap(s.at.panelClose);
  await until('the stage again', (x) => x.state === 'Scrape' && !x.at.panelVibration, 5000);
}

// ---------- frame pacing: long tasks and frame intervals, as the page saw them ----------
// Installed before the page's own scripts: every long task (over 50 ms on the main thread)
// and the time of every animation frame, so the test can say how smooth a stretch of play was.
const PACING_SCRIPT = () => {
  const pacing = { longTasks: [], frames: [], marks: {} };
  window.__burlPacing = pacing;
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) pacing.longTasks.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch { /* a browser without long-task timing: none listed */ }
  const tick = (t) => {
    pacing.frames.push(t);
    if (pacing.frames.length > 20000) pacing.frames.splice(0, 10000);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

const percentile = (sorted, p) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : 0);

// The page's frame intervals between two of its marks (performance.now() times), and its
// long tasks after the first frame, each named by the stretch of play it fell in.
async function reportPacing(page, stretches) {
  const p = await page.evaluate(() => ({ ...window.__burlPacing, firstFrameAt: window.burlFirstFrameAt }));
  const out = { stretches: {}, longTasks: [] };
  for (const [name, [from, to]] of Object.entries(stretches)) {
    const a = p.marks[from], b = p.marks[to];
    if (a === undefined || b === undefined) continue;
    const t = p.frames.filter((x) => x >= a && x <= b);
    const gaps = [];
    for (let i = 1; i < t.length; ++i) gaps.push(t[i] - t[i - 1]);
    gaps.sort((x, y) => x - y);
    const fig = { frames: gaps.length, p50: percentile(gaps, 0.5), p95: percentile(gaps, 0.95), max: gaps.length ? gaps[gaps.length - 1] : 0 };
    out.stretches[name] = fig;
    log(`pacing: ${name}: ${fig.frames} frame intervals, p50 ${fig.p50.toFixed(1)} ms, p95 ${fig.p95.toFixed(1)} ms, longest ${fig.max.toFixed(1)} ms`);
  }
  const marks = Object.entries(p.marks).sort((x, y) => x[1] - y[1]);
  const during = (at) => {
    let name = 'load';
    for (const [m, t] of marks) if (t <= at) name = m;
    return name;
  };
  for (const lt of p.longTasks)
    if (lt.start + lt.ms > (p.firstFrameAt || 0)) out.longTasks.push({ ...lt, during: during(lt.start) });
  const byStretch = {};
  for (const lt of out.longTasks) {
    const b = (byStretch[lt.during] ||= { n: 0, longest: 0, total: 0 });
    ++b.n;
    b.total += lt.ms;
    b.longest = Math.max(b.longest, lt.ms);
  }
  log(`pacing: ${out.longTasks.length} long task(s) after the first frame` +
    (out.longTasks.length ? ': ' + Object.entries(byStretch).map(([k, b]) =>
      `${k} ${b.n} (longest ${b.longest.toFixed(0)} ms, mean ${(b.total / b.n).toFixed(0)} ms)`).join('; ') : ''));
  return out;
}
const markPacing = (page, name) => page.evaluate((n) => { window.__burlPacing.marks[n] = performance.now(); }, name);

// ---------- the run ----------
// The start-up log states the browser's own facts once: its platform, the page's
// canvas, the whole screen in device pixels at 96 dpi times the pixel ratio, the
// processors and the language.
async function checkDeviceFacts({ page, deviceLines }) {
  const want = await page.evaluate(() => {
    const r = window.devicePixelRatio || 1;
    return {
      platform: (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || '',
      canvas: `${Module.canvas.width}x${Module.canvas.height}`,
      screen: `${Math.round(screen.width * r)}x${Math.round(screen.height * r)}`,
      dpi: Math.round(96 * r),
      processors: navigator.hardwareConcurrency || 0,
    };
  });
  log(`device line: ${deviceLines.join(' | ')}`);
  check(deviceLines.length === 1, `the page's log states the device once (${deviceLines.length} lines)`);
  const line = deviceLines[0] || '';
  const expected = `Device: ${want.platform}, page ${want.canvas}, display ${want.screen} at ${want.dpi} dpi, ` +
    `${want.processors} processor${want.processors === 1 ? '' : 's'}, en_US`;
  check(line === expected, `the device line states the browser's facts ("${line}", wanted "${expected}")`);
}

// The browser going offline and online again reaches the SDK's network watch within its second.
async function checkConnectivity({ context, status }) {
  const waitFor = async (want) => {
    const end = Date.now() + 5000;
    while (Date.now() < end) {
      if ((await status()).connected === want) return true;
      await sleep(100);
    }
    return false;
  };
  check(await waitFor(true), 'the game sees the browser online');
  await context.setOffline(true);
  const sawOffline = await waitFor(false);
  await context.setOffline(false);
  check(sawOffline, 'the game sees the browser go offline');
  check(await waitFor(true), 'the game sees the browser come back online');
}

async function main() {
  // The page's files as scripts/web.sh serves them.
  const siteDir = path.join(buildDir, 'site');
  for (const f of ['index.html', 'sw.js', 'manifest.webmanifest'])
    if (!fs.existsSync(path.join(siteDir, f))) throw new Error(`${f} is missing in ${siteDir}: build the web preset first`);
  fs.mkdirSync(shotDir, { recursive: true });
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  let serverLog = '';
  const serve = (dir) => {
    const child = spawn(process.execPath, [path.join(repoDir, 'scripts', 'web-serve.mjs'), dir, '127.0.0.1', String(port), '--quiet'],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    child.stderr.on('data', (d) => { serverLog += d; });
    return child;
  };
  let server = serve(siteDir);
  // Another folder at the same address (a new build on the same server).
  const restartServer = async (dir) => {
    await new Promise((r) => { server.once('exit', r); server.kill(); });
    server = serve(dir);
    if (!(await waitForServer(`${origin}/`, 10000))) throw new Error('the local server did not start again');
  };
  // An analytics collector on loopback, as the page's batches reach it through the browser
  // (another port is another origin: it answers the browser's CORS questions).
  const collected = [];
  const collectorPort = await freePort();
  const collectorOrigin = `http://127.0.0.1:${collectorPort}`;
  const collector = http.createServer((req, res) => {
    res.setHeader('Access-Control-Allow-Origin', origin);
    res.setHeader('Access-Control-Allow-Headers', 'Content-Type');
    res.setHeader('Access-Control-Allow-Methods', 'POST');
    if (req.method === 'OPTIONS') return res.writeHead(204).end();
    let body = '';
    req.on('data', (d) => { body += d; });
    req.on('end', () => {
      try {
        for (const e of JSON.parse(body).events) collected.push(e);
        res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
      } catch {
        res.writeHead(400).end();
      }
    });
  });
  await new Promise((r) => collector.listen(collectorPort, '127.0.0.1', r));
  let browser;
  try {
    if (!(await waitForServer(`${origin}/`, 10000))) throw new Error('the local server did not start');
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    await measureThrottledLoad({ browser, origin });
    await checkLanguageFaces({ browser, origin });
    const context = await browser.newContext({
      viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
      isMobile: true, hasTouch: true, locale: 'en-US',
    });
    await context.addInitScript(stubVibration);
    // Loopback only: anything else is refused and counted.
    const foreign = [];
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(origin + '/') || url.startsWith(collectorOrigin + '/')) return route.continue();
      foreign.push(url);
      return route.abort();
    });
    await context.addInitScript(PACING_SCRIPT);
    const page = await context.newPage();
    const consoleErrors = [];
    page.on('console', (m) => {
      if (m.type() === 'error') consoleErrors.push(m.text());
      if (process.env.BURL_WEB_TEST_VERBOSE) console.log('  [page ' + m.type() + ']', m.text());
    });
    page.on('pageerror', (e) => consoleErrors.push('uncaught: ' + e.message));
    if (process.env.BURL_WEB_TEST_VERBOSE) page.on('requestfailed', (r) => log(`request failed: ${r.method()} ${r.url()} (${r.failure() && r.failure().errorText})`));
    const cdp = await context.newCDPSession(page);
    // Device facts: the lines of the page's log that state them.
    const deviceLines = [];
    page.on('console', (m) => { if (m.text().startsWith('Device: ')) deviceLines.push(m.text()); });

    const status = () => page.evaluate(() => window.Burl.status());
    const toPage = (p) => page.evaluate((q) => window.Burl.pagePoint(q), p);
    const centreOf = (b) => page.evaluate((q) => window.Burl.pageCentre(q), b);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
    // A long drag, one step each animation frame, from inside the page: the tools work once a
    // frame where the finger is, and a round trip per step through the debugging protocol
    // takes longer than a frame on a busy machine. Taps and the held button go through the
    // browser's own input (the protocol above).
    const dragPath = (points) => page.evaluate(async (pts) => {
      const canvas = Module.canvas;
      const touchAt = (p) => new Touch({ identifier: 11, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x, pageY: p.y });
      const fire = (type, t, down) => canvas.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable: true, touches: down ? [t] : [], targetTouches: down ? [t] : [], changedTouches: [t] }));
      const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
      fire('touchstart', touchAt(pts[0]), true);
      for (let i = 1; i < pts.length; ++i) {
        await frame();
        fire('touchmove', touchAt(pts[i]), true);
      }
      await frame();
      fire('touchend', touchAt(pts[pts.length - 1]), false);
      await frame();
    }, points);
    const tap = async (box) => {
      const c = await centreOf(box);
      await touch('touchStart', c);
      await sleep(60);
      await touch('touchEnd', c);
    };
    async function until(what, pred, ms) {
      const end = Date.now() + ms;
      let s;
      while (Date.now() < end) {
        s = await status();
        if (pred(s)) return s;
        await sleep(100);
      }
      throw new Error(`timed out waiting for ${what} (last status ${JSON.stringify(s)})`);
    }
    let shotNo = 0;
    async function shot(name) {
      const file = path.join(shotDir, `${String(++shotNo).padStart(2, '0')}-${name}.png`);
      const png = await page.screenshot({ path: file });
      return decodePng(png);
    }
    // Screens that may come up on the way (the store before a level, an order card, the chest room).
    async function clearScreens(s) {
      for (const key of ['storeClose', 'colorShopClose', 'orderRefuse', 'chestExit'])
        if (s.at && s.at[key]) {
          log(`closing a screen on the way (${key})`);
          await tap(s.at[key]);
          await sleep(700);
          return true;
        }
      return false;
    }

    // 1. Load: the first frame on the canvas.
    const address = `${origin}/?analytics-url=${encodeURIComponent(collectorOrigin + '/collect')}`;
    await page.goto(address);
    await page.waitForFunction(() => window.Burl && window.Burl.ready(), null, { timeout: 20000 });
    const firstFrameMs = await page.evaluate(() => window.burlFirstFrameAt);
    log(`first frame ${Math.round(firstFrameMs)} ms after the page was asked for`);
    check(firstFrameMs < 10000, `the page shows its first frame within 10 s (${Math.round(firstFrameMs)} ms)`);
    await checkDeviceFacts({ page, deviceLines });

    // 2. A fresh browser: the consent window, answered as a player would.
    let s = await until('the consent window', (x) => x.at && x.at.consentAccept, 15000);
    const consentImg = await shot('consent');
    check(colourCount(consentImg) > 12, 'the consent window is drawn (not a blank canvas)');
    await sleep(600);
    await tap(s.at.consentAccept);

    // 3. The menu.
    s = await until('the menu', (x) => !x.loading && x.state === 'Menu' && x.at.play, 20000);
    await sleep(1500);
    const menuImg = await shot('menu');
    check(colourCount(menuImg) > 20, `the menu is drawn (${colourCount(menuImg)} colours)`);
    const playBox = s.at.play;
    const playCentre = await centreOf(playBox);
    const playStats = stats(menuImg, rectPoly(playCentre, 8), PHONE.scale);
    const pageStats = stats(menuImg, [{ x: 0, y: 0 }, { x: PHONE.width, y: 0 }, { x: PHONE.width, y: PHONE.height }, { x: 0, y: PHONE.height }], PHONE.scale);
    check(Math.abs(playStats.r - pageStats.r) + Math.abs(playStats.g - pageStats.g) + Math.abs(playStats.b - pageStats.b) > 30,
      'the Play button stands out from the screen around it');
    if (readmeShot) {
      fs.mkdirSync(path.dirname(path.resolve(readmeShot)), { recursive: true });
      fs.copyFileSync(path.join(shotDir, `${String(shotNo).padStart(2, '0')}-menu.png`), readmeShot);
      log('wrote', readmeShot);
    }
    const startCoins = s.coins, startLevel = s.level;
    // The frame rate on the menu, over the last whole second, after it has settled.
    await markPacing(page, 'menu');
    await sleep(2200);
    await markPacing(page, 'menu-end');
    s = await status();
    log(`menu: ${s.stepsPerSecond.toFixed(1)} frames/s stepped, ${s.drawsPerSecond.toFixed(1)} drawn (an unchanged frame is not drawn again)`);
    check(s.stepsPerSecond >= 50, `the menu runs at the display's rate (${s.stepsPerSecond.toFixed(1)} frames/s)`);

    // 4. Play, then scrape.
    await markPacing(page, 'entering the stage');
    await tap(s.at.play);
    s = await until('the scrape stage', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
    while (s.state !== 'Scrape') {
      await clearScreens(s);
      s = await until('the scrape stage', (x) => x.state === 'Scrape' || (x.at && (x.at.storeClose || x.at.orderRefuse)), 15000);
    }
    await markPacing(page, 'scrape');
    await sleep(1600);  // the camera moves to the blank
    s = await until('the bark', (x) => x.at && x.at.bark, 5000);
    const seen = await Promise.all(s.at.barkSeen.map(toPage));
    const fingers = await Promise.all(s.at.bark.map(toPage));
    const beforeImg = await shot('scrape-start');
    check(stats(beforeImg, seen, PHONE.scale).sd > 2, 'the bark is on the screen before scraping');
    const vibrationsBeforeScrape = (await vibrationsOf(page)).length;
    await checkFastSwipe({ dragPath, shot, seen, fingers, row: 0.4 });
    // Snaking rows over the bark; the first half, a look, then the rest until the stage ends.
    const ROWS = 26;
    const rowPoints = (row) => {
      const t = (row + 0.5) / ROWS;
      const a = lerp(fingers[0], fingers[3], t), b = lerp(fingers[1], fingers[2], t);
      const from = row % 2 ? b : a, to = row % 2 ? a : b;
      const ext = 0.06;  // a little past the edges
      return [lerp(from, to, -ext), lerp(from, to, 1 + ext)];
    };
    async function dragRows(first, last) {
      const points = [];
      for (let row = first; row < last; ++row) {
        const [from, to] = rowPoints(row);
        for (let k = 0; k <= 22; ++k) points.push(lerp(from, to, k / 22));
      }
      await dragPath(points);
    }
    await dragRows(0, ROWS / 2);
    await sleep(400);
    const halfImg = await shot('scrape-half');
    s = await status();
    const t0 = 0.08, t1 = 0.42, t2 = 0.58, t3 = 0.92;  // keep clear of the line between the halves
    const band = (ta, tb) => [lerp(lerp(seen[0], seen[3], ta), lerp(seen[1], seen[2], ta), 0.1),
      lerp(lerp(seen[0], seen[3], ta), lerp(seen[1], seen[2], ta), 0.9),
      lerp(lerp(seen[0], seen[3], tb), lerp(seen[1], seen[2], tb), 0.9),
      lerp(lerp(seen[0], seen[3], tb), lerp(seen[1], seen[2], tb), 0.1)];
    const changedDragged = change(beforeImg, halfImg, band(t0, t1), PHONE.scale);
    const changedOther = change(beforeImg, halfImg, band(t2, t3), PHONE.scale);
    log(`scrape: ${(s.scraped * 100).toFixed(0)} % scraped; colour change where dragged ${changedDragged.toFixed(1)}, elsewhere ${changedOther.toFixed(1)}`);
    check(s.state !== 'Scrape' || (s.scraped > 0.25 && s.scraped < 0.9), 'half the rows scrape about half the bark');
    check(changedDragged > 12 && changedDragged > 2.5 * changedOther,
      'the wood shows where the finger dragged, the bark stays where it did not');
    await markPacing(page, 'scraping');
    for (let round = 0; round < 4; ++round) {
      s = await status();
      if (s.state !== 'Scrape') break;
      await dragRows(round === 0 ? ROWS / 2 : 0, ROWS);
      await sleep(300);
    }
    s = await until('the cut stage', (x) => x.state === 'Cut', 8000);
    await markPacing(page, 'cut');
    log(`scraped; ${s.stepsPerSecond.toFixed(1)} frames/s while scraping`);
    const scrapeBuzzes = (await vibrationsOf(page)).slice(vibrationsBeforeScrape);
    log(`vibration: ${scrapeBuzzes.length} calls while scraping`);
    check(scrapeBuzzes.length >= 5 && buzzes(scrapeBuzzes, LIGHT_IMPACT) === scrapeBuzzes.length,
      `scraping vibrates the phone in light pulses (${scrapeBuzzes.length} calls)`);
    await shot('scraped');

    // 5. The laser: its button slides in once the line is printed; held until the cut ends.
    s = await until('the laser button', (x) => x.state === 'Cut' && x.at.cutButton, 20000);
    await sleep(700);
    s = await status();
    const buttonImg = await shot('cut-button');
    const buttonAt = await toPage(s.at.cutButton);
    const red = stats(buttonImg, rectPoly(buttonAt, 6), PHONE.scale);
    check(red.r > red.g + 40 && red.r > red.b + 40, `the red laser button is on the screen (${red.r.toFixed(0)},${red.g.toFixed(0)},${red.b.toFixed(0)})`);
    await touch('touchStart', buttonAt);
    await markPacing(page, 'cutting');
    let cutShot = false;
    const cutEnd = Date.now() + 60000;
    while (Date.now() < cutEnd) {
      s = await status();
      if (s.state !== 'Cut') break;
      if (!cutShot && Date.now() > cutEnd - 57000) {
        await shot('cutting');
        cutShot = true;
      }
      await sleep(150);
    }
    await touch('touchEnd', buttonAt);
    await markPacing(page, 'cut-end');
    check(s.state !== 'Cut', 'holding the button cuts the piece out (the stage ends)');

    // 6. Paint every layer: a can, a spray over the stencil, confirm.
    s = await until('the paint stage', (x) => x.state === 'Paint' || (x.at && x.at.colorShopClose), 15000);
    if (s.state !== 'Paint') {
      await clearScreens(s);
      s = await until('the paint stage', (x) => x.state === 'Paint', 15000);
    }
    await markPacing(page, 'paint');
    let layersDone = 0, firstLayerChecked = false;
    const paintEnd = Date.now() + 90000;
    while (Date.now() < paintEnd) {
      s = await status();
      if (s.state !== 'Paint') break;
      if (await clearScreens(s)) continue;
      if (!s.canPaint || !s.at.cans || !s.at.cans.length || s.layer < layersDone) {
        await sleep(150);
        continue;
      }
      await sleep(400);
      s = await status();
      const can = s.at.cans[s.layer % s.at.cans.length];
      await tap(can);
      await sleep(300);
      s = await status();
      const centre = await toPage(s.at.stencil);
      const seenCentre = await toPage(s.at.stencilSeen);
      const radius = (s.stencilRadius || 100) / (await page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width));
      const before = firstLayerChecked ? null : await shot(`paint-layer-${s.layer + 1}`);
      let confirmed = false;
      for (let round = 0; round < 4 && !confirmed; ++round) {
        // A widening spiral from the stencil's centre out.
        const steps = 180, spiral = [];
        for (let k = 0; k <= steps; ++k) {
          const t = k / steps, a = 6 * 2 * Math.PI * t, r = radius * (0.1 + 1.0 * t);
          spiral.push({ x: centre.x + r * Math.cos(a), y: centre.y + r * Math.sin(a) });
        }
        await dragPath(spiral);
        await sleep(300);
        if (!firstLayerChecked) {
          const after = await shot(`painted-layer-${s.layer + 1}`);
          const painted = change(before, after, rectPoly(seenCentre, radius * 0.5), PHONE.scale);
          log(`paint: colour change over the stencil ${painted.toFixed(1)}`);
          check(painted > 10, 'the spray shows on the piece');
          firstLayerChecked = true;
        }
        const c = await status();
        if (c.at.confirm) {
          await tap(c.at.confirm);
          confirmed = true;
        }
      }
      check(confirmed, `layer ${s.layer + 1} of ${s.layers} is sprayed and confirmed`);
      if (!confirmed) break;
      ++layersDone;
      await sleep(500);
    }
    check(layersDone >= 1, `layers sprayed: ${layersDone}`);
    await markPacing(page, 'sell');

    // 7. Finish and sell: the offers come; the first is taken.
    const vibrationsBeforeSale = (await vibrationsOf(page)).length;
    const sellEnd = Date.now() + 60000;
    let sold = false;
    while (Date.now() < sellEnd) {
      s = await status();
      if (s.state === 'Menu' && !s.at.offerAccept && !s.at.offerDone && !s.at.chestExit && sold) break;
      if (!sold && s.at.offerAccept) {
        await sleep(1200);
        await shot('offer');
        s = await status();
        if (s.at.offerAccept) {
          await tap(s.at.offerAccept);
          sold = true;
          log('took the first offer');
          await sleep(1500);
        }
      } else if (sold && s.at.offerDone) {
        await sleep(600);
        await tap(s.at.offerDone);
        await sleep(900);
      } else {
        await clearScreens(s);
      }
      await sleep(300);
    }
    s = await until('the menu after the sale', (x) => x.state === 'Menu' && x.at.play && !x.at.offerAccept, 20000);
    await sleep(1000);
    s = await status();
    const finishImg = await shot('menu-after-level');
    const lockAfterLevel = await page.evaluate(() => window.Burl.wakeLock());  // checked with the phone-app checks
    check(colourCount(finishImg) > 20, 'the menu is drawn again after the level');
    check(s.level === startLevel + 1, `the level moved on (${startLevel} -> ${s.level})`);
    check(s.coins > startCoins, `the sale paid coins (${startCoins} -> ${s.coins})`);
    const saleBuzzes = (await vibrationsOf(page)).slice(vibrationsBeforeSale);
    log(`vibration: ${saleBuzzes.length} calls at the sale, ${buzzes(saleBuzzes, SELECTION)} of them as coins arrived`);
    check(buzzes(saleBuzzes, SELECTION) > 0, 'the coins arriving at the counter after the sale tick on the phone');
    const leftCoins = s.coins, leftLevel = s.level;

    // How smooth the level was: frame intervals over stretches without screenshots (a
    // screenshot holds the page's frames), and every long task after the first frame. These
    // are figures to read, not limits: a busy two-core machine moves them.
    await reportPacing(page, {
      'idle menu': ['menu', 'menu-end'],
      'scraping (rows dragged)': ['scraping', 'cut'],
      'cutting (button held, one screenshot)': ['cutting', 'cut-end'],
      'painting (with two screenshots)': ['paint', 'sell'],
    });

    // 8. A reload finds what was left: no consent question, the same coins and level.
    await page.reload();
    await page.waitForFunction(() => window.Burl && window.Burl.ready(), null, { timeout: 20000 });
    s = await until('the menu after the reload', (x) => !x.loading && x.state === 'Menu', 20000);
    check(!s.at.consentAccept, 'the consent answer was kept: no consent window after the reload');
    check(s.coins === leftCoins && s.level === leftLevel,
      `the coins and level survive the reload (${leftCoins}/${leftLevel} -> ${s.coins}/${s.level})`);
    await sleep(1200);
    const reloadImg = await shot('menu-after-reload');
    check(colourCount(reloadImg) > 20, 'the menu is drawn after the reload');

    // The page is the phone's screen, edge to edge, in this shape and in another portrait one.
    await checkFillsScreen({ page, status, shot, size: { width: PHONE.width, height: PHONE.height } });
    await checkFillsScreen({ page, status, shot, size: { width: 412, height: 915 } });
    await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
    await sleep(800);

    // Another tab or the phone's home button hides the page: the game pauses and comes back.
    // (A headless browser never hides its page by itself: the page is told as the browser would.)
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await sleep(300);
    const hiddenStatus = await status();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('burl.prefs') || 'null'));
    await setHidden(false);
    await sleep(300);
    const shownStatus = await status();
    check(hiddenStatus.paused && !shownStatus.paused, 'hiding the page pauses the game and showing it resumes it');
    check(!!(stored && stored.prefs && stored.prefs.SaveData), 'the progress is in the browser\'s storage while the page is hidden');

    // What the dashboard got: the level's events, in order, each id once.
    await sleep(1500);
    const names = collected.map((e) => e.name);
    const ids = collected.map((e) => e.id);
    log(`collector: ${collected.length} events (${[...new Set(names)].slice(0, 12).join(', ')})`);
    const firstStart = names.indexOf('level_start'), lastFinish = names.lastIndexOf('level_finish');
    check(firstStart >= 0 && lastFinish > firstStart, 'the collector got the level\'s "level_start" and then its "level_finish"');
    check(ids.every((id) => /^[0-9a-f]{32}$/.test(id)) && new Set(ids).size === ids.length,
      'every event carries its own 32-hex-digit id');
    // The page as a phone app: kept for offline play, installable, full screen, a new build taken whole.
    await checkServiceWorker({ page });
    await checkInstallable({ page, cdp });
    await checkNoBrowserGestures({ page, cdp, status });
    await checkOfflinePlay({ page, context, status, tap, until, clearScreens, collected, setHidden, shot, consoleErrors, lockAfterLevel });
    await checkNewBuildTakesOver({ page, until, restartServer });

    await checkVibrationSwitch({ page, status, until, tap, shot, dragPath, clearScreens, toPage });
    check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
    check(foreign.length === 0, `no request left the loopback server${foreign.length ? ': ' + foreign.slice(0, 5).join(' ') : ''}`);
    await checkConnectivity({ context, status });
  } finally {
    if (browser) await browser.close();
    server.kill();
    collector.close();
  }
  if (failures.length) {
    log(`${failures.length} check(s) failed; screenshots in ${shotDir}`);
    if (serverLog && process.env.BURL_WEB_TEST_VERBOSE) console.log(serverLog);
    process.exit(1);
  }
  log(`passed; screenshots in ${shotDir}`);
}

main().catch((e) => {
  console.error('[web-test] error:', e.message);
  process.exit(1);
});
