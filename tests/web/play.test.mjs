// Plays the web page in Debian's headless Chromium as a child would: the main screen, Play, the level
// map, a level played to its Next button by touches and the mouse, the loading screen and the next
// activity. Each screen's ad calls are checked against the app frame's table, and each screen is saved
// as a screenshot. Environment: SPRINKLE_WEB_PAGE (the built page folder), SPRINKLE_WEB_SHOTS (where the
// screenshots go), CHROMIUM (the browser).
import assert from 'node:assert/strict';
import { mkdirSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/lib/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.SPRINKLE_WEB_PAGE || join(root, 'build/web/tools/sprinkle-web');
const shots = process.env.SPRINKLE_WEB_SHOTS || join(root, 'build/web/shots');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// A window that is not 4:3, so that the exact fit stretches the frame unevenly.
const kWindow = { width: 1280, height: 720 };
const kDesign = { width: 1024, height: 768 };
const kWaitMs = 20000;
// How long each screen runs while its frame times are taken.
const kTimingMs = 2000;

// How to finish an activity, by the class of the screen it shows. A level whose activity has no line
// here is left through the exit popup and the next level is tried.
const kPlays = {
  // The van: in each of its three categories, a look down the thumbnail panel and back up by dragging,
  // then a tap on the top item (the fifth; the first is the van's own at the start).
  VanDecoration: async (game) => {
    for (let category = 1; category <= 3; ++category) {
      await game.click(await game.one(`VanBtn${category}.png`));
      const panel = await game.one('VanPanel.png');
      await game.waitForStill(`VanThumb${category}5.png`);
      await game.drag(panel, panel, { dy: -120 });
      await game.drag(panel, panel, { dy: 120 });
      await game.touch(await game.waitForStill(`VanThumb${category}5.png`));
      // The chosen item's press effect, before the next category's button takes a touch.
      await sleep(500);
    }
  },
};
// The levels in the order they are tried: the simplest activities first.
const kLevelOrder = [5, 6, 4, 1, 2, 3, 7, 8];

// The ad calls each step makes, as "method" or "method argument".
const kAds = {
  mainScreen: ['bannerAdTop'],
  levelMap: [],
  openLevel: ['interstitialAd'],
  exitPopupOpens: ['hideBanner', 'showRectangleBanner 1'],
  exitPopupClosesByBackKey: ['bannerAdTop', 'bannerAdTop', 'rectangleBannerHide'],
  hiddenTab: [],
  completion: [],
  loading: ['hideBanner', 'showRectangleBanner 1'],
  nextActivity: ['interstitialAd', 'bannerAdTop', 'rectangleBannerHide'],
};

let server, browser, page, game;
const problems = [];
const report = {};

// The game as the page shows it: its scene and nodes read through `window.sprinkle`, and touches at
// the nodes' places in window pixels.
class PageGame {
  constructor(page) {
    this.page = page;
  }
  scene() {
    return this.page.evaluate(() => window.sprinkle.scene());
  }
  async waitForScene(name) {
    await this.page.waitForFunction(
      (name) => {
        const s = window.sprinkle.scene();
        return s.scene === name && !s.transition;
      },
      { timeout: kWaitMs, polling: 50 },
      name,
    );
  }
  async waitForOtherScene(name) {
    await this.page.waitForFunction(
      (name) => {
        const s = window.sprinkle.scene();
        return s.scene && s.scene !== name && !s.transition;
      },
      { timeout: kWaitMs, polling: 50 },
      name,
    );
    return (await this.scene()).scene;
  }
  nodes(picture) {
    return this.page.evaluate((picture) => window.sprinkle.find(picture), picture);
  }
  async one(picture) {
    const found = (await this.nodes(picture)).filter((n) => n.visible);
    assert.equal(found.length, 1, `one ${picture} on screen, found ${found.length}`);
    return found[0];
  }
  // Waits until a node with the picture shows and has a box to touch.
  async waitForNode(picture) {
    await this.page.waitForFunction(
      (picture) => window.sprinkle.find(picture).some((n) => n.visible && n.box[2] > 0 && n.box[3] > 0),
      { timeout: kWaitMs, polling: 50 },
      picture,
    );
    return this.one(picture);
  }
  // Waits until the one showing node with the picture stands in view and stops moving; returns it.
  async waitForStill(picture) {
    let last = '';
    for (const deadline = Date.now() + kWaitMs; Date.now() < deadline; await sleep(100)) {
      const shown = (await this.nodes(picture)).filter((n) => n.visible && !n.clipped && n.box[2] > 0);
      const now = JSON.stringify(shown.map((n) => n.box));
      if (shown.length === 1 && now === last) return shown[0];
      last = now;
    }
    assert.fail(`${picture} never stood still on screen`);
  }
  // The centre of a node's box (design units, origin bottom-left) in window pixels (origin top-left).
  at(node) {
    const [x, y, w, h] = node.box;
    return {
      x: ((x + w / 2) * kWindow.width) / kDesign.width,
      y: ((kDesign.height - (y + h / 2)) * kWindow.height) / kDesign.height,
    };
  }
  async touch(node) {
    const p = this.at(node);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  async click(node) {
    const p = this.at(node);
    await this.page.mouse.click(p.x, p.y);
  }
  // A finger put down on one node, moved over a few frames and lifted on the other, `by` window pixels
  // beyond its centre.
  async drag(from, to, by = {}) {
    const a = this.at(from), b = this.at(to);
    b.x += by.dx || 0;
    b.y += by.dy || 0;
    await this.page.touchscreen.touchStart(a.x, a.y);
    for (let i = 1; i <= 10; ++i) {
      await this.page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / 10, a.y + ((b.y - a.y) * i) / 10);
      await sleep(16);
    }
    await this.page.touchscreen.touchEnd();
  }
  // The ad calls since the last look.
  takeAds() {
    return this.page.evaluate(() =>
      window.sprinkle.ads.splice(0).map((c) => (c.arg === null ? c.method : `${c.method} ${c.arg}`)),
    );
  }
  async expectAds(step) {
    assert.deepEqual(await this.takeAds(), kAds[step], `ad calls of step ${step}`);
  }
  async shot(name) {
    await this.page.screenshot({ path: join(shots, `${name}.png`) });
  }
  // The mean step-and-draw and present times per frame over a while on the current screen.
  async frameTimes() {
    const start = await this.page.evaluate(() => ({ ...window.sprinkle.timing }));
    await sleep(kTimingMs);
    const end = await this.page.evaluate(() => ({ ...window.sprinkle.timing }));
    const frames = end.frames - start.frames;
    return {
      frames,
      stepMs: +((end.stepMs - start.stepMs) / frames).toFixed(2),
      presentMs: +((end.presentMs - start.presentMs) / frames).toFixed(2),
    };
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  let url;
  ({ server, url } = await serve(pageDir));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // Root runs Chromium without its sandbox; the page is ours, served on the loopback address.
    args: ['--no-sandbox', `--window-size=${kWindow.width},${kWindow.height}`],
  });
  page = await browser.newPage();
  await page.setViewport({ ...kWindow, hasTouch: true });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  game = new PageGame(page);
  await page.goto(url);
  await page.waitForFunction(() => window.sprinkle && window.sprinkle.frames > 0, { timeout: kWaitMs });
  report.firstFrameMs = Math.round(await page.evaluate(() => window.sprinkle.firstFrameAt));
});

after(async () => {
  console.log(`page weight: ${['sprinkle.wasm', 'sprinkle.js', 'sprinkle.data', 'sprinkle.data.js', 'index.html']
    .map((f) => `${f} ${(statSync(join(pageDir, f)).size / 1024).toFixed(0)} KiB`)
    .join(', ')}`);
  console.log(`navigation to first frame: ${report.firstFrameMs} ms`);
  for (const [screen, t] of Object.entries(report.frames || {})) {
    console.log(`frame on ${screen}: step and draw ${t.stepMs} ms, present ${t.presentMs} ms (${t.frames} frames)`);
  }
  console.log(`screenshots: ${shots}`);
  await browser?.close();
  server?.close();
});

test('the canvas fills the window, each axis stretched by its own factor', async () => {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  assert.deepEqual(box, { left: 0, top: 0, ...kWindow });
});

test('a child plays from the main screen through a level to the next one', async () => {
  report.frames = {};
  await game.waitForScene('MainScreen');
  await game.expectAds('mainScreen');
  report.frames.MainScreen = await game.frameTimes();
  await game.shot('01-main-screen');

  await game.touch(await game.one('MainPlay.png'));
  // Browsers start sound only after a gesture; after this one the page's audio runs.
  assert.equal(await page.evaluate(() => window.sprinkle.audioState()), 'running');
  await game.waitForScene('LevelScreen');
  await game.expectAds('levelMap');
  report.frames.LevelScreen = await game.frameTimes();
  await game.shot('02-level-map');

  const { level, activity } = await openPlayableLevel();
  await game.shot('03-activity');
  report.frames[activity] = await game.frameTimes();

  // A hidden tab is the background: the game stands still until the tab shows again.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => window.sprinkle.scene().paused, { timeout: kWaitMs });
  await page.bringToFront();
  await page.waitForFunction(() => !window.sprinkle.scene().paused, { timeout: kWaitMs });
  await other.close();
  await game.expectAds('hiddenTab');

  await kPlays[activity](game, level);
  const next = await game.waitForNode('uiNext.png');
  await game.expectAds('completion');
  await sleep(500);
  await game.shot('04-activity-complete');

  await game.click(next);
  await game.waitForScene('Loading');
  await game.expectAds('loading');
  await game.shot('05-loading');

  const nextActivity = await game.waitForOtherScene('Loading');
  await game.expectAds('nextActivity');
  await game.shot('06-next-activity');
  assert.notEqual(nextActivity, 'LevelScreen');
  assert.deepEqual(problems, []);
});

// From the level map, opens the first level in kLevelOrder whose activity kPlays knows; on the way
// checks the back gesture and Escape as the back key in the first activity opened.
async function openPlayableLevel() {
  let backKeyChecked = false;
  for (const level of kLevelOrder) {
    await game.click(await game.one(`Level${level}.png`));
    const activity = await game.waitForOtherScene('LevelScreen');
    await game.expectAds('openLevel');
    // The overlay listens for the back key half a second after it opens.
    await sleep(700);
    if (!backKeyChecked) {
      await page.evaluate(() => history.back());
      await game.waitForNode('ExitYesBtn.png');
      await game.expectAds('exitPopupOpens');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.sprinkle.find('ExitYesBtn.png').length === 0, { timeout: kWaitMs });
      await game.expectAds('exitPopupClosesByBackKey');
      backKeyChecked = true;
    }
    if (kPlays[activity]) return { level, activity };
    await page.keyboard.press('Escape');
    await game.click(await game.waitForNode('ExitYesBtn.png'));
    await game.waitForScene('LevelScreen');
    await game.takeAds();
  }
  assert.fail(`no level shows an activity this test can play: add a line for one to kPlays`);
}
