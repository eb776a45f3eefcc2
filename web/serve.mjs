// A small local server for the browser build: serves web/dist/ (or the folder given) on
// 127.0.0.1, sending the precompressed copy the build wrote beside each file (.br, else .gz)
// when the browser accepts it, with the types a page, a web app manifest and a service worker
// need. Every answer is revalidated (ETag), so a new build shows at the next start.
//
//   node web/serve.mjs [PORT] [FOLDER]      (default 8080, web/dist)
//
// web/smoke.mjs starts the same server on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// The encodings the browser accepts, best first, among those the build writes.
function encodingsFor(header) {
  const accepted = new Set(
    String(header || '')
      .split(',')
      .map((part) => part.split(';')[0].trim().toLowerCase()),
  );
  return [
    ['br', '.br'],
    ['gzip', '.gz'],
  ].filter(([name]) => accepted.has(name));
}

function isFile(file) {
  try {
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// Counts the bytes sent, by path; server.replace (path to text) stands in for a file, as a new
// build would (the smoke test's update).
export function serve(folder = path.join(here, 'dist'), port = 0) {
  const root = path.resolve(folder);
  const sent = new Map();
  const replace = new Map();
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (replace.has(name)) {
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(replace.get(name));
      return;
    }
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !isFile(file) || /\.(br|gz)$/.test(file)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    let body = file;
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    for (const [encoding, suffix] of encodingsFor(req.headers['accept-encoding'])) {
      if (isFile(file + suffix) && fs.statSync(file + suffix).mtimeMs >= fs.statSync(file).mtimeMs) {
        body = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    const stat = fs.statSync(body);
    const tag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}"`;
    headers.ETag = tag;
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    sent.set(name, (sent.get(name) || 0) + stat.size);
    fs.createReadStream(body).pipe(res);
  });
  server.sent = sent;
  server.replace = replace;
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const port = Number(process.argv[2] || 8080);
  const folder = process.argv[3] || path.join(here, 'dist');
  if (!isFile(path.join(folder, 'index.html'))) {
    console.error(`serve: ${path.join(folder, 'index.html')} is missing: run web/build.sh first`);
    process.exit(1);
  }
  serve(folder, port).then(
    (server) => console.log(`serve: http://127.0.0.1:${server.address().port}/ (${folder}; Ctrl+C stops)`),
    (err) => {
      console.error(`serve: cannot listen on port ${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
