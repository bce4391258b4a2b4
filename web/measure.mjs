// Measures the browser build beside the desktop build and takes the phone-sized screenshots:
//   node web/measure.mjs [SHOTS_DIR]
// - the gzipped size of everything a first visit downloads (and what the service worker fetches
//   again to keep), from a plain static server on loopback;
// - the time from navigation to the first interactive frame (the cat stands in Level 1);
// - frames per second in the heaviest level (the largest scene) in headless Chromium, at the
//   phone's 1170 x 2532 pixels, and the desktop build's under Xvfb at the same size;
// - the page's peak memory (its renderer process's peak resident size) and the wasm heap;
// - screenshots of Level 1, a rescue level and the shop.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openGame, PHONE, serve, SITE, waitForEnd, waitForPlay } from './tests/helpers.mjs';

const shots = process.argv[2] || path.resolve(import.meta.dirname, '../build-web/shots');
mkdirSync(shots, { recursive: true });
const root = path.resolve(import.meta.dirname, '..');
const desktop = process.env.TIPTOE_DESKTOP || path.join(root, 'build/tiptoe');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const row = (what, web, desk = '', goal = '') => rows.push([what, web, desk, goal]);

// Peak resident memory (VmHWM) of Chromium's renderer processes, in MB.
function rendererPeakMb() {
  let peak = 0;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!/chrom/.test(cmd) || !/--type=renderer/.test(cmd)) continue;
      const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) peak = Math.max(peak, Number(m[1]) / 1024);
    } catch {}
  }
  return peak;
}

const browser = await launch();
const fresh = async () => browser.newContext(PHONE);

// 1. What a first visit downloads, and the start time (three cold visits, the median).
{
  const fetched = new Map();
  let refetched = 0;
  const server = await serve({
    log: (req, status, bytes, file) => {
      if (status !== 200 || !file) return;
      const name = path.basename(file);
      if (fetched.has(name)) refetched += gzipSync(readFileSync(file), { level: 9 }).length;
      else fetched.set(name, gzipSync(readFileSync(file), { level: 9 }).length);
    },
  });
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    const context = await fresh();
    const { page } = await openGame(context, server.url);
    await waitForPlay(page, 30);
    starts.push(await page.evaluate(() => Module.tiptoeInteractiveAt));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1500);
    await context.close();
    if (i === 0) {
      const total = [...fetched.values()].reduce((a, b) => a + b, 0);
      const parts = [...fetched.entries()].sort((a, b) => b[1] - a[1]).map(([n, b]) => `${n} ${(b / 1e6).toFixed(2)}`);
      row('first visit, gzipped (MB)', `${(total / 1e6).toFixed(2)} (${parts.slice(0, 4).join(', ')})`, '', '<= 5');
      row('  kept again by the service worker, gzipped (MB)', (refetched / 1e6).toFixed(2));
    }
  }
  const warm = await fresh();
  let { page } = await openGame(warm, server.url);
  await waitForPlay(page, 30);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1500);
  await page.close();
  ({ page } = await openGame(warm, server.url));
  await waitForPlay(page, 30);
  const again = await page.evaluate(() => Module.tiptoeInteractiveAt);
  await warm.close();
  row('navigation to first interactive frame, loopback (s)', `${(median(starts) / 1000).toFixed(2)} cold (of ${starts.map((s) => (s / 1000).toFixed(2)).join(', ')}), ${(again / 1000).toFixed(2)} from the service worker`, '', '<= 1.5');
  await server.close();
}

// 2. Screenshots: Level 1 and the shop on a fresh save.
const server = await serve();
{
  const context = await fresh();
  const { page } = await openGame(context, server.url);
  await waitForPlay(page, 90);
  await page.screenshot({ path: path.join(shots, 'level1-phone.png') });
  // The in-game screen's SHOP button, bottom right.
  await page.touchscreen.tap(303, 793);
  await page.waitForTimeout(2500);
  await page.screenshot({ path: path.join(shots, 'shop-phone.png') });
  await context.close();
}

// 3. The order of the levels (a headless autoplay of every track), to reach a rescue level and the
//    heaviest level on a save that has played the levels before them.
const tracks = readdirSync(path.join(root, 'content/levels')).filter((f) => f.endsWith('.track')).length;
const order = [];
{
  const context = await fresh();
  const { page, lines } = await openGame(context, `${server.url}?headless&autoplay=${tracks}`);
  await waitForEnd(page, 600000);
  for (const l of lines) if (/ won /.test(l)) order.push(l.split(/\s{2,}/)[0].trim());
  await context.close();
}
const sizes = readdirSync(path.join(root, 'build/assets/Scenes')).filter((f) => /^Level.* \d+\.json$/.test(f))
  .map((f) => [f.replace(/\.json$/, ''), readFileSync(path.join(root, 'build/assets/Scenes', f)).length]).sort((a, b) => b[1] - a[1]);
const heaviest = sizes[0][0];
async function saveBefore(level, device = PHONE) {
  const before = order.indexOf(level);
  if (before < 0) throw new Error(`${level} is not in the autoplay's order`);
  const context = await browser.newContext(device);
  if (before > 0) {
    const { page } = await openGame(context, `${server.url}?headless&autoplay=${before}`);
    await waitForEnd(page, 600000);
    await page.close();
  }
  return { context, before };
}
{
  const rescue = order.find((l) => l.startsWith('LevelRescue'));
  const { context } = await saveBefore(rescue);
  // Five seconds into the level's track (a run that has ended has let go of its canvas).
  const { page } = await openGame(context, `${server.url}?autoplay=1`);
  await waitForPlay(page, 30);
  await page.waitForTimeout(5000);
  await page.screenshot({ path: path.join(shots, 'rescue-phone.png') });
  await context.close();
  console.log(`screenshots: ${shots}/level1-phone.png, rescue-phone.png (${rescue}), shop-phone.png`);
}

// 4. Frames per second in the heaviest level, interactive (real clock), idle for ten seconds.
{
  const { context, before } = await saveBefore(heaviest);
  const { page } = await openGame(context, server.url);
  await waitForPlay(page, 30);
  await page.waitForTimeout(2000);
  const fps = await page.evaluate(async () => {
    const f0 = Module.tiptoeFrames, t0 = performance.now();
    await new Promise((done) => setTimeout(done, 10000));
    return (Module.tiptoeFrames - f0) / ((performance.now() - t0) / 1000);
  });
  const heap = await page.evaluate(() => Module.HEAP8.length / 1048576);
  const peak = rendererPeakMb();
  await page.screenshot({ path: path.join(shots, 'heaviest-phone.png') });
  await context.close();

  // The desktop build at the same size under Xvfb, on a save at the same place: frames it draws per
  // second of wall time (no display to wait for), and its peak resident memory.
  let deskFps = '-', deskMb = '-';
  if (existsSync(desktop) && spawnSync('which', ['xvfb-run']).status === 0) {
    const data = mkdtempSync(path.join(os.tmpdir(), 'tiptoe-measure-'));
    try {
      if (before > 0)
        execFileSync(desktop, ['--headless', '--autoplay', String(before), '--data-dir', data],
          { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
      const script = `start=$(date +%s.%N); "$0" --window 1170x2532 --data-dir "$1" --frames 900 >/dev/null 2>&1 & pid=$!; hwm=0;
        while kill -0 $pid 2>/dev/null; do v=$(awk '/VmHWM/ {print $2}' /proc/$pid/status 2>/dev/null); [ -n "$v" ] && hwm=$v; sleep 0.05; done;
        end=$(date +%s.%N); echo "$start $end $hwm"`;
      const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1300x2600x24', 'bash', '-c', script, desktop, data],
        { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } }).toString().trim().split(/\s+/).map(Number);
      deskFps = (900 / (out[1] - out[0])).toFixed(1);
      deskMb = (out[2] / 1024).toFixed(0);
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  }
  row(`frames per second, ${heaviest} (the largest scene), 1170 x 2532`, `${fps.toFixed(1)} (headless Chromium, SwiftShader, display-paced)`,
    `${deskFps} (Xvfb, Mesa llvmpipe, unpaced; incl. start-up)`);
  // The same at a pixel ratio of 1 (390 x 844 pixels): how much of the time is the pixels.
  {
    const { context: small } = await saveBefore(heaviest, { ...PHONE, deviceScaleFactor: 1 });
    const { page: p1 } = await openGame(small, server.url);
    await waitForPlay(p1, 30);
    await p1.waitForTimeout(2000);
    const fps1 = await p1.evaluate(async () => {
      const f0 = Module.tiptoeFrames, t0 = performance.now();
      await new Promise((done) => setTimeout(done, 10000));
      return (Module.tiptoeFrames - f0) / ((performance.now() - t0) / 1000);
    });
    await small.close();
    row(`frames per second, ${heaviest}, 390 x 844 (pixel ratio 1)`, fps1.toFixed(1));
  }
  row('peak memory (MB)', `${peak.toFixed(0)} renderer process peak RSS; wasm heap ${heap.toFixed(0)}`, `${deskMb} peak RSS`);
}
await server.close();
await browser.close();

const width = [0, 1, 2, 3].map((i) => Math.max(...rows.map((r) => String(r[i]).length), 4));
for (const r of [['measure', 'browser', 'desktop', 'goal'], ...rows])
  console.log('| ' + r.map((c, i) => String(c).padEnd(width[i])).join(' | ') + ' |');
writeFileSync(path.join(shots, 'measurements.txt'), rows.map((r) => r.join(' | ')).join('\n') + '\n');
