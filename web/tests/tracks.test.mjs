// Every stored track wins in the browser build as it does on the desktop: the game's own autoplay,
// headless in the page (no drawing), plays all the levels in order on a fresh save, from the same
// seed, and each level must end in a win. Where the desktop build is there (build/tiptoe, or
// TIPTOE_DESKTOP), its run of the same levels must print the very same lines: the same levels,
// play times and coins.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openGame, PHONE, serve, waitForEnd } from './helpers.mjs';

const TRACKS = readdirSync(path.resolve(import.meta.dirname, '../../content/levels')).filter((f) => f.endsWith('.track'));

test(`all ${TRACKS.length} stored tracks win in the browser`, { timeout: 1200000 }, async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const context = await browser.newContext(PHONE);
    const { page, lines, errors } = await openGame(context, `${server.url}?headless&autoplay=${TRACKS.length}`);
    const started = Date.now();
    const status = await waitForEnd(page, 1100000);
    const results = lines.filter((l) => /^(Level|LevelBonus|LevelRescue) \d+ +\S+ +(won|lost|no end) /.test(l));
    const won = results.filter((l) => / won /.test(l));
    const seconds = (Date.now() - started) / 1000;
    const played = results.reduce((sum, l) => sum + Number(/ ([\d.]+) s /.exec(l)?.[1] || 0), 0);
    console.log(`browser autoplay: ${won.length} of ${results.length} levels won in ${seconds.toFixed(1)} s ` +
      `(${played.toFixed(0)} s of play, ${(played / seconds).toFixed(1)} x real time)`);
    assert.deepEqual(results.filter((l) => !/ won /.test(l)), [], 'every level is won');
    assert.equal(won.length, TRACKS.length);
    assert.equal(status, 0);
    assert.deepEqual(errors, []);
    const desktop = process.env.TIPTOE_DESKTOP || path.resolve(import.meta.dirname, '../../build/tiptoe');
    if (existsSync(desktop)) {
      const data = mkdtempSync(path.join(os.tmpdir(), 'tiptoe-desktop-'));
      try {
        const out = execFileSync(desktop, ['--headless', '--autoplay', String(TRACKS.length), '--data-dir', data],
          { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 24 });
        const expected = out.toString().split('\n').filter((l) => /^(Level|LevelBonus|LevelRescue) \d+ /.test(l));
        assert.deepEqual(results, expected, 'the browser plays every level as the desktop does');
        console.log(`the desktop build (${desktop}) printed the same ${expected.length} lines`);
      } finally {
        rmSync(data, { recursive: true, force: true });
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
