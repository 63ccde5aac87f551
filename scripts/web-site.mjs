// Lays out what the server hands out (build/web/site) from the web build's files:
//   node scripts/web-site.mjs BUILD_DIR SITE_SOURCES GAME_PATH=FONT_FILE...
// Every file but the page, its manifest and its service worker is named by its
// content (burl.3f2a9c1d.wasm), so a browser or the service worker may keep it
// for good, and a new build never mixes with an old one: the page names the
// files it was built with. Each file is also written gzip- and brotli-compressed
// beside itself for the server to hand out to browsers that take them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [buildDir, sourcesDir, ...fonts] = process.argv.slice(2);
if (!buildDir || !sourcesDir) {
  console.error('usage: node web-site.mjs BUILD_DIR SITE_SOURCES GAME_PATH=FONT_FILE...');
  process.exit(2);
}
const site = path.join(buildDir, 'site');
fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(path.join(site, 'fonts'), { recursive: true });

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const written = [];  // site paths, for compression
function put(name, bytes) {
  fs.writeFileSync(path.join(site, name), bytes);
  written.push(name);
  return name;
}
function putVersioned(name, bytes, folder = '') {
  const ext = path.extname(name);
  return put(path.posix.join(folder, `${path.basename(name, ext)}.${hashOf(bytes)}${ext}`), bytes);
}

// The game's own files, named as the page's loader asks for them.
const files = {}, sizes = {};
for (const name of ['burl.js', 'burl.wasm', 'burl.data']) {
  const bytes = fs.readFileSync(path.join(buildDir, name));
  files[name] = putVersioned(name, bytes);
  sizes[name] = bytes.length;  // the loading screen's bar
}
// Faces the page fetches when the player's language or a text needs them (by their path in the game).
const faces = {};
for (const pair of fonts) {
  const [gamePath, file] = pair.split('=');
  if (!fs.existsSync(file)) {
    console.warn(`web-site: ${file} is missing: its letters show as boxes`);
    continue;
  }
  faces[gamePath] = putVersioned(path.basename(gamePath), fs.readFileSync(file), 'fonts');
}
const icons = {};
for (const size of [192, 512])
  icons[size] = putVersioned(`icon-${size}.png`, fs.readFileSync(path.join(buildDir, `icon-${size}.png`)));

const manifest = {
  name: 'Burl',
  short_name: 'Burl',
  description: 'Scrape, cut, paint and sell wooden pieces.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  theme_color: '#2b1d14',
  background_color: '#2b1d14',
  icons: [
    { src: icons[192], sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: icons[512], sizes: '512x512', type: 'image/png', purpose: 'any' },
  ],
};
put('manifest.webmanifest', JSON.stringify(manifest, null, 2) + '\n');

// The build's name: every file it is made of.
const version = hashOf(Buffer.from(JSON.stringify({ files, faces, icons, page: fs.readFileSync(path.join(buildDir, 'burl.html'), 'utf8') })));

const page = fs.readFileSync(path.join(buildDir, 'burl.html'), 'utf8')
  .replace('src="burl.js"', `src="${files['burl.js']}"`)
  .replace('/*burl-build*/null', JSON.stringify({ version, files, sizes, faces }));
if (!page.includes(files['burl.js']) || !page.includes(version)) {
  console.error('web-site: the page has no place for the build\'s files (src="burl.js", /*burl-build*/null)');
  process.exit(1);
}
put('index.html', page);

// The service worker keeps this build's files; the faces join it when they are first fetched.
const precache = ['./', 'manifest.webmanifest', files['burl.js'], files['burl.wasm'], files['burl.data'], icons[192], icons[512]];
const worker = fs.readFileSync(path.join(sourcesDir, 'sw.js'), 'utf8')
  .replace('/*burl-version*/""', JSON.stringify(version))
  .replace('/*burl-files*/[]', JSON.stringify(precache));
put('sw.js', worker);

for (const name of written) {
  if (name.endsWith('.png')) continue;  // already compressed
  const bytes = fs.readFileSync(path.join(site, name));
  fs.writeFileSync(path.join(site, name + '.gz'), zlib.gzipSync(bytes, { level: 9 }));
  fs.writeFileSync(path.join(site, name + '.br'), zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
console.log(`web-site: build ${version}, ${written.length} files in ${site}`);
