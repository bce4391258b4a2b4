// A plain static file server for the site on 127.0.0.1, as any simple host serves files: the
// right content types and cache validators, nothing else (no compression, no cross-origin
// isolation headers, which the game does not need).
//   node web/serve.mjs SITE_DIR [PORT]     (PORT 0 picks a free one)
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8', '.txt': 'text/plain; charset=utf-8',
};

// Serves `root`; `options.log(request, status, bytes)` hears every answer (the tests count what a
// visit downloads); `options.files` replaces files by address ({'/remote_config.json': text}, or
// null: not there); `options.onPost(address, body)` takes POSTs (a stand-in endpoint). Resolves to
// { url, port, close() }.
export function startServer(root, port = 0, options = {}) {
  const base = path.resolve(root);
  const server = createServer(async (req, res) => {
    const answer = (status, body = '', headers = {}) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
      res.end(body);
      if (options.log) options.log(req, status, Buffer.byteLength(body));
    };
    if (req.method === 'POST' && options.onPost) {
      // A test's stand-in for an endpoint (analytics): the body is handed over, 204 answered.
      const chunks = [];
      req.on('data', (c) => chunks.push(c));
      req.on('end', () => {
        options.onPost(req.url, Buffer.concat(chunks).toString());
        res.writeHead(204);
        res.end();
      });
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(405, 'only GET and HEAD\n');
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return answer(400, 'bad address\n');
    }
    if (name.endsWith('/')) name += 'index.html';
    if (options.files && name in options.files) {
      const text = options.files[name];
      if (text === null || text === undefined) return answer(404, 'not found\n');
      return answer(200, text, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    }
    const file = path.join(base, name);
    if (file !== base && !file.startsWith(base + path.sep)) return answer(403, 'outside the site\n');
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      return answer(404, 'not found\n');
    }
    if (!stat.isFile()) return answer(404, 'not found\n');
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': stat.mtime.toUTCString(), ETag: etag, 'Cache-Control': 'no-cache',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      if (options.log) options.log(req, 304, 0);
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': stat.size });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(file).pipe(res);
    if (options.log) options.log(req, 200, stat.size, file);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://127.0.0.1:${bound}/`, port: bound,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(root, Number(port)).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`Tiptoe is served at ${url} (Ctrl-C stops)`);
}
