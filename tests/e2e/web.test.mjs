// The web bundle in chromium. On a phone-sized page: the first frame shows the
// world's sky and grass, a touch reaches the game at the right framebuffer
// pixel, the mute button round-trips and covers no button of the game in
// either orientation, the canvas follows a turn to landscape, a hidden page
// stops the game's clocks and sound, a lost GL context comes back, the page
// installs as an app, and its service worker starts the game again with the
// server gone. Then the first-launch frame of the page, of the headless
// renderer and of the desktop window (under Xvfb) must agree, in portrait and
// landscape. Any GL error the page or the browser logs fails the test.
//
// Needs the bundle built (tools/e2e builds it). PELMORA_WEB_DIR names another
// bundle folder; CHROMIUM another browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { PHONE, WAIT, framesPast, glError, launchProfile, pageFile, runScript, serveAndLaunch, serveBundle,
         shotDir, watchPage } from "./browser.mjs";
import { SEED, checkFrames, decodePng, desktopFrame, firstFrameScript, headlessFrame } from "./frames.mjs";

// A point of the portrait frame's sky (framebuffer pixels from the bottom
// left), above every panel: the same with the first page up or closed.
const SKY = [390, 1400];
const FRAME = { width: 780, height: 1688 };  // the phone page's canvas: 390 x 844 CSS pixels, two device pixels each

// Rects in CSS pixels from the page's top left: the game's buttons and the mute button.
async function controlRects(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas").getBoundingClientRect();
    const sx = window.pelmora.size.width / canvas.width, sy = window.pelmora.size.height / canvas.height;
    const rects = window.pelmora.controls.map((c) => ({
      name: c.name, left: canvas.left + c.rect[0] / sx, right: canvas.left + (c.rect[0] + c.rect[2]) / sx,
      top: canvas.top + (window.pelmora.size.height - c.rect[1] - c.rect[3]) / sy,
      bottom: canvas.top + (window.pelmora.size.height - c.rect[1]) / sy,
    }));
    const m = document.getElementById("mute").getBoundingClientRect();
    rects.push({ name: "mute", left: m.left, right: m.right, top: m.top, bottom: m.bottom });
    return rects;
  });
}

function assertNoOverlap(rects, where) {
  for (let i = 0; i < rects.length; ++i) {
    for (let j = i + 1; j < rects.length; ++j) {
      const a = rects[i], b = rects[j];
      const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      assert.ok(!overlap, `${where}: ${a.name} and ${b.name} overlap: ${JSON.stringify([a, b])}`);
    }
  }
}

// The page's controls once the game has published them for the current canvas size.
async function settledControls(page) {
  await page.waitForFunction(() => window.pelmora.controls && window.pelmora.controls.length > 0, null,
                             { timeout: WAIT });
  const frames = await page.evaluate(() => window.pelmora.frames);
  await framesPast(page, frames + 20);  // more than a quarter of a second at any frame rate we see
  return controlRects(page);
}

async function pixelAt(page, x, y) {
  await page.evaluate(([px, py]) => { window.pelmora.pixel = null; window.pelmora.probe = { x: px, y: py }; }, [x, y]);
  await page.waitForFunction(() => window.pelmora.pixel !== null, null, { timeout: WAIT });
  return page.evaluate(() => window.pelmora.pixel);
}

function assertNear(actual, expected, tolerance, what) {
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, expected ${expected} ± ${tolerance}`);
}

test("the web bundle plays on a phone", { timeout: 8 * WAIT }, async (t) => {
  mkdirSync(shotDir, { recursive: true });
  const server = await serveBundle();
  const errors = [];
  // A profile of its own: chromium offers no installation from incognito.
  const { context, page, close } = await launchProfile(errors, PHONE);
  t.after(async () => {
    await close();
    await server.close();
  });
  const lines = watchPage(page, errors);

  // The headless and the desktop frame of the same size work while the browser does.
  const others = Promise.all([headlessFrame(FRAME), desktopFrame(FRAME)]);
  others.catch(() => {});  // awaited in the first step
  await page.goto(`${server.url}?seed=${SEED}`);
  let sky = null;  // the sky pixel of the first frames, for the later checks

  await t.test("the first frame shows the world, as the headless renderer and the window do", async () => {
    await framesPast(page, 5);
    const state = await page.evaluate(() => window.pelmora);
    assert.equal(state.failed, null);
    // Device pixels, at most two per CSS pixel.
    assert.deepEqual([state.size.width, state.size.height], [780, 1688]);
    // The first launch with its page closed, as the frames below compare it.
    const dump = await runScript(page, lines, firstFrameScript("/frame.png"));
    assert.equal(dump.tutorial.shown, null);
    const image = decodePng(await pageFile(page, "/frame.png"));
    assert.deepEqual([image.width, image.height], [780, 1688]);
    assert.equal(await glError(page), 0);
    const [headless, desktop] = await others;
    // The sky and grass in each, and the three alike.
    assert.deepEqual(checkFrames("first-portrait", { headless: headless.image, web: image, desktop: desktop.image }), []);
    sky = (await pixelAt(page, ...SKY)).slice(0, 3);
    await page.screenshot({ path: path.join(shotDir, "phone-portrait.png") });
  });

  await t.test("a touch reaches the game at its framebuffer pixel", async () => {
    const before = await page.evaluate(() => ({ ...window.pelmora.pointers }));
    await page.touchscreen.tap(100, 700);
    await page.waitForFunction((n) => window.pelmora.pointers.up > n, before.up, { timeout: WAIT });
    const state = await page.evaluate(() => window.pelmora);
    assert.equal(state.pointers.down, before.down + 1);
    assert.equal(state.lastPointer.kind, "up");
    // 100 CSS pixels from the left, 700 from the top of 844, at two pixels each, from the bottom left.
    assertNear(state.lastPointer.x, 200, 1, "x");
    assertNear(state.lastPointer.y, (844 - 700) * 2, 1, "y");
  });

  await t.test("the mute button toggles the game's sound", async () => {
    const mute = page.locator("#mute");
    assert.equal(await mute.getAttribute("aria-pressed"), "false");
    await mute.tap();
    await page.waitForFunction(() => document.getElementById("mute").getAttribute("aria-pressed") === "true",
                               null, { timeout: WAIT });
    await mute.tap();
    await page.waitForFunction(() => document.getElementById("mute").getAttribute("aria-pressed") === "false",
                               null, { timeout: WAIT });
    // The button is the page's: its taps are not the game's.
    const state = await page.evaluate(() => window.pelmora.pointers);
    assert.equal(state.down, 1);
  });

  await t.test("no two controls overlap, in portrait and in landscape", async () => {
    assertNoOverlap(await settledControls(page), "portrait");
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.pelmora.size.width === 1688, null, { timeout: WAIT });
    assertNoOverlap(await settledControls(page), "landscape");
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => window.pelmora.size.width === 780, null, { timeout: WAIT });
  });

  await t.test("a hidden page runs no game time, no real-time delays and no sound", async () => {
    // Headless chromium shows every page, so the test does to the page what a
    // browser does to a background tab: it withholds the animation frames and
    // reports the page hidden, for two seconds.
    const HIDDEN_MS = 2000;
    await framesPast(page, (await page.evaluate(() => window.pelmora.frames)) + 2);
    const before = await page.evaluate(async (ms) => {
      const held = [];
      const raf = window.requestAnimationFrame;
      let state = "hidden";
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => state === "hidden" });
      window.requestAnimationFrame = (f) => { held.push(f); return 0; };
      document.dispatchEvent(new Event("visibilitychange"));
      // The frame already asked for may still come; the clock is read after it.
      await new Promise((r) => setTimeout(r, 100));
      const snapshot = { ...window.pelmora.clock, frames: window.pelmora.frames };
      await new Promise((r) => setTimeout(r, ms));
      const during = { ...window.pelmora.clock, frames: window.pelmora.frames };
      state = "visible";
      window.requestAnimationFrame = raf;
      document.dispatchEvent(new Event("visibilitychange"));
      for (const f of held) raf(f);
      return { snapshot, during, shownAt: performance.now() };
    }, HIDDEN_MS);
    assert.deepEqual(before.during, before.snapshot, "the game ran while the page was hidden");
    await framesPast(page, before.snapshot.frames + 3);
    const after = await page.evaluate(() => ({ ...window.pelmora.clock, frames: window.pelmora.frames,
                                                shownFor: 0 }));
    after.shownFor = (await page.evaluate(() => performance.now()) - before.shownAt) / 1000;
    const frames = after.frames - before.snapshot.frames;
    const real = after.real - before.snapshot.real, game = after.game - before.snapshot.game;
    // The time shown since, and a frame's slack from before the hiding;
    // nowhere near the two hidden seconds.
    assert.ok(real < after.shownFor + 0.5,
              `real-time delays jumped ${real.toFixed(2)} s in ${after.shownFor.toFixed(2)} s shown`);
    assert.ok(game <= real + 1e-6, `the game clock ran ${game.toFixed(2)} s in ${real.toFixed(2)} s of real time`);
    const soundPerFrame = 2;  // buffers of 23 ms: a slow frame may take two
    assert.ok(after.sound - before.snapshot.sound <= soundPerFrame * frames,
              `sound queued for the hidden time: ${after.sound - before.snapshot.sound} buffers`);
  });

  await t.test("the canvas follows a turn to landscape", async () => {
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => window.pelmora.size.width === 1688, null, { timeout: WAIT });
    const frames = await page.evaluate(() => window.pelmora.frames);
    await framesPast(page, frames + 2);
    await page.touchscreen.tap(800, 50);
    await page.waitForFunction(() => window.pelmora.pointers.up >= 2, null, { timeout: WAIT });
    const p = await page.evaluate(() => window.pelmora.lastPointer);
    assertNear(p.x, 1600, 1, "x");
    assertNear(p.y, (390 - 50) * 2, 1, "y");
    await page.screenshot({ path: path.join(shotDir, "phone-landscape.png") });
    await page.setViewportSize({ width: 390, height: 844 });
  });

  await t.test("a lost GL context comes back and the game draws again", async () => {
    assert.equal(await page.evaluate(() => window.pelmora.contexts), 1);
    await page.evaluate(() => {
      const gl = document.getElementById("canvas").getContext("webgl2");
      const loss = gl.getExtension("WEBGL_lose_context");
      loss.loseContext();
      setTimeout(() => loss.restoreContext(), 100);
    });
    await page.waitForFunction(() => window.pelmora.contexts === 2, null, { timeout: WAIT });
    const frames = await page.evaluate(() => window.pelmora.frames);
    await framesPast(page, frames + 2);
    const [r, g, b] = await pixelAt(page, ...SKY);
    sky.forEach((c, i) => assertNear([r, g, b][i], c, 3, `channel ${i} after the loss`));
  });

  await t.test("the page installs as an app", async () => {
    const active = await page.evaluate(async () => Boolean((await navigator.serviceWorker.ready).active));
    assert.ok(active);
    assert.equal(await page.evaluate(() => window.pelmora.serviceWorker), "registered");
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
  });

  await t.test("the service worker starts the game offline", async () => {
    // A returning launch, online, for the pixel to expect.
    await page.reload();
    await framesPast(page, 2);
    sky = (await pixelAt(page, ...SKY)).slice(0, 3);
    await server.close();
    await page.reload();
    await framesPast(page, 2);
    const [r, g, b] = await pixelAt(page, ...SKY);
    sky.forEach((c, i) => assertNear([r, g, b][i], c, 3, `channel ${i} offline`));
    assert.equal(await glError(page), 0);
  });

  assert.deepEqual(errors, []);
});

// The first launch with its page closed, taken by the page, the headless
// renderer and the desktop window at the same size and seed: the phone's
// portrait frame above, a landscape page here.
const LAYOUTS = [
  { name: "landscape", viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
];

test("a landscape page, the headless renderer and the window draw the same first frame", { timeout: 8 * WAIT }, async (t) => {
  const errors = [];
  const { server, browser } = await serveAndLaunch(t, errors);
  for (const layout of LAYOUTS) {
    await t.test(layout.name, async () => {
      const { name, ...options } = layout;
      const size = { width: options.viewport.width * options.deviceScaleFactor,
                     height: options.viewport.height * options.deviceScaleFactor };
      // The binaries work while the browser does.
      const others = Promise.all([headlessFrame(size), desktopFrame(size)]);
      const context = await browser.newContext(options);
      const page = await context.newPage();
      const lines = watchPage(page, errors);
      await page.goto(`${server.url}?seed=${SEED}`);
      await framesPast(page, 2);
      const dump = await runScript(page, lines, firstFrameScript("/frame.png"));
      assert.equal(dump.tutorial.shown, null, "the first page is closed");
      const web = decodePng(await pageFile(page, "/frame.png"));
      assert.equal(await glError(page), 0);
      await context.close();
      const [headless, desktop] = await others;
      const problems = checkFrames(`first-${name}`, { headless: headless.image, web, desktop: desktop.image });
      assert.deepEqual(problems, []);
    });
  }
  assert.deepEqual(errors, []);
});
