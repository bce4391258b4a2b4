// The browser build in Debian's Chromium, headless, as a phone (390 x 844 at a pixel ratio of 3,
// touch): it loads from a plain static server with no console error, draws the level, a finger
// moves the cat, the autoplay wins the first levels with their stored tracks, progress survives a
// reload, the page plays offline after its first visit, and the save and remote configuration
// fail as they should.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { catPosition, colourCount, decodePng, launch, openGame, PHONE, serve, SITE, touchDrag, waitForEnd, waitForPlay } from './helpers.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A fresh phone (its own storage) on a fresh server; `files` replaces or removes files of the site.
async function phone(files, onPost) {
  const server = await serve({ files, onPost });
  const context = await browser.newContext(PHONE);
  return { server, context, async close() { await context.close(); await server.close(); } };
}

describe('the page', () => {
  test('loads from a plain static server with no console error and draws the level', { timeout: 120000 }, async () => {
    const p = await phone();
    try {
      const { page, errors } = await openGame(p.context, p.server.url);
      await waitForPlay(page, 60);
      const facts = await page.evaluate(() => ({
        isolated: window.crossOriginIsolated, css: [innerWidth, innerHeight],
        canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      }));
      assert.equal(facts.isolated, false, 'no cross-origin isolation is needed');
      assert.deepEqual(facts.canvas, [facts.css[0] * 3, facts.css[1] * 3], 'the canvas fills the page at the pixel ratio');
      const shot = decodePng(await page.screenshot());
      assert.ok(colourCount(shot) > 40, `a drawn frame, not a blank one (${colourCount(shot)} colours)`);
      // Turned to landscape: the canvas follows at the pixel ratio and the game draws on.
      await page.setViewportSize({ width: 844, height: 390 });
      await page.waitForFunction(() => document.getElementById('canvas').width === innerWidth * 3, null, { timeout: 10000 });
      const frames = await page.evaluate(() => Module.tiptoeFrames);
      await page.waitForFunction((n) => Module.tiptoeFrames > n + 10, frames, { timeout: 10000 });
      const turned = decodePng(await page.screenshot());
      assert.equal(turned.width, 844 * 3);
      assert.ok(colourCount(turned) > 40, 'a drawn frame in landscape');
      assert.deepEqual(errors, []);
    } finally {
      await p.close();
    }
  });

  test('a touch drag moves the cat (the first touch asks for full screen), and a mouse drag too', { timeout: 120000 }, async () => {
    const p = await phone();
    try {
      await p.context.addInitScript(() => {
        window.fullscreenAsked = 0;
        Element.prototype.requestFullscreen = function () { window.fullscreenAsked++; return Promise.resolve(); };
      });
      const { page, errors } = await openGame(p.context, p.server.url);
      await waitForPlay(page, 60);
      const start = await catPosition(page);
      assert.ok(start, 'the level has a cat');
      // Level 1 opens upward from the cat: drag up from the lower part of the screen.
      await touchDrag(page, { x: 195, y: 700 }, { x: 195, y: 600 }, { holdMs: 800 });
      const moved = await catPosition(page);
      const distance = Math.hypot(moved.x - start.x, moved.z - start.z);
      assert.ok(distance > 0.5, `the finger moved the cat ${distance.toFixed(2)} m`);
      assert.equal(await page.evaluate(() => window.fullscreenAsked), 1, 'a phone goes full screen on the first touch');
      // The open floor lies to the right of the cat.
      await page.mouse.move(195, 700);
      await page.mouse.down();
      await page.mouse.move(275, 700, { steps: 10 });
      await page.waitForTimeout(600);
      await page.mouse.up();
      const again = await catPosition(page);
      assert.ok(Math.hypot(again.x - moved.x, again.z - moved.z) > 0.3, 'the mouse moved the cat');
      assert.deepEqual(errors, []);
    } finally {
      await p.close();
    }
  });

  test('a hidden page pauses play and saves, and a shown one resumes it', { timeout: 120000 }, async () => {
    const p = await phone();
    try {
      const { page, lines, errors } = await openGame(p.context, p.server.url);
      await waitForPlay(page, 30);
      // The page is hidden (the app switcher, a call, another tab): headless Chromium keeps every
      // tab visible, so the page is told so as the browser would tell it.
      const hide = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await hide(true);
      await page.waitForTimeout(300);
      assert.ok(lines.some((l) => /paused: the game is in the background/.test(l)), lines.slice(-5).join('\n'));
      const cat = await catPosition(page);
      await touchDrag(page, { x: 195, y: 700 }, { x: 275, y: 700 }, { holdMs: 500 });
      const still = await catPosition(page);
      assert.ok(Math.hypot(still.x - cat.x, still.z - cat.z) < 1e-3, 'nothing moves while the page is hidden');
      await hide(false);
      const frames = await page.evaluate(() => Module.tiptoeFrames);
      await page.waitForFunction((n) => Module.tiptoeFrames > n + 10, frames, { timeout: 10000 });
      // Leaving the page (pagehide) pauses too, and the save is put where it lasts.
      const syncs = await page.evaluate(() => (Module.tiptoeSave ? Module.tiptoeSave.done : 0));
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
      await page.waitForFunction((n) => Module.tiptoeSave && Module.tiptoeSave.done > n && !Module.tiptoeSave.busy,
        syncs, { timeout: 10000 });
      assert.ok(lines.some((l) => /resumed/.test(l)), lines.slice(-5).join('\n'));
      assert.deepEqual(errors, []);
    } finally {
      await p.close();
    }
  });

  test('the autoplay wins the first levels with their tracks, and the progress survives a reload', { timeout: 300000 }, async () => {
    const p = await phone();
    try {
      const { page, lines, errors } = await openGame(p.context, `${p.server.url}?autoplay=3&speed=6`);
      assert.equal(await waitForEnd(page, 240000), 0, lines.filter((l) => / (won|lost|no end) /.test(l)).join('\n'));
      const played = lines.filter((l) => / won /.test(l)).map((l) => l.split(/\s+/).slice(0, 2).join(' '));
      assert.equal(played.length, 3, lines.join('\n'));
      assert.deepEqual(errors, []);
      // The save came back from IndexedDB: the next level is the fourth, not the first again.
      lines.length = 0;
      await page.goto(`${p.server.url}?autoplay=1&speed=6`);
      assert.equal(await waitForEnd(page, 120000), 0);
      const next = lines.find((l) => / won /.test(l));
      assert.ok(next, lines.join('\n'));
      assert.ok(!played.includes(next.split(/\s+/).slice(0, 2).join(' ')), `${next} after ${played.join(', ')}`);
    } finally {
      await p.close();
    }
  });

  test('plays offline after the first visit', { timeout: 120000 }, async () => {
    const p = await phone();
    try {
      const { page } = await openGame(p.context, p.server.url);
      await waitForPlay(page, 10);
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
        return registration.active.state;
      });
      // The host goes away: the page comes back from the service worker's copy.
      const address = p.server.url;
      await p.server.close();
      const offline = await openGame(p.context, address);
      await waitForPlay(offline.page, 30);
      assert.deepEqual(offline.errors, []);
    } finally {
      await p.context.close();
    }
  });
});

describe('the save and the remote configuration', () => {
  test('without IndexedDB (a private window) one message says so and play goes on', { timeout: 120000 }, async () => {
    const p = await phone();
    try {
      await p.context.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
      const { page, errors } = await openGame(p.context, p.server.url);
      await waitForPlay(page, 30);
      assert.equal(errors.length, 1, errors.join('\n'));
      assert.match(errors[0], /keeps no save/);
    } finally {
      await p.close();
    }
  });

  test('remote values come from remote_config.json beside the page; a damaged file is one error line', { timeout: 120000 }, async () => {
    for (const [text, expected] of [
      ['{"Bonus_next_level": "12", "Rescue_next_level": "5", "inter_next_level": "3", "Inter_next_countplay": "2"}', null],
      [null, /no file at remote_config\.json/],
      ['{"Bonus_next_level": 12', /remote_config\.json.*damaged/],
    ]) {
      const p = await phone({ '/remote_config.json': text });
      try {
        const { page, lines, errors } = await openGame(p.context, p.server.url);
        await waitForPlay(page, 30);
        await page.waitForFunction(() => true, null, { timeout: 1000 });
        await page.waitForTimeout(1000);
        const said = lines.join('\n');
        if (!expected) {
          assert.match(said, /Remote data loaded/);
          assert.deepEqual(errors, []);
        } else if (text === null) {
          assert.match(said, expected);
          // The browser itself reports the missing file; the game adds no error of its own.
          assert.deepEqual(errors.filter((e) => !/404/.test(e)), []);
        } else {
          assert.equal(errors.length, 1, errors.join('\n'));
          assert.match(errors[0], expected);
        }
      } finally {
        await p.close();
      }
    }
  });

  test('analytics lines go to the console, and to the endpoint the page names', { timeout: 120000 }, async () => {
    const page = readFileSync(path.join(SITE, 'index.html'), 'utf8')
      .replace('name="tiptoe-analytics-endpoint" content=""', 'name="tiptoe-analytics-endpoint" content="collect"');
    const posted = [];
    const p = await phone({ '/index.html': page, '/': page }, (address, body) => posted.push([address, body]));
    try {
      const game = await openGame(p.context, p.server.url);
      await waitForPlay(game.page, 30);
      await game.page.waitForFunction(() => true);
      await game.page.waitForTimeout(500);
      const said = game.lines.filter((l) => l.startsWith('analytics: '));
      assert.ok(said.some((l) => /"event":"Play_Level_1"/.test(l)), game.lines.join('\n'));
      assert.ok(posted.some(([address, body]) => address === '/collect' && JSON.parse(body).event === 'Play_Level_1'),
        JSON.stringify(posted));
      assert.deepEqual(game.errors, []);
    } finally {
      await p.close();
    }
  });
});
