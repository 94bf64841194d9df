// Serves the site of make web (build-web/site/) and nothing else: the files
// the build put there, by their exact names, each with its type and, where
// the browser takes it, its brotli or gzip copy with the Content-Encoding to
// match. No folder listings, no other file of the build folder.
//   node web/serve.mjs [--host H] [--port P] [--root DIR]
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The served names, read once: a request names one of them or gets 404.
function siteFiles(root) {
  const names = new Set();
  for (const f of fs.readdirSync(root, { withFileTypes: true })) {
    if (f.isFile() && !f.name.startsWith('.') && types[path.extname(f.name)]) names.add(f.name);
  }
  return names;
}

export function createSiteServer(root) {
  const names = siteFiles(root);
  return http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://site').pathname).replace(/^\//, '');
    } catch {
      name = null;
    }
    if (name === '') name = 'index.html';
    if (!name || !names.has(name) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let file = path.join(root, name);
    const headers = {
      'Content-Type': types[path.extname(name)],
      // Hashed names never change; the page and the worker are asked for each time.
      'Cache-Control': /^game\.[0-9a-f]+\./.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    for (const [token, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`(^|[ ,])${token}($|[ ,;])`).test(accepts) && fs.existsSync(file + ext)) {
        file += ext;
        headers['Content-Encoding'] = token;
        break;
      }
    }
    headers['Content-Length'] = fs.statSync(file).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const arg = (flag, fallback) => {
    const i = process.argv.indexOf(flag);
    return i > 0 ? process.argv[i + 1] : fallback;
  };
  const host = arg('--host', '127.0.0.1');
  const port = Number(arg('--port', '8080'));
  const root = path.resolve(arg('--root', path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build-web', 'site')));
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root} holds no site; run make web first`);
    process.exit(2);
  }
  createSiteServer(root).listen(port, host, function () {
    const at = this.address().port;
    const hosts = host === '0.0.0.0'
      ? Object.values(os.networkInterfaces()).flat().filter((i) => i && i.family === 'IPv4' && !i.internal).map((i) => i.address)
      : [host];
    for (const h of hosts) console.log(`Crossing Rush: http://${h}:${at}/`);
  });
}
