// Shared pieces of the browser tests: Debian's Chromium found on PATH, a phone-sized page with
// touch, the site served from a plain static server, and reading the game's state from the page.
import { accessSync, constants, existsSync } from 'node:fs';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

export const SITE = process.env.TIPTOE_SITE || path.resolve(import.meta.dirname, '../../build-web/site');

// The chromium binary: TIPTOE_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.TIPTOE_CHROMIUM) return process.env.TIPTOE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium package or set TIPTOE_CHROMIUM)');
}

export async function launch() {
  if (!existsSync(path.join(SITE, 'tiptoe.wasm'))) throw new Error(`no site in ${SITE}; run scripts/web first`);
  const args = [
    // WebGL 2 on the CPU: headless machines have no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // This machine's network is closed: no background traffic, which would only fail.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run', '--disable-default-apps', '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A phone: 390 x 844 CSS pixels at a device pixel ratio of 3, with touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function serve(options = {}) {
  return startServer(SITE, 0, options);
}

// Opens the page and keeps what its console says.
export async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  await page.goto(url);
  return { page, lines, errors };
}

// Waits until the page has drawn `frames` frames of play (the level is up).
export async function waitForPlay(page, frames = 30, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.tiptoeFrames >= n && Module.tiptoeInteractiveAt > 0,
    frames, { timeout, polling: 100 });
}

// Waits until the run has ended (an autoplay) and the save's copy to IndexedDB is done.
export async function waitForEnd(page, timeout) {
  await page.waitForFunction(() => window.Module && Module.tiptoeExitStatus !== undefined &&
    !(Module.tiptoeSave && Module.tiptoeSave.busy), null, { timeout, polling: 250 });
  return page.evaluate(() => Module.tiptoeExitStatus);
}

export async function catPosition(page) {
  return page.evaluate(() => {
    const x = Module._tiptoe_cat_x(), z = Module._tiptoe_cat_z();
    return Number.isNaN(x) ? null : { x, z };
  });
}

// A finger drag through the DevTools protocol: down at `from`, moves to `to` over `steps`
// display frames, held there for `holdMs`, then up. Coordinates in CSS pixels.
export async function touchDrag(page, from, to, { steps = 20, holdMs = 1000 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
    await page.waitForTimeout(16);
  }
  const end = Date.now() + holdMs;
  while (Date.now() < end) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(to) });
    await page.waitForTimeout(50);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The pixels of a PNG (8-bit RGB or RGBA, as Chromium's screenshots are): { width, height, rgba }.
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8) throw new Error('only 8-bit PNGs');
      colorType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + length;
  }
  const channels = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${colorType} is not read here`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, rgba: out };
}

// How many distinct colours (to 4 bits a channel) a picture holds: a blank frame has one or two.
export function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.rgba.length; i += 4 * 7)
    seen.add(((png.rgba[i] >> 4) << 8) | ((png.rgba[i + 1] >> 4) << 4) | (png.rgba[i + 2] >> 4));
  return seen.size;
}
